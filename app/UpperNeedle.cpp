#include "UpperNeedle.h"
#include "MirelUtil.h"

#include <array>
#include <memory>

namespace {
const char16_t* UpperCharMap() {
    static const auto map = [] {
        auto m = std::make_unique<std::array<char16_t, 0x10000>>();
        for (unsigned c = 0; c < 0x10000; ++c) (*m)[c] = UpperChar(static_cast<char16_t>(c));
        return m;
    }();
    return map->data();
}
} // namespace

TUpperNeedle::TUpperNeedle(std::u16string_view text) : Needle(UpperText(text)), Map(UpperCharMap()) {}

bool TUpperNeedle::FoundIn(std::u16string_view hay) const {
    const size_t m = Needle.size();
    const size_t n = hay.size();
    if (m == 0 || m > n) return false;
    const char16_t* h = hay.data();
    const char16_t* k = Needle.data();
    const char16_t first = k[0];
    const char16_t last = k[m - 1];
    const size_t end = n - m;
    for (size_t i = 0; i <= end; ++i) {
        if (Map[h[i]] != first || Map[h[i + m - 1]] != last) continue;
        size_t j = 1;
        while (j + 1 < m && Map[h[i + j]] == k[j]) ++j;
        if (j + 1 >= m) return true;
    }
    return false;
}
