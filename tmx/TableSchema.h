#pragma once
// The table a document is shown as, in one place: the unit attribute names the store
// keeps, the fixed columns (header text and how a unit's cell is made), which attribute
// feeds a date column and how the date shows, and which segment a language column shows.
// The cell source, the text table, the row filter, the export and the details read it
// from here, so a new column or a new stored attribute is one entry below.
// Standard library only.
#include "tmx/TmxRecords.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

// ---- unit attributes ---------------------------------------------------------

// The attribute names looked for on every `tu` start tag, in stored order: bit k of a
// record's attribute mask says the unit has TuAttributeNames[k].
inline constexpr std::u16string_view TuAttributeNames[] = {
    u"tuid",         u"o-encoding", u"datatype",   u"usagecount", u"lastusagedate",
    u"creationtool", u"creationtoolversion",       u"creationdate", u"creationid",
    u"changedate",   u"segtype",    u"changeid",   u"o-tmf",      u"srclang"};
inline constexpr size_t kTuAttributeCount = std::size(TuAttributeNames);
// Every attribute's bit.
inline constexpr uint32_t kTuAttributeMask = uint32_t((uint64_t(1) << kTuAttributeCount) - 1);

namespace tableschema {
// Name K's bytes, kept where a view of them can point. The names are ASCII, so each
// byte is its character.
template <size_t K>
struct TNameBytes {
    static constexpr size_t N = TuAttributeNames[K].size();
    static constexpr std::array<char8_t, N> Bytes = [] {
        std::array<char8_t, N> b{};
        for (size_t i = 0; i < N; ++i) b[i] = char8_t(TuAttributeNames[K][i]);
        return b;
    }();
};
template <size_t... K>
constexpr std::array<std::u8string_view, sizeof...(K)> NameBytes(std::index_sequence<K...>) {
    return {std::u8string_view(TNameBytes<K>::Bytes.data(), TNameBytes<K>::N)...};
}
constexpr bool AsciiNames() {
    for (std::u16string_view name : TuAttributeNames)
        for (char16_t c : name)
            if (c == 0 || c >= 0x80) return false;
    return true;
}
static_assert(AsciiNames(), "an attribute name must be ASCII to be found in the reader's bytes");
} // namespace tableschema

// The same names as bytes.
inline constexpr std::array<std::u8string_view, kTuAttributeCount> TuAttributeNameBytes =
    tableschema::NameBytes(std::make_index_sequence<kTuAttributeCount>());

template <class Ch>
constexpr std::basic_string_view<Ch> TuAttributeName(size_t K) {
    if constexpr (sizeof(Ch) == 1) return TuAttributeNameBytes[K]; else return TuAttributeNames[K];
}

// The index of Name among TuAttributeNames (whole and case-sensitive), or -1.
template <class Ch>
constexpr int TuAttributeIndex(std::basic_string_view<Ch> Name) {
    if (Name.empty()) return -1;
    // The last letter first: it tells apart the names of one length ("creationdate", "creationtool").
    for (size_t k = 0; k < kTuAttributeCount; ++k) {
        const std::basic_string_view<Ch> known = TuAttributeName<Ch>(k);
        if (known.size() == Name.size() && known.back() == Name.back() && known == Name) return int(k);
    }
    return -1;
}

// ---- fixed columns -----------------------------------------------------------

// What a fixed column's cell shows.
enum class TFixedCell : uint8_t {
    RowNumber, // drawn by the grid: empty in the source, left out of the text table and the export
    UnitId,    // the unit's number, only when the unit has at least one segment
    Date,      // DateCellText of the first attribute of Feeds the unit has
    Attribute, // the value of the first attribute of Feeds the unit has, as the file gives it
};

struct TFixedColumn {
    std::u16string_view Header;
    TFixedCell Cell = TFixedCell::RowNumber;
    // Indexes into TuAttributeNames, the first the unit has wins; -1 ends the list.
    std::array<int8_t, 2> Feeds = {-1, -1};
};

namespace tableschema {
// An attribute a column names: a name missing from the list does not compile.
consteval int8_t Feed(std::u16string_view name) {
    const int k = TuAttributeIndex(name);
    if (k < 0) throw "not a unit attribute name";
    return int8_t(k);
}
} // namespace tableschema

// The columns before the language columns, in table order.
inline constexpr TFixedColumn kFixedColumnTable[] = {
    {u"", TFixedCell::RowNumber},
    {u"Id", TFixedCell::UnitId},
    {u"Creation Date", TFixedCell::Date, {tableschema::Feed(u"creationdate"), -1}},
    // A change date wins over a last-usage date.
    {u"Change Date", TFixedCell::Date, {tableschema::Feed(u"changedate"), tableschema::Feed(u"lastusagedate")}},
};
inline constexpr int kFixedColumnCount = int(std::size(kFixedColumnTable));
// The text table and the export begin after it.
inline constexpr int kRowNumberColumn = 0;
static_assert(kFixedColumnTable[kRowNumberColumn].Cell == TFixedCell::RowNumber);

// The attribute whose value fills Column's cell for a unit that has attribute k when
// Has(k); -1 when it has none of them (the cell is empty).
template <class Has>
constexpr int FeedingAttribute(const TFixedColumn& Column, Has&& has) {
    for (int8_t k : Column.Feeds)
        if (k >= 0 && has(int(k))) return k;
    return -1;
}
constexpr int FeedingAttribute(const TFixedColumn& Column, uint32_t AttributeMask) {
    return FeedingAttribute(Column, [AttributeMask](int k) { return (AttributeMask >> k & 1) != 0; });
}

// How a date attribute shows: TmxDateText of its value. In the reader's text the parts
// are still cut in UTF-16 code units, as the table reads them.
void DateCellText(std::u16string& Out, std::u16string_view Value);
void DateCellText(std::u8string& Out, std::u8string_view Value);

class TUnitRecord;
// The text of fixed column Column for one unit: a view of Out, where the text is made
// when it must be, or of the unit's own text. A stored record, whose number the store
// does not keep, is given it.
std::u16string_view FixedCellText(const TFixedColumn& Column, const TUnitRecord& Unit, int64_t Number,
                                  std::u16string& Out);
std::u16string_view FixedCellText(const TFixedColumn& Column, const TTranslation_Unit& Unit, std::u16string& Out);
std::u8string_view FixedCellText(const TFixedColumn& Column, const TReadUnit& Unit, std::u8string& Out);

// ---- language columns --------------------------------------------------------
// A language written twice in a unit: its column shows the later segment.

// The segment (of Count) a language's column shows, InLanguage(s) telling whether
// segment s is in that language; Count when none is.
template <class InLanguage>
constexpr size_t ShownSegment(size_t Count, InLanguage&& inLanguage) {
    for (size_t s = Count; s-- > 0;)
        if (inLanguage(s)) return s;
    return Count;
}
// Whether segment S (of Count) is the one its language's column shows, SameLanguage(k)
// telling whether segment k is in S's language.
template <class SameLanguage>
constexpr bool ShowsSegment(size_t S, size_t Count, SameLanguage&& sameLanguage) {
    return ShownSegment(Count, sameLanguage) == S;
}
// Hands every segment to Place in an order where each one placed in its language's
// column over what an earlier one left there leaves the segment ShownSegment names:
// one pass, for a row filled whole.
template <class Place>
constexpr void PlaceSegments(size_t Count, Place&& place) {
    for (size_t s = 0; s < Count; ++s) place(s);
}

// Whether a language column's texts are written right to left, told by its code alone: a
// primary language written so (Arabic, Hebrew, Persian, Urdu, Pashto, Yiddish, Dhivehi,
// Sorani Kurdish, Sindhi, Uyghur, Syriac...) unless a script subtag says otherwise, or
// any language with a right-to-left script subtag (ku-Arab, pa-Arab). Case is ignored.
bool IsRightToLeftLanguage(std::u16string_view Code);
