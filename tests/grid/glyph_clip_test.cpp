// No glyph loses ink to its cell: tall Arabic letters and digits keep their tops at the
// default row height and at every zoom step, and wrapped lines keep a gap between them.
#include "tests/grid/GridTestSupport.h"

#include <QApplication>
#include <QPainter>
#include <QTextLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <vector>

namespace {

// Rows [Top, Bottom) of a rectangle that hold ink (pixels clearly darker than the paper).
struct TInk {
    int Top = -1, Bottom = -1;
    int Height() const { return Top < 0 ? 0 : Bottom - Top; }
};

bool IsInk(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 160; }

std::vector<bool> InkRows(const QImage& img, const QRect& r) {
    std::vector<bool> rows(size_t(r.height()), false);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right() && !rows[size_t(y - r.top())]; ++x)
            if (IsInk(img, x, y)) rows[size_t(y - r.top())] = true;
    return rows;
}

TInk InkOf(const QImage& img, const QRect& r) {
    TInk ink;
    const std::vector<bool> rows = InkRows(img, r);
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)]) {
            if (ink.Top < 0) ink.Top = r.top() + i;
            ink.Bottom = r.top() + i + 1;
        }
    return ink;
}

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

// The ink of the text drawn in the font with nothing around it to cut it.
int FreeInkHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    QImage img(1000, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    line.draw(&p, QPointF(10, 100 - line.ascent()));
    p.end();
    return InkOf(img, img.rect()).Height();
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
