// Tfrm_Main, View > Short Inline Codes: inline elements drawn as small chips.
#include "fTmx_Main.h"

void Tfrm_Main::mnu_ShortInlineCodesClick() {}
