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
    unsigned style = canvas.Font.Style();
    if (m.Bold) style |= fsBold;
    if (m.Italic) style |= fsItalic;
    canvas.Font.SetStyle(style);
    if (m.FontSize) canvas.Font.SetSize(*m.FontSize);
    if (m.FontColor) canvas.Font.Color = *m.FontColor;
    if (m.FontName)
        canvas.Font.SetName(QString(reinterpret_cast<const QChar*>(m.FontName->data()), qsizetype(m.FontName->size())));
    frame = m.Frame;
    if (m.BackColor) {
        canvas.Brush.Color = *m.BackColor;
        canvas.FillRect(fillRect);
    }
    flags |= m.Flags;
}
