#pragma once
// UTF-8 <-> UTF-16 conversion that never fails: each maximal invalid UTF-8 subpart and
// each lone surrogate becomes one U+FFFD.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Converts whole texts (file names, the export, tests).
std::u16string Utf8ToUtf16(std::string_view Text);
std::string Utf16ToUtf8(std::u16string_view Text);
void AppendUtf8(std::string& Out, std::u16string_view Text);

// Writes code point c (not a surrogate, at most U+10FFFF) as UTF-8 at o; returns the end.
inline char* PutUtf8(char* o, uint32_t c) {
    if (c < 0x80) {
        *o++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *o++ = static_cast<char>(0xC0 | (c >> 6));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (c >> 12));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (c >> 18));
        *o++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return o;
}

// The code point of the UTF-16 text at t[i], advancing i past it; a lone surrogate is
// returned as itself (callers choose U+FFFD or an escape).
inline uint32_t NextCodePoint(std::u16string_view t, size_t& i) {
    uint32_t c = t[i++];
    if (c >= 0xD800 && c <= 0xDBFF && i < t.size() && t[i] >= 0xDC00 && t[i] <= 0xDFFF)
        c = 0x10000 + ((c - 0xD800) << 10) + (t[i++] - 0xDC00u);
    return c;
}
inline bool IsSurrogate(uint32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Streaming UTF-8 to UTF-16: a sequence cut by a chunk end is carried over.

class TUtf8Decoder {
public:
    // Converts n bytes; Out needs room for n + 1 code units. Returns units written.
    size_t Decode(const unsigned char* In, size_t n, char16_t* Out);
    // Ends the input: a pending incomplete sequence gives one U+FFFD. Returns 0 or 1.
    size_t Finish(char16_t* Out);

private:
    uint32_t Code = 0;
    int Need = 0;            // continuation bytes still expected
    unsigned char Lo = 0x80; // accepted range of the next continuation byte
    unsigned char Hi = 0xBF;
};

// The reader's text: UTF-8, except that a lone surrogate of a UTF-16 file is kept as the
// three-byte form of its code unit, so that widening gives back the file's exact code units.

// Writes UTF-16 code unit or code point c in the reader's text (a surrogate as three bytes).
inline char8_t* PutReaderText(char8_t* o, uint32_t c) {
    return reinterpret_cast<char8_t*>(PutUtf8(reinterpret_cast<char*>(o), c));
}

// The code point of the reader's text at t[i], advancing i past it. A high and a low
// surrogate in a row make one code point, as their code units do once widened; a lone
// surrogate is returned as itself.
inline uint32_t NextReaderCodePoint(std::u8string_view t, size_t& i) {
    const char8_t* p = t.data() + i;
    const uint32_t b = p[0];
    uint32_t c;
    if (b < 0x80) {
        c = b;
        i += 1;
    } else if (b < 0xE0) {
        c = (b & 0x1F) << 6 | (p[1] & 0x3Fu);
        i += 2;
    } else if (b < 0xF0) {
        c = (b & 0x0F) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
        i += 3;
    } else {
        return i += 4, (b & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    }
    // A low surrogate is ED B0..BF xx.
    if (c >= 0xD800 && c <= 0xDBFF && t.size() - i >= 3 && t[i] == 0xED && t[i + 1] >= 0xB0) {
        c = 0x10000 + ((c - 0xD800) << 10) + ((t[i + 1] & 0x0Fu) << 6 | (t[i + 2] & 0x3Fu));
        i += 3;
    }
    return c;
}

// The reader's text as UTF-16: Out needs room for Text.size() units. Returns units written.
size_t WidenReaderText(std::u8string_view Text, char16_t* Out);
void AppendWidened(std::u16string& Out, std::u8string_view Text);
inline std::u16string Widened(std::u8string_view Text) {
    std::u16string r;
    AppendWidened(r, Text);
    return r;
}
// UTF-16 text appended to Out as the reader's text.
void AppendReaderText(std::u8string& Out, std::u16string_view Text);
// UTF-16 code units of the reader's text, and whether any is above U+00FF.
void MeasureReaderText(std::u8string_view Text, size_t& Units, bool& AboveLatin1);
// The reader's text, all of whose characters are at most U+00FF, as Latin-1 bytes at Out.
void NarrowReaderText(std::u8string_view Text, unsigned char* Out);
// In one pass: the text as Latin-1 bytes at Out when all its characters fit, else as UTF-16
// from the first even address at or after Out (Out needs 2 * Text.size() + 1 bytes). Returns
// the code units written; Wide tells which.
size_t StoreReaderText(std::u8string_view Text, unsigned char* Out, bool& Wide);
