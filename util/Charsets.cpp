/*
 * Builds three 256-entry byte-to-UTF-16 tables at compile time and finds one by name.
 * FindSingleByteCharset walks the alias list, comparing names byte by byte after AsciiUpper, and
 * returns the first match or null. Each alias points into kCharsets by position, so the two lists
 * must change together.
 */
#include "util/Charsets.h"
#include "util/MirelUtil.h"

#include <array>
#include <cstdint>

namespace {
using TTable = std::array<char16_t, 256>;

constexpr TTable Latin1() {
    TTable t{};
    // Identity: in ISO-8859-1 each byte value is its own code point, so the other tables start
    // from this one and overwrite only their differing bytes.
    for (unsigned b = 0; b < 256; ++b) t[b] = static_cast<char16_t>(b);
    return t;
}

// 0x80..0x9F of windows-1252. Its five unassigned bytes (81, 8D, 8F, 90, 9D) keep their
// C1 code points, as Windows itself and web browsers decode them: no byte is lost.
constexpr TTable Windows1252() {
    constexpr char16_t high[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
        0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    TTable t = Latin1();
    for (unsigned i = 0; i < 32; ++i) t[0x80 + i] = high[i];
    return t;
}

// Latin-1 with eight letters replaced: the euro sign and the French and Finnish letters.
constexpr TTable Latin9() {
    TTable t = Latin1();
    t[0xA4] = 0x20AC;
    t[0xA6] = 0x0160;
    t[0xA8] = 0x0161;
    t[0xB4] = 0x017D;
    t[0xB8] = 0x017E;
    t[0xBC] = 0x0152;
    t[0xBD] = 0x0153;
    t[0xBE] = 0x0178;
    return t;
}

constexpr TTable kLatin1 = Latin1();
constexpr TTable kWindows1252 = Windows1252();
constexpr TTable kLatin9 = Latin9();

// The data pointers refer to constexpr arrays with static storage, so they stay valid for the
// program's life.
const TSingleByteCharset kCharsets[] = {
    {"windows-1252", kWindows1252.data()},
    {"ISO-8859-1", kLatin1.data()},
    {"ISO-8859-15", kLatin9.data()},
};

struct TAlias {
    std::string_view Name;
    const TSingleByteCharset* Set;
};
// Indexes 0, 1 and 2 follow the order of kCharsets above.
const TAlias kAliases[] = {
    {"windows-1252", &kCharsets[0]}, {"cp1252", &kCharsets[0]},
    {"iso-8859-1", &kCharsets[1]},   {"iso_8859-1", &kCharsets[1]}, {"iso8859-1", &kCharsets[1]},
    {"latin1", &kCharsets[1]},       {"latin-1", &kCharsets[1]},    {"l1", &kCharsets[1]},
    {"iso-8859-15", &kCharsets[2]},  {"iso_8859-15", &kCharsets[2]}, {"iso8859-15", &kCharsets[2]},
    {"latin9", &kCharsets[2]},       {"latin-9", &kCharsets[2]},
};
} // namespace

const TSingleByteCharset* FindSingleByteCharset(std::string_view name) {
    for (const TAlias& a : kAliases) {
        // Differing lengths skip the byte loop. A name such as "latin 1", which no alias matches,
        // returns nullptr.
        if (a.Name.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < name.size() && same; ++i) same = AsciiUpper(static_cast<unsigned char>(name[i])) == AsciiUpper(a.Name[i]);
        if (same) return a.Set;
    }
    return nullptr;
}
