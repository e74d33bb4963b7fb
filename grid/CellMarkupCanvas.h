#pragma once
// Cell tags applied to the canvas for drawing, keeping only the text that can be shown.
#include "grid/CellMarkup.h"
#include "platform/GdiCanvas.h"

#include <QString>

// As ApplyCellMarkup, but shown receives only the first maxChars characters of the stripped
// text (an ellipsis marks a cut); a megabyte cell is neither copied nor edited. A text
// without tags also keeps at most lineChars characters of each line.
void ApplyCellMarkupShown(TCanvas& canvas, std::u16string_view text, QString& shown, unsigned& flags,
                          const TRect& fillRect, CellFrame& frame, int maxChars, int lineChars);
inline void ApplyCellMarkupShown(TCanvas& canvas, std::u16string_view text, QString& shown, unsigned& flags,
                                 const TRect& fillRect, CellFrame& frame, int maxChars) {
    ApplyCellMarkupShown(canvas, text, shown, flags, fillRect, frame, maxChars, maxChars);
}
