#pragma once
// Searches in UTF-16 text, eight code units at a time, and in UTF-8 text, sixteen bytes
// at a time, where SSE2 is there: the scanner's searches are the bulk of its work, and
// markup characters such as '<' are too frequent for a one-character search to skip far.
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TextSearch {
constexpr size_t npos = std::u16string_view::npos;

// First c in t at or after from.
inline size_t FindChar(std::u16string_view t, char16_t c, size_t from = 0) {
    const size_t n = t.size();
    if (from >= n) return npos;
    const char16_t* d = t.data();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi16(static_cast<short>(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(v, want)));
        if (mask) return i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (d[i] == c) return i;
    return npos;
}

inline size_t Find(std::u16string_view t, char16_t c, size_t from = 0) { return FindChar(t, c, from); }

// Whether t holds any of the code units cs (a handful).
template <class... C>
inline bool ContainsAnyOf(std::u16string_view t, C... cs) {
    const size_t n = t.size();
    const char16_t* d = t.data();
    size_t i = 0;
#if defined(__SSE2__)
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i hit = _mm_setzero_si128();
        ((hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, _mm_set1_epi16(static_cast<short>(cs))))), ...);
        if (_mm_movemask_epi8(hit)) return true;
    }
#endif
    for (; i < n; ++i)
        if (((d[i] == static_cast<char16_t>(cs)) || ...)) return true;
    return false;
}

// First occurrence of pat (not empty) in t at or after from.
inline size_t Find(std::u16string_view t, std::u16string_view pat, size_t from = 0) {
    const size_t m = pat.size();
    if (t.size() < m || from > t.size() - m) return npos;
    if (m == 1) return FindChar(t, pat[0], from);
    const size_t last = t.size() - m; // last possible start
    const char16_t* d = t.data();
    size_t i = from;
#if defined(__SSE2__)
    // Candidates are where the first two units match, eight starts at a time.
    const __m128i first = _mm_set1_epi16(static_cast<short>(pat[0]));
    const __m128i second = _mm_set1_epi16(static_cast<short>(pat[1]));
    for (; i + 8 <= last + 1; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, second))));
        while (mask) {
            const size_t k = i + static_cast<size_t>(__builtin_ctz(mask)) / 2;
            if (std::char_traits<char16_t>::compare(d + k + 2, pat.data() + 2, m - 2) == 0) return k;
            mask &= mask - 1;
            mask &= mask - 1; // both bytes of the unit
        }
    }
#endif
    for (; i <= last; ++i)
        if (d[i] == pat[0] && std::char_traits<char16_t>::compare(d + i + 1, pat.data() + 1, m - 1) == 0) return i;
    return npos;
}

// ---- UTF-8 -----------------------------------------------------------------

// The first C in the eight bytes at D + I when eight are left before N (then I moves past
// them); npos when none is there. A tail shorter than a vector costs a step, not eight.
inline size_t FirstByteIn8(const char8_t* d, size_t& i, size_t n, char8_t c) {
    if (n - i < 8) return npos;
    uint64_t word;
    std::memcpy(&word, d + i, 8);
    const uint64_t x = word ^ (0x0101010101010101ull * c);
    // The lowest byte of X that is zero sets its top bit here; bytes above it may too.
    const uint64_t zero = (x - 0x0101010101010101ull) & ~x & 0x8080808080808080ull;
    if (zero) return i + static_cast<size_t>(__builtin_ctzll(zero)) / 8;
    i += 8;
    return npos;
}

inline size_t FindChar(std::u8string_view t, char8_t c, size_t from = 0) {
    const size_t n = t.size();
    if (from >= n) return npos;
    // Most searches end within a few bytes (a quote, a '>'): no call for those.
    const char8_t* d = t.data();
    size_t i = from;
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi8(static_cast<char>(c));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, want)));
        if (mask) return i + static_cast<size_t>(__builtin_ctz(mask));
    }
#endif
    if (const size_t k = FirstByteIn8(d, i, n, c); k != npos) return k;
    for (; i < n; ++i)
        if (d[i] == c) return i;
    return npos;
}

inline size_t Find(std::u8string_view t, char8_t c, size_t from = 0) { return FindChar(t, c, from); }

// Patterns are short tag names: a loop beats a call to memcmp.
inline bool SameBytes(const char8_t* a, const char8_t* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

inline size_t Find(std::u8string_view t, std::u8string_view pat, size_t from = 0) {
    const size_t m = pat.size();
    if (t.size() < m || from > t.size() - m) return npos;
    if (m == 1) return FindChar(t, pat[0], from);
    const size_t last = t.size() - m;
    const char8_t* d = t.data();
    size_t i = from;
#if defined(__SSE2__)
    // Candidates are where the first and the last byte match: two compares a step, and
    // far fewer candidates than the first two bytes alone ("</" is in every end tag).
    const __m128i first = _mm_set1_epi8(static_cast<char>(pat[0]));
    const __m128i final = _mm_set1_epi8(static_cast<char>(pat[m - 1]));
    for (; i + 16 <= last + 1; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + m - 1));
        unsigned mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, first), _mm_cmpeq_epi8(b, final))));
        while (mask) {
            const size_t k = i + static_cast<size_t>(__builtin_ctz(mask));
            if (SameBytes(d + k + 1, pat.data() + 1, m - 2)) return k;
            mask &= mask - 1;
        }
    }
#endif
    // The tail: candidates for the first byte, eight at a time while eight are left.
    for (;;) {
        const size_t before = i;
        const size_t k = FirstByteIn8(d, i, t.size(), pat[0]);
        if (k == npos) {
            if (i == before) break;
            continue;
        }
        if (k > last) return npos;
        if (SameBytes(d + k + 1, pat.data() + 1, m - 1)) return k;
        i = k + 1;
    }
    for (; i <= last; ++i)
        if (d[i] == pat[0] && SameBytes(d + i + 1, pat.data() + 1, m - 1)) return i;
    return npos;
}
} // namespace TextSearch
