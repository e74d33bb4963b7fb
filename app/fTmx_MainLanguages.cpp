// Tfrm_Main, View > Languages...: which language columns the table shows.
#include "app/fTmx_Main.h"
#include "platform/QtText.h"
#include "tmx/TmxCellSource.h"
#include "app/FilterBar.h"
#include "app/fLanguages.h"
#include "grid/orvGrid.h"

#include <QPointer>
#include <algorithm>

namespace {
constexpr int kFirstLanguageCol = TTmxCellSource::kFixedColumns;
}  // namespace

void Tfrm_Main::mnu_LanguagesClick() {
    if (!ViewGrid || Busy() || TableBusy() || !ViewGrid->CellSource()) return;
    QPointer<TOrvGrid> grid = ViewGrid;
    const TCellSource& source = *grid->CellSource();
    QStringList codes;
    std::vector<bool> shown;
    std::u16string scratch;
    for (int lc = kFirstLanguageCol; lc < source.ColCount(); ++lc) {
        codes << U16ToQString(source.Text(lc, 0, scratch));
        shown.push_back(!grid->ColumnHidden(lc));
    }
    TfrmLanguages dialog(this, codes, shown);
    // The table may have been closed or replaced while the dialog was open.
    if (dialog.exec() != QDialog::Accepted || !grid || grid != ViewGrid) return;
    std::vector<int> hidden;
    for (std::size_t i = 0; i < dialog.Shown().size(); ++i)
        if (!dialog.Shown()[i]) hidden.push_back(kFirstLanguageCol + int(i));
    std::vector<int> before = grid->HiddenColumns();
    std::sort(before.begin(), before.end());
    if (hidden == before) return;

    grid->CloseEditor();
    // The sort mark stays with the column sorted by, wherever that column now is, and
    // leaves and returns with it.
    const int sorted = grid->SortedCol >= 0 && grid->SortedCol < grid->ColCount() ? grid->LogicalCol(grid->SortedCol)
                                                                                  : SortedHiddenCol;
    grid->SetHiddenColumns(hidden);
    grid->SortedCol = sorted >= 0 ? grid->VisualCol(sorted) : -1;
    SortedHiddenCol = sorted >= 0 && grid->SortedCol < 0 ? sorted : -1;
    grid->InvalidateGrid();
    // A filter over all columns now looks at the columns shown.
    if (FilterBar && FilterBar->isVisible() && grid->RowsFiltered()) FilterBar->Apply();
}
