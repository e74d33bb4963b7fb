#include "CellMarkupCanvas.h"
#include "QtText.h"
#include "orvGrid.h"

void ApplyCellMarkupShown(TCanvas& canvas, const QString& text, QString& shown, unsigned& flags,
                          const TRect& fillRect, CellFrame& frame, int maxChars) {
    frame = CellFrame{};
    if (!text.contains(QLatin1Char('<'))) {
        shown = CutVisibleText(text, maxChars);
        return;
    }
    std::u16string prefix;
    bool cut = false;
    std::u16string_view view = QStringViewU16(text);
    TCellMarkup m = ParseCellMarkupPrefix(view, size_t(maxChars), prefix, cut);
    shown = U16ToQString(prefix);
    if (cut) shown = CutVisibleText(shown + QChar(0x2026), maxChars);
    ApplyParsedMarkup(canvas, m, flags, fillRect, frame);
}
