// The canvas inside a real widget's paint event, grabbed from the screen buffer.
#include "tests/platform/CanvasFixture.h"
#include "platform/GdiCanvasText.h"

#include <QPainter>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include <functional>

namespace {

// A widget whose paint event builds a TCanvas over the widget's own QPainter and hands it to a
// callback, so each test draws through the same path a real repaint takes.
class CanvasWidget : public QWidget {
public:
    // Drawing step run on every paint event; left empty, the widget only gets the font set and
    // draws nothing.
    std::function<void(TCanvas&)> paint;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The canvas wraps a painter local to this event, so it must not be kept past paintEvent.
        TCanvas canvas(&painter);
        // The font is set before the callback so text metrics in the tests match FixedTestFont.
        canvas.Font = TFont(FixedTestFont(), clBlack);
        if (paint) paint(canvas);
    }
};

// Paints a white background, then a light-blue cell over x 10..109 and y 10..39, wrapped text
// inset to 15..106 by 12..39, and a focus rectangle round the cell.
TEST(CanvasWidget, PaintsCellLikeContentThroughAWidgetPainter) {
    CanvasWidget w;
    w.resize(160, 60);
    w.paint = [](TCanvas& c) {
        c.Brush.Color = clWhite;
        c.FillRect(Rect(0, 0, 160, 60));
        c.Brush.Color = RGB(200, 220, 255);
        c.FillRect(Rect(10, 10, 110, 40));
        TRect text = Rect(15, 12, 106, 39);
        c.DrawText(QStringLiteral("Cell text that wraps"), text, DT_WORDBREAK | DT_NOPREFIX);
        c.DrawFocusRect(Rect(10, 10, 110, 40));
    };
    w.show();
    // Grabbing before the window is exposed could capture a widget that has not painted yet.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Converted to RGB32 so every pixel read below compares in one format.
    const QImage img = w.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_TRUE(CanvasImage::Is(img, 50, 38, RGB(200, 220, 255)));  // inside the cell, below text
    // Rect's right and bottom are exclusive: Rect(10, 10, 110, 40) fills up to column 109 and row
    // 39, so column 110 and row 40 keep the white background.
    EXPECT_TRUE(CanvasImage::IsWhite(img, 110, 20));                  // right edge excluded
    EXPECT_TRUE(CanvasImage::IsWhite(img, 50, 40));                   // bottom edge excluded
    // The focus dots invert the fill on every other pixel of the top edge.
    EXPECT_NE(img.pixel(10, 10), img.pixel(11, 10));
    // The pattern repeats every two pixels: pixel 10 matches pixel 12 and differs from pixel 11.
    EXPECT_EQ(img.pixel(10, 10), img.pixel(12, 10));
    // Text ink stays inside its rectangle.
    const QRect ink = CanvasImage::Ink(img, QRect(12, 12, 96, 26));
    EXPECT_FALSE(ink.isNull());
    // The cell fill has qGray (11*200 + 16*220 + 5*255) / 32 = 218, so a pixel darker than 100
    // inside the text rectangle can only be glyph ink.
    bool dark = false;
    for (int y = 12; y < 39 && !dark; ++y)
        for (int x = 15; x < 106 && !dark; ++x) dark = qGray(img.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

// The translation maps the rectangle's y 1010 to device row 10; DT_NOCLIP lets text run past the
// 1x1 rectangle, and the returned height still counts both lines of "ab\ncd".
TEST(CanvasWidget, NoClipTextFollowsThePainterTransform) {
    CanvasImage c(100, 60);
    c.canvas->Painter()->translate(0, -1000);
    TRect r = Rect(5, 1010, 6, 1011);  // a tiny rectangle: all text lies outside it
    const int h = c.canvas->DrawText(QStringLiteral("ab\ncd"), r, DT_NOCLIP);
    EXPECT_EQ(h, 2 * FontExtent(FixedTestFont()).Height());
    const QRect ink = CanvasImage::Ink(c.Done());
    ASSERT_FALSE(ink.isNull());
    // Ink at row 10 or lower shows the painter's translation was applied to the text.
    EXPECT_GE(ink.top(), 10);
    // Ink past column 10 lies well beyond the rectangle's right edge at 6, so the text was not
    // clipped to it.
    EXPECT_GT(ink.right(), 10);
}

TEST(CanvasWidget, HeightDoesNotDependOnWhatIsRepainted) {
    // A partial repaint that leaves the text out still reports the text's height, so
    // whatever is placed below it lands where a full repaint puts it.
    const QString text = QStringLiteral("one\ntwo\nthree");
    const int lh = FontExtent(FixedTestFont()).Height();
    CanvasImage c(100, 100);
    // Only rows 80..99 may be painted while the text starts at the top of r.
    c.canvas->Painter()->setClipRect(QRect(0, 80, 100, 20));
    TRect r = Rect(0, 0, 100, 100);
    EXPECT_EQ(c.canvas->DrawText(text, r, DT_LEFT), 3 * lh);
    TRect unclipped = r;
    EXPECT_EQ(c.canvas->DrawText(text, unclipped, DT_LEFT | DT_NOCLIP), 3 * lh);
    // Neither call left ink, so the painter's clip still holds under DT_NOCLIP.
    EXPECT_TRUE(CanvasImage::Ink(c.Done()).isNull());
}

TEST(CanvasWidget, TextOutDrawsAtTopLeftAndMovesThePen) {
    CanvasImage c(120, 40);
    // Transparent background mode keeps a background box from being painted under the glyphs.
    c.canvas->SetBkModeTransparent();
    c.canvas->TextOut(30, 5, QStringLiteral("Hi"));
    // The pen ends after the text: x advances by the text width and y stays at 5.
    EXPECT_EQ(c.canvas->PenPos(), (TPoint{30 + c.canvas->TextWidth(QStringLiteral("Hi")), 5}));
    const QRect ink = CanvasImage::Ink(c.Done());
    EXPECT_NEAR(ink.left(), 30, 2);
    EXPECT_GE(ink.top(), 5);
    // Ink between y 5 and one line height below it shows 5 is the top of the text, not its
    // baseline.
    EXPECT_LT(ink.bottom(), 5 + FontExtent(FixedTestFont()).Height());
}

// Corners outside the 6x6 rounding stay white, the middle of each edge is drawn in silver, and
// bsClear leaves the inside unfilled; 59 and 39 are the last pixels because the right and bottom
// edges are exclusive.
TEST(CanvasWidget, RoundRectLeavesCornersOpen) {
    CanvasImage c(60, 40);
    c.canvas->Pen.Color = clSilver;
    c.canvas->Brush.Style = bsClear;
    c.canvas->RoundRect(Rect(0, 0, 60, 40), 6, 6);
    const QImage& img = c.Done();
    EXPECT_TRUE(CanvasImage::IsWhite(img, 0, 0));
    EXPECT_TRUE(CanvasImage::IsWhite(img, 59, 39));
    EXPECT_TRUE(CanvasImage::Is(img, 30, 0, clSilver));
    EXPECT_TRUE(CanvasImage::Is(img, 30, 39, clSilver));
    EXPECT_TRUE(CanvasImage::Is(img, 0, 20, clSilver));
    EXPECT_TRUE(CanvasImage::Is(img, 59, 20, clSilver));
    EXPECT_TRUE(CanvasImage::IsWhite(img, 30, 20));
}

// SetStyle replaces the whole set: after fsItalic, bold is gone rather than added to.
TEST(CanvasWidget, FontStyleSetsExactlyTheGivenStyles) {
    TFont font(FixedTestFont());
    font.SetStyle(fsBold | fsUnderline);
    EXPECT_EQ(font.Style(), unsigned(fsBold | fsUnderline));
    EXPECT_TRUE(font.bold());
    font.SetStyle(fsItalic);
    EXPECT_EQ(font.Style(), unsigned(fsItalic));
    EXPECT_FALSE(font.bold());
    font.SetSize(12);
    EXPECT_EQ(font.Size(), 12);
}

}  // namespace
