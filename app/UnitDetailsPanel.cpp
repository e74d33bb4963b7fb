#include "app/UnitDetailsPanel.h"
#include "app/DetailsView.h"
#include "app/OutOfMemoryMessage.h"
#include "tmx/TmxCellSource.h"
#include "platform/RowOrder.h"
#include "grid/orvGrid.h"

#include <QCloseEvent>
#include <QTimer>

#include <new>
#include <stdexcept>

namespace {
constexpr int kLanguageColumn = TTmxCellSource::kFixedColumns;
}

TUnitDetailsPanel::TUnitDetailsPanel(QWidget* parent) : QDockWidget(QStringLiteral("Unit Details"), parent) {
    setObjectName(QStringLiteral("UnitDetails"));
    setAllowedAreas(Qt::RightDockWidgetArea | Qt::LeftDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    Text = new TDetailsView(this);
    Text->setObjectName(QStringLiteral("UnitDetailsText"));
    Text->setAccessibleName(QStringLiteral("Unit details"));
    Text->setPlaceholderText(QStringLiteral("No unit is selected."));
    // Narrower, its names and values break after every few letters; the window keeps its
    // size and the table gives the room.
    Text->setMinimumWidth(200);
    setWidget(Text);
}

void TUnitDetailsPanel::SetGrid(TOrvGrid* grid, std::shared_ptr<const TTmxCellSource> source,
                                std::shared_ptr<const TRowOrder> order) {
    if (Grid) Grid->viewport()->removeEventFilter(this);
    Grid = grid;
    Source = grid ? std::move(source) : nullptr;
    Order = grid ? std::move(order) : nullptr;
    if (Grid) Grid->viewport()->installEventFilter(this);
    // A new table may reuse the old one's addresses: show afresh whatever it holds.
    ShownStore = nullptr;
    ShownUnit = -2;
    Schedule();
}

void TUnitDetailsPanel::closeEvent(QCloseEvent* e) {
    QDockWidget::closeEvent(e);
    emit Closed();
}

void TUnitDetailsPanel::showEvent(QShowEvent* e) {
    QDockWidget::showEvent(e);
    Schedule();
}

bool TUnitDetailsPanel::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Paint && Grid && watched == Grid->viewport()) Schedule();
    return false;
}

void TUnitDetailsPanel::Schedule() {
    // Hidden, the panel does no work at all.
    if (Scheduled || isHidden()) return;
    Scheduled = true;
    QTimer::singleShot(0, this, [this] {
        Scheduled = false;
        Refresh();
    });
}

void TUnitDetailsPanel::Refresh() {
    if (isHidden()) return;
    const TTmxCellSource* source = nullptr;
    long long unit = -1;
    long language = -1;
    if (Grid) {
        source = Source.get();
        const int row = Grid->Row();
        if (source && Order && row >= Grid->FixedRows() && row < Grid->RowCount()) {
            // Sorting and filtering reorder the rows: the order maps what is shown to the source.
            unit = Order->LogicalRow(row) - 1;
            const int col = Grid->CellStore().LogicalCol(Grid->Col());
            language = col >= kLanguageColumn ? col - kLanguageColumn : -1;
        }
    }
    if (!source || unit < 0) {
        source = nullptr;
        unit = -1;
        language = -1;
    }
    const void* store = source ? &source->Store() : nullptr;
    if (store == ShownStore && unit == ShownUnit && language == ShownLanguage) return;
    ShownStore = store;
    ShownUnit = unit;
    ShownLanguage = language;
    if (!source) {
        Text->clear();
        return;
    }
    // Out of memory the panel stays empty for this unit, and says so once: the next paint
    // finds the same unit shown and tries no more.
    bool shown = false;
    try {
        shown = Text->SetLines(UnitDetailLines(source->Store(), size_t(unit), language));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (shown) return;
    Text->clear();
    ShowOutOfMemory(u"show the unit's details.");
}
