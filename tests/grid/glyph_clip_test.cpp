// No glyph loses ink to its cell: tall Arabic letters and digits keep their tops at the
// default row height and at every zoom step, and wrapped lines keep a gap between them.
#include "tests/grid/GridTestSupport.h"
#include "tests/grid/InkSupport.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Separate bands of inked rows, top to bottom.
int InkBands(const QImage& img, const QRect& r) {
    int bands = 0;
    bool in = false;
    for (bool row : InkRows(img, r)) {
        if (row && !in) ++bands;
        in = row;
    }
    return bands;
}

void CtrlWheel(TOrvGrid& g, int delta) {
    const QPoint p(g.viewport()->width() / 2, g.viewport()->height() / 2);
    QWheelEvent e(p, g.viewport()->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton,
                  Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(g.viewport(), &e);
}

std::unique_ptr<TOrvGrid> PaperGrid() {
    auto g = MakeGrid(4, 4, 700, 400);
    g->SetBackColor(clWhite);
    g->SetAlternatingBackColor(clWhite);
    g->SetColWidths(2, 300);
    return g;
}

// The cell's inside, its grid lines left out.
QRect Inside(const TOrvGrid& g, int c, int r) {
    const TRect rc = g.CellRect(c, r);
    return QRect(QPoint(rc.Left + 2, rc.Top), QPoint(rc.Right - 3, rc.Bottom - 1));
}

const char* const kTexts[] = {"أحمد", "آمن", "إلى", "0123456789", "Ågj|"};

TEST(GlyphClip, EveryGlyphKeepsItsInkAtTheDefaultRowHeight) {
    auto g = PaperGrid();
    for (const char* utf8 : kTexts) {
        const QString text = QString::fromUtf8(utf8);
        g->SetCells(2, 2, text);
        const QImage img = Render(*g);
        const TInk ink = InkOf(img, Inside(*g, 2, 2));
        EXPECT_EQ(ink.Height(), FreeInkHeight(g->Font(), text)) << utf8;
        EXPECT_GT(ink.Top, g->CellRect(2, 2).Top) << utf8;
    }
}

TEST(GlyphClip, EveryZoomStepKeepsTheInk) {
    auto g = PaperGrid();
    for (int i = 0; i < 4; ++i) CtrlWheel(*g, -120);
    ASSERT_EQ(g->Font().Size(), 6);
    for (int size = 6; size <= 18; ++size) {
        ASSERT_EQ(g->Font().Size(), size);
        for (const char* utf8 : kTexts) {
            const QString text = QString::fromUtf8(utf8);
            g->SetCells(2, 2, text);
            const QImage img = Render(*g);
            const TInk ink = InkOf(img, Inside(*g, 2, 2));
            EXPECT_EQ(ink.Height(), FreeInkHeight(g->Font(), text)) << utf8 << " at " << size << " pt";
            EXPECT_GT(ink.Top, g->CellRect(2, 2).Top) << utf8 << " at " << size << " pt";
        }
        CtrlWheel(*g, 120);
    }
}

TEST(GlyphClip, WrappedArabicLinesKeepAGapUnderAutoRowHeight) {
    auto g = PaperGrid();
    g->SetColWidths(2, 50);  // one word a line
    g->SetCells(2, 1, QString::fromUtf8("أحمد آمن أحمد آمن"));
    g->SetAutoRowHeight(true);
    Render(*g);  // the first paint grows the row
    const QImage img = Render(*g);
    EXPECT_EQ(InkBands(img, Inside(*g, 2, 1)), 4);
    EXPECT_GT(InkOf(img, Inside(*g, 2, 1)).Top, g->CellRect(2, 1).Top);
}

}  // namespace
