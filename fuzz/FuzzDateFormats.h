#pragma once
// The short date formats the fuzz targets of the sort pick from by an input byte.
#include "grid/uGridSort.h"

inline const TDateFormat kFuzzDateFormats[4] = {
    {u"dd/MM/yyyy", u'/', 2026, 50},
    {u"M/d/yy", u'/', 1999, 30},
    {u"yyyy-MM-dd", u'-', 2000, 50},
    {u"d.M.yyyy", u'.', 2026, 0},
};

// The format byte B picks.
inline const TDateFormat& FuzzDateFormat(unsigned char B) { return kFuzzDateFormats[B % 4]; }
