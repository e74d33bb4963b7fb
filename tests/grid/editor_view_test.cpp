// The in-place editor shows its line of text as soon as it opens: no scroll bar covers it,
// and a scroll bar appears only where there is room for it beside the text.
#include "tests/grid/grid_interaction_fixture.h"

#include <QScrollBar>

namespace {

class EditorView : public GridFixture {};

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
        grid->SetCol(2);
        grid->SetRow(2);
        grid->setFocus();
        Key(Qt::Key_F2);
        TGridEditor* ed = grid->Editor();
        ASSERT_TRUE(ed->isVisible());
        QApplication::processEvents();
        EXPECT_FALSE(ed->horizontalScrollBar()->isVisible());
        EXPECT_EQ(ed->verticalScrollBar()->isVisible(), c.verticalBar);
        EXPECT_GE(InkRows(ed->viewport()), 5);   // a line of text is drawn
        Key(ed, Qt::Key_Escape);
    }
}

}  // namespace
