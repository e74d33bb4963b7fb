/*
 * Makes the text of a unit's fixed cells (Id, dates, attribute values) for three forms a unit
 * comes in: a stored record, a UTF-16 unit and a UTF-8 reader unit. One template, CellText, picks
 * the cell by column kind and asks a small adaptor for the unit's number, segments, attributes and
 * an attribute's value or date. TRecordCells answers from the record's attribute mask and packed
 * texts; TListCells searches the unit's name/value list. A returned view points into Out or into
 * the unit's own text, so both must outlive it. Also tells from a language code alone whether its
 * column runs right to left.
 */
#include "tmx/TableSchema.h"
#include "tmx/TmxStore.h"
#include "util/MirelUtil.h"
#include "util/Utf8.h"

#include <algorithm>
#include <bit>
#include <charconv>

void DateCellText(std::u16string& Out, std::u16string_view Value) { TmxDateTextTo(Out, Value); }

// A UTF-8 character of two or more bytes would put byte positions out of step with UTF-16 code
// units, so only all-ASCII text is cut in its bytes; other text is widened, formatted as UTF-16
// and turned back into reader text.
void DateCellText(std::u8string& Out, std::u8string_view Value) {
    if (std::all_of(Value.begin(), Value.end(), [](char8_t b) { return b < 0x80; })) {
        TmxDateTextTo(Out, Value);
        return;
    }
    std::u16string wide, date;
    AppendWidened(wide, Value);
    TmxDateTextTo(date, wide);
    Out.clear();
    AppendReaderText(Out, date);
}

namespace {
// The three ways a unit is held, as the fixed cells read them: its number, whether it has
// segments, whether it has attribute K, that attribute's value and its date.
class TRecordCells {
public:
    // Holds the record by reference, so the record must outlive this adaptor and the views Value
    // returns.
    TRecordCells(const TUnitRecord& r, int64_t number) : R(r), N(number) {}
    int64_t Number() const { return N; }
    bool HasSegments() const { return R.SegmentCount() != 0; }
    bool Has(int k) const { return (R.AttributeMask() >> k & 1) != 0; }
    // Text(k) counts the mask bits below k: with bits 0, 3 and 9 set, attribute 9 is stored text
    // 2.
    std::u16string_view Value(int k, std::u16string& out) const { return Text(k).View(out); }
    void Date(int k, std::u16string& out) const {
        const TStoredText t = Text(k);
        if (t.Wide) {
            DateCellText(out, std::u16string_view(reinterpret_cast<const char16_t*>(t.Data), t.Length));
            return;
        }
        // A Latin-1 byte is one code unit, so the date's parts are cut in the bytes just as
        // in the widened text; the date is short enough to need no allocation on the way.
        std::u8string date;
        TmxDateTextTo(date, std::u8string_view(reinterpret_cast<const char8_t*>(t.Data), t.Length));
        // Each byte of the formatted date becomes one code unit of the same value, which for
        // Latin-1 is its code point.
        out.assign(date.begin(), date.end());
    }

private:
    // Attribute K's text: the attributes' texts come first, in name order.
    TStoredText Text(int k) const { return R.Text(size_t(std::popcount(R.AttributeMask() & ((1u << k) - 1)))); }
    const TUnitRecord& R;
    int64_t N;
};

template <class Ch>
class TListCells {
public:
    explicit TListCells(const TBasicUnit<Ch>& u) : U(u) {}
    int64_t Number() const { return U.Number; }
    bool HasSegments() const { return !U.Segments.empty(); }
    bool Has(int k) const { return Find(k) != nullptr; }
    // Assumes Has(k): CellText asks only for a k that FeedingAttribute found, so Find is not null;
    // the view is of the unit's own value and Out is untouched.
    std::basic_string_view<Ch> Value(int k, std::basic_string<Ch>&) const { return Find(k)->Value; }
    void Date(int k, std::basic_string<Ch>& out) const { DateCellText(out, Find(k)->Value); }

private:
    // Exact, case-sensitive match; if a name occurs twice, the first is used.
    const TBasicName_Value<Ch>* Find(int k) const {
        const std::basic_string_view<Ch> name = TuAttributeName<Ch>(size_t(k));
        for (const auto& a : U.Attributes)
            if (a.Name == name) return &a;
        return nullptr;
    }
    const TBasicUnit<Ch>& U;
};

template <class Ch, class Cells>
std::basic_string_view<Ch> CellText(const TFixedColumn& column, const Cells& unit, std::basic_string<Ch>& out) {
    switch (column.Cell) {
    case TFixedCell::RowNumber:
        return {};
    case TFixedCell::UnitId: {
        if (!unit.HasSegments()) return {};
        // 24 chars hold any int64_t in decimal with its sign, so to_chars cannot run out of room.
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, unit.Number()).ptr;
        out.assign(static_cast<const char*>(digits), end);
        return out;
    }
    case TFixedCell::Date:
    case TFixedCell::Attribute: {
        // The first attribute of Feeds the unit has wins: for Change Date, a unit with only
        // lastusagedate shows that date; with neither, the cell is empty.
        const int k = FeedingAttribute(column, [&](int a) { return unit.Has(a); });
        if (k < 0) return {};
        if (column.Cell == TFixedCell::Attribute) return unit.Value(k, out);
        unit.Date(k, out);
        return out;
    }
    }
    return {};
}
} // namespace

std::u16string_view FixedCellText(const TFixedColumn& Column, const TUnitRecord& Unit, int64_t Number,
                                  std::u16string& Out) {
    return CellText(Column, TRecordCells(Unit, Number), Out);
}

std::u16string_view FixedCellText(const TFixedColumn& Column, const TTranslation_Unit& Unit, std::u16string& Out) {
    return CellText(Column, TListCells<char16_t>(Unit), Out);
}

std::u8string_view FixedCellText(const TFixedColumn& Column, const TReadUnit& Unit, std::u8string& Out) {
    return CellText(Column, TListCells<char8_t>(Unit), Out);
}

namespace {
std::u16string Lowered(std::u16string_view s) {
    std::u16string out(s);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
    return out;
}
} // namespace

bool IsRightToLeftLanguage(std::u16string_view code) {
    static constexpr std::u16string_view kLanguages[] = {
        u"ar", u"arb", u"arz", u"ary", u"arq", u"aeb", u"apc", u"apd", u"acm", u"afb", u"ajp", u"ayl", u"shu", // Arabic
        u"arc", u"azb", u"bal", u"ckb", u"dv", u"fa", u"glk", u"he", u"iw", u"ji", u"khw", u"ks", u"lrc",
        u"mzn", u"nqo", u"pnb", u"prs", u"ps", u"sd", u"skr", u"syc", u"syr", u"ug", u"ur", u"yi"};
    static constexpr std::u16string_view kScriptsRtl[] = {u"arab", u"hebr", u"thaa", u"syrc", u"nkoo", u"adlm", u"rohg",
                                                          u"mand", u"samr", u"aran"};
    const std::u16string lower = Lowered(code);
    const std::u16string_view all(lower);
    size_t start = 0;
    std::u16string_view primary;
    int script = 0; // 1: a right-to-left script named, -1: another script named
    // Splits at '-' or '_'; letting i reach size() closes the last subtag. The first subtag is the
    // primary; only the first four-letter subtag after it is tested as a script.
    for (size_t i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != u'-' && all[i] != u'_') continue;
        const std::u16string_view part = all.substr(start, i - start);
        if (start == 0) {
            primary = part;
        } else if (part.size() == 4 && script == 0) {
            script = -1;
            for (const auto s : kScriptsRtl)
                if (part == s) script = 1;
        }
        start = i + 1;
    }
    // A named script decides: "ku-Arab" is right to left though ku is not listed, "ur-Latn" is not
    // though ur is. Otherwise the primary decides; an empty code gives false.
    if (script != 0) return script > 0;
    for (const auto l : kLanguages)
        if (primary == l) return true;
    return false;
}
