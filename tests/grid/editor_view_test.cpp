// The in-place editor shows its line of text as soon as it opens: no scroll bar covers it,
// and a scroll bar appears only where there is room for it beside the text. A text of
// several lines opens with every line shown whole.
#include "tests/grid/grid_interaction_fixture.h"

#include <QScrollBar>

namespace {

class EditorView : public GridFixture {
protected:
    // Opens the editor on cell (2, 2) with F2, as shown once the events have run.
    TGridEditor* OpenWithF2() {
        grid->SetCol(2);
        grid->SetRow(2);
        grid->setFocus();
        Key(Qt::Key_F2);
        QApplication::processEvents();
        return grid->Editor();
    }
};

// Rows of the editor's text area holding dark ink.
int InkRows(QWidget* area) {
    const QImage img = area->grab().toImage();
    int rows = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qGray(img.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
    return rows;
}

struct ViewCase {
    const char* name;
    int rowHeight;
    int columnWidth;
    bool verticalBar;  // the long text may scroll vertically
};

TEST_F(EditorView, TheLineOfTextIsVisibleOnOpening) {
    const ViewCase cases[] = {
        {"DefaultRow", 17, 100, false},
        {"DefaultRowWideColumn", 17, 400, false},
        {"TallRow", 120, 200, true},
    };
    QStringList words;
    for (int i = 1; i <= 80; ++i) words << QStringLiteral("word%1").arg(i);
    grid->AllowEdit = true;
    grid->SetCells(2, 2, words.join(QLatin1Char(' ')));
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        grid->SetRowHeights(2, c.rowHeight);
        grid->SetColWidths(2, c.columnWidth);
        TGridEditor* ed = OpenWithF2();
        ASSERT_TRUE(ed->isVisible());
        EXPECT_FALSE(ed->horizontalScrollBar()->isVisible());
        EXPECT_EQ(ed->verticalScrollBar()->isVisible(), c.verticalBar);
        EXPECT_GE(InkRows(ed->viewport()), 5);   // a line of text is drawn
        Key(ed, Qt::Key_Escape);
    }
}

// Runs of rows holding dark ink, one per line of short text.
int InkBands(QWidget* area) {
    const QImage img = area->grab().toImage();
    int bands = 0;
    bool inBand = false;
    for (int y = 0; y < img.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < img.width() && !ink; ++x) ink = qGray(img.pixel(x, y)) < 128;
        if (ink && !inBand) ++bands;
        inBand = ink;
    }
    return bands;
}

TEST_F(EditorView, AMultiLineCellOpensWithEveryLineWhole) {
    enum THow { kEnter, kF2, kDoubleClick };
    struct Case {
        const char* name;
        THow how;
        int row;
        QString text;
        int lines;
    };
    const Case cases[] = {
        {"Enter", kEnter, 2, "alpha\nbeta\ngamma", 3},
        {"F2CrLf", kF2, 2, "alpha\r\nbeta\rgamma", 3},
        {"DoubleClick", kDoubleClick, 2, "alpha\nbeta\ngamma", 3},
        {"LastRowOpensUpwards", kEnter, 5, "a1\nb2\nc3\nd4\ne5", 5},
        {"LastRowDoubleClick", kDoubleClick, 5, "a1\nb2\nc3\nd4\ne5", 5},
    };
    grid->AllowEdit = true;
    grid->Editor()->setReadOnly(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows at the default height; above row 5, rows so high that it lies near the bottom.
        for (int r = 1; r < 5; ++r) grid->SetRowHeights(r, c.row == 5 ? 100 : 17);
        ASSERT_EQ(grid->RowHeights(c.row), 17);
        grid->SetCells(2, c.row, c.text);
        const TRect cell = grid->CellRect(2, c.row);
        grid->SetCol(2);
        grid->SetRow(c.row);
        grid->setFocus();
        if (c.how == kDoubleClick) DoubleClick(QPoint(cell.Left + 8, cell.Top + 6));  // on the first line
        else Key(c.how == kEnter ? Qt::Key_Return : Qt::Key_F2);
        TGridEditor* ed = grid->Editor();
        ASSERT_TRUE(ed->isVisible());
        QApplication::processEvents();
        EXPECT_EQ(InkBands(ed->viewport()), c.lines);
        EXPECT_FALSE(ed->verticalScrollBar()->isVisible());
        EXPECT_LE(ed->geometry().bottom(), grid->viewport()->height() - 1);
        EXPECT_EQ(ed->geometry().left(), cell.Left);
        EXPECT_EQ(ed->Text(), c.text);  // the text as stored, every line
        if (c.how == kDoubleClick) {
            EXPECT_LE(ed->CaretPos(), 2);  // at the pointer, on the first line
        }
        Key(ed, Qt::Key_Return);
        EXPECT_TRUE(ed->isHidden());
        EXPECT_EQ(grid->Cells(2, c.row), c.text);
    }
}

TEST_F(EditorView, MoreLinesThanTheGridShowsScroll) {
    QStringList lines;
    for (int i = 1; i <= 300; ++i) lines << QStringLiteral("line %1").arg(i);
    grid->AllowEdit = true;
    grid->SetCells(2, 2, lines.join('\n'));
    TGridEditor* ed = OpenWithF2();
    ASSERT_TRUE(ed->isVisible());
    EXPECT_EQ(ed->height(), grid->viewport()->height());
    EXPECT_TRUE(ed->verticalScrollBar()->isVisible());
}

}  // namespace
