#pragma once
// Conversions between Qt strings and the UTF-16 standard strings of the GUI-free code.
// QChar and char16_t are both one UTF-16 code unit, so no character is changed.
#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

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
