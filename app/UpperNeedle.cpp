/*
 * Upper-cases the needle once and looks it up in texts without copying them, through one table of
 * UpperChar for all 65536 code units that every needle shares. The constructor works out whether
 * the needle can occur in a one-byte text at all, and which bytes can start a match. FoundIn tests
 * the first and last units before the middle ones; FoundInLatin1 scans bytes, sixteen at a time
 * with SSE2 when at most two bytes can start a match.
 */
#include "app/UpperNeedle.h"
#include "util/MirelUtil.h"

#include <array>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
const char16_t* UpperCharMap() {
    // Built on the first call and kept for the program's life; a function-local static is
    // initialised only once.
    static const auto map = [] {
        auto m = std::make_unique<std::array<char16_t, 0x10000>>();
        for (unsigned c = 0; c < 0x10000; ++c) (*m)[c] = UpperChar(static_cast<char16_t>(c));
        return m;
    }();
    return map->data();
}
} // namespace

TUpperNeedle::TUpperNeedle(std::u16string_view text) : Needle(UpperText(text)), Map(UpperCharMap()) {
    // With an empty needle both searches return false at once, so the byte facts stay unset.
    if (Needle.empty()) return;
    for (char16_t k : Needle) {
        bool some = false;
        // A needle unit that no byte upper-cases to can never be matched in a one-byte text.
        for (unsigned b = 0; b < 256 && !some; ++b) some = Map[b] == k;
        Latin1Can = Latin1Can && some;
    }
    int n = 0;
    for (unsigned b = 0; b < 256; ++b)
        if (Map[b] == Needle[0]) {
            if (n < 2) First[n] = static_cast<unsigned char>(b);
            ++n;
        }
    // With exactly one starting byte it is put in both slots, so the two-way compare below still
    // finds only that byte; with none or more than two, only the plain loop runs.
    if (n == 1) First[1] = First[0];
    FirstFew = n >= 1 && n <= 2;
}

bool TUpperNeedle::FoundIn(std::u16string_view hay) const {
    const size_t m = Needle.size();
    const size_t n = hay.size();
    if (m == 0 || m > n) return false;
    const char16_t* h = hay.data();
    const char16_t* k = Needle.data();
    const char16_t first = k[0];
    const char16_t last = k[m - 1];
    const size_t end = n - m;
    // Example: needle "AB" (m 2) in a hay of 5 units gives end 3, so starts 0 to 3 are tried; for
    // m 1 the first and last unit are the same.
    for (size_t i = 0; i <= end; ++i) {
        if (Map[h[i]] != first || Map[h[i + m - 1]] != last) continue;
        size_t j = 1;
        while (j + 1 < m && Map[h[i + j]] == k[j]) ++j;
        // j reaching m - 1 means every middle unit matched; the first and last were checked above.
        if (j + 1 >= m) return true;
    }
    return false;
}

bool TUpperNeedle::FoundInLatin1(const unsigned char* h, std::size_t n) const {
    const size_t m = Needle.size();
    if (m == 0 || m > n || !Latin1Can) return false;
    const char16_t* k = Needle.data();
    const size_t end = n - m;
    const auto restMatches = [&](size_t i) {
        for (size_t j = 1; j < m; ++j)
            if (Map[h[i + j]] != k[j]) return false;
        return true;
    };
    size_t i = 0;
#if defined(__SSE2__)
    // Candidates are the places of the first unit's one or two bytes, sixteen bytes at a time.
    if (FirstFew) {
        const __m128i a = _mm_set1_epi8(static_cast<char>(First[0]));
        const __m128i b = _mm_set1_epi8(static_cast<char>(First[1]));
        // The test keeps all sixteen starts at or below end, so both the load and restMatches stay
        // inside the hay; the loop below finishes the starts left over.
        for (; i + 16 <= end + 1; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i));
            unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, b))));
            while (mask) {
                // The lowest set bit is the earliest candidate; clearing it moves on to the next
                // one in the block.
                if (restMatches(i + static_cast<size_t>(__builtin_ctz(mask)))) return true;
                mask &= mask - 1;
            }
        }
    }
#endif
    for (; i <= end; ++i)
        if (Map[h[i]] == k[0] && restMatches(i)) return true;
    return false;
}
