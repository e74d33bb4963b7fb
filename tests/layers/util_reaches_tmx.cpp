#include "tmx/TmxStore.h"
