/*
 * Cuts a cell's text to fit for drawing; a tagged text is read by ParseCellMarkupPrefix, and what
 * its tags ask for is handed to ApplyParsedMarkup with the canvas.
 */
#include "grid/CellMarkupCanvas.h"
#include "platform/QtText.h"
#include "grid/orvGrid.h"

void ApplyCellMarkupShown(TCanvas& canvas, std::u16string_view text, QString& shown, unsigned& flags,
                          const TRect& fillRect, CellFrame& frame, int maxChars, int lineChars) {
    // Reset so the tagless return leaves no frame from an earlier cell.
    frame = CellFrame{};
    if (text.find(u'<') == std::u16string_view::npos) {
        shown = CutVisibleText(text, maxChars, lineChars);
        return;
    }
    std::u16string prefix;
    bool cut = false;
    TCellMarkup m = ParseCellMarkupPrefix(text, size_t(maxChars), prefix, cut);
    shown = U16ToQString(prefix);
    if (cut) shown = CutVisibleText(shown + QChar(0x2026), maxChars);
    ApplyParsedMarkup(canvas, m, flags, fillRect, frame);
}
