// The panel's paint step checked on rendered pixels, and its child switching.
#include "controls/OrvPanel.h"
#include "tests/controls/PixelProbe.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// The fixed font and the black font colour let tests find the caption by its black pixels against
// the chosen fill, which is white unless a colour is passed.
std::unique_ptr<TOrvPanel> MakePanel(int w, int h, TColor color = clWhite) {
    auto panel = std::make_unique<TOrvPanel>();
    panel->resize(w, h);
    panel->setFont(CrispFont());
    panel->SetColor(color);
    panel->SetFontColor(clBlack);
    return panel;
}

TEST(OrvPanel, DefaultsOfANewPanel) {
    TOrvPanel panel;
    EXPECT_TRUE(panel.ShowPicture());
    EXPECT_TRUE(panel.EnableControls());
    EXPECT_TRUE(panel.Flat());
    EXPECT_EQ(panel.BorderStyle(), TOrvBorderStyle::Single);
    EXPECT_EQ(panel.PenColor(), TColor(12632256));
    EXPECT_FALSE(panel.Gradiant());
    EXPECT_FALSE(panel.Checked());
    EXPECT_TRUE(panel.Picture().isNull());
}

// With the defaults (flat, single border) the edges are drawn in the border colour, but the corner
// pixel keeps the fill because the border is rounded. No white pixels appear, so there is no
// highlight.
TEST(OrvPanel, FlatRoundedBorderRaisedFrameOrNone) {
    auto panel = MakePanel(100, 50, clBlue);
    QImage img = Render(*panel);
    EXPECT_EQ(PixelAt(img, 50, 0), clSilver);
    EXPECT_EQ(PixelAt(img, 0, 25), clSilver);
    EXPECT_EQ(PixelAt(img, 99, 25), clSilver);
    EXPECT_EQ(PixelAt(img, 50, 49), clSilver);
    EXPECT_EQ(PixelAt(img, 0, 0), clBlue);  // rounded corner
    EXPECT_EQ(PixelAt(img, 50, 1), clBlue);
    EXPECT_TRUE(BoxOf(img, clWhite).isNull());

    // A raised frame is white on the top and left edges, corner included, and grey on the bottom
    // and right; the fill starts one pixel in.
    panel->SetFlat(false);
    img = Render(*panel);
    EXPECT_EQ(PixelAt(img, 50, 0), clWhite);
    EXPECT_EQ(PixelAt(img, 0, 25), clWhite);
    EXPECT_EQ(PixelAt(img, 0, 0), clWhite);
    EXPECT_EQ(PixelAt(img, 99, 25), clSilver);
    EXPECT_EQ(PixelAt(img, 50, 49), clSilver);
    EXPECT_EQ(PixelAt(img, 99, 0), clSilver);
    EXPECT_EQ(PixelAt(img, 0, 49), clSilver);
    EXPECT_EQ(PixelAt(img, 1, 1), clBlue);

    // Without a border the fill covers the whole 100x50 widget.
    panel->SetBorderStyle(TOrvBorderStyle::None);
    img = Render(*panel);
    EXPECT_EQ(BoxOf(img, clBlue), QRect(0, 0, 100, 50));
}

TEST(OrvPanel, RightAlignedCaptionMovesInWithTheRaisedFrame) {
    auto flat = MakePanel(200, 30);
    flat->SetCaption("IgH");
    flat->SetAlignment(TOrvAlignment::RightJustify);
    flat->SetBorderStyle(TOrvBorderStyle::None);
    auto framed = MakePanel(200, 30);
    framed->SetCaption("IgH");
    framed->SetAlignment(TOrvAlignment::RightJustify);
    framed->SetFlat(false);
    // The flat panel has no border at all, while the framed one keeps Single with Flat off, so the
    // difference measures the raised frame: one pixel in from the right and one pixel down.
    const QRect a = BoxOf(Render(*flat), clBlack), b = BoxOf(Render(*framed), clBlack);
    ASSERT_FALSE(a.isNull());
    EXPECT_EQ(b.right(), a.right() - 1);
    EXPECT_EQ(b.top(), a.top() + 1);

    // Vertical alignment: bottom puts the caption below a centred one, below a top one.
    int tops[3];
    const TOrvVerticalAlignment va[] = {TOrvVerticalAlignment::Top, TOrvVerticalAlignment::Center,
                                        TOrvVerticalAlignment::Bottom};
    // An 80 pixel tall panel leaves the caption room to move, so the three tops differ.
    for (int i = 0; i < 3; ++i) {
        auto p = MakePanel(200, 80);
        p->SetCaption("IgH");
        p->SetVerticalAlignment(va[i]);
        tops[i] = BoxOf(Render(*p), clBlack).top();
    }
    EXPECT_LT(tops[0], tops[1]);
    EXPECT_LT(tops[1], tops[2]);

    // Right to left, a left-aligned caption is drawn at the right.
    auto rtl = MakePanel(200, 30);
    rtl->SetCaption("IgH");
    rtl->SetAlignment(TOrvAlignment::LeftJustify);
    rtl->SetBiDiMode(Qt::RightToLeft);
    // On a 200 wide panel, a left edge past 150 puts the right-to-left caption in the last
    // quarter.
    EXPECT_GT(BoxOf(Render(*rtl), clBlack).left(), 150);
}

TEST(OrvPanel, PictureIsPlacedByItsRectangle) {
    QImage picture(100, 50, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 0));
    // A 100x50 picture in a 300x300 panel. Adjusted scales it to the width while keeping its 2:1
    // shape (300x150), placed at y 75. Centred keeps its size at ((300-100)/2, (300-50)/2) = (100,
    // 125). Stretch fills the panel even when centred is also set. With none of these it sits at
    // the top-left at its own size.
    const struct { bool stretch, centered, adjusted; QRect expected; } cases[] = {
        {false, false, true, QRect(0, 75, 300, 150)},
        {false, true, false, QRect(100, 125, 100, 50)},
        {true, true, false, QRect(0, 0, 300, 300)},
        {false, false, false, QRect(0, 0, 100, 50)},
    };
    for (const auto& c : cases) {
        auto panel = MakePanel(300, 300);
        panel->SetBorderStyle(TOrvBorderStyle::None);
        panel->SetPicture(picture);
        panel->SetPictureStrech(c.stretch);
        panel->SetPictureCentered(c.centered);
        panel->SetPictureAdjusted(c.adjusted);
        EXPECT_EQ(BoxOf(Render(*panel), clRed), c.expected);
        // Turning ShowPicture off hides the picture but keeps it set.
        panel->SetShowPicture(false);
        EXPECT_TRUE(BoxOf(Render(*panel), clRed).isNull());
    }
    // The panel keeps its own copy.
    auto panel = MakePanel(10, 10);
    panel->SetPicture(picture);
    // The picture is refilled after SetPicture, so a red pixel read back shows the panel is not
    // affected by later changes to the caller's image.
    picture.fill(Qt::black);
    EXPECT_EQ(QColor(panel->Picture().pixel(0, 0)), QColor(255, 0, 0));
}

// With a blue fill of 200 the top row is light and the bottom-right pixel comes close to the
// colour itself. The loop checks that the red channel never rises from one row to the next down
// column 5.
TEST(OrvPanel, GradientStartsLightAndDarkensTowardsTheColour) {
    auto panel = MakePanel(40, 100, RGB(0, 0, 200));
    panel->SetGradiant(true);
    panel->SetBorderStyle(TOrvBorderStyle::None);
    const QImage img = Render(*panel);
    EXPECT_EQ(PixelAt(img, 20, 0), RGB(204, 204, 244));
    EXPECT_EQ(PixelAt(img, 0, 1), RGB(202, 202, 244));
    EXPECT_EQ(PixelAt(img, 39, 99), RGB(3, 3, 201));
    for (int y = 1; y < 100; ++y) EXPECT_LE(GetRValue(PixelAt(img, 5, y)), GetRValue(PixelAt(img, 5, y - 1)));
}

// Re-enabling the panel enables every child, even one that was disabled on its own before.
// EnableControls(false) disables the children while the panel itself stays enabled.
TEST(OrvPanel, EnablingFollowsThePanelAndEnableControls) {
    TOrvPanel panel;
    auto* a = new QPushButton(&panel);
    auto* b = new QPushButton(&panel);
    b->setEnabled(false);
    panel.setEnabled(false);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    panel.setEnabled(true);
    EXPECT_TRUE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());  // enabled too, though disabled on its own before

    panel.SetEnableControls(false);
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_FALSE(a->isEnabled());
    EXPECT_FALSE(b->isEnabled());
    panel.SetEnableControls(true);
    EXPECT_TRUE(a->isEnabled());
}

// Entering and leaving: mouse_test.cpp.
TEST(OrvPanel, StoredOnlyPropertiesDoNotChangeThePicture) {
    // Checked and TextTag are only stored: the whole rendered image must stay the same, pixel for
    // pixel.
    auto panel = MakePanel(60, 30);
    const QImage before = Render(*panel);
    panel->SetChecked(true);
    panel->SetTextTag("tag");
    EXPECT_EQ(Render(*panel), before);
}

}  // namespace
