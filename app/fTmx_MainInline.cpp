// Tfrm_Main, View > Short Inline Codes: inline elements drawn as small chips.
#include "app/fTmx_Main.h"
#include "grid/orvGrid.h"

#include <QAction>

void Tfrm_Main::mnu_ShortInlineCodesClick() { ApplyShortInlineCodes(); }

// Each new table is drawn as the menu item says (the choice outlives the table, not the run).
void Tfrm_Main::ApplyShortInlineCodes() {
    if (ViewGrid) ViewGrid->SetShortInlineCodes(mnu_ShortInlineCodes->isChecked());
}
