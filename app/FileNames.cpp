/*
 * Converts file-name bytes to UTF-16 text and back without losing a byte, and renders such text
 * for display. FileNameText decodes valid UTF-8 and turns every other byte into U+DC00 plus the
 * byte. FileNameBytes reverses this, and FileNameForDisplay shows those kept bytes in a readable
 * form.
 */
#include "app/FileNames.h"

namespace {
constexpr char16_t kKeptByte = 0xDC00;

// Only bytes 0x80..0xFF can be kept, since a byte below 0x80 is valid UTF-8 on its own.
bool IsKeptByte(char16_t c) { return c >= kKeptByte + 0x80 && c <= kKeptByte + 0xFF; }

// Length of the valid UTF-8 sequence at s[i] and its code point; 0 when invalid.
size_t ValidSequence(std::string_view s, size_t i, char32_t& cp) {
    const auto b = [&](size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char c = b(0);
    size_t n;
    char32_t lo;
    if (c < 0x80) { cp = c; return 1; }
    // Lead bytes C0 and C1 could start only overlong two-byte forms, and F5 and above only values
    // past U+10FFFF, so both are rejected.
    if (c >= 0xC2 && c <= 0xDF) { n = 2; cp = c & 0x1F; lo = 0x80; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 3; cp = c & 0x0F; lo = 0x800; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 4; cp = c & 0x07; lo = 0x10000; }
    else return 0;
    // A sequence cut short by the end of the bytes is invalid.
    if (i + n > s.size()) return 0;
    // Each continuation byte must be 10xxxxxx and adds six bits; e.g. E0 80 80 yields 0, below its
    // lo of 0x800, and is rejected as overlong.
    for (size_t k = 1; k < n; ++k) {
        if ((b(k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < lo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// Encodes c as one to four UTF-8 bytes; e.g. U+00E9 gives C3 A9.
void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}
} // namespace

std::u16string FileNameText(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp;
        const size_t n = ValidSequence(bytes, i, cp);
        // An invalid byte is kept alone and the scan advances by one, so the bytes after a broken
        // lead are examined afresh.
        if (n == 0) {
            out += static_cast<char16_t>(kKeptByte + static_cast<unsigned char>(bytes[i]));
            ++i;
            continue;
        }
        // Code points above U+FFFF become a surrogate pair: U+1F600 gives 0xF600, then D83D and
        // DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += n;
    }
    return out;
}

std::string FileNameBytes(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // The pair is checked before kept bytes because its low half may fall in U+DC80..U+DCFF:
        // U+1F480 is D83D DC80.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            PutUtf8(out, 0x10000 + (char32_t(c - 0xD800) << 10) + (text[++i] - 0xDC00));
        } else if (IsKeptByte(c)) {
            out += static_cast<char>(c - kKeptByte);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            PutUtf8(out, 0xFFFD); // a lone surrogate no name can hold
        } else {
            PutUtf8(out, c);
        }
    }
    return out;
}

std::u16string FileNameForDisplay(std::u16string_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        // A low half right after a high half belongs to a pair and is passed through as text.
        const bool paired = c >= 0xDC00 && c <= 0xDFFF && i > 0 && text[i - 1] >= 0xD800 && text[i - 1] <= 0xDBFF;
        if (!IsKeptByte(c) || paired) {
            out += c;
            continue;
        }
        // Bytes A0..FF show as the same code points, Latin-1's visible letters; 80..9F, Latin-1's
        // control range, show as \xNN, e.g. byte 81 as \x81.
        const unsigned b = c - kKeptByte;
        if (b >= 0xA0) {
            out += static_cast<char16_t>(b);
        } else {
            static const char16_t kHex[] = u"0123456789ABCDEF";
            out += u"\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}
