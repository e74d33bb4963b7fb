// Tfrm_Main, View > Languages...: which language columns the table shows.
#include "fTmx_Main.h"

void Tfrm_Main::mnu_LanguagesClick() {}
