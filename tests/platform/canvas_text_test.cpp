// Formatted text: alignment, wrapping that measures as it draws, DT_CALCRECT,
// accelerator prefixes, right-to-left reading, and bounded work on huge texts.
#include "tests/platform/CanvasFixture.h"
#include "platform/GdiCanvasText.h"

#include <QFontMetrics>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Text shared by the wrapping and ellipsis tests.
const QString kPangram = QStringLiteral("The quick brown fox jumps over the lazy dog");

// Height of one line of text in the test font, as the canvas lays lines out.
int LineHeight() { return FontExtent(FixedTestFont()).Height(); }

// Height of one line of Arabic, drawn partly in a fallback font.
int ArabicLineHeight() {
    // Measures on a canvas with no image, using DT_CALCRECT in a 1000-wide rectangle so the word
    // stays on one line. The height can differ from LineHeight because a fallback font may be
    // used.
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    TRect r = Rect(0, 0, 1000, 0);
    return canvas.DrawText(QString::fromUtf8("مرحبا"), r, DT_CALCRECT);
}

// Rows [top, top + h) of an image band that hold ink, per line band of the given height.
std::vector<bool> InkedBands(const QImage& img, int left, int right, int top, int bands, int h) {
    // Returns one flag per band of h rows, starting at top and limited to columns [left, right).
    // Each flag is true when the band holds any ink.
    std::vector<bool> out;
    for (int i = 0; i < bands; ++i)
        out.push_back(!CanvasImage::Ink(img, QRect(left, top + i * h, right - left, h)).isNull());
    return out;
}

// The name is used as the test suffix.
struct AlignCase {
    const char* name;
    unsigned flags;
};

class CanvasTextAlign : public ::testing::TestWithParam<AlignCase> {};

// Without DT_CALCRECT, DrawText returns the text height and leaves the rectangle unchanged. For
// Center with box width 160 and text width w, the expected left edge is 20 + (160 - w) / 2. A
// tolerance of 2 pixels allows for glyph side bearings.
TEST_P(CanvasTextAlign, PlacesInkWithinTheRectangleAsAsked) {
    const unsigned flags = GetParam().flags;
    CanvasImage c(200, 100);
    const TRect box = Rect(20, 10, 180, 90);
    TRect r = box;
    const int h = c.canvas->DrawText(QStringLiteral("Wide"), r, flags);
    EXPECT_EQ(r, box);  // drawing leaves the rectangle alone
    EXPECT_EQ(h, LineHeight());
    const int w = c.canvas->TextWidth(QStringLiteral("Wide"));
    const QRect ink = CanvasImage::Ink(c.Done());
    ASSERT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(20, 10, 160, 80).contains(ink));
    int expectLeft = box.Left;
    if (flags & DT_CENTER) expectLeft = box.Left + (box.Width() - w) / 2;
    else if (flags & DT_RIGHT) expectLeft = box.Right - w;
    EXPECT_NEAR(ink.left(), expectLeft, 2);
    int expectTop = box.Top;
    // For VCenter the expected top is 10 + (80 - lh) / 2, and for Bottom it is 90 - lh.
    if (flags & DT_VCENTER) expectTop = box.Top + (box.Height() - LineHeight()) / 2;
    else if (flags & DT_BOTTOM) expectTop = box.Bottom - LineHeight();
    // The VCenterMultiLineIgnored case checks that without DT_SINGLELINE the text stays at the
    // top.
    if (!(flags & DT_SINGLELINE)) expectTop = box.Top;  // vertical placement is single-line only
    EXPECT_GE(ink.top(), expectTop);
    EXPECT_LT(ink.bottom(), expectTop + LineHeight());
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CanvasTextAlign,
    ::testing::Values(AlignCase{"Left", DT_LEFT}, AlignCase{"Center", DT_CENTER},
                      AlignCase{"Right", DT_RIGHT},
                      AlignCase{"VCenter", DT_SINGLELINE | DT_VCENTER},
                      AlignCase{"Bottom", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT},
                      AlignCase{"VCenterMultiLineIgnored", DT_VCENTER | DT_CENTER}),
    [](const auto& info) { return std::string(info.param.name); });

// The lines field is the expected line count, so the expected height is lines times LineHeight.
struct CalcCase {
    const char* name;
    QString text;
    unsigned flags;
    int lines;
};

class CanvasTextCalc : public ::testing::TestWithParam<CalcCase> {};

// DT_CALCRECT keeps Left and Top, sets Bottom to Top + height, and sets the width to the widest
// line. The starting height of 1 is replaced. Empty text gives 0 lines.
TEST_P(CanvasTextCalc, MeasuresHeightAndWidestLine) {
    const CalcCase& cc = GetParam();
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    TRect r = Rect(5, 7, 1000, 8);
    const int h = canvas.DrawText(cc.text, r, cc.flags | DT_CALCRECT);
    EXPECT_EQ(h, cc.lines * LineHeight());
    EXPECT_EQ(r.Left, 5);
    EXPECT_EQ(r.Top, 7);
    EXPECT_EQ(r.Bottom, 7 + h);
    int widest = 0;
    // "\r\n" is tried first so that a CRLF counts as one break. A trailing break leaves an empty
    // piece of width 0, which cannot change the widest line.
    for (const QString& line : cc.text.split(QRegularExpression("\r\n|\r|\n")))
        widest = std::max(widest, canvas.TextWidth(line));
    // "one\r\ntwo" is joined into one line under DT_SINGLELINE, so the widest split piece would
    // not match its width.
    if (!(cc.flags & DT_SINGLELINE)) {
        EXPECT_NEAR(r.Width(), widest, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CanvasTextCalc,
    ::testing::Values(CalcCase{"Empty", "", DT_LEFT, 0}, CalcCase{"OneLine", "abc", DT_LEFT, 1},
                      CalcCase{"ThreeLinesLF", "one\ntwo\nthree", DT_LEFT, 3},
                      CalcCase{"MixedBreaks", "one\r\ntwo\rthree", DT_WORDBREAK, 3},
                      CalcCase{"TrailingBreakAddsNoLine", "one\r\n", DT_LEFT, 1},
                      CalcCase{"EmptyLinesCount", "a\n\n\nb", DT_LEFT, 4},
                      CalcCase{"SingleLineJoins", "one\r\ntwo", DT_SINGLELINE, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// At each width, the measured height is a whole number of lines and drawing returns that same
// height. Ink appears in exactly the first `lines` bands, the two bands after them are checked
// empty, and nothing is drawn to the right of the width.
TEST(CanvasText, WrappedHeightAtWidthEqualsLinesDrawn) {
    for (int width : {60, 110, 200, 400}) {
        CanvasImage c(420, 200);
        TRect m = Rect(0, 0, width, 0);
        const int measured = c.canvas->DrawText(kPangram, m, DT_WORDBREAK | DT_CALCRECT);
        EXPECT_LE(m.Width(), width);
        const int lines = measured / LineHeight();
        EXPECT_EQ(measured % LineHeight(), 0);
        TRect r = Rect(0, 0, width, 200);
        EXPECT_EQ(c.canvas->DrawText(kPangram, r, DT_WORDBREAK), measured) << width;
        const std::vector<bool> bands = InkedBands(c.Done(), 0, width, 0, lines + 2, LineHeight());
        for (int i = 0; i < lines + 2; ++i) EXPECT_EQ(bands[i], i < lines) << width << " line " << i;
        // c.image is still readable because Done() returned this same image.
        EXPECT_TRUE(CanvasImage::Ink(c.image, QRect(width, 0, 420 - width, 200)).isNull()) << width;
    }
}

// A width of "alpha beta" plus 2 holds two words per line, so five words take 3 lines. At width
// 1000 the same kind of text fits on one line.
TEST(CanvasText, ThreeLinesMeasureThreeLineHeights) {
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    const int w = canvas.TextWidth(QStringLiteral("alpha beta")) + 2;
    TRect r = Rect(0, 0, w, 0);
    EXPECT_EQ(canvas.DrawText(QStringLiteral("alpha beta alpha beta alpha"), r,
                              DT_WORDBREAK | DT_CALCRECT),
              3 * LineHeight());
    TRect one = Rect(0, 0, 1000, 0);
    EXPECT_EQ(canvas.DrawText(QStringLiteral("alpha beta gamma delta epsilon"), one,
                              DT_WORDBREAK | DT_CALCRECT),
              LineHeight());
}

// The lines the shared line breaker produces, as text.
QStringList Lines(const QString& text, unsigned flags, int width) {
    // The layouter is built from the font, flags and width. The callback turns each line's Start
    // and Length into its text and returns true on every line. INT32_MAX is passed as the second
    // argument.
    TTextLayouter layouter(FixedTestFont(), flags, width);
    QStringList out;
    layouter.ForEachLine(text, INT32_MAX, [&](const TTextLine& line) {
        out << text.mid(line.Start, line.Length);
        return true;
    });
    return out;
}

// The first case breaks after "alpha beta " and keeps the trailing space on the first line. In the
// second case the 26-letter word starts a new line and is split across pieces. The pieces joined
// back equal the input, so no characters are lost or added, and each trimmed piece fits within 50
// pixels.
TEST(CanvasText, BreaksBetweenWordsAndInsideAWordOnlyWhenItCannotFit) {
    const int w = QFontMetrics(FixedTestFont()).horizontalAdvance(QStringLiteral("alpha beta")) + 2;
    EXPECT_EQ(Lines(QStringLiteral("alpha beta gamma"), DT_WORDBREAK, w),
              (QStringList{"alpha beta ", "gamma"}));
    const QString longWord = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    const QStringList pieces = Lines("ab " + longWord + " cd", DT_WORDBREAK, 50);
    ASSERT_GE(pieces.size(), 3);
    EXPECT_EQ(pieces.first(), "ab ");  // the long word starts on a line of its own
    EXPECT_EQ(pieces.join(QString()), "ab " + longWord + " cd");
    for (const QString& p : pieces)
        EXPECT_LE(QFontMetrics(FixedTestFont()).horizontalAdvance(p.trimmed()), 50) << p.toStdString();
}

// The generated text varies its word numbers through i * 7919 % 1000 and adds "x " every 13th
// word, up to 40000 characters. A single QTextLayout with the same wrap mode, direction, alignment
// and width 97 gives the expected line starts.
TEST(CanvasText, PieceWiseLayoutBreaksLikeOneWholeLayout) {
    // A long paragraph is laid out a piece at a time; the breaks must not move.
    QString text;
    for (int i = 0; text.size() < 40000; ++i)
        text += QStringLiteral("word%1 ").arg(i * 7919 % 1000) + (i % 13 == 0 ? QStringLiteral("x ") : QString());
    const int width = 97;
    QTextLayout whole(text, FixedTestFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    whole.setTextOption(option);
    whole.beginLayout();
    std::vector<qsizetype> expected;
    for (QTextLine line = whole.createLine(); line.isValid(); line = whole.createLine()) {
        line.setLineWidth(width);
        expected.push_back(line.textStart());
    }
    whole.endLayout();
    TTextLayouter layouter(FixedTestFont(), DT_WORDBREAK, width);
    std::vector<qsizetype> got;
    layouter.ForEachLine(text, INT32_MAX, [&](const TTextLine& line) {
        got.push_back(line.Start);
        return true;
    });
    EXPECT_EQ(got, expected);
}

// The DT_CALCRECT width matches the shown text: the prefix & is removed, "&&" becomes one &, and
// DT_NOPREFIX keeps the text as written.
TEST(CanvasText, PrefixUnderlinesAndDoubleAmpersandIsLiteral) {
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    struct Case {
        QString text;
        unsigned flags;
        QString shown;
    } cases[] = {
        {"&File", DT_LEFT, "File"},
        {"A&&B", DT_LEFT, "A&B"},
        {"&File", DT_NOPREFIX, "&File"},
        {"A&&B", DT_NOPREFIX, "A&&B"},
    };
    for (const Case& c : cases) {
        TRect r = Rect(0, 0, 500, 0);
        canvas.DrawText(c.text, r, c.flags | DT_CALCRECT);
        EXPECT_NEAR(r.Width(), canvas.TextWidth(c.shown), 1) << c.text.toStdString();
    }
    // "&F" draws an underline below the F that the plain text does not have.
    CanvasImage with(100, 40), without(100, 40);
    TRect a = Rect(0, 0, 100, 40), b = a;
    with.canvas->DrawText(QStringLiteral("&F"), a, DT_LEFT);
    without.canvas->DrawText(QStringLiteral("F"), b, DT_LEFT);
    const QRect inkWith = CanvasImage::Ink(with.Done()), inkWithout = CanvasImage::Ink(without.Done());
    // The underline under the F brings the ink's bottom lower than the plain F.
    EXPECT_GT(inkWith.bottom(), inkWithout.bottom());
}

// Looks at a 2-pixel-wide strip at the leftmost ink and returns the ink box within it. The dot is
// at most 3 rows tall, while the letter a is more than 4.
TEST(CanvasText, RightToLeftReadingPutsTheFullStopOnTheLeft) {
    // "abc." in right-to-left order reads ".abc": the leftmost ink is the low dot.
    auto leftInk = [](unsigned flags) {
        CanvasImage c(200, 40);
        TRect r = Rect(0, 0, 200, 40);
        c.canvas->DrawText(QStringLiteral("abc."), r, flags);
        const QImage& img = c.Done();
        const QRect ink = CanvasImage::Ink(img);
        return CanvasImage::Ink(img, QRect(ink.left(), 0, 2, 40));
    };
    const QRect ltr = leftInk(DT_LEFT), rtl = leftInk(DT_RTLREADING);
    EXPECT_LE(rtl.height(), 3);   // just the dot
    EXPECT_GT(ltr.height(), 4);   // the letter a
}

// The return value equals ArabicLineHeight because the line uses fallback-font metrics. The ink
// ends within 3 pixels of the excluded right edge 290, and it stays in the right half of the
// rectangle.
TEST(CanvasText, RightAlignedArabicEndsAtTheRightEdge) {
    CanvasImage c(300, 40);
    TRect r = Rect(10, 5, 290, 35);
    const QString arabic = QString::fromUtf8("مرحبا بالعالم");
    EXPECT_EQ(c.canvas->DrawText(arabic, r, DT_RIGHT | DT_RTLREADING), ArabicLineHeight());
    const QRect ink = CanvasImage::Ink(c.Done());
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.right(), 290 - 3);
    EXPECT_LE(ink.right(), 289);
    EXPECT_GT(ink.left(), 150);
}

// The rectangle is 120 wide, which forces at least 3 lines. Each line band's ink must end between
// 127 and 129 and must not start left of 10.
TEST(CanvasText, WrappedRightToLeftLinesAllEndAtTheRightEdge) {
    const QString arabic = QString::fromUtf8("مرحبا بالعالم كيف حالك اليوم يا صديقي العزيز");
    CanvasImage c(300, 200);
    TRect r = Rect(10, 0, 130, 200);
    const int h = c.canvas->DrawText(arabic, r, DT_WORDBREAK | DT_RIGHT | DT_RTLREADING);
    const int lines = h / ArabicLineHeight();
    ASSERT_GE(lines, 3);
    EXPECT_EQ(h % ArabicLineHeight(), 0);
    const QImage& img = c.Done();
    for (int i = 0; i < lines; ++i) {
        const QRect ink =
            CanvasImage::Ink(img, QRect(0, i * ArabicLineHeight(), 300, ArabicLineHeight()));
        ASSERT_FALSE(ink.isNull()) << i;
        EXPECT_GE(ink.right(), 130 - 3) << "line " << i;
        EXPECT_LE(ink.right(), 129) << "line " << i;
        EXPECT_GE(ink.left(), 10) << "line " << i;
    }
}

// The rectangle is 20 wide and two lines high. Clipped ink stays inside it. With DT_NOCLIP, all 6
// lines are reported and drawn, reaching below 10 + 5 * lh and to the right of 30.
TEST(CanvasText, ClipsToTheRectangleUnlessNoClip) {
    const QString lines = QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix");
    CanvasImage c(200, 200), free(200, 200);
    TRect r = Rect(10, 10, 30, 10 + LineHeight() * 2);
    c.canvas->DrawText(lines, r, DT_LEFT);
    TRect s = r;
    const int h = free.canvas->DrawText(lines, s, DT_LEFT | DT_NOCLIP);
    EXPECT_EQ(h, 6 * LineHeight());
    EXPECT_TRUE(QRect(10, 10, 20, 2 * LineHeight()).contains(CanvasImage::Ink(c.Done())));
    const QRect freeInk = CanvasImage::Ink(free.Done());
    EXPECT_GT(freeInk.bottom(), 10 + 5 * LineHeight());
    EXPECT_GT(freeInk.right(), 30);
}

// The rectangle is 3 pixels short of two lines. The third line is not counted in either case. The
// partly visible second line is drawn and counted only without DT_EDITCONTROL.
TEST(CanvasText, EditControlLeavesOutAPartlyVisibleLastLine) {
    const QString text = QStringLiteral("one\ntwo\nthree");
    for (unsigned extra : {0u, unsigned(DT_EDITCONTROL)}) {
        CanvasImage c(100, 100);
        TRect r = Rect(0, 0, 100, LineHeight() * 2 - 3);
        EXPECT_EQ(c.canvas->DrawText(text, r, DT_LEFT | extra), (extra ? 1 : 2) * LineHeight());
        const QImage& img = c.Done();
        EXPECT_EQ(CanvasImage::Ink(img, QRect(0, LineHeight(), 100, LineHeight())).isNull(), extra != 0);
    }
}

// In opaque mode the brush fills the line box behind the text, so (1, lh - 1) is yellow. The fill
// stops at the text, so (150, 2) stays white in both modes.
TEST(CanvasText, OpaqueModeFillsLineBoxWithBrushTransparentDoesNot) {
    for (bool transparent : {false, true}) {
        CanvasImage c(200, 40);
        c.canvas->Brush.Color = clYellow;
        c.canvas->SetBkModeTransparent(transparent);
        TRect r = Rect(0, 0, 200, 40);
        c.canvas->DrawText(QStringLiteral("i i"), r, DT_LEFT);
        const QImage& img = c.Done();
        EXPECT_EQ(CanvasImage::Is(img, 1, LineHeight() - 1, clYellow), !transparent);
        EXPECT_TRUE(CanvasImage::IsWhite(img, 150, 2));
    }
}

// The shortened line fits in 80 pixels but is wider than 80 minus the width of "W...", so nearly
// all the space is used. When the text fits, the ellipsis flag changes nothing.
TEST(CanvasText, EndEllipsisShortensAnOverlongLine) {
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    TRect r = Rect(0, 0, 80, 0);
    canvas.DrawText(kPangram, r, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_LE(r.Width(), 80);
    EXPECT_GT(r.Width(), 80 - canvas.TextWidth(QStringLiteral("W...")));
    TRect fits = Rect(0, 0, 1000, 0);
    canvas.DrawText(kPangram, fits, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_NEAR(fits.Width(), canvas.TextWidth(kPangram), 1);
}

// Without DT_EXPANDTABS the tab measures like a space. With it, the width grows by more than the
// width of "mmm".
TEST(CanvasText, ExpandTabsWidensTabs) {
    TCanvas canvas;
    canvas.Font = TFont(FixedTestFont());
    TRect plain = Rect(0, 0, 1000, 0), expanded = plain;
    canvas.DrawText(QStringLiteral("a\tb"), plain, DT_CALCRECT);
    canvas.DrawText(QStringLiteral("a\tb"), expanded, DT_CALCRECT | DT_EXPANDTABS);
    EXPECT_NEAR(plain.Width(), canvas.TextWidth(QStringLiteral("a b")), 1);
    EXPECT_GT(expanded.Width(), plain.Width() + canvas.TextWidth(QStringLiteral("mmm")));
}

// Five megabytes of text in a cell-sized rectangle: only the visible lines are laid out.
struct HugeCase {
    // The piece is repeated until the text reaches five million UTF-16 units.
    const char* name;
    unsigned flags;
    std::u16string piece;
};

class CanvasTextHuge : public ::testing::TestWithParam<HugeCase> {};

// The rectangle is 100 wide and 3 lines high. TextLinesLaidOut is a static counter, so the
// difference before and after counts the layout work of this one call.
TEST_P(CanvasTextHuge, LaysOutOnlyWhatFits) {
    const HugeCase& hc = GetParam();
    std::u16string text;
    text.reserve(5'000'000 + hc.piece.size());
    while (text.size() < 5'000'000) text += hc.piece;
    CanvasImage c(200, 100);
    TRect r = Rect(5, 5, 105, 5 + 3 * LineHeight());
    const std::uint64_t before = TCanvas::TextLinesLaidOut();
    const int h = c.canvas->DrawText(std::u16string_view(text), r, hc.flags);
    const std::uint64_t laidOut = TCanvas::TextLinesLaidOut() - before;
    EXPECT_GE(h, LineHeight());
    // Every line drawn starts inside the rectangle; lines in a fallback font are taller.
    EXPECT_LT(h - std::max(LineHeight(), ArabicLineHeight()), 3 * LineHeight());
    EXPECT_LE(laidOut, 12u);
    const QRect ink = CanvasImage::Ink(c.Done());
    EXPECT_FALSE(ink.isNull());
    EXPECT_TRUE(QRect(5, 5, 100, 3 * LineHeight()).contains(ink));

    // Measuring with a cap stops at the cap.
    TCanvas measuring;
    measuring.Font = TFont(FixedTestFont());
    const std::uint64_t beforeMeasure = TCanvas::TextLinesLaidOut();
    TRect m = Rect(0, 0, 100, 0);
    // The fourth argument caps the measurement at 10 lines. Wrapped texts reach that cap, while
    // the others are only required to measure at least one line, and no more than 40 lines may be
    // laid out.
    const int measured = measuring.DrawText(std::u16string_view(text), m,
                                            hc.flags | DT_CALCRECT, 10 * LineHeight());
    EXPECT_GE(measured, hc.flags & DT_WORDBREAK ? 10 * LineHeight() : LineHeight());
    EXPECT_LE(TCanvas::TextLinesLaidOut() - beforeMeasure, 40u);
}

// These cases cover a word with no break point, one endless line, many CRLF lines, a right-aligned
// line whose & stays literal under DT_NOPREFIX, and wrapped right-to-left text.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CanvasTextHuge,
    ::testing::Values(HugeCase{"WrappedWords", DT_WORDBREAK, u"lorem ipsum dolor sit amet "},
                      HugeCase{"OneEndlessWordWrapped", DT_WORDBREAK, u"x"},
                      HugeCase{"OneEndlessLine", DT_LEFT, u"abc def "},
                      HugeCase{"ManyShortLines", DT_LEFT, u"line\r\n"},
                      HugeCase{"RightAlignedLine", DT_RIGHT | DT_NOPREFIX, u"a&b "},
                      HugeCase{"ArabicWrapped", DT_WORDBREAK | DT_RTLREADING | DT_RIGHT,
                               u"\u0645\u0631\u062D\u0628\u0627 "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
