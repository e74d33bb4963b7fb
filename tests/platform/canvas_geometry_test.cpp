// Pixel rules of the canvas: rectangles exclude their right and bottom edges, lines
// exclude their end point, pixels are exact, the focus rectangle inverts.
#include "tests/platform/CanvasFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Collects the coordinates of every non-white pixel in the whole image. Tests use it where they
// need an exact pixel count or exact membership, which a bounding box cannot show. The set keeps
// each (x, y) pair only once.
Pixels InkPixels(const QImage& img) {
    Pixels out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (!CanvasImage::IsWhite(img, x, y)) out.insert({x, y});
    return out;
}

// Rect(10, 20, 30, 25) fills columns 10..29 and rows 20..24, so the ink box is 20 by 5. Pixel (30,
// 22) lies on the excluded right edge and (15, 25) lies on the excluded bottom edge.
TEST(CanvasGeometry, FillRectCoversLeftTopButNotRightBottom) {
    CanvasImage c;
    c.canvas->Brush.Color = clRed;
    c.canvas->FillRect(Rect(10, 20, 30, 25));
    QImage& img = c.Done();
    EXPECT_EQ(CanvasImage::Ink(img), QRect(10, 20, 20, 5));
    EXPECT_TRUE(CanvasImage::Is(img, 10, 20, clRed));
    EXPECT_TRUE(CanvasImage::Is(img, 29, 24, clRed));
    EXPECT_TRUE(CanvasImage::IsWhite(img, 30, 22));
    EXPECT_TRUE(CanvasImage::IsWhite(img, 15, 25));
}

// Rect(10, 10, 10, 30) has zero width and Rect(30, 30, 20, 20) has its right and bottom before its
// left and top. With bsClear set, even a full 50 by 50 fill adds no ink.
TEST(CanvasGeometry, FillRectOfEmptyOrInvertedRectDrawsNothing) {
    CanvasImage c;
    c.canvas->Brush.Color = clRed;
    c.canvas->FillRect(Rect(10, 10, 10, 30));
    c.canvas->FillRect(Rect(30, 30, 20, 20));
    c.canvas->Brush.Style = bsClear;
    c.canvas->FillRect(Rect(0, 0, 50, 50));
    EXPECT_TRUE(CanvasImage::Ink(c.Done()).isNull());
}

// The name becomes the suffix of each instantiated test through the name generator below.
struct LineCase {
    const char* name;
    TPoint from, to;
};

class CanvasLine : public ::testing::TestWithParam<LineCase> {};

// A line colours its start pixel, leaves out its end pixel, and moves PenPos to the end point.
TEST_P(CanvasLine, ColoursStartAndStopsBeforeEnd) {
    const LineCase& lc = GetParam();
    CanvasImage c;
    c.canvas->Pen.Color = clBlue;
    c.canvas->MoveTo(lc.from.X, lc.from.Y);
    c.canvas->LineTo(lc.to.X, lc.to.Y);
    EXPECT_EQ(c.canvas->PenPos(), lc.to);
    const Pixels ink = InkPixels(c.Done());
    // The expected pixel count is the larger of |dx| and |dy|. For example, Right (10 to 40) gives
    // 30 pixels at x 10..39, Steep gives max(5, 35) = 35, Diagonal gives 20 and OnePixel gives 1.
    const int steps = std::max(std::abs(lc.to.X - lc.from.X), std::abs(lc.to.Y - lc.from.Y));
    EXPECT_EQ(int(ink.size()), steps);
    EXPECT_TRUE(ink.count({lc.from.X, lc.from.Y}));
    EXPECT_FALSE(ink.count({lc.to.X, lc.to.Y}));
    for (const auto& [x, y] : ink) {  // every pixel lies within the segment's box
        EXPECT_GE(x, std::min(lc.from.X, lc.to.X));
        EXPECT_LE(x, std::max(lc.from.X, lc.to.X));
        EXPECT_GE(y, std::min(lc.from.Y, lc.to.Y));
        EXPECT_LE(y, std::max(lc.from.Y, lc.to.Y));
    }
    // c.image is the same image that Done() returned, so it is read after painting has ended.
    EXPECT_TRUE(CanvasImage::Is(c.image, lc.from.X, lc.from.Y, clBlue));
}

// The lambda turns each case's name into its test name, for example
// Directions/CanvasLine.ColoursStartAndStopsBeforeEnd/Right.
INSTANTIATE_TEST_SUITE_P(
    Directions, CanvasLine,
    ::testing::Values(LineCase{"Right", {10, 10}, {40, 10}}, LineCase{"Left", {40, 12}, {10, 12}},
                      LineCase{"Down", {5, 5}, {5, 50}}, LineCase{"Up", {7, 50}, {7, 5}},
                      LineCase{"Diagonal", {10, 10}, {30, 30}},
                      LineCase{"Steep", {50, 5}, {45, 40}}, LineCase{"OnePixel", {3, 3}, {4, 3}}),
    [](const auto& info) { return std::string(info.param.name); });

// A zero-length segment has zero steps, so not even its start pixel is drawn.
TEST(CanvasGeometry, LineToSamePointDrawsNothing) {
    CanvasImage c;
    c.canvas->MoveTo(10, 10);
    c.canvas->LineTo(10, 10);
    EXPECT_TRUE(CanvasImage::Ink(c.Done()).isNull());
}

// The last point repeats the first. With R = 100 and T = 10, the outline spans (86, 13) to (96,
// 18), which is 11 by 6. Because each segment starts where the previous one stopped, every corner
// is coloured once. PenPos ends on the final point.
TEST(CanvasGeometry, ClosedPolylineLeavesNoGapAndNoDoubleEnd) {
    // A sort-mark triangle: outline 11 pixels wide, 6 high, every corner covered.
    CanvasImage c;
    const int R = 100, T = 10;
    c.canvas->Pen.Color = clBlack;
    c.canvas->Polyline({{R - 4, T + 8}, {R - 14, T + 8}, {R - 9, T + 3}, {R - 4, T + 8}});
    EXPECT_EQ(c.canvas->PenPos(), (TPoint{R - 4, T + 8}));
    QImage& img = c.Done();
    EXPECT_EQ(CanvasImage::Ink(img), QRect(QPoint(R - 14, T + 3), QPoint(R - 4, T + 8)));
    for (TPoint p : {TPoint{R - 4, T + 8}, TPoint{R - 14, T + 8}, TPoint{R - 9, T + 3}})
        EXPECT_TRUE(CanvasImage::Is(img, p.X, p.Y, clBlack)) << p.X << "," << p.Y;
    EXPECT_TRUE(CanvasImage::IsWhite(img, R - 9, T + 6));  // outline only
}

// The first segment colours x 10..19 on row 10 (10 pixels) and the second colours rows 10..19 at x
// = 20 (10 pixels), so the total is 20. The corner (20, 10) comes from the second segment's start,
// and (20, 20) stays white.
TEST(CanvasGeometry, OpenPolylineStopsBeforeLastPoint) {
    CanvasImage c;
    c.canvas->Polyline({{10, 10}, {20, 10}, {20, 20}});
    const Pixels ink = InkPixels(c.Done());
    EXPECT_EQ(ink.size(), 20u);
    EXPECT_TRUE(ink.count({20, 10}));
    EXPECT_FALSE(ink.count({20, 20}));
}

// Pixel reads back the exact colour that was set. A neighbour reads the white fill, and a
// coordinate outside the image returns clNone.
TEST(CanvasGeometry, SetPixelColoursExactlyOnePixelAndReadsBack) {
    CanvasImage c;
    c.canvas->SetPixel(17, 23, RGB(1, 2, 3));
    EXPECT_EQ(c.canvas->Pixel(17, 23), RGB(1, 2, 3));
    EXPECT_EQ(c.canvas->Pixel(18, 23), clWhite);
    EXPECT_EQ(c.canvas->Pixel(-1, 0), clNone);
    const Pixels ink = InkPixels(c.Done());
    EXPECT_EQ(ink, (Pixels{{17, 23}}));
}

// The one-pixel outline sits on the rectangle's own pixels 10..19 by 10..15, so the ink box is 10
// by 6. Rectangle does not move the pen, so PenPos stays at the earlier MoveTo.
TEST(CanvasGeometry, RectangleOutlinesInsideAndFillsInterior) {
    CanvasImage c;
    c.canvas->Pen.Color = clBlack;
    c.canvas->Brush.Color = clYellow;
    c.canvas->MoveTo(1, 1);
    c.canvas->Rectangle(Rect(10, 10, 20, 16));
    EXPECT_EQ(c.canvas->PenPos(), (TPoint{1, 1}));
    QImage& img = c.Done();
    EXPECT_EQ(CanvasImage::Ink(img), QRect(10, 10, 10, 6));
    for (TPoint p : {TPoint{10, 10}, TPoint{19, 10}, TPoint{19, 15}, TPoint{10, 15}, TPoint{14, 10}})
        EXPECT_TRUE(CanvasImage::Is(img, p.X, p.Y, clBlack)) << p.X << "," << p.Y;
    EXPECT_TRUE(CanvasImage::Is(img, 11, 11, clYellow));
    EXPECT_TRUE(CanvasImage::Is(img, 18, 14, clYellow));
}

// With a clear brush only the default black outline is drawn, so (9, 9) is black and (5, 5) is
// white. With a clear pen the fill covers 20..28 by 0..8, which is 9 by 9. The search area starts
// at x = 20 so the first rectangle is not counted.
TEST(CanvasGeometry, RectangleWithClearBrushOrClearPen) {
    CanvasImage c;
    c.canvas->Brush.Style = bsClear;
    c.canvas->Rectangle(Rect(0, 0, 10, 10));  // outline only
    c.canvas->Brush.Style = bsSolid;
    c.canvas->Brush.Color = clRed;
    c.canvas->Pen.Style = psClear;
    c.canvas->Rectangle(Rect(20, 0, 30, 10));  // fill one pixel short on the right and bottom
    QImage& img = c.Done();
    EXPECT_TRUE(CanvasImage::IsWhite(img, 5, 5));
    EXPECT_TRUE(CanvasImage::Is(img, 9, 9, clBlack));
    EXPECT_EQ(CanvasImage::Ink(img, QRect(20, 0, 20, 20)), QRect(20, 0, 9, 9));
}

// A width-4 red pen on row 11 gives 3 to 5 red rows at x = 40, which leaves room for either way of
// centring the pen. The interior point (40, 35) stays white.
TEST(CanvasGeometry, WidePenDrawsThickFrame) {
    CanvasImage c;
    c.canvas->Pen.Width = 4;
    c.canvas->Pen.Color = clRed;
    c.canvas->Polyline({{11, 11}, {79, 11}, {79, 58}, {11, 58}, {11, 11}});
    QImage& img = c.Done();
    int thickness = 0;
    // Each bool result adds 0 or 1.
    for (int y = 0; y < 30; ++y) thickness += CanvasImage::Is(img, 40, y, clRed);
    EXPECT_GE(thickness, 3);
    EXPECT_LE(thickness, 5);
    EXPECT_TRUE(CanvasImage::IsWhite(img, 40, 35));
}

// A solid line from 0 to 60 would colour 60 pixels. A count strictly between 10 and 50 shows dots
// with gaps.
TEST(CanvasGeometry, DottedPenLeavesGaps) {
    CanvasImage c;
    c.canvas->Pen.Style = psDot;
    c.canvas->MoveTo(0, 5);
    c.canvas->LineTo(60, 5);
    const Pixels ink = InkPixels(c.Done());
    EXPECT_GT(ink.size(), 10u);
    EXPECT_LT(ink.size(), 50u);
}

// The pen position still moves even though nothing is drawn.
TEST(CanvasGeometry, ClearPenDrawsNoLineButMovesPen) {
    CanvasImage c;
    c.canvas->Pen.Style = psClear;
    c.canvas->MoveTo(0, 5);
    c.canvas->LineTo(60, 5);
    EXPECT_EQ(c.canvas->PenPos(), (TPoint{60, 5}));
    EXPECT_TRUE(CanvasImage::Ink(c.Done()).isNull());
}

// The first call draws dots on white. The second pair of calls draws on a solid black fill, and
// the third pair repeats the same rectangles to undo both.
TEST(CanvasGeometry, FocusRectIsDottedOutlineThatUndoesItself) {
    CanvasImage c;
    c.canvas->DrawFocusRect(Rect(10, 10, 30, 20));
    c.canvas->Brush.Color = clBlack;
    c.canvas->FillRect(Rect(50, 10, 70, 20));
    c.canvas->DrawFocusRect(Rect(50, 10, 70, 20));
    {
        // A copy is taken so the checks can read the pixels while the canvas is still alive for
        // the undo calls below.
        const QImage snap = c.image.copy();
        // Every other pixel along the outline, nothing inside, nothing outside.
        EXPECT_EQ(CanvasImage::Ink(snap, QRect(0, 0, 40, 40)), QRect(10, 10, 20, 10));
        for (int x = 10; x < 29; ++x)
            EXPECT_NE(CanvasImage::IsWhite(snap, x, 10), CanvasImage::IsWhite(snap, x + 1, 10)) << x;
        EXPECT_TRUE(CanvasImage::IsWhite(snap, 20, 15));
        // On black the dots come out white: the outline inverts.
        int inverted = 0;
        for (int x = 50; x < 70; ++x) inverted += CanvasImage::IsWhite(snap, x, 10);
        // On the black row x 50..69, 10 of the 20 pixels come out white, which is every other one.
        EXPECT_EQ(inverted, 10);
    }
    c.canvas->DrawFocusRect(Rect(10, 10, 30, 20));
    c.canvas->DrawFocusRect(Rect(50, 10, 70, 20));
    QImage& img = c.Done();
    // After the second call the left outline is gone and the right area is back to a solid 20 by
    // 10 black box.
    EXPECT_TRUE(CanvasImage::Ink(img, QRect(0, 0, 40, 40)).isNull());
    EXPECT_EQ(CanvasImage::Ink(img, QRect(40, 0, 40, 40)), QRect(50, 10, 20, 10));
}

// A canvas on a null image has no painter, so drawing calls change no pixels. The pen position
// still follows MoveTo and LineTo, Pixel returns clNone, and DrawText still returns the text
// height.
TEST(CanvasGeometry, MeasuringCanvasIgnoresDrawingCalls) {
    QImage nothing;  // a null image cannot be painted: the canvas only measures
    TCanvas canvas(&nothing);
    EXPECT_EQ(canvas.Painter(), nullptr);
    canvas.FillRect(Rect(0, 0, 10, 10));
    canvas.MoveTo(1, 2);
    canvas.LineTo(5, 6);
    canvas.DrawFocusRect(Rect(0, 0, 5, 5));
    canvas.SetPixel(1, 1, clRed);
    EXPECT_EQ(canvas.PenPos(), (TPoint{5, 6}));
    EXPECT_EQ(canvas.Pixel(1, 1), clNone);
    canvas.Font = TFont(FixedTestFont());
    TRect r = Rect(0, 0, 100, 100);
    EXPECT_EQ(canvas.DrawText(QStringLiteral("abc"), r, DT_LEFT), canvas.TextHeight("abc"));
}

}  // namespace
