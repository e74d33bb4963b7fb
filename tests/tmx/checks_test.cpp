// The quality checks: each check on a table of cases whose findings are written by hand.
#include "tmx/TmxChecks.h"
#include "tmx/uTMX.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
// One variant: language and segment text as it stands in the file (markup escaped there).
using TVariant = std::pair<std::string, std::string>;
using TUnitSpec = std::vector<TVariant>;

// One tu per spec and one tuv per pair, in the given order. Texts are inserted unescaped, so
// markup in a spec becomes inline elements of the seg. The header's srclang defaults to "en".
std::string Memory(const std::vector<TUnitSpec>& units, const std::string& srclang = "en") {
    std::string out = "<tmx version=\"1.4\"><header srclang=\"" + srclang + "\"/><body>\n";
    for (const TUnitSpec& u : units) {
        out += "<tu>";
        for (const auto& [lang, text] : u) out += "<tuv xml:lang=\"" + lang + "\"><seg>" + text + "</seg></tuv>";
        out += "</tu>\n";
    }
    return out + "</body></tmx>\n";
}

// "unit:LANGUAGE:check" per finding, units from 1, joined by spaces.
std::string Findings(const std::string& bytes, std::string source = "") {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    const TTmxStore& store = *doc.Store();
    // A non-empty source spelled as the store spells it ("DE", not "de") replaces the default. A
    // name matching no language leaves the default in place.
    uint32_t from = DefaultCheckSource(store);
    for (uint32_t k = 0; k < store.LanguageCount(); ++k)
        if (!source.empty() && Utf16ToUtf8(store.Language(k)) == source) from = k;
    std::string out;
    // Findings are listed in RunChecks' order, with units shifted to count from 1. For example,
    // the second unit's German duplicate reads "2:DE:duplicate".
    for (const TCheckFinding& f : RunChecks(store, from).Findings) {
        if (!out.empty()) out += ' ';
        out += std::to_string(f.Unit + 1) + ":" + Utf16ToUtf8(store.Language(f.Language)) + ":" +
               std::string(kCheckNames[size_t(f.Check)]);
    }
    return out;
}

std::string Joined(const std::vector<std::u16string>& items) {
    std::string out;
    // "|" only goes between items: {"10","2"} gives "10|2" and an empty list gives "".
    for (const auto& i : items) out += (out.empty() ? "" : "|") + Utf16ToUtf8(i);
    return out;
}

struct TPairCase {
    const char* Name;
    std::string Source;
    const char* Target; // null: the unit has no German variant
    const char* Expected; // the checks found, in check order
};

TEST(Checks, OneUnitAgainstItsTarget) {
    const TPairCase cases[] = {
        {"a good translation", "Open the file", "Datei öffnen", ""},
        {"no target variant", "Open", nullptr, "missing"},
        {"an empty target", "Open", "", "missing"},
        {"a copied target", "Quenlo 2", "Quenlo 2", "same-as-source"},
        {"a copy differing in case is no copy", "OK", "Ok", ""},
        {"a copy keeps its doubled spaces", "a  b", "a  b", "same-as-source double-spaces"},
        {"a code missing", "<ph x=\"1\"/>Save", "Speichern", "codes"},
        {"codes reordered", "<bpt i=\"1\">&lt;b&gt;</bpt>A<ept i=\"1\">&lt;/b&gt;</ept> <ph x=\"2\"/>",
         "<ph x=\"2\"/> <bpt i=\"1\">&lt;b&gt;</bpt>B<ept i=\"1\">&lt;/b&gt;</ept>", ""},
        {"a code's i differs", "<bpt i=\"1\"/>A<ept i=\"1\"/>", "<bpt i=\"2\"/>B<ept i=\"1\"/>", "codes"},
        {"a code's x differs", "<ph x=\"1\"/>A", "<ph x=\"3\"/>B", "codes"},
        {"one element for another", "<it pos=\"begin\" x=\"1\"/>A", "<ph x=\"1\"/>B", "codes"},
        {"a code counted twice", "<x id=\"1\"/>A", "<x id=\"1\"/>B<x id=\"1\"/>", "codes"},
        {"markup inside native code is the code's own", "<ph x=\"1\">&lt;ph x=\"9\"/&gt;</ph>A",
         "<ph x=\"1\">&lt;b&gt;</ph>B", ""},
        {"a sub inside native code counts", "<ph x=\"1\">a<sub>t</sub></ph>A", "<ph x=\"1\">a</ph>B", "codes"},
        {"hi kept", "<hi x=\"4\">A</hi> b", "<hi x=\"4\">C</hi> d", ""},
        {"a number changed", "Page 12", "Seite 13", "numbers"},
        {"a number missing", "3 files of 4", "3 Dateien", "numbers"},
        {"numbers reordered", "from 3 to 7", "bis 7 von 3", ""},
        {"decimal comma for point", "1.5 mm", "1,5 mm", ""},
        {"grouping by space, comma, point", "1,000,000 rows", "1 000 000 Zeilen", ""},
        {"Arabic-Indic digits", "Room 42", "\xD8\xBA\xD8\xB1\xD9\x81\xD8\xA9 \xD9\xA4\xD9\xA2", ""},
        {"numbers in markup do not count", "<bpt i=\"1\">&lt;b size=\"2\"&gt;</bpt>A<ept i=\"1\"/>",
         "<bpt i=\"1\">&lt;b&gt;</bpt>B<ept i=\"1\"/>", ""},
        {"a number in a sub counts", "<ph x=\"1\">a<sub>t 1</sub></ph>A", "<ph x=\"1\">a<sub>t</sub></ph>B",
         "numbers"},
        // The reader strips spaces and controls at a segment's ends: the other spaces stay.
        {"trailing no-break space lost", "Name:\xC2\xA0", "Name:", "edge-spaces"},
        {"leading ideographic space added", "Name", "\xE3\x80\x80Name", "edge-spaces"},
        {"a thin space for a no-break space", "A\xC2\xA0", "B\xE2\x80\x89", "edge-spaces"},
        {"same edges", "\xC2\xA0" "A\xE2\x80\xAF", "\xC2\xA0" "B\xE2\x80\xAF", ""},
        {"a doubled space", "one two", "eins  zwei", "double-spaces"},
        {"spaces apart are no double", "a b c", "a b c d", ""},
        {"several at once", "<ph x=\"1\"/>5 items\xC2\xA0", "5  Dinge", "codes edge-spaces double-spaces"},
    };
    for (const TPairCase& c : cases) {
        // The source is always en. German is added only when Target is non-null, so nullptr tests
        // an absent variant and "" an empty one; both give "missing".
        TUnitSpec unit{{"en", c.Source}};
        if (c.Target) unit.push_back({"de", c.Target});
        // A second language keeps the missing target a column of its own.
        const std::string memory = Memory({unit, {{"en", "x"}, {"de", "y"}}});
        std::string expected;
        // Each check name in Expected gets "1:DE:" in front, since every finding here is the first
        // unit's German. For example, "codes edge-spaces" becomes "1:DE:codes 1:DE:edge-spaces".
        for (std::string_view rest = c.Expected; !rest.empty();) {
            const size_t space = rest.find(' ');
            expected += (expected.empty() ? "1:DE:" : " 1:DE:") + std::string(rest.substr(0, space));
            // When no space remains, the rest was the last name and the loop ends.
            rest = space == rest.npos ? std::string_view() : rest.substr(space + 1);
        }
        EXPECT_EQ(Findings(memory), expected) << c.Name;
    }
}

// From the cases: separators inside a number drop out ("1,000.50" and "1.000,50" both give
// "100050"). Leading zeros stay ("007"). The list does not keep text order: "A4, 3" gives "3|4".
TEST(Checks, NumbersRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"no digits", ""},
        {"7", "7"},
        {"10 and 2", "10|2"},
        {"1,000.50", "100050"},
        {"1.000,50", "100050"},
        {"1 000", "1000"},
        {"1\xC2\xA0" "000\xE2\x80\xAF" "000", "1000000"},  // no-break and narrow no-break spaces
        {"3 4", "3|4"},                                   // a space joins groups of three digits only
        {"12 3456", "12|3456"},
        {"5. Next", "5"},                                 // a point after the last digit is not the number's
        {"v1.2.3", "123"},
        {"A4, 3", "3|4"},                                 // a comma and a space part numbers
        {"\xD9\xA1\xD9\xAB\xD9\xA5", "15"},               // Arabic-Indic 1, decimal separator, 5
        {"\xEF\xBC\x99\xDB\xB9", "99"},                   // fullwidth 9, Extended Arabic-Indic 9
        {"007", "007"},
        {"<ph x='12'>3</ph>4<hi x='5'>6</hi>", "4|6"},  // tags and native code hold no numbers
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Joined(checks::NumbersOf(Utf8ToUtf16(text))), expected) << text;
}

// Each item reads "name i x", with absent fields left blank: <bpt i='1'> gives "bpt 1 " and <ph
// x="2"> gives "ph  2". An id on <x> is not recorded. Items do not keep text order: "ph" then "it"
// gives "it  3|ph  2".
TEST(Checks, CodesRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"plain", ""},
        {"<bpt i='1'>{</bpt>a<ept i='1'>}</ept>", "bpt 1 |ept 1 "},
        {"<ph x=\"2\" type=\"x\"/><it pos=\"end\" x=\"3\">a</it>", "it  3|ph  2"},
        {"<hi x='1'>a<ph/></hi><ut>z</ut>", "hi  1|ph  |ut  "},
        {"<x id='1'/>", "x  "},
        {"<ph>&<ph x='5'/></ph>", "ph  "},          // markup inside native code is the code's own
        {"<ph x='1'>a</ph><ph x='2'>", "ph  1|ph  2"},  // an unclosed code holds nothing
        {"<ph>a<sub>b<ph x='7'/></sub></ph>", "ph  |ph  7|sub  "},
        {"a < b <phone>", ""},
        {"</ph>", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Joined(checks::CodesOf(Utf8ToUtf16(text))), expected) << text;
}

TEST(Checks, SpacesRule) {
    // The leading and trailing runs count tab, newline, no-break and ideographic spaces, and an
    // all-space text is wholly its own trailing run.
    EXPECT_EQ(checks::LeadingSpace(u" \t\u00A0a b "), u" \t\u00A0");
    EXPECT_EQ(checks::TrailingSpace(u" a b\u3000\n"), u"\u3000\n");
    EXPECT_EQ(checks::TrailingSpace(u"   "), u"   ");
    EXPECT_TRUE(checks::HasDoubleSpace(u"a  b"));
    // Only two ordinary spaces in a row count as double; a space before a no-break space does not.
    EXPECT_FALSE(checks::HasDoubleSpace(u"a \u00A0b"));
}

struct TMemoryCase {
    const char* Name;
    std::vector<TUnitSpec> Units;
    const char* Expected;
};

TEST(Checks, AcrossUnits) {
    // The source is en and German is the only target. A duplicate flags only the later repeats of
    // a source-target pair, never its first unit. An inconsistency flags every unit in the clash,
    // the first included. Within a unit, findings follow check order.
    const TMemoryCase cases[] = {
        {"all different", {{{"en", "a"}, {"de", "A"}}, {{"en", "b"}, {"de", "B"}}}, ""},
        {"a duplicate, then another",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "a"}, {"de", "A"}}, {{"en", "b"}, {"de", "B"}}, {{"en", "a"}, {"de", "A"}}},
         "2:DE:duplicate 4:DE:duplicate"},
        {"one source, two targets",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "a"}, {"de", "X"}}, {{"en", "b"}, {"de", "B"}}},
         "1:DE:inconsistent-target 2:DE:inconsistent-target"},
        {"one target, two sources",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "b"}, {"de", "A"}}, {{"en", "c"}, {"de", "C"}}},
         "1:DE:inconsistent-source 2:DE:inconsistent-source"},
        {"both at once with a duplicate",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "a"}, {"de", "B"}}, {{"en", "a"}, {"de", "A"}}},
         "1:DE:inconsistent-target 2:DE:inconsistent-target 3:DE:duplicate 3:DE:inconsistent-target"},
        {"letter case tells texts apart", {{{"en", "a"}, {"de", "A"}}, {{"en", "A"}, {"de", "A"}}},
         "1:DE:inconsistent-source 2:DE:same-as-source 2:DE:inconsistent-source"},
        {"an empty target takes no part",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "a"}, {"de", ""}}, {{"en", "a"}}},
         "2:DE:missing 3:DE:missing"},
        {"a unit without source is not checked", {{{"de", "A"}}, {{"en", "b"}, {"de", "A"}}}, ""},
        {"a language written twice: the later segment",
         {{{"en", "a"}, {"de", "A"}}, {{"en", "zzz"}, {"de", "A"}, {"en", "a"}}}, "2:DE:duplicate"},
        {"copies that repeat", {{{"en", "7"}, {"de", "7"}}, {{"en", "7"}, {"de", "7"}}},
         "1:DE:same-as-source 2:DE:same-as-source 2:DE:duplicate"},
    };
    for (const TMemoryCase& c : cases) EXPECT_EQ(Findings(Memory(c.Units)), c.Expected) << c.Name;
}

TEST(Checks, EachTargetLanguageOnItsOwn) {
    // French stands first in unit 1, yet the header chooses the source, not the order of variants.
    const std::string memory = Memory({{{"fr", "Un 1"}, {"en", "One 1"}, {"de", "Eins 2"}},
                                       {{"en", "One 1"}, {"de", "Eins 1"}}},
                                      "EN");
    // The header names the source (letter case ignored); French is a target like German.
    EXPECT_EQ(Findings(memory), "1:DE:numbers 1:DE:inconsistent-target 2:FR:missing 2:DE:inconsistent-target");
    // Another source asked for.
    EXPECT_EQ(Findings(memory, "DE"),
              "1:FR:numbers 1:EN:numbers 1:EN:inconsistent-source 2:FR:missing 2:EN:inconsistent-source");
}

TEST(Checks, SourceLanguageChosen) {
    // Loads one unit with de and en-US under the given header srclang, and returns the language
    // chosen as source.
    auto source = [](const std::string& srclang) {
        TTMX doc;
        doc.LoadFromBytes(Memory({{{"de", "a"}, {"en-US", "b"}}}, srclang));
        return Utf16ToUtf8(doc.Store()->Language(DefaultCheckSource(*doc.Store())));
    };
    EXPECT_EQ(source("en-us"), "EN-US");
    EXPECT_EQ(source("*all*"), "DE");   // not a column: the first language
    EXPECT_EQ(source("fr"), "DE");
    // With no language there is no source (kNoCheckSource), and running checks from language 0
    // finds nothing rather than failing.
    TTMX empty;
    empty.LoadFromBytes("<tmx><body></body></tmx>");
    EXPECT_EQ(DefaultCheckSource(*empty.Store()), kNoCheckSource);
    EXPECT_TRUE(RunChecks(*empty.Store(), 0).Findings.empty());
}

TEST(Checks, UnitCountsAndRowsPerCheck) {
    TTMX doc;
    doc.LoadFromBytes(Memory({{{"en", "1"}, {"de", "2"}, {"fr", "3"}}, {{"en", "a"}, {"de", "b"}, {"fr", "c"}},
                              {{"en", "x"}, {"de", "y"}}}));
    // Language 0 is en here. Unit 1's numbers differ in both German and French, yet UnitCounts
    // counts that unit once. Unit 3 lacks French, hence one missing.
    const TCheckResults r = RunChecks(*doc.Store(), 0);
    const auto counts = r.UnitCounts();
    EXPECT_EQ(counts[size_t(TCheck::Numbers)], 1u);  // one unit, two languages
    EXPECT_EQ(counts[size_t(TCheck::Missing)], 1u);
    EXPECT_EQ(counts[size_t(TCheck::Duplicate)], 0u);
    // For three units each vector has four entries, so unit i is flagged at entry i+1: numbers at
    // 1, missing at 3.
    const auto rows = r.RowsPerCheck(3);
    EXPECT_EQ(rows[size_t(TCheck::Numbers)], (std::vector<char>{0, 1, 0, 0}));
    EXPECT_EQ(rows[size_t(TCheck::Missing)], (std::vector<char>{0, 0, 0, 1}));
    EXPECT_EQ(rows[size_t(TCheck::Codes)], (std::vector<char>{0, 0, 0, 0}));
}

TEST(Checks, StopEndsTheRun) {
    std::vector<TUnitSpec> units(5000, TUnitSpec{{"en", "a"}, {"de", "b"}});
    TTMX doc;
    doc.LoadFromBytes(Memory(units));
    // A stop flag already set before the call is enough for Stopped. The unstopped run that
    // follows shows that the same store yields a full result.
    const std::atomic<bool> stop{true};
    const TCheckResults r = RunChecks(*doc.Store(), 0, &stop);
    EXPECT_TRUE(r.Stopped);
    EXPECT_TRUE(RunChecks(*doc.Store(), 0).Findings.size() == 4999u);  // every unit but the first a duplicate
}
} // namespace
