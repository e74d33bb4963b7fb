// Tfrm_Main, View > Unit Details: the panel that shows the current unit and variant in full.
#include "fTmx_Main.h"

void Tfrm_Main::mnu_UnitDetailsClick() {}
