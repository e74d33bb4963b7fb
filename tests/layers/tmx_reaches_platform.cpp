#include "platform/GridGeometry.h"
