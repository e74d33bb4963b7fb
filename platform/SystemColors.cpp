/*
 * Turns the project's TColor values into RGB values and QColors. System colours are looked up in a
 * Qt palette, by a table that maps each index to a colour group and role, and the light palette is
 * built once on first use. Plain colours keep their low 24 bits and skip any palette. clNone is
 * turned into a transparent QColor before any conversion, and FromQColor converts back, dropping
 * alpha.
 */
#include "platform/SystemColors.h"

namespace {

// The palette group and role that stand for one system colour.
struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// Palette role of each system-colour index 0x00..0x1E; gaps fall back to black.
constexpr int kSystemColorCount = 0x1F;
constexpr QPalette::ColorGroup A = QPalette::Active;
constexpr QPalette::ColorGroup I = QPalette::Inactive;
constexpr QPalette::ColorGroup D = QPalette::Disabled;
constexpr SystemRole kRoles[kSystemColorCount] = {
    {A, QPalette::Button},           // clScrollBar
    {A, QPalette::Dark},             // clBackground (desktop)
    {A, QPalette::Highlight},        // clActiveCaption
    {I, QPalette::Mid},              // clInactiveCaption
    {A, QPalette::Window},           // clMenu
    {A, QPalette::Base},             // clWindow
    {A, QPalette::Shadow},           // clWindowFrame
    {A, QPalette::WindowText},       // clMenuText
    {A, QPalette::Text},             // clWindowText
    {A, QPalette::HighlightedText},  // clCaptionText
    {A, QPalette::Button},           // clActiveBorder
    {I, QPalette::Button},           // clInactiveBorder
    {A, QPalette::Dark},             // clAppWorkSpace
    {A, QPalette::Highlight},        // clHighlight
    {A, QPalette::HighlightedText},  // clHighlightText
    {A, QPalette::Button},           // clBtnFace
    {A, QPalette::Dark},             // clBtnShadow
    {D, QPalette::Text},             // clGrayText
    {A, QPalette::ButtonText},       // clBtnText
    {D, QPalette::WindowText},       // clInactiveCaptionText
    {A, QPalette::Light},            // clBtnHighlight
    {A, QPalette::Shadow},           // cl3DDkShadow
    {A, QPalette::Midlight},         // cl3DLight
    {A, QPalette::ToolTipText},      // clInfoText
    {A, QPalette::ToolTipBase},      // clInfoBk
    {A, QPalette::NoRole},           // 0x19: no such colour
    {A, QPalette::Link},             // clHotLight
    {A, QPalette::Highlight},        // clGradientActiveCaption
    {I, QPalette::Mid},              // clGradientInactiveCaption
    {A, QPalette::Highlight},        // clMenuHighlight
    {A, QPalette::Window},           // clMenuBar
};

TColor SystemColorToRGB(TColor color, const QPalette& palette) {
    const unsigned index = color & 0xFFu;
    // Only the low byte selects the entry. Indices past the table, and the entry with no role,
    // give black instead of reading the palette.
    if (index >= kSystemColorCount || kRoles[index].role == QPalette::NoRole) return clBlack;
    return FromQColor(palette.color(kRoles[index].group, kRoles[index].role));
}

// Active and Inactive groups get the normal value of each listed role and Disabled gets its
// disabled value, so the palette looks the same whether its window is active or not.
QPalette MakeLightPalette() {
    struct RoleColor {
        QPalette::ColorRole role;
        QRgb normal, disabled;
    };
    static constexpr RoleColor kColors[] = {
        {QPalette::WindowText, 0x000000, 0xbebebe}, {QPalette::Button, 0xefefef, 0xefefef},
        {QPalette::Light, 0xffffff, 0xffffff},      {QPalette::Midlight, 0xcacaca, 0xcacaca},
        {QPalette::Dark, 0x9f9f9f, 0xbebebe},       {QPalette::Mid, 0xb8b8b8, 0xb8b8b8},
        {QPalette::Text, 0x000000, 0xbebebe},       {QPalette::BrightText, 0xffffff, 0xffffff},
        {QPalette::ButtonText, 0x000000, 0xbebebe}, {QPalette::Base, 0xffffff, 0xefefef},
        {QPalette::Window, 0xefefef, 0xefefef},     {QPalette::Shadow, 0x767676, 0xb1b1b1},
        {QPalette::Highlight, 0x308cc6, 0x919191},  {QPalette::HighlightedText, 0xffffff, 0xffffff},
        {QPalette::Link, 0x0000ff, 0x0000ff},       {QPalette::LinkVisited, 0xff00ff, 0xff00ff},
        {QPalette::AlternateBase, 0xf7f7f7, 0xf7f7f7}, {QPalette::ToolTipBase, 0xffffdc, 0xffffdc},
        {QPalette::ToolTipText, 0x000000, 0x000000},
    };
    QPalette palette;
    for (const RoleColor& c : kColors) {
        palette.setColor(QPalette::Active, c.role, QColor(c.normal));
        palette.setColor(QPalette::Inactive, c.role, QColor(c.normal));
        palette.setColor(QPalette::Disabled, c.role, QColor(c.disabled));
    }
    // Placeholder text is half-transparent black in every group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(g, QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    return palette;
}

}  // namespace

const QPalette& LightPalette() {
    // A function-local static, built on the first call and shared by every later call; C++ makes
    // that first initialisation run once even under concurrent calls.
    static const QPalette palette = MakeLightPalette();
    return palette;
}

TColor ColorToRGB(TColor color, const QPalette& palette) {
    if (IsSystemColor(color)) return SystemColorToRGB(color, palette);
    // clDefault resolves to the palette's window colour.
    if (color == clDefault) return SystemColorToRGB(clWindow, palette);
    // Any other value keeps its low 24 bits; the high byte is dropped.
    return color & 0x00FFFFFFu;
}

// Plain colours skip the palette: fills and lines convert colours all the time.
TColor ColorToRGB(TColor color) {
    // Only system colours and clDefault reach the palette.
    if (IsSystemColor(color) || color == clDefault) return ColorToRGB(color, LightPalette());
    return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color, const QPalette& palette) {
    // Checked before conversion, so clNone always gives a transparent colour regardless of the
    // palette.
    if (color == clNone) return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color, palette);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QColor ToQColor(TColor color) {
    if (color == clNone) return QColor(Qt::transparent);
    const TColor rgb = ColorToRGB(color);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

TColor FromQColor(const QColor& color) {
    // QColor::rgb() drops alpha; the channels are repacked with RGB.
    const QRgb rgb = color.rgb();
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
