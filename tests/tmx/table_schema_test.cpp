// The table schema's rules, each once: the header texts, the Id, the dates, the segment a
// language column shows, and the attribute names through the store's mask. Each fixed
// cell is made from a unit held the three ways the program holds one (a store record, a
// UTF-16 unit, a unit in the reader's text), which must give the same text.
#include "tmx/TableSchema.h"
#include "util/Utf8.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxStore.h"
#include "tmx/TmxTable.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace {
const TFixedColumn& Column(std::u16string_view header) {
    for (const TFixedColumn& c : kFixedColumnTable)
        if (c.Header == header) return c;
    throw std::invalid_argument("no fixed column " + S(header));
}

// One unit given as attribute names and values (UTF-8) and whether it has a segment.
struct TUnitShape {
    std::vector<std::pair<std::string, std::string>> Attributes;
    bool Segment = true;
};

// The fixed cell of Column for a unit of Shape, from all three holders of a unit; they must agree.
std::string FixedCell(const TFixedColumn& column, const TUnitShape& shape, int64_t number = 7) {
    // The attributes in stored order, as the reader and the store keep them.
    std::vector<std::pair<std::u16string, std::u16string>> attrs;
    for (const auto& [n, v] : shape.Attributes) attrs.emplace_back(U(n), U(v));
    std::sort(attrs.begin(), attrs.end(), [](const auto& a, const auto& b) {
        return TuAttributeIndex<char16_t>(a.first) < TuAttributeIndex<char16_t>(b.first);
    });
    std::vector<TName_Value> wideAttrs;
    std::vector<std::u8string> bytes;
    for (const auto& [n, v] : attrs) {
        wideAttrs.push_back({n, v});
        AppendReaderText(bytes.emplace_back(), n);
        AppendReaderText(bytes.emplace_back(), v);
    }
    std::vector<TBasicName_Value<char8_t>> textAttrs;
    for (size_t i = 0; i < bytes.size(); i += 2) textAttrs.push_back({bytes[i], bytes[i + 1]});
    const TSegment segment{u"EN", u"text"};
    const TBasicSegment<char8_t> textSegment{u8"EN", u8"text"};

    TTranslation_Unit wide;
    wide.Number = number;
    wide.Attributes = wideAttrs;
    if (shape.Segment) wide.Segments = {&segment, 1};
    TReadUnit text;
    text.Number = number;
    text.Attributes = textAttrs;
    if (shape.Segment) text.Segments = {&textSegment, 1};
    TTmxStore store;
    const uint32_t language = store.InternLanguage(u"EN");
    store.Append(wide, &language);

    std::u16string out16;
    std::u8string out8;
    const std::string fromList = S(FixedCellText(column, wide, out16));
    const std::string fromRecord = S(FixedCellText(column, TUnitRecord(store.Record(0)), number, out16));
    const std::string fromText = S(Widened(FixedCellText(column, text, out8)));
    EXPECT_EQ(fromRecord, fromList) << "store record";
    EXPECT_EQ(fromText, fromList) << "reader's text";
    return fromList;
}

TEST(TableSchema, HeaderTextsOfTheSourceAndTheTextTable) {
    TTMX doc;
    doc.LoadFromBytes("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"de\"><seg>b</seg></tuv></tu>");
    const TTmxCellSource source(doc.Store());
    std::u16string scratch;
    std::vector<std::string> header;
    for (int c = 0; c < source.ColCount(); ++c) header.push_back(S(source.Text(c, 0, scratch)));
    EXPECT_EQ(header, (std::vector<std::string>{"", "Id", "Creation Date", "Change Date", "EN", "DE"}));
    // The text table has no row-number column.
    const TTmxTable table(doc.Languages);
    std::vector<std::string> tableHeader;
    for (const auto& h : table.HeaderRow()) tableHeader.push_back(S(h));
    EXPECT_EQ(tableHeader, std::vector<std::string>(header.begin() + 1, header.end()));
}

TEST(TableSchema, FixedCellsOfOneUnit) {
    struct Case {
        const char* name;
        std::u16string_view column;
        TUnitShape unit;
        std::string shown;
    };
    const Case cases[] = {
        {"id of a unit with segments", u"Id", {{{"tuid", "x"}}, true}, "7"},
        {"no id without segments", u"Id", {{{"creationdate", "20220315T101010Z"}}, false}, ""},
        {"good date", u"Creation Date", {{{"creationdate", "20220315T101010Z"}}}, "2022-03-15"},
        {"date already year-month-day", u"Creation Date", {{{"creationdate", "2022-03-15T10:10:10Z"}}}, "2022-03-15"},
        {"bad date: parts as far as they go", u"Creation Date", {{{"creationdate", "2020"}}}, "2020--"},
        {"bad date, Latin-1", u"Creation Date", {{{"creationdate", "\xC3\xA9" "2022031"}}}, "\xC3\xA9" "202-20-31"},
        {"bad date beyond Latin-1", u"Creation Date", {{{"creationdate", "2022\xD9\xA1"}}}, "2022-0\xD9\xA1-"},
        {"missing date", u"Creation Date", {{{"changedate", "20230102T080000Z"}}}, ""},
        {"dates without a segment still show", u"Creation Date", {{{"creationdate", "20220315"}}, false}, "2022-03-15"},
        {"change date wins over last usage", u"Change Date",
         {{{"lastusagedate", "20240101T000000Z"}, {"changedate", "20230102T080000Z"}}}, "2023-01-02"},
        {"last usage alone is the change date", u"Change Date", {{{"lastusagedate", "20210704"}}}, "2021-07-04"},
        {"no change date", u"Change Date", {{{"creationdate", "20220315"}}}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FixedCell(Column(c.column), c.unit), c.shown);
    }
    // The row-number column is the grid's: nothing comes from the unit.
    EXPECT_EQ(FixedCell(kFixedColumnTable[kRowNumberColumn], {{{"tuid", "1"}}}), "");
}

// A column showing an attribute's value as the file gives it, as a new fixed column would.
TEST(TableSchema, AttributeCellShowsTheValueAsGiven) {
    const TFixedColumn creationId{u"Creation Id", TFixedCell::Attribute,
                                  {int8_t(TuAttributeIndex<char16_t>(u"creationid")), -1}};
    EXPECT_EQ(FixedCell(creationId, {{{"creationid", "anna"}}}), "anna");
    EXPECT_EQ(FixedCell(creationId, {{{"creationid", "Zo\xC3\xAB &amp; co"}}}), "Zo\xC3\xAB &amp; co");
    EXPECT_EQ(FixedCell(creationId, {{{"creationid", "\xE6\x9D\x8E"}}, false}), "\xE6\x9D\x8E");
    EXPECT_EQ(FixedCell(creationId, {{{"changeid", "bob"}}}), "");
}

TEST(TableSchema, ALanguageColumnShowsTheLaterSegment) {
    // Each letter a segment's language; the answer per language: the segment its column shows.
    const char* cases[] = {"", "A", "AB", "AA", "ABA", "AAB", "BAA", "ABCBA", "AAAA"};
    for (std::string_view langs : cases) {
        SCOPED_TRACE(std::string(langs));
        const size_t n = langs.size();
        std::vector<size_t> placed(26, n);
        PlaceSegments(n, [&](size_t s) { placed[size_t(langs[s] - 'A')] = s; });
        for (char l = 'A'; l <= 'E'; ++l) {
            const size_t shown = ShownSegment(n, [&](size_t s) { return langs[s] == l; });
            const size_t last = langs.rfind(l);
            EXPECT_EQ(shown, last == langs.npos ? n : last) << l;
            EXPECT_EQ(placed[size_t(l - 'A')], shown) << l;
        }
        for (size_t s = 0; s < n; ++s)
            EXPECT_EQ(ShowsSegment(s, n, [&](size_t k) { return langs[k] == langs[s]; }), s == langs.rfind(langs[s])) << s;
    }
}

TEST(TableSchema, AttributeNamesRoundTripThroughTheStoresMask) {
    EXPECT_EQ(std::popcount(TUnitRecord::kAttributeBits), int(kTuAttributeCount));
    EXPECT_EQ(TUnitRecord::kAttributeBits & TUnitRecord::kExtras, 0u);
    std::string all = "<tu";
    for (size_t k = 0; k < kTuAttributeCount; ++k) {
        const std::string name = S(TuAttributeNames[k]);
        SCOPED_TRACE(name);
        EXPECT_EQ(TuAttributeIndex(TuAttributeNames[k]), int(k));
        EXPECT_EQ(TuAttributeIndex(TuAttributeNameBytes[k]), int(k));
        EXPECT_EQ(S(Widened(TuAttributeNameBytes[k])), name);
        // Read from a file, kept in the store under bit k, and given back by that name.
        std::string value(1, 'v');
        value += std::to_string(k);
        TTMX doc;
        doc.LoadFromBytes("<tu " + name + "=\"" + value + "\"><tuv><seg>x</seg></tuv></tu>");
        ASSERT_EQ(doc.Units.size(), 1u);
        EXPECT_EQ(TUnitRecord(doc.Store()->Record(0)).AttributeMask(), 1u << k);
        const auto unit = doc.Units[0];
        ASSERT_EQ(unit.Attributes.size(), 1u);
        EXPECT_EQ(unit.Attributes[0].Name, TuAttributeNames[k]);
        EXPECT_EQ(S(unit.Attributes[0].Value), value);
        const TUnitDetails details = doc.Store()->Details(0);
        ASSERT_EQ(details.Attributes.size(), 1u);
        EXPECT_EQ(details.Attributes[0].Name, TuAttributeNames[k]);
        all.append(" ").append(name).append("=\"v\"");
    }
    TTMX doc;
    doc.LoadFromBytes(all + "><tuv><seg>x</seg></tuv></tu>");
    EXPECT_EQ(TUnitRecord(doc.Store()->Record(0)).AttributeMask(), TUnitRecord::kAttributeBits);
    EXPECT_EQ(doc.Units[0].Attributes.size(), kTuAttributeCount);
    // Whole names, letter case kept.
    for (std::u16string_view other : {u"", u"creationDate", u"creation", u"creationdates", u"x-tuid"})
        EXPECT_EQ(TuAttributeIndex(other), -1) << S(other);
}
} // namespace

TEST(TableSchema, RightToLeftLanguagesAreToldByTheirCode) {
    const std::pair<const char16_t*, bool> cases[] = {
        {u"AR", true},      {u"ar-SA", true},   {u"AR-EG", true},    {u"he-IL", true},  {u"IW", true},
        {u"fa-IR", true},   {u"ur_PK", true},   {u"PS", true},       {u"yi", true},     {u"dv-MV", true},
        {u"ckb-IQ", true},  {u"ku-Arab", true}, {u"pa-Arab-PK", true}, {u"az-Arab", true},
        {u"EN-US", false},  {u"de", false},     {u"ku-Latn", false}, {u"ku", false},    {u"ar-Latn", false},
        {u"arz", true},     {u"ary-MA", true},  {u"hr", false},     {u"<>", false},      {u"", false},      {u"a", false},
        {u"ARABIC", false}, {u"ug-Cyrl", false}, {u"sd-Deva", false}, {u"zh-Hant-TW", false},
    };
    for (const auto& [code, rtl] : cases)
        EXPECT_EQ(IsRightToLeftLanguage(code), rtl) << Utf16ToUtf8(code);
}
