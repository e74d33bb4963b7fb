#include "app/RowFilter.h"
