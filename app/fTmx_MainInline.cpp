// Tfrm_Main, View > Short Inline Codes: inline elements drawn as small chips.
#include "app/fTmx_Main.h"
#include "app/DocumentSession.h"
#include "grid/orvGrid.h"
#include "tmx/TableSchema.h"
#include "tmx/TmxCellSource.h"

#include <QAction>

void Tfrm_Main::mnu_ShortInlineCodesClick() { ApplyShortInlineCodes(); }

// Each new table is drawn as the menu item says (the choice outlives the table, not the run).
void Tfrm_Main::ApplyShortInlineCodes() {
    if (ViewGrid) ViewGrid->SetShortInlineCodes(mnu_ShortInlineCodes->isChecked());
}

void Tfrm_Main::ApplyRightToLeftColumns() {
    if (!ViewGrid) return;
    std::vector<int> columns;
    const TTmxStore* store = Session->Store();
    if (mnu_RightToLeftColumns->isChecked() && store && ViewGrid->CellSource() == Session->Source())
        for (uint32_t id = 0; id < store->LanguageCount(); ++id)
            if (IsRightToLeftLanguage(store->Language(id))) columns.push_back(TTmxCellSource::kFixedColumns + int(id));
    ViewGrid->SetRightToLeftColumns(std::move(columns));
}
