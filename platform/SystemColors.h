#pragma once
// Conversion between the project's TColor values and Qt colours. System colours
// (high byte 0xFF) are looked up in a palette: the program's own drawing (the table, the
// message window, the panels and labels of its forms) takes them from the light palette,
// whatever the desktop's theme, since its fixed colours (black text, white paper, silver
// and blue marks) were chosen against them.
#include "platform/Types.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The RGB value of a colour: system colours resolved from the palette, clNone gives
// clWhite (its low 24 bits, as the platform would draw it), clDefault gives clWindow,
// any other value keeps its low 24 bits.
TColor ColorToRGB(TColor color, const QPalette& palette);
TColor ColorToRGB(TColor color);  // with the light palette

// A QColor for drawing; clNone becomes fully transparent (nothing is painted).
QColor ToQColor(TColor color, const QPalette& palette);
QColor ToQColor(TColor color);  // with the light palette

// The system colours of a light desktop (Qt's own light palette), under any theme.
const QPalette& LightPalette();

// The TColor (red in the low byte) of a QColor; alpha is dropped.
TColor FromQColor(const QColor& color);
