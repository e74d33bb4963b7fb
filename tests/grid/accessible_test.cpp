// What a screen reader is told of the grid: a table with headers, cells, the current cell
// and the selection, read through Qt's accessibility interfaces.
#include "tests/grid/grid_interaction_fixture.h"

#include <QAccessible>

namespace {

class GridAccessible : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        for (int c = 1; c < 4; ++c)
            for (int r = 1; r < 6; ++r) grid->SetCells(c, r, QStringLiteral("c%1r%2").arg(c).arg(r));
        for (int r = 1; r < 6; ++r) grid->SetCells(0, r, QString::number(r));
    }
    QAccessibleInterface* Table() const { return QAccessible::queryAccessibleInterface(grid); }
};

TEST_F(GridAccessible, IsATableOfDataCellsWithTheirHeaders) {
    QAccessibleInterface* table = Table();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->role(), QAccessible::Table);
    QAccessibleTableInterface* t = table->tableInterface();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->columnCount(), 3);
    EXPECT_EQ(t->columnDescription(0), "H1");
    EXPECT_EQ(t->rowDescription(4), "5");
    QAccessibleInterface* cell = t->cellAt(1, 2);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->text(QAccessible::Name), "c3r2");
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    QAccessibleTableCellInterface* ci = cell->tableCellInterface();
    ASSERT_TRUE(ci);
    EXPECT_EQ(ci->rowIndex(), 1);
    EXPECT_EQ(ci->columnIndex(), 2);
    ASSERT_EQ(ci->columnHeaderCells().size(), 1);
    EXPECT_EQ(ci->columnHeaderCells()[0]->text(QAccessible::Name), "H3");
    EXPECT_EQ(ci->columnHeaderCells()[0]->role(), QAccessible::ColumnHeader);
    ASSERT_EQ(ci->rowHeaderCells().size(), 1);
    EXPECT_EQ(ci->rowHeaderCells()[0]->text(QAccessible::Name), "2");
    EXPECT_EQ(ci->table(), table);
    // The same cell is the same object, found again as its table's child.
    EXPECT_EQ(t->cellAt(1, 2), cell);
    EXPECT_EQ(table->child(table->indexOfChild(cell)), cell);
    EXPECT_EQ(table->childCount(), 4 * 6);
    // Where it is on screen, and the cell found there.
    const QRect r = cell->rect();
    EXPECT_FALSE(r.isEmpty());
    EXPECT_EQ(table->childAt(r.center().x(), r.center().y()), cell);
    EXPECT_EQ(t->cellAt(9, 0), nullptr);
}

// The events that tell a listening screen reader are only delivered with a platform bridge
// (AT-SPI under X); here the state they point to is checked.
TEST_F(GridAccessible, TheCurrentCellAndTheSelectionFollowTheKeys) {
    grid->setFocus();
    QApplication::processEvents();
    grid->FocusCell(1, 1, true);
    Key(Qt::Key_Down);
    Key(Qt::Key_Right, Qt::ShiftModifier);

    QAccessibleInterface* focus = Table()->focusChild();
    ASSERT_TRUE(focus);
    EXPECT_EQ(focus->text(QAccessible::Name), "c2r2");
    EXPECT_TRUE(focus->state().focused);
    EXPECT_TRUE(focus->state().selected);
    QAccessibleTableInterface* t = Table()->tableInterface();
    EXPECT_EQ(t->selectedCellCount(), 2);
    QStringList selected;
    for (QAccessibleInterface* c : t->selectedCells()) selected << c->text(QAccessible::Name);
    EXPECT_EQ(selected, QStringList({"c1r2", "c2r2"}));
    EXPECT_FALSE(t->cellAt(0, 0)->state().selected);
}

TEST_F(GridAccessible, AHugeSelectionIsCountedWholeAndListedByItsFirstCells) {
    grid->SetRowCount(200001);
    grid->SelectAll();
    QAccessibleTableInterface* t = Table()->tableInterface();
    EXPECT_EQ(t->rowCount(), 200000);
    EXPECT_EQ(t->selectedCellCount(), 3 * 200000);
    EXPECT_EQ(t->selectedRowCount(), 1024);
    EXPECT_TRUE(t->isRowSelected(150000));
    EXPECT_TRUE(t->isColumnSelected(2));
    const QList<QAccessibleInterface*> cells = t->selectedCells();
    EXPECT_EQ(cells.size(), 1024);
    // Walking far keeps a bounded number of cell objects alive, each still right.
    for (int r = 0; r < 20000; r += 3) ASSERT_EQ(t->cellAt(r, 0)->tableCellInterface()->rowIndex(), r);
    EXPECT_EQ(t->cellAt(4, 0)->text(QAccessible::Name), "c1r5");
}
} // namespace
