#include "tmx/TmxStore.h"
#include "util/Utf8.h"
