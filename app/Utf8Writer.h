#pragma once
// A buffered UTF-8 writer for the exports: texts in UTF-16 or in the reader's own text
// (Utf8.h) are converted straight into its buffer, with JSON string escaping when asked.
#include "util/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace export_detail {
// Where a piece of Text may end: not inside a character, nor between the two halves of a
// surrogate pair (of code units, or of the reader's three-byte forms).
inline size_t PieceEnd(std::u16string_view t, size_t n) {
    if (n < t.size() && t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF) --n;
    return n;
}
inline size_t PieceEnd(std::u8string_view t, size_t n) {
    if (n >= t.size()) return n;
    while ((t[n] & 0xC0) == 0x80) --n;
    if (n >= 3 && t[n - 3] == 0xED && t[n - 2] >= 0xA0 && t[n - 2] <= 0xAF) n -= 3; // a high surrogate
    return n;
}

// Buffered UTF-8 writer: the texts, UTF-16 or the reader's text, are converted straight
// into the buffer.
class TUtf8Writer {
public:
    explicit TUtf8Writer(std::ostream& out) : Out(out) {}
    ~TUtf8Writer() { Flush(); }

    void Put(char c) { *Room(1) = c; ++Size; }
    void Put(std::string_view s) {
        while (!s.empty()) {
            size_t n = std::min(s.size(), kMaxCap / 2);
            std::copy_n(s.data(), n, Room(n));
            Size += n;
            s.remove_prefix(n);
        }
    }
    void Number(int64_t v) {
        char* p = Room(24);
        Size += static_cast<size_t>(std::to_chars(p, p + 24, v).ptr - p);
    }
    // Text as UTF-8; Json selects JSON string escaping, else lone surrogates become U+FFFD.
    template <class Ch>
    void Text(std::basic_string_view<Ch> t, bool json) {
        constexpr size_t kPiece = 64 * 1024;
        while (!t.empty()) {
            const size_t n = PieceEnd(t, std::min(t.size(), kPiece));
            Size += Encode(t.substr(0, n), json, Room(n * 6)); // at most six bytes per unit in
            t.remove_prefix(n);
        }
    }
    void Flush() {
        if (Size) Out.write(Buf.get(), static_cast<std::streamsize>(Size));
        Size = 0;
    }

private:
    static constexpr size_t kMaxCap = size_t(1) << 20;

    // The buffer grows to 1 MiB as output comes, so a small export allocates little.
    char* Room(size_t n) {
        if (Size + n > Cap) {
            Flush();
            if (n > Cap || Cap < kMaxCap) {
                Cap = std::max(n, std::min(std::max<size_t>(Cap * 2, 16 * 1024), kMaxCap));
                Buf.reset(new char[Cap]);
            }
        }
        return Buf.get() + Size;
    }
    static char* EscapeUnit(uint32_t c, char* o) {
        static const char kHex[] = "0123456789abcdef";
        *o++ = '\\'; *o++ = 'u';
        *o++ = kHex[c >> 12]; *o++ = kHex[(c >> 8) & 15]; *o++ = kHex[(c >> 4) & 15]; *o++ = kHex[c & 15];
        return o;
    }
    // An ASCII character inside a JSON string: escaped when it must be.
    static char* JsonAscii(uint32_t c, char* o) {
        if (c >= 0x20 && c != '"' && c != '\\') {
            *o++ = static_cast<char>(c);
            return o;
        }
        switch (c) {
        case '"': *o++ = '\\'; *o++ = '"'; break;
        case '\\': *o++ = '\\'; *o++ = '\\'; break;
        case '\n': *o++ = '\\'; *o++ = 'n'; break;
        case '\r': *o++ = '\\'; *o++ = 'r'; break;
        case '\t': *o++ = '\\'; *o++ = 't'; break;
        case '\b': *o++ = '\\'; *o++ = 'b'; break;
        case '\f': *o++ = '\\'; *o++ = 'f'; break;
        default: o = EscapeUnit(c, o);
        }
        return o;
    }
    // A code point that is not ASCII; a lone surrogate is escaped (JSON) or becomes U+FFFD.
    static char* Beyond(uint32_t c, bool json, char* o) {
        if (!IsSurrogate(c)) return PutUtf8(o, c);
        return json ? EscapeUnit(c, o) : PutUtf8(o, 0xFFFD);
    }

    static size_t Encode(std::u16string_view t, bool json, char* o) {
        char* start = o;
        for (size_t i = 0; i < t.size();) {
#if defined(__SSE2__)
            // Runs of ASCII that need no escape, eight units at a time.
            const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
            const __m128i space = _mm_set1_epi16(0x20), quote = _mm_set1_epi16('"'), slash = _mm_set1_epi16('\\');
            while (t.size() - i >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
                __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(v, notAscii), _mm_setzero_si128());
                if (json)
                    plain = _mm_andnot_si128(_mm_or_si128(_mm_cmplt_epi16(v, space), _mm_or_si128(_mm_cmpeq_epi16(v, quote),
                                                                                          _mm_cmpeq_epi16(v, slash))),
                                           plain);
                if (_mm_movemask_epi8(plain) != 0xFFFF) break;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                o += 8;
                i += 8;
            }
            if (i == t.size()) break;
#endif
            const uint32_t c = t[i];
            if (c < 0x80) {
                ++i;
                if (json)
                    o = JsonAscii(c, o);
                else
                    *o++ = static_cast<char>(c);
                continue;
            }
            o = Beyond(NextCodePoint(t, i), json, o);
        }
        return static_cast<size_t>(o - start);
    }

    // The first byte at or after I that is not copied as it is: ED, which may start a
    // surrogate, and in JSON what must be escaped. The rest is UTF-8 already.
    static size_t NextSpecial(std::u8string_view t, size_t i, bool json) {
#if defined(__SSE2__)
        const __m128i ed = _mm_set1_epi8(static_cast<char>(0xED)), control = _mm_set1_epi8(0x1F),
                      quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\');
        for (; t.size() - i >= 16; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
            __m128i hit = _mm_cmpeq_epi8(v, ed);
            if (json)
                hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, control), v),
                                                     _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash))));
            if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)))
                return i + static_cast<size_t>(__builtin_ctz(mask));
        }
#endif
        for (; i < t.size(); ++i) {
            const char8_t b = t[i];
            if (b == 0xED || (json && (b < 0x20 || b == '"' || b == '\\'))) return i;
        }
        return t.size();
    }
    static size_t Encode(std::u8string_view t, bool json, char* o) {
        char* start = o;
        for (size_t i = 0;;) {
            const size_t k = NextSpecial(t, i, json);
            std::memcpy(o, t.data() + i, k - i);
            o += k - i;
            i = k;
            if (i == t.size()) break;
            if (t[i] != 0xED) {
                o = JsonAscii(t[i++], o);
            } else if (t[i + 1] < 0xA0) {
                std::memcpy(o, t.data() + i, 3); // U+D000..D7FF
                o += 3;
                i += 3;
            } else {
                o = Beyond(NextReaderCodePoint(t, i), json, o);
            }
        }
        return static_cast<size_t>(o - start);
    }

    std::ostream& Out;
    std::unique_ptr<char[]> Buf;
    size_t Cap = 0;
    size_t Size = 0;
};

} // namespace export_detail
using export_detail::TUtf8Writer;
