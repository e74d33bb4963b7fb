#pragma once
// Conversion between the project's TColor values and Qt colours. System colours
// (high byte 0xFF) are looked up in a palette so drawing follows the desktop theme.
#include "platform/Types.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

// The RGB value of a colour: system colours resolved from the palette, clNone gives
// clWhite (its low 24 bits, as the platform would draw it), clDefault gives clWindow,
// any other value keeps its low 24 bits.
TColor ColorToRGB(TColor color, const QPalette& palette);
TColor ColorToRGB(TColor color);  // with the application's palette

// A QColor for drawing; clNone becomes fully transparent (nothing is painted).
QColor ToQColor(TColor color, const QPalette& palette);
QColor ToQColor(TColor color);  // with the application's palette

// The TColor (red in the low byte) of a QColor; alpha is dropped.
TColor FromQColor(const QColor& color);
