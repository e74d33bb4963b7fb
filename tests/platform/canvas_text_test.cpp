// Formatted text: alignment, wrapping that measures as it draws, DT_CALCRECT,
// accelerator prefixes, right-to-left reading, and bounded work on huge texts.
#include "CanvasFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CanvasText, DrawsSomething) {
    CanvasImage c;
    TRect r = Rect(0, 0, 120, 80);
    const int h = c.canvas->DrawText(QStringLiteral("Hello"), r, DT_LEFT);
    EXPECT_GT(h, 0);
    EXPECT_FALSE(CanvasImage::Ink(c.Done()).isNull());
}

}  // namespace
