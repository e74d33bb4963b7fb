#include "CellMarkupCanvas.h"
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
    std::u16string_view view(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    TCellMarkup m = ParseCellMarkupPrefix(view, size_t(maxChars), prefix, cut);
    shown = QString(reinterpret_cast<const QChar*>(prefix.data()), qsizetype(prefix.size()));
    if (cut) shown = CutVisibleText(shown + QChar(0x2026), maxChars);
    ApplyParsedMarkup(canvas, m, flags, fillRect, frame);
}
