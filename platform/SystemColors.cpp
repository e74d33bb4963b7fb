#include "platform/SystemColors.h"

namespace {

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
    if (index >= kSystemColorCount || kRoles[index].role == QPalette::NoRole) return clBlack;
    return FromQColor(palette.color(kRoles[index].group, kRoles[index].role));
}

}  // namespace

TColor ColorToRGB(TColor color, const QPalette& palette) {
    if (IsSystemColor(color)) return SystemColorToRGB(color, palette);
    if (color == clDefault) return SystemColorToRGB(clWindow, palette);
    return color & 0x00FFFFFFu;
}

// Plain colours skip the palette: fills and lines convert colours all the time.
TColor ColorToRGB(TColor color) {
    if (IsSystemColor(color) || color == clDefault)
        return ColorToRGB(color, QGuiApplication::palette());
    return color & 0x00FFFFFFu;
}

QColor ToQColor(TColor color, const QPalette& palette) {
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
    const QRgb rgb = color.rgb();
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
