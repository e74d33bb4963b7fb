#pragma once
// The helpers of OrvGeneral that need the GUI: clipboard, keyboard, locale, bitmaps.
#include "OrvGeneral.h"

#include <QString>

class QImage;

inline std::u16string QStringToU16(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}
// A view of the QString's characters without copying them (valid while s lives unchanged).
inline std::u16string_view QStringViewU16(const QString& s) {
    return std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}
inline QString U16ToQString(std::u16string_view s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

// The clipboard's Unicode text, or its plain text when that is empty.
QString ReadClipboardUnicodeText();
// English name of the language of the current keyboard layout; empty when unknown.
QString KeyboardLanguageName();
// The user's decimal separator.
char16_t UserDecimalSeparator();
// Fills the image (made 24-bit, its size kept) with rows from top to bottom colour.
void VerticalGradient(QImage& bitmap, TColor top, TColor bottom);
// Lightens a colour (system colours resolved first) percent % towards white.
TColor LightenColor(TColor color, int percent);
