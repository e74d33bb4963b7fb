#include "Utf8.h"
#include "MirelUtil.h"
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr char16_t kReplacement = 0xFFFD;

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

size_t TUtf8Decoder::Decode(const unsigned char* In, size_t n, char16_t* Out) {
    char16_t* o = Out;
    const unsigned char* p = In;
    const unsigned char* end = In + n;
    while (p < end) {
        if (Need == 0) {
            // ASCII runs are the bulk of any TMX file: copy them 16 or 8 bytes at a time.
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128();
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if (_mm_movemask_epi8(v)) break;
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
                o += 16;
                p += 16;
            }
#endif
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
                Code = b & 0x1F; Need = 1; Lo = 0x80; Hi = 0xBF;
            } else if (b >= 0xE0 && b <= 0xEF) {
                Code = b & 0x0F; Need = 2;
                Lo = b == 0xE0 ? 0xA0 : 0x80;
                Hi = b == 0xED ? 0x9F : 0xBF;
            } else if (b >= 0xF0 && b <= 0xF4) {
                Code = b & 0x07; Need = 3;
                Lo = b == 0xF0 ? 0x90 : 0x80;
                Hi = b == 0xF4 ? 0x8F : 0xBF;
            } else {
                *o++ = kReplacement;
            }
        } else {
            unsigned char b = *p;
            if (b >= Lo && b <= Hi) {
                ++p;
                Code = (Code << 6) | (b & 0x3F);
                Lo = 0x80; Hi = 0xBF;
                if (--Need == 0) o = Emit(o, Code);
            } else {
                // The sequence so far is one maximal subpart; the byte starts afresh.
                *o++ = kReplacement;
                Need = 0;
            }
        }
    }
    return static_cast<size_t>(o - Out);
}

size_t TUtf8Decoder::Finish(char16_t* Out) {
    if (Need == 0) return 0;
    Need = 0;
    *Out = kReplacement;
    return 1;
}

std::u16string Utf8ToUtf16(std::string_view Text) {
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
