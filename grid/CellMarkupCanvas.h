#pragma once
// Cell tags applied to the canvas for drawing, keeping only the text that can be shown.
#include "grid/CellMarkup.h"
#include "platform/GdiCanvas.h"

#include <QString>

// As ApplyCellMarkup, but shown receives only the first maxChars characters of the stripped
// text (an ellipsis marks a cut); a megabyte cell is neither copied nor edited.
void ApplyCellMarkupShown(TCanvas& canvas, std::u16string_view text, QString& shown, unsigned& flags,
                          const TRect& fillRect, CellFrame& frame, int maxChars);
