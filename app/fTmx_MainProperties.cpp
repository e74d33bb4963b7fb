// Tfrm_Main, File > Properties...: the open file's header, size, encoding and counts.
#include "fTmx_Main.h"

void Tfrm_Main::mnu_PropertiesClick() {}
