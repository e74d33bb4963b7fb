// Texts of several lines in a rectangle too low for them: with DT_MORELINES only whole lines
// are drawn, never the top of the next, and a quiet mark after the last one says more follow.
#include "tests/platform/CanvasFixture.h"
#include "platform/GdiCanvasText.h"

#include <gtest/gtest.h>
#include <string>

namespace {

int LineHeight() { return FontExtent(FixedTestFont()).Height(); }
int Width(const QString& s) { return QFontMetrics(FixedTestFont()).horizontalAdvance(s); }

// The lightest channel of the darkest pixel in the area: 255 for none drawn.
int Darkest(const QImage& img, const QRect& area) {
    int darkest = 255;
    const QRect a = area & img.rect();
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x) {
            const QRgb p = img.pixel(x, y);
            darkest = std::min({darkest, qRed(p), qGreen(p), qBlue(p)});
        }
    return darkest;
}

constexpr int kLeft = 10, kTop = 5, kRight = 190;

struct MoreCase {
    const char* name;
    QString text;
    unsigned flags;
    int height;        // of the rectangle, in tenths of a line
    int linesDrawn;    // line bands with ink (an empty first line holds the mark)
    QString first;     // the first line's text, for where its ink ends
    bool mark;
};

class CanvasMoreLines : public ::testing::TestWithParam<MoreCase> {};

TEST_P(CanvasMoreLines, DrawsWholeLinesAndMarksTheOnesLeftOut) {
    const MoreCase& mc = GetParam();
    const int lh = LineHeight();
    CanvasImage c(200, 6 * lh);
    const TRect box = Rect(kLeft, kTop, kRight, kTop + mc.height * lh / 10);
    TRect r = box;
    c.canvas->DrawText(mc.text, r, mc.flags | DT_MORELINES | DT_NOPREFIX);
    const QImage& img = c.Done();
    // Nothing below the whole lines, inside the rectangle or out.
    const int bottom = kTop + mc.linesDrawn * lh;
    EXPECT_TRUE(CanvasImage::Ink(img, QRect(0, bottom, 200, 6 * lh - bottom)).isNull());
    for (int i = 0; i < mc.linesDrawn; ++i)
        EXPECT_FALSE(CanvasImage::Ink(img, QRect(0, kTop + i * lh, 200, lh)).isNull()) << "line " << i;
    // Beside the first line, on its reading end: the mark alone, grey, or nothing.
    const bool rtl = mc.flags & DT_RTLREADING;
    const int w = Width(mc.first);
    const int end = (mc.flags & DT_CENTER) ? kLeft + (kRight - kLeft - w) / 2 + w : kLeft + w;
    const QRect beside = rtl ? QRect(kLeft, kTop, kRight - w - 1 - kLeft, lh) : QRect(end + 1, kTop, kRight - end - 1, lh);
    const QRect ink = CanvasImage::Ink(img, beside);
    EXPECT_EQ(!ink.isNull(), mc.mark);
    if (mc.linesDrawn == 1 && mc.mark) {
        EXPECT_GE(Darkest(img, beside), 0x80) << "the mark is quiet, not black";
        EXPECT_LE(ink.width(), lh) << "a small mark";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CanvasMoreLines,
    ::testing::Values(
        MoreCase{"SecondLineLeftOut", "one\ntwo", DT_LEFT, 15, 1, "one", true},
        MoreCase{"CrLfAndCrBreakToo", "one\r\ntwo\rthree", DT_LEFT, 19, 1, "one", true},
        MoreCase{"BothLinesFit", "one\ntwo", DT_LEFT, 20, 2, "one", false},
        MoreCase{"TwoOfThree", "one\ntwo\nthree", DT_LEFT, 25, 2, "one", false},
        MoreCase{"OneLineNoMark", "one", DT_LEFT, 15, 1, "one", false},
        MoreCase{"TrailingBreakIsNoLine", "one\n", DT_LEFT, 15, 1, "one", false},
        MoreCase{"EmptyFirstLine", "\ntwo", DT_LEFT, 15, 1, "", true},
        MoreCase{"RightToLeft", "one\ntwo", DT_RIGHT | DT_RTLREADING, 15, 1, "one", true},
        MoreCase{"Centred", "one\ntwo", DT_CENTER, 15, 1, "one", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasMoreLines, WithoutTheFlagTheTopOfTheNextLineShows) {
    const int lh = LineHeight();
    CanvasImage c(200, 4 * lh);
    TRect r = Rect(kLeft, kTop, kRight, kTop + lh + lh / 2);
    c.canvas->DrawText(QStringLiteral("one\nTwo"), r, DT_LEFT);
    EXPECT_FALSE(CanvasImage::Ink(c.Done(), QRect(0, kTop + lh, 200, lh / 2)).isNull());
}

TEST(CanvasMoreLines, AMarkAfterALineWiderThanTheRectangleShowsAtItsEdge) {
    const int lh = LineHeight();
    const QString wide = QStringLiteral("The quick brown fox jumps over the lazy dog");
    for (unsigned flags : {unsigned(DT_LEFT), unsigned(DT_RIGHT | DT_RTLREADING)}) {
        CanvasImage c(200, 4 * lh);
        c.canvas->Brush.Color = clWhite;
        c.canvas->SetBkModeTransparent(true);
        TRect r = Rect(kLeft, kTop, 110, kTop + lh + lh / 2);
        c.canvas->DrawText(wide + "\nnext", r, flags | DT_MORELINES);
        const QImage& img = c.Done();
        EXPECT_TRUE(CanvasImage::Ink(img, QRect(110, 0, 90, 4 * lh)).isNull()) << flags;
        // The mark's corner of the line holds its grey and no letter's black.
        const int markWidth = Width(QString(QChar(kMoreLinesMark)));
        const QRect corner = (flags & DT_RTLREADING) ? QRect(kLeft, kTop, markWidth, lh)
                                                     : QRect(110 - markWidth, kTop, markWidth, lh);
        EXPECT_FALSE(CanvasImage::Ink(img, corner).isNull()) << flags;
        EXPECT_GE(Darkest(img, corner), 0x80) << flags;
    }
}

TEST(CanvasMoreLines, WrappedLinesLeaveOutTheLastPartlyVisibleOne) {
    const int lh = LineHeight();
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta\nlast");
    CanvasImage c(200, 8 * lh);
    TRect r = Rect(kLeft, kTop, kLeft + Width(QStringLiteral("alpha beta")) + 4, kTop + 2 * lh + lh / 2);
    c.canvas->DrawText(text, r, DT_WORDBREAK | DT_MORELINES);
    const QImage& img = c.Done();
    EXPECT_FALSE(CanvasImage::Ink(img, QRect(0, kTop + lh, 200, lh)).isNull());
    EXPECT_TRUE(CanvasImage::Ink(img, QRect(0, kTop + 2 * lh, 200, 6 * lh)).isNull());
}

TEST(CanvasMoreLines, MeasuringIsUnchanged) {
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    for (const QString& text : {QStringLiteral("one\ntwo\nthree"), QStringLiteral("one")}) {
        TRect a = Rect(0, 0, 100, 10), b = a;
        EXPECT_EQ(canvas.DrawText(text, a, DT_CALCRECT | DT_WORDBREAK | DT_MORELINES),
                  canvas.DrawText(text, b, DT_CALCRECT | DT_WORDBREAK));
        EXPECT_EQ(a, b);
    }
}

}  // namespace
