#pragma once
// Searches in UTF-16 text built on memchr, which the C library runs many bytes at a
// time: the scanner's searches are the bulk of its work.
#include <bit>
#include <cstring>
#include <string_view>

namespace TextSearch {
constexpr size_t npos = std::u16string_view::npos;

// First c in t at or after from.
inline size_t FindChar(std::u16string_view t, char16_t c, size_t from = 0) {
    if (from >= t.size()) return npos;
    const auto* base = reinterpret_cast<const unsigned char*>(t.data());
    const unsigned char low = static_cast<unsigned char>(c & 0xFF);
    // Offset of the low byte within a code unit in memory.
    constexpr size_t lowAt = std::endian::native == std::endian::little ? 0 : 1;
    const unsigned char* p = base + from * 2;
    const unsigned char* end = base + t.size() * 2;
    while (p < end) {
        auto* hit = static_cast<const unsigned char*>(std::memchr(p, low, static_cast<size_t>(end - p)));
        if (!hit) return npos;
        size_t off = static_cast<size_t>(hit - base);
        if (off % 2 == lowAt) {
            size_t i = off / 2;
            if (t[i] == c) return i;
        }
        p = hit + 1;
    }
    return npos;
}

inline size_t Find(std::u16string_view t, char16_t c, size_t from = 0) { return FindChar(t, c, from); }

// First occurrence of pat (not empty) in t at or after from.
inline size_t Find(std::u16string_view t, std::u16string_view pat, size_t from = 0) {
    const size_t m = pat.size();
    if (t.size() < m) return npos;
    const size_t last = t.size() - m; // last possible start
    while (from <= last) {
        size_t i = FindChar(t.substr(0, last + 1), pat[0], from);
        if (i == npos) return npos;
        if (std::char_traits<char16_t>::compare(t.data() + i + 1, pat.data() + 1, m - 1) == 0) return i;
        from = i + 1;
    }
    return npos;
}
} // namespace TextSearch
