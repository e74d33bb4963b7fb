// The document store: texts kept exactly, narrow where they fit, one record per unit.
#include "tmx/TmxStore.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
// The widths the store chose for unit Index's texts, in stored order ("n" Latin-1, "w" UTF-16).
std::string Widths(const TTmxStore& store, size_t index) {
    std::string r;
    TUnitRecord(store.Record(index)).ForEachText([&](size_t, const TStoredText& t) {
        // One letter per stored text: 'w' where the store kept it as UTF-16.
        r += t.Wide ? 'w' : 'n';
        return true;
    });
    return r;
}

TEST(TmxStore, TextsComeBackExactlyAndNarrowOnlyWhenTheyFit) {
    struct Case { const char* name; std::u16string text; const char* width; };
    const Case cases[] = {
        {"ascii", u"plain", "n"},
        {"latin-1 up to U+00FF", u"Gr\u00F6\u00DFe \u00FF\u0080", "n"},
        {"one unit above U+00FF", u"abc\u0100", "w"},
        {"arabic", u"\u0645\u0631\u062D\u0628\u0627", "w"},
        {"surrogate pair", u"x\U0001F600y", "w"},
        {"empty", u"", "n"},
        {"nul and controls", std::u16string(u"a\0b\x01", 4), "n"},
    };
    TTmxStore store;
    const uint32_t en = store.InternLanguage(u"EN");
    // All cases go into the same store, so each new unit is the last one and its index is
    // UnitCount() - 1.
    for (const auto& c : cases) {
        // An odd-length narrow text before the wide one checks the wide text's alignment.
        const TName_Value prop{u"t", u"odd"};
        const TSegment seg{u"EN", c.text};
        TTranslation_Unit unit;
        unit.Properties = {&prop, 1};
        unit.Segments = {&seg, 1};
        store.Append(unit, &en);
        const size_t i = store.UnitCount() - 1;
        // The "nn" prefix is the property's name "t" and value "odd", stored narrow ahead of the
        // segment text.
        EXPECT_EQ(Widths(store, i), std::string("nn") + c.width) << c.name;
        const auto back = store.Unit(i);
        // Unit numbers are 1-based, so index i comes back as number i + 1.
        EXPECT_EQ(back.Number, int64_t(i) + 1) << c.name;
        ASSERT_EQ(back.Segments.size(), 1u) << c.name;
        EXPECT_EQ(back.Segments[0].Text, c.text) << c.name;
        EXPECT_EQ(back.Segments[0].Lang, u"EN") << c.name;
        ASSERT_EQ(back.Properties.size(), 1u) << c.name;
        EXPECT_EQ(back.Properties[0].Value, u"odd") << c.name;
        std::u16string scratch;
        // Index 2 is the segment text, read straight from the record after the property's two
        // texts.
        EXPECT_EQ(TUnitRecord(store.Record(i)).Text(2).View(scratch), c.text) << c.name;
    }
}

TEST(TmxStore, AttributesAreKeptInNameOrderWithPropertiesAndSegments) {
    TTMX doc;
    doc.LoadFromBytes("<tu changedate=\"c\" tuid=\"t\u00E9\" srclang=\"\xE2\x82\xAC\"><prop type=\"x-a\">1</prop>"
                      "<prop type=\"\">2</prop><tuv xml:lang=\"en\"><seg></seg></tuv><tuv><seg>z</seg></tuv></tu>");
    // Attributes come back in the store's name order (tuid, changedate, srclang), not in file
    // order. The variant without xml:lang is listed under "<>".
    EXPECT_EQ(Dump(doc), "langs:EN,<>,\n1|tuid=t\xC3\xA9;changedate=c;srclang=\xE2\x82\xAC;|x-a=1;=2;|EN=;<>=z;\n");
}

TEST(TmxStore, TwentyMegabyteTextHasARecordOfItsOwn) {
    // kBig is 20 << 20 = 20971520 units.
    constexpr size_t kBig = 20u << 20;
    for (const bool wide : {false, true}) {
        std::string text(kBig, 'a');
        // The one extra character is above U+00FF, so the whole text must be stored wide and is
        // one unit longer.
        if (wide) text += "\xD0\x96"; // U+0416
        TTMX doc;
        doc.LoadFromBytes("<tu><tuv xml:lang=\"en\"><seg>" + text + "</seg></tuv></tu><tu><tuv xml:lang=\"en\"><seg>b</seg></tuv></tu>");
        ASSERT_EQ(doc.Units.size(), 2u);
        const auto big = doc.Units[0];
        ASSERT_EQ(big.Segments[0].Text.size(), kBig + (wide ? 1 : 0));
        EXPECT_EQ(big.Segments[0].Text.find_first_not_of(u'a'), wide ? kBig : std::u16string_view::npos);
        EXPECT_EQ(S(doc.Units[1].Segments[0].Text), "b");
        // At least one byte per unit when narrow and two when wide: 20971520 or 41943040 bytes.
        EXPECT_GE(doc.TextBytes(), kBig * (wide ? 2 : 1));
    }
}

TEST(TmxStore, BlocksOfEverySizeAreWritableEndToEnd) {
    // Whole huge pages take another allocation path than the rest; both free the same way.
    const size_t sizes[] = {0, 1, 4097, (size_t(2) << 20) - 1, size_t(2) << 20, TTmxStore::kBlockBytes,
                            TTmxStore::kBlockBytes + 1, size_t(6) << 20};
    for (const size_t bytes : sizes) {
        TTmxStore::TBlock block = TTmxStore::NewBlock(bytes);
        ASSERT_NE(block.get(), nullptr) << bytes;
        // A zero-byte block must still be non-null, but it has no byte to write.
        if (bytes == 0) continue;
        block[bytes - 1] = 2;
        block[0] = 1;
        // With one byte, both writes hit the same place and the later 1 wins.
        EXPECT_EQ(block[bytes - 1], bytes == 1 ? 1 : 2) << bytes;
    }
}

TEST(TmxStore, CancelPartWayKeepsTheUnitsReadAndATableOfThem) {
    std::string file;
    for (int i = 1; i <= 3000; ++i)
        file += "<tu><tuv xml:lang=\"en\"><seg>" + std::to_string(i) + (i % 2 ? "\xC4\x80" : "") + "</seg></tuv></tu>\n";
    struct Case { int cancelAtCall; size_t units; };
    // Cancelling at the n-th progress call keeps 1001 * n units here. Cancelling at the third call
    // still ends with all 3000, since the file holds no more.
    for (const Case c : {Case{1, 1001}, Case{2, 2002}, Case{3, 3000}}) {
        TTMX doc;
        int calls = 0;
        doc.LoadFromBytes(file, [&] { if (++calls == c.cancelAtCall) doc.CancelRequested = true; });
        ASSERT_EQ(doc.Units.size(), c.units);
        // The store holds exactly the units kept in Units, so no record is left for a unit that
        // was cut off.
        EXPECT_EQ(doc.Store()->UnitCount(), c.units);
        // Unit number i + 1 sits at index i, so even indices are the odd-numbered units that carry
        // the suffix.
        for (size_t i = 0; i < doc.Units.size(); i += 499)
            EXPECT_EQ(S(doc.Units[i].Segments[0].Text), std::to_string(i + 1) + (i % 2 ? "" : "\xC4\x80"));
    }
}

TEST(TmxStore, StreamingHandsOutEveryUnitAndKeepsNone) {
    const std::string path = testing::TempDir() + "/stream.tmx";
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_TRUE(f);
        const std::string text = "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>"
                                 "<tu><tuv xml:lang=\"fr\"><seg>b</seg></tuv><tuv xml:lang=\"en\"><seg>c</seg></tuv></tu>";
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    TTMX doc;
    std::string seen;
    const size_t n = doc.StreamFromFile(path, [&](const TTranslation_Unit& u) {
        // The second unit has no tuid, yet it is numbered 2 by its place in the file.
        seen += std::to_string(u.Number) + ":";
        for (const auto& s : u.Segments) seen += S(s.Lang) + "=" + S(s.Text) + ";";
    });
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(seen, "1:EN=a;2:FR=b;EN=c;");
    EXPECT_EQ(S(doc.Languages), "EN,FR,");
    // Units are only handed to the callback; none stay in the document, though Languages still
    // lists them in first-seen order.
    EXPECT_TRUE(doc.Units.empty());
    std::remove(path.c_str());
}
} // namespace
