// Tfrm_Main, View > Languages...: which language columns the table shows.
#include "app/fTmx_Main.h"
#include "platform/QtText.h"
#include "tmx/TmxCellSource.h"
#include "app/FilterBar.h"
#include "app/fLanguages.h"
#include "app/OutOfMemoryMessage.h"
#include "util/MemoryReserve.h"
#include "grid/orvGrid.h"

#include <QPointer>
#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

namespace {
constexpr int kFirstLanguageCol = TTmxCellSource::kFixedColumns;
}  // namespace

void Tfrm_Main::mnu_LanguagesClick() {
    if (!ViewGrid || Busy() || TableBusy() || !ViewGrid->CellSource()) return;
    QPointer<TOrvGrid> grid = ViewGrid;
    const TCellSource& source = *grid->CellSource();
    // The list is built before it is shown: out of memory, the message comes instead.
    std::unique_ptr<TfrmLanguages> dialog;
    try {
        QStringList codes;
        std::vector<bool> shown;
        std::u16string scratch;
        size_t chars = 0;
        for (int lc = kFirstLanguageCol; lc < source.ColCount(); ++lc) chars += source.Text(lc, 0, scratch).size();
        if (HasRoomForText(chars, size_t(std::max(0, source.ColCount() - kFirstLanguageCol)), false)) {
            for (int lc = kFirstLanguageCol; lc < source.ColCount(); ++lc) {
                codes << U16ToQString(source.Text(lc, 0, scratch));
                shown.push_back(!grid->ColumnHidden(lc));
            }
            dialog = std::make_unique<TfrmLanguages>(this, codes, shown);
        }
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!dialog) {
        ShowOutOfMemory(u"list the languages.");
        return;
    }
    // The table may have been closed or replaced while the dialog was open.
    if (dialog->exec() != QDialog::Accepted || !grid || grid != ViewGrid) return;
    std::vector<int> hidden;
    for (std::size_t i = 0; i < dialog->Shown().size(); ++i)
        if (!dialog->Shown()[i]) hidden.push_back(kFirstLanguageCol + int(i));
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
