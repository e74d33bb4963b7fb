// Cells whose text holds line breaks: at a row too low for them the first line shows whole
// with a quiet mark after it and nothing of the next line; a row high enough, or one grown
// by automatic row height, shows every line.
#include "tests/grid/GridTestSupport.h"

#include "platform/GdiCanvasText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A pixel of the text's own black, not of the grey mark or the antialiased edges.
bool IsDark(QRgb p) { return qGray(p) < 100; }

struct TBand {
    int FirstDark = -1, LastDark = -1;  // columns of the text's dark pixels
    int FirstInk = -1, LastInk = -1;    // columns of anything drawn
};

TBand Scan(const QImage& img, const TRect& r, TColor back) {
    TBand b;
    for (int x = r.Left; x < r.Right; ++x)
        for (int y = r.Top; y < r.Bottom; ++y) {
            if (PixelAt(img, x, y) == back) continue;
            if (b.FirstInk < 0) b.FirstInk = x;
            b.LastInk = x;
            if (IsDark(img.pixel(x, y))) {
                if (b.FirstDark < 0) b.FirstDark = x;
                b.LastDark = x;
            }
        }
    return b;
}

struct TMultiCase {
    const char* Name;
    QString Text;
    int RowLines2;    // row height in half lines (0: the default height)
    bool RightToLeft;
    bool Chips;
    bool Auto;        // automatic row height on
    int Lines;        // lines expected to show whole
    bool Mark;
};

class MultiLineCell : public ::testing::TestWithParam<TMultiCase> {};

TEST_P(MultiLineCell, ShowsWholeLinesAndMarksTheRest) {
    const TMultiCase& mc = GetParam();
    auto g = MakeGrid(4, 4, 400, 300);
    g->clearFocus();
    g->SetColWidths(2, 150);
    TCanvas measure;
    measure.Font = g->Font();
    const int lh = measure.TextHeight("W");
    g->SetShortInlineCodes(mc.Chips);
    g->SetRightToLeft(mc.RightToLeft);
    g->SetCells(2, 2, mc.Text);
    if (mc.RowLines2) g->SetRowHeights(2, mc.RowLines2 * lh / 2 + 3);
    g->SetAutoRowHeight(mc.Auto);
    Render(*g);  // rows grow while drawn
    const QImage img = Render(*g);
    const TRect c = g->CellRect(2, 2);
    const TRect tr = mc.RightToLeft ? TRect{c.Left + 3, c.Top + 2, c.Right - 5, c.Bottom - 1}
                                    : TRect{c.Left + 5, c.Top + 2, c.Right - 4, c.Bottom - 1};
    const TColor back = ColorToRGB(g->AlternatingBackColor());
    for (int i = 0; i < mc.Lines; ++i)
        EXPECT_GE(Scan(img, TRect{tr.Left, tr.Top + i * lh, tr.Right, tr.Top + (i + 1) * lh}, back).LastDark, 0)
            << "line " << i;
    // Below the lines shown, not one pixel of the next line.
    EXPECT_EQ(CountOther(img, TRect{c.Left, tr.Top + mc.Lines * lh, c.Right, c.Bottom}, back), 0);
    // After the first line's end (its left in right-to-left), grey ink apart from the text.
    const TBand first = Scan(img, TRect{tr.Left, tr.Top, tr.Right, tr.Top + lh}, back);
    ASSERT_GE(first.LastDark, 0);
    const bool mark = mc.RightToLeft ? first.FirstInk < first.FirstDark - 2 : first.LastInk > first.LastDark + 2;
    EXPECT_EQ(mark, mc.Mark);
}

const QString kArabic = QString::fromUtf8("مرحبا بالعالم\nسطر ثان");

INSTANTIATE_TEST_SUITE_P(
    Cells, MultiLineCell,
    ::testing::Values(
        TMultiCase{"DefaultRowHeight", "one\nTwo", 0, false, false, false, 1, true},
        TMultiCase{"RowOneAndAHalfLinesHigh", "one\nTwo", 3, false, false, false, 1, true},
        TMultiCase{"CrLfBreaksOnce", "one\r\nTwo", 3, false, false, false, 1, true},
        TMultiCase{"CrAloneBreaks", "one\rTwo", 3, false, false, false, 1, true},
        TMultiCase{"EmptySecondLineStillFollows", "one\n\nThree", 0, false, false, false, 1, true},
        TMultiCase{"TrailingBreakHasNothingAfterIt", "one\n", 0, false, false, false, 1, false},
        TMultiCase{"OneLineHasNoMark", "one Two", 0, false, false, false, 1, false},
        TMultiCase{"RowHighEnoughShowsEveryLine", "one\nTwo", 5, false, false, false, 2, false},
        TMultiCase{"AutoRowHeightShowsEveryLine", "one\nTwo\nThree\nFour", 0, false, false, true, 4, false},
        TMultiCase{"RightToLeft", "one\nTwo", 0, true, false, false, 1, true},
        TMultiCase{"ArabicRightToLeft", kArabic, 3, true, false, false, 1, true},
        TMultiCase{"ArabicAutoRowHeight", kArabic, 0, true, false, true, 2, false},
        TMultiCase{"ChipsOnTheFirstLine", "<ph>x</ph>one\nTwo <ph>y</ph>", 3, false, true, false, 1, true},
        TMultiCase{"ChipsAutoRowHeight", "<ph>x</ph>one\nTwo <ph>y</ph>\n<bpt i=\"1\">b</bpt>Three", 0, false,
                   true, true, 3, false},
        TMultiCase{"ChipsRightToLeft", "<ph>x</ph>one\nTwo", 0, true, true, false, 1, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(MultiLineCell, ALongFirstLineLeavesTheMarkAtTheCellsEdge) {
    // However long the first line, the lines after it are still known to be there.
    for (bool rtl : {false, true}) {
        auto g = MakeGrid(4, 4, 400, 300);
        g->clearFocus();
        g->SetColWidths(2, 150);
        g->SetRightToLeft(rtl);
        QString line;
        while (line.size() < 20000) line += QStringLiteral("word ");
        g->SetCells(2, 2, line + "\nTwo");
        g->SetCells(2, 3, line + " Two");
        const QImage img = Render(*g);
        const TColor back = ColorToRGB(g->AlternatingBackColor());
        const int markWidth = QFontMetrics(g->Font()).horizontalAdvance(QString(QChar(kMoreLinesMark)));
        auto corner = [&](int row) {
            const TRect c = g->CellRect(2, row);
            const TRect tr = rtl ? TRect{c.Left + 3, c.Top + 2, c.Right - 5, c.Bottom - 1}
                                 : TRect{c.Left + 5, c.Top + 2, c.Right - 4, c.Bottom - 1};
            return rtl ? TRect{tr.Left, tr.Top, tr.Left + markWidth, tr.Bottom}
                       : TRect{tr.Right - markWidth, tr.Top, tr.Right, tr.Bottom};
        };
        const TBand withMark = Scan(img, corner(2), back);
        EXPECT_GE(withMark.FirstInk, 0) << rtl;
        EXPECT_LT(withMark.LastDark, 0) << rtl << ": only the grey mark there";
        EXPECT_GE(Scan(img, corner(3), back).LastDark, 0) << rtl << ": one line runs on unmarked";
    }
}

}  // namespace
