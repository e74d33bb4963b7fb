// The label's paint step checked on rendered pixels.
#include "platform/GdiCanvas.h"
#include "controls/OrvLabel.h"
#include "tests/controls/PixelProbe.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// White background, black text and a crisp font, so the box of black pixels is exactly the
// caption's ink.
std::unique_ptr<TOrvLabel> MakeLabel(int w, int h, const QString& caption = "IgH") {
    auto label = std::make_unique<TOrvLabel>(caption);
    label->resize(w, h);
    label->setFont(CrispFont());
    label->SetColor(clWhite);
    label->SetFontColor(clBlack);
    return label;
}

// DT_CALCRECT makes DrawText measure instead of draw, and its return value, the text height,
// serves as the line height.
int LineHeight(const QFont& font) {
    TCanvas canvas;
    canvas.Font = TFont(font);
    TRect r = Rect(0, 0, 1000, 1000);
    return canvas.DrawText(QStringLiteral("IgH"), r, DT_CALCRECT | DT_NOCLIP);
}

TEST(OrvLabel, DefaultsOfANewLabel) {
    QWidget parent;
    new QWidget(&parent);
    // The label is created after one other child of the same parent, which the TabOrder check
    // below relies on.
    auto* label = new TOrvLabel(&parent);
    EXPECT_EQ(label->ShadowColor(), clNone);
    EXPECT_EQ(label->BorderColor(), clGray);
    EXPECT_EQ(label->BorderWidth(), 1);
    EXPECT_FALSE(label->Border());
    EXPECT_FALSE(label->VericalCenter());
    EXPECT_FALSE(label->Selected());
    EXPECT_EQ(label->TabOrder(), 1);  // one component was there before it
}

TEST(OrvLabel, ShadowLiesOnePixelRightAndBelowTheText) {
    auto label = MakeLabel(200, 40);
    label->SetShadowColor(clRed);
    const QImage img = Render(*label);
    const QRect text = BoxOf(img, clBlack), shadow = BoxOf(img, clRed);
    ASSERT_FALSE(text.isNull());
    ASSERT_FALSE(shadow.isNull());
    // The shadow's box reaches one pixel further right and lower than the text's, as a copy drawn
    // offset by (1, 1) would.
    EXPECT_EQ(shadow.right(), text.right() + 1);
    EXPECT_EQ(shadow.bottom(), text.bottom() + 1);
    // The text starts at least one pixel in from the left edge.
    EXPECT_GE(text.left(), 1);

    // Without a shadow colour only the text is drawn.
    label->SetShadowColor(clNone);
    EXPECT_TRUE(BoxOf(Render(*label), clRed).isNull());
}

// A disabled label draws its text in clGrayText while the shadow keeps its red.
TEST(OrvLabel, DisabledTextIsGreyAndTheShadowKeepsItsColour) {
    auto label = MakeLabel(200, 40);
    label->SetShadowColor(clRed);
    label->setEnabled(false);
    const QImage img = Render(*label);
    EXPECT_TRUE(BoxOf(img, clBlack).isNull());
    const TColor grey = ColorToRGB(clGrayText);
    // If grey equalled red, the two boxes checked below could not be told apart.
    ASSERT_NE(grey, ColorToRGB(clRed));
    EXPECT_FALSE(BoxOf(img, grey).isNull());
    EXPECT_FALSE(BoxOf(img, clRed).isNull());
}

TEST(OrvLabel, VerticalCentringPlacesTheLineAtHalfTheFreeHeight) {
    const int h = LineHeight(CrispFont());
    // inkTop is how far the first black pixel lies below the line's top in an uncentred label, so
    // comparing ink positions cancels the gap between the line top and the glyph top.
    const int inkTop = BoxOf(Render(*MakeLabel(200, 100)), clBlack).top() - 1;  // below a top of 1
    // The expected top is half the free height, for example (100 - h) / 2 at height 100; at height
    // h the free height is 0, yet the line sits at 1, kept below a minimum top.
    const struct { int height, borderWidth, expectedTop; } cases[] = {
        {100, 1, (100 - h) / 2},
        {101, 1, (101 - h) / 2},
        {h / 2, 5, 3},     // never above b + 1 with b = 2
        {h, 1, 1},
    };
    for (const auto& c : cases) {
        auto label = MakeLabel(200, c.height);
        label->SetVericalCenter(true);
        label->SetBorderWidth(c.borderWidth);
        const QRect ink = BoxOf(Render(*label), clBlack);
        ASSERT_FALSE(ink.isNull()) << c.height;
        EXPECT_EQ(ink.top() - inkTop, c.expectedTop) << "height " << c.height;
    }
}

TEST(OrvLabel, WrappedCaptionIsCentredAsABlock) {
    // A long caption in a narrow label, so word wrap yields several lines.
    auto label = MakeLabel(120, 240, "Use menu to open file or drag a file here and drop it.");
    label->SetWordWrap(true);
    label->SetAlignment(TOrvAlignment::Center);
    label->SetVericalCenter(true);
    const QRect ink = BoxOf(Render(*label), clBlack);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), 2 * LineHeight(CrispFont()));  // several lines
    const int above = ink.top(), below = 240 - 1 - ink.bottom();
    // The whole block is centred: the space above and the space below agree within half a line
    // plus two pixels.
    EXPECT_NEAR(above, below, LineHeight(CrispFont()) / 2 + 2);
    EXPECT_LE(ink.right(), 120 - 3);
}

// The frame is clGray: one pixel in from the top and left edges, and on the last column and row at
// the right and bottom, with white inside.
TEST(OrvLabel, BorderAndSelectionFrame) {
    auto label = MakeLabel(100, 40, QString());
    label->SetBorder(true);
    QImage img = Render(*label);
    EXPECT_EQ(PixelAt(img, 0, 0), clWhite);
    EXPECT_EQ(PixelAt(img, 1, 1), clGray);
    EXPECT_EQ(PixelAt(img, 50, 1), clGray);
    EXPECT_EQ(PixelAt(img, 50, 0), clWhite);
    EXPECT_EQ(PixelAt(img, 99, 20), clGray);
    EXPECT_EQ(PixelAt(img, 50, 39), clGray);
    EXPECT_EQ(PixelAt(img, 50, 2), clWhite);
    EXPECT_TRUE(BoxOf(img, clBlue).isNull());

    label->SetSelected(true);
    img = Render(*label);
    // Selection draws a blue frame from (1,1) to (98,38), inside the grey right line, which stays
    // at x = 99.
    EXPECT_EQ(BoxOf(img, clBlue), QRect(QPoint(1, 1), QPoint(98, 38)));
    EXPECT_EQ(PixelAt(img, 99, 20), clGray);

    // The selection frame needs the border.
    label->SetBorder(false);
    EXPECT_TRUE(BoxOf(Render(*label), clBlue).isNull());
}

TEST(OrvLabel, AlignmentIsMirroredRightToLeft) {
    // Right-to-left swaps the side a justification lands on.
    const struct { TOrvAlignment alignment; Qt::LayoutDirection dir; bool atRight; } cases[] = {
        {TOrvAlignment::LeftJustify, Qt::LeftToRight, false},
        {TOrvAlignment::LeftJustify, Qt::RightToLeft, true},
        {TOrvAlignment::RightJustify, Qt::LeftToRight, true},
        {TOrvAlignment::RightJustify, Qt::RightToLeft, false},
    };
    for (const auto& c : cases) {
        auto label = MakeLabel(300, 30);
        label->SetAlignment(c.alignment);
        label->SetBiDiMode(c.dir);
        const QRect ink = BoxOf(Render(*label), clBlack);
        if (c.atRight) {
            // Right-aligned ink ends between 3 and 10 pixels from the right edge.
            EXPECT_LE(ink.right(), 300 - 3);
            EXPECT_GE(ink.right(), 300 - 10);
        } else {
            EXPECT_LE(ink.left(), 6);
        }
    }
    auto label = MakeLabel(300, 30);
    label->setAlignment(Qt::AlignCenter);  // the base label's setter works alike
    EXPECT_EQ(label->Alignment(), TOrvAlignment::Center);
    const QRect ink = BoxOf(Render(*label), clBlack);
    // The ink's centre lies within 4 pixels of the middle of the 300-pixel width.
    EXPECT_NEAR(ink.center().x(), 149, 4);
}

// Selection is exclusive only among labels that share a parent; a label under a different parent
// keeps its own selection.
TEST(OrvLabel, SelectingOneSiblingClearsTheOthers) {
    QWidget parent;
    TOrvLabel* labels[3];
    for (auto*& l : labels) l = new TOrvLabel(&parent);
    auto* nested = new TOrvLabel(new QWidget(&parent));  // not a sibling
    nested->SetSelected(true);
    labels[0]->SetSelected(true);
    labels[2]->SetSelected(true);
    EXPECT_FALSE(labels[0]->Selected());
    EXPECT_FALSE(labels[1]->Selected());
    EXPECT_TRUE(labels[2]->Selected());
    EXPECT_TRUE(nested->Selected());
    labels[2]->SetSelected(false);
    EXPECT_FALSE(labels[2]->Selected());
}

// None of these setters changes the rendering, which is compared pixel for pixel.
TEST(OrvLabel, StoredOnlyPropertiesChangeNothingOnScreen) {
    auto label = MakeLabel(150, 40);
    label->SetBorder(true);
    const QImage before = Render(*label);
    label->SetTabStop(true);
    label->SetCaptionA("x");
    label->SetReadOnly(true);
    label->SetTitle("t");
    label->SetSize(9);
    label->SetNumberOnly(true);
    label->SetMaxNumber(5);
    EXPECT_EQ(Render(*label), before);
}

// Entering and leaving: mouse_test.cpp.
TEST(OrvLabel, MouseDownAndClick) {
    auto label = MakeLabel(100, 30);
    QStringList seen;
    // The handler gets the button, modifiers and position; the value of Qt::LeftButton, 1, appears
    // in the recorded string.
    label->OnMouseDown = [&](QObject*, Qt::MouseButton b, Qt::KeyboardModifiers, int x, int y) {
        seen << QString("down %1 %2 %3").arg(int(b)).arg(x).arg(y);
    };
    label->OnClick = [&](QObject*) { seen << "click"; };
    label->show();
    QTest::mouseClick(label.get(), Qt::LeftButton, Qt::NoModifier, QPoint(7, 9));
    // Mouse down is reported before the click.
    EXPECT_EQ(seen, (QStringList{"down 1 7 9", "click"}));
}

}  // namespace
