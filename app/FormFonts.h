#pragma once
// Fonts of the viewer's forms, each with metric-compatible and Arabic-capable fallbacks.
#include <QFont>

// Tahoma at the given pixel height: the forms' own font.
QFont TahomaFont(int pixelSize);
// MS Sans Serif at the given pixel height: the About box's title.
QFont SansSerifFont(int pixelSize);
