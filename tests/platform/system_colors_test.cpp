// System colours resolve from the palette they are given; other values keep their RGB.
#include "platform/SystemColors.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {

// A system colour constant paired with the palette group and role it should resolve from.
struct RoleCase {
    TColor color;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

TEST(SystemColors, ResolveFromThePaletteGiven) {
    // A palette with a distinct colour in every role shows which role each one reads.
    QPalette palette;
    // n runs across groups and roles, giving each entry its own colour: n = 1 becomes (1, 254, 7).
    int n = 1;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role, ++n)
            palette.setColor(g, QPalette::ColorRole(role), QColor(n, 255 - n, (n * 7) & 0xFF));
    // clGrayText reads Text from the Disabled group; every other entry reads the Active group.
    const RoleCase cases[] = {
        {clWindow, QPalette::Active, QPalette::Base},
        {clBtnFace, QPalette::Active, QPalette::Button},
        {clHighlight, QPalette::Active, QPalette::Highlight},
        {clHighlightText, QPalette::Active, QPalette::HighlightedText},
        {clBtnShadow, QPalette::Active, QPalette::Dark},
        {clGrayText, QPalette::Disabled, QPalette::Text},
        {clWindowText, QPalette::Active, QPalette::Text},
        {clBtnText, QPalette::Active, QPalette::ButtonText},
        {clBtnHighlight, QPalette::Active, QPalette::Light},
        {cl3DDkShadow, QPalette::Active, QPalette::Shadow},
        {cl3DLight, QPalette::Active, QPalette::Midlight},
        {clInfoBk, QPalette::Active, QPalette::ToolTipBase},
        {clInfoText, QPalette::Active, QPalette::ToolTipText},
        {clMenu, QPalette::Active, QPalette::Window},
        {clHotLight, QPalette::Active, QPalette::Link},
    };
    for (const RoleCase& c : cases)
        EXPECT_EQ(ColorToRGB(c.color, palette), FromQColor(palette.color(c.group, c.role)))
            << std::hex << c.color;
    // clDefault resolves to the same colour as clWindow.
    EXPECT_EQ(ColorToRGB(clDefault, palette), ColorToRGB(clWindow, palette));
}

// Without a palette given, system colours take their light values, whatever the desktop's
// theme: under a dark one the table still draws black text on white.
TEST(SystemColors, DefaultPaletteIsTheLightOneUnderAnyTheme) {
    // setPalette changes the palette for the whole application, so the original is saved and
    // restored at the end for the tests that follow.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button, QPalette::Dark})
        dark.setColor(role, QColor(0x2a, 0x2a, 0x2a));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        dark.setColor(role, QColor(0xee, 0xee, 0xee));
    dark.setColor(QPalette::Highlight, QColor(0x1d, 0x54, 0x5c));
    struct Light {
        TColor color;
        TColor rgb;
    };
    // These light values are expected whichever palette the application has at the time.
    const Light cases[] = {
        {clWindow, RGB(255, 255, 255)}, {clWindowText, RGB(0, 0, 0)},     {clBtnFace, RGB(0xef, 0xef, 0xef)},
        {clBtnShadow, RGB(0x9f, 0x9f, 0x9f)}, {clHighlight, RGB(0x30, 0x8c, 0xc6)},
        {clGrayText, RGB(0xbe, 0xbe, 0xbe)},  {clHighlightText, RGB(255, 255, 255)},
    };
    for (const QPalette& theme : {saved, dark}) {
        QApplication::setPalette(theme);
        for (const Light& c : cases) {
            // Without a palette argument, both ColorToRGB and ToQColor give the same light value
            // under the saved palette and under the dark one.
            EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
            EXPECT_EQ(ToQColor(c.color), QColor(GetRValue(c.rgb), GetGValue(c.rgb), GetBValue(c.rgb)));
        }
    }
    QApplication::setPalette(saved);
}

TEST(SystemColors, PlainAndSpecialValues) {
    // The red byte is the lowest: 10 + 89 * 256 + 177 * 65536 = 11622666.
    EXPECT_EQ(ColorToRGB(RGB(10, 89, 177)), 11622666u);
    EXPECT_EQ(ColorToRGB(clSilver), RGB(192, 192, 192));
    // The high byte 0x05 is dropped, leaving 0x123456.
    EXPECT_EQ(ColorToRGB(0x05123456u), 0x123456u);  // stray high bits are dropped
    // clNone resolves to white through ColorToRGB but becomes fully transparent through ToQColor.
    EXPECT_EQ(ColorToRGB(clNone), clWhite);
    EXPECT_EQ(ColorToRGB(0xFF0000FFu), clBlack);  // no such system colour
    EXPECT_EQ(ToQColor(clNone).alpha(), 0);
    EXPECT_EQ(ToQColor(RGB(1, 2, 3)), QColor(1, 2, 3));
    EXPECT_EQ(FromQColor(QColor(10, 89, 177)), RGB(10, 89, 177));
    // FromQColor drops the alpha channel and keeps only the RGB.
    EXPECT_EQ(FromQColor(QColor(1, 2, 3, 40)), RGB(1, 2, 3));
}

}  // namespace
