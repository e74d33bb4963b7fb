// Tfrm_Main, View > Filter: the bar that narrows the table to the rows that match.
#include "fTmx_Main.h"

void Tfrm_Main::mnu_FilterClick() {}
