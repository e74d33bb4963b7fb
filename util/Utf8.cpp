/*
 * Converts between UTF-8 and UTF-16 in two families. TUtf8Decoder checks its input and keeps an
 * open sequence in Code, Need, Lo and Hi between Decode calls, so a stream can be fed in chunks
 * split anywhere; Finish then turns a sequence still open into one U+FFFD. The reader's-text
 * functions instead take their UTF-8 as well formed and read each sequence's length from its lead
 * byte alone. MeasureReaderText reports the UTF-16 length and whether anything lies above U+00FF,
 * which decides between NarrowReaderText (one byte per character) and WidenReaderText.
 * StoreReaderText makes that same choice during a single pass.
 */
#include "util/Utf8.h"
#include "util/MirelUtil.h"
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t kReplacement = 0xFFFD;

// Copies sixteen ASCII bytes at a time as UTF-16, up to the first block holding another byte.
template <class Byte>
inline void WidenAscii(const Byte*& p, const Byte* end, char16_t*& o) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Any byte from 0x80 up sets its sign bit in the mask. Such a block is left unconsumed for
        // the caller.
        if (_mm_movemask_epi8(v)) break;
        // Interleaving with zero bytes widens each byte to one code unit, first the low eight
        // bytes, then the high eight.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
        o += 16;
        p += 16;
    }
#endif
}

// Above U+FFFF a surrogate pair is written. For U+1F600, subtracting 0x10000 gives 0xF600, which
// yields 0xD800+0x3D = 0xD83D and 0xDC00+0x200 = 0xDE00.
inline char16_t* Emit(char16_t* o, uint32_t cp) {
    if (cp < 0x10000) {
        *o++ = static_cast<char16_t>(cp);
    } else {
        cp -= 0x10000;
        *o++ = static_cast<char16_t>(0xD800 + (cp >> 10));
        *o++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
    return o;
}
} // namespace

// Returns the number of units written to Out. With no sequence left open by an earlier call, this
// is at most n, since four bytes give only two units.
size_t TUtf8Decoder::Decode(const unsigned char* In, size_t n, char16_t* Out) {
    char16_t* o = Out;
    const unsigned char* p = In;
    const unsigned char* end = In + n;
    while (p < end) {
        if (Need == 0) {
            // ASCII runs are the bulk of any TMX file: copy them 16 or 8 bytes at a time.
            WidenAscii(p, end, o);
            // This loop handles what remains under 16 bytes, or all of the input where SSE2 is
            // absent.
            while (end - p >= 8) {
                uint64_t w;
                std::memcpy(&w, p, 8);
                if (w & 0x8080808080808080ull) break;
                for (int i = 0; i < 8; ++i) o[i] = p[i];
                o += 8;
                p += 8;
            }
            if (p == end) break;
            unsigned char b = *p++;
            if (b < 0x80) {
                *o++ = b;
            } else if (b >= 0xC2 && b <= 0xDF) {
                // Lo and Hi bound the next continuation byte. C0 and C1 never lead a sequence,
                // because they could only start overlong two-byte forms.
                Code = b & 0x1F; Need = 1; Lo = 0x80; Hi = 0xBF;
            } else if (b >= 0xE0 && b <= 0xEF) {
                Code = b & 0x0F; Need = 2;
                // The narrowed first ranges reject overlong forms (E0 needs A0..BF) and surrogates
                // (ED allows only 80..9F, which stops at U+D7FF).
                Lo = b == 0xE0 ? 0xA0 : 0x80;
                Hi = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                Code = b & 0x07; Need = 3;
                // F0 needs 90..BF to rule out overlong forms. F4 allows only 80..8F so nothing
                // passes U+10FFFF, and F5..FF fall through to the replacement below.
                Lo = b == 0xF0 ? 0x90 : 0x80;
                Hi = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                *o++ = kReplacement;
            }
        } else {
            unsigned char b = *p;
            if (b >= Lo && b <= Hi) {
                ++p;
                // Each continuation adds six bits: E2 82 AC gives Code 2, then 0x82, then 0x20AC.
                Code = (Code << 6) | (b & 0x3F);
                Lo = 0x80; Hi = 0xBF;
                // The bounds are reset here, so only the first continuation byte is checked
                // against a narrowed range.
                if (--Need == 0) o = Emit(o, Code);
            } else {
                // The sequence so far is one maximal subpart; the byte starts afresh.
                *o++ = kReplacement;
                // p is not advanced, so the byte is read again as a lead, and a stray continuation
                // byte gets a replacement of its own: E2 41 gives U+FFFD and then "A".
                Need = 0;
            }
        }
    }
    return static_cast<size_t>(o - Out);
}

size_t TUtf8Decoder::Finish(char16_t* Out) {
    // Called once the input ends. An open sequence becomes one U+FFFD, and the cleared state lets
    // the decoder be reused.
    if (Need == 0) return 0;
    Need = 0;
    *Out = kReplacement;
    return 1;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
    // A fresh decoder writes at most one unit per byte, and Finish may add one more. The string is
    // then cut to the real length.
    std::u16string r(Text.size() + 1, u'\0');
    TUtf8Decoder d;
    size_t n = d.Decode(reinterpret_cast<const unsigned char*>(Text.data()), Text.size(), r.data());
    n += d.Finish(r.data() + n);
    r.resize(n);
    return r;
}

void AppendUtf8(std::string& Out, std::u16string_view Text) {
    const size_t start = Out.size();
    Out.resize(start + Text.size() * 3); // a code unit never takes more than three bytes
    char* o = Out.data() + start;
    for (size_t i = 0; i < Text.size();) {
        const uint32_t c = NextCodePoint(Text, i);
        // Surrogate values are written as U+FFFD. The string is cut back to the bytes actually
        // written after the loop.
        o = PutUtf8(o, IsSurrogate(c) ? 0xFFFD : c);
    }
    Out.resize(static_cast<size_t>(o - Out.data()));
}

std::string Utf16ToUtf8(std::u16string_view Text) {
    std::string r;
    r.reserve(Text.size());
    AppendUtf8(r, Text);
    return r;
}

// ---- the reader's text ---------------------------------------------------

size_t WidenReaderText(std::u8string_view text, char16_t* out) {
    // Out needs one unit per input byte, since no sequence gives more units than it has bytes.
    // Returns the number of units written.
    char16_t* o = out;
    const char8_t* p = text.data();
    const char8_t* end = p + text.size();
    while (p < end) {
        WidenAscii(p, end, o);
        if (p == end) break;
        const uint32_t b = *p;
        // The text is well formed: the lead byte alone tells the length.
        if (b < 0x80) {
            *o++ = static_cast<char16_t>(b);
            p += 1;
        } else if (b < 0xE0) {
            *o++ = static_cast<char16_t>((b & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (b < 0xF0) {
            *o++ = static_cast<char16_t>((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            o = Emit(o, (b & 0x07) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu));
            p += 4;
        }
    }
    return static_cast<size_t>(o - out);
}

void AppendWidened(std::u16string& out, std::u8string_view text) {
    const size_t at = out.size();
    // The byte count bounds the unit count, so this size always has room. The string is then cut
    // to the units actually written.
    out.resize(at + text.size());
    out.resize(at + WidenReaderText(text, out.data() + at));
}

void AppendReaderText(std::u8string& out, std::u16string_view text) {
    for (size_t i = 0; i < text.size();) {
        char8_t bytes[4];
        // PutReaderText returns the end of what it wrote into the four-byte buffer, and that span
        // is appended.
        out.append(bytes, static_cast<size_t>(PutReaderText(bytes, NextCodePoint(text, i)) - bytes));
    }
}

void MeasureReaderText(std::u8string_view text, size_t& units, bool& aboveLatin1) {
    // Continuation bytes add no unit, four-byte leads add two; any lead from C4 on is above U+00FF.
    const size_t n = text.size();
    size_t i = 0;
    size_t cont = 0, four = 0;
    bool above = false;
    const char8_t* d = text.data();
#if defined(__SSE2__)
    const __m128i contLimit = _mm_set1_epi8(-64); // bytes 80..BF are -128..-65
    const __m128i fourFrom = _mm_set1_epi8(-17);  // F0..FF are -16..-1
    const __m128i wideFrom = _mm_set1_epi8(-61);  // C4..FF are -60..-1
    const __m128i zero = _mm_setzero_si128();
    // Per-byte counters, summed before any can pass 255.
    __m128i contSum = zero, fourSum = zero, wide = zero;
    // A block adds at most 1 to each byte counter. After 255 counted blocks the sums are folded
    // into cont and four, before any counter could wrap.
    size_t inSums = 0;
    auto add = [&] {
        // _mm_sad_epu8 against zero sums each half's eight bytes into its 64-bit lane. The two
        // lane sums are read from units 0 and 4.
        const __m128i c = _mm_sad_epu8(contSum, zero), f = _mm_sad_epu8(fourSum, zero);
        cont += static_cast<size_t>(_mm_cvtsi128_si32(c) + _mm_extract_epi16(c, 4));
        four += static_cast<size_t>(_mm_cvtsi128_si32(f) + _mm_extract_epi16(f, 4));
        contSum = fourSum = zero;
        inSums = 0;
    };
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        // All-ASCII blocks change no counter and do not count toward the 255.
        if (!_mm_movemask_epi8(v)) continue;
        const __m128i negative = _mm_cmplt_epi8(v, zero);
        contSum = _mm_sub_epi8(contSum, _mm_cmplt_epi8(v, contLimit));
        // The signed compare alone would also match ASCII bytes, which are above -17, so it is
        // masked with the negative bytes.
        fourSum = _mm_sub_epi8(fourSum, _mm_and_si128(_mm_cmpgt_epi8(v, fourFrom), negative));
        wide = _mm_or_si128(wide, _mm_and_si128(_mm_cmpgt_epi8(v, wideFrom), negative));
        if (++inSums == 255) add();
    }
    add();
    above = _mm_movemask_epi8(wide) != 0;
#endif
    for (; i < n; ++i) {
        const char8_t b = d[i];
        cont += (b >= 0x80 && b <= 0xBF);
        four += b >= 0xF0;
        above = above || b >= 0xC4;
    }
    // "a", "é" and U+1F600 take 7 bytes with 4 continuations and 1 four-byte lead, so 7 - 4 + 1 =
    // 4 units.
    units = n - cont + four;
    aboveLatin1 = above;
}

// Needs text with nothing above U+00FF, and room in out for one byte per character. Each character
// is stored as its code point, so C3 A9 becomes 0xE9.
void NarrowReaderText(std::u8string_view text, unsigned char* out) {
    const char8_t* p = text.data();
    const char8_t* end = p + text.size();
    while (p < end) {
#if defined(__SSE2__)
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            if (_mm_movemask_epi8(v)) break;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), v);
            out += 16;
            p += 16;
        }
#endif
        while (p < end && *p < 0x80) *out++ = *p++;
        if (p == end) break;
        // Only C2 and C3 lead here: the text holds nothing above U+00FF.
        *out++ = static_cast<unsigned char>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
        p += 2;
    }
}

// Returns the bytes written while wide stays false. Once a lead from C4 up appears, it returns
// UTF-16 units instead, with the text starting at out, or at out + 1 when out is odd.
size_t StoreReaderText(std::u8string_view text, unsigned char* out, bool& wide) {
    const char8_t* p = text.data();
    const char8_t* const end = p + text.size();
    unsigned char* o = out;
    wide = false;
    while (p < end) {
#if defined(__SSE2__)
        while (end - p >= 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            // Out has room for the whole text twice over: all sixteen may be written.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
            const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
            // Only the bytes before the first one from 0x80 up are counted as output. The rest of
            // the sixteen stored are overwritten later.
            const size_t k = high ? static_cast<size_t>(__builtin_ctz(high)) : 16;
            o += k;
            p += k;
            if (high) break;
        }
        if (end - p < 16) // else the step stopped on a byte from 80 on
#endif
        {
            // The tail of a text: eight bytes at a time, then one.
            uint64_t word;
            // The comma expression loads the word only when eight bytes remain. A word holding a
            // high byte is left to the byte loop.
            if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ull) == 0)) {
                std::memcpy(o, &word, 8);
                o += 8;
                p += 8;
            }
            while (p < end && *p < 0x80) *o++ = *p++;
        }
        if (p == end) break;
        // Well-formed text puts a lead byte here. C2 and C3 encode U+0080..U+00FF, and any lead
        // from C4 up encodes more.
        if (*p >= 0xC4) {
            // Above U+00FF: the whole text goes as UTF-16 instead.
            wide = true;
            // char16_t needs an even address, so an odd out moves on by one byte. The bytes
            // narrowed so far are overwritten, because widening starts again from the beginning of
            // text.
            auto* w = reinterpret_cast<char16_t*>(out + (reinterpret_cast<uintptr_t>(out) & 1));
            return WidenReaderText(text, w);
        }
        *o++ = static_cast<unsigned char>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
        p += 2;
    }
    return static_cast<size_t>(o - out);
}
