// The lines of the Unit Details panel and the File Properties dialog, without a window.
#include "app/DetailsText.h"
#include "app/ViewerText.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"

#include <gtest/gtest.h>

namespace {
// Joins the lines with DetailLinesText and turns the UTF-16 result into UTF-8, so the expectations
// below can be plain narrow literals searched with std::string::find.
std::string Text(const TDetailLines& lines) { return Utf16ToUtf8(DetailLinesText(lines)); }

// Commas go every three digits from the right, and numbers below 1000 get none: 1234567 reads
// "1,234,567" and 999 stays "999".
TEST(DetailsText, GroupsThousands) {
    struct Case { unsigned long long n; const char* text; };
    const Case cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {100000, "100,000"}};
    for (const auto& c : cases) EXPECT_EQ(Utf16ToUtf8(GroupedNumber(c.n)), c.text);
}

// The binary unit is added only from 1024 bytes on, with one decimal: 489335798 / 1048576 is about
// 466.67, shown as "466.7 MiB", and 10737418240 is exactly 10 × 2^30, shown as "10.0 GiB".
TEST(DetailsText, SizesInBytesAndTheNearestBinaryUnit) {
    struct Case { unsigned long long bytes; const char* line; };
    const Case cases[] = {
        {0, "Size: 0 bytes\n"},
        {1023, "Size: 1,023 bytes\n"},
        {1024, "Size: 1,024 bytes (1.0 KiB)\n"},
        {489335798, "Size: 489,335,798 bytes (466.7 MiB)\n"},
        {10737418240ull, "Size: 10,737,418,240 bytes (10.0 GiB)\n"},
    };
    for (const auto& c : cases) {
        // A store with nothing but FileBytes set, so the size line is checked on its own; find is
        // used because the other property lines surround it.
        TTmxStore store;
        store.Facts().FileBytes = c.bytes;
        const std::string text = Text(FilePropertyLines(store));
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
    }
}

// Here language column 0 is EN and column 1 is DE; the unit holds EN twice, so each EN variant is
// numbered "(n of 2)" when EN is asked for.
TEST(DetailsText, UnitLinesPickTheColumnsVariantsAndSayWhichOfARepeatedLanguage) {
    TTMX doc;
    doc.LoadFromBytes("<tmx><body><tu tuid=\"t\"><tuv xml:lang=\"en\"><seg>a</seg></tuv>"
                      "<tuv xml:lang=\"de\" changeid=\"x\"><seg>b</seg></tuv><tuv xml:lang=\"en\"><note>n</note>"
                      "<seg>c</seg></tuv></tu><tu><tuv xml:lang=\"en\"><seg>d</seg></tuv></tu></body></tmx>");
    const TTmxStore& store = *doc.Store();
    // Id is counted from 1 while the unit index passed is 0; the note belongs to the second EN
    // variant and follows its lines.
    EXPECT_EQ(Text(UnitDetailLines(store, 0, 0)),
              "Unit\nId: 1\ntuid: t\nVariant EN (1 of 2)\nLanguage: EN\nVariant EN (2 of 2)\nLanguage: EN\nNotes\nn\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 0, 1)), "Unit\nId: 1\ntuid: t\nVariant DE\nLanguage: DE\nchangeid: x\n");
    // With -1 every variant is listed in file order, and a repeated language is no longer
    // numbered.
    EXPECT_EQ(Text(UnitDetailLines(store, 0, -1)),
              "Unit\nId: 1\ntuid: t\nVariant EN\nLanguage: EN\nVariant DE\nLanguage: DE\nchangeid: x\n"
              "Variant EN\nLanguage: EN\nNotes\nn\n");
    // The second unit has only EN, so asking for DE gives the no-variant line instead of any
    // variant lines.
    EXPECT_EQ(Text(UnitDetailLines(store, 1, 1)), "Unit\nId: 2\nThe unit has no variant in this language.\n");
    EXPECT_EQ(Text(UnitDetailLines(store, 2, -1)), "");  // past the end: nothing
    // Once emptied, the unit shows only the emptied line, without even its Id.
    doc.EmptyUnit(1);
    EXPECT_EQ(Text(UnitDetailLines(store, 1, -1)), "Unit\nThis unit was emptied and holds nothing.\n");
}

// A unit of `count` properties and as many variant notes, one attribute name and one
// note `longest` characters long.
std::string UnitWith(size_t count, size_t longest) {
    std::string s = "<tmx><body><tu>";
    for (size_t i = 0; i < count; ++i) s += "<prop type=\"p" + std::to_string(i) + "\">v</prop>";
    s += "<tuv xml:lang=\"en\" " + std::string(longest, 'a') + "=\"1\">";
    for (size_t i = 0; i < count; ++i) s += "<note>n" + std::to_string(i) + "</note>";
    // The long note comes after the numbered ones, so the variant always holds count + 1 notes.
    return s + "<note>" + std::string(longest, 'b') + "</note><seg>s</seg></tuv></tu></body></tmx>";
}

TEST(DetailsText, ListsLongerThanTheLimitSayHowManyAreLeftOut) {
    struct Case { size_t count; const char* properties; const char* notes; };
    // The expectations show lists stopping after item 499: at exactly the limit every property is
    // shown but the extra note is left out; at 5000 there are 4,500 properties and 4,501 notes
    // left out.
    const Case cases[] = {
        // A few dozen: all of them (the variant has one note more, the long one).
        {40, "p39: v\nVariant EN\n", "n39\nbbbbbbbbbb\n"},
        {kDetailListLimit, "p499: v\nVariant EN\n", "n499\n\u2026 and 1 more note\n"},
        {kDetailListLimit + 1, "p499: v\n\u2026 and 1 more property\nVariant EN\n", "n499\n\u2026 and 2 more notes\n"},
        {5000, "p499: v\n\u2026 and 4,500 more properties\n", "n499\n\u2026 and 4,501 more notes\n"},
    };
    for (const auto& c : cases) {
        TTMX doc;
        doc.LoadFromBytes(UnitWith(c.count, 10));
        // Both the all-languages view (-1) and the view of column 0 must cut the lists the same
        // way.
        for (long language : {-1L, 0L}) {
            const std::string text = Text(UnitDetailLines(*doc.Store(), 0, language));
            EXPECT_NE(text.find(c.properties), std::string::npos) << c.count << "\n" << text.substr(text.size() - 300);
            EXPECT_NE(text.find(c.notes), std::string::npos) << c.count << "\n" << text.substr(text.size() - 300);
            // No property past the limit may appear, whatever the count.
            EXPECT_EQ(text.find("p500: v"), std::string::npos) << c.count;
        }
    }
}

TEST(DetailsText, LongNamesAndValuesAreCutWithAnEllipsis) {
    // Exactly at each limit nothing is cut; one length of 1 << 20 characters passes both limits.
    for (size_t longest : {kDetailNameLimit, kDetailValueLimit, size_t(1) << 20}) {
        TTMX doc;
        doc.LoadFromBytes(UnitWith(1, longest));
        const std::string text = Text(UnitDetailLines(*doc.Store(), 0, -1));
        const std::string name(std::min(longest, kDetailNameLimit), 'a'), note(std::min(longest, kDetailValueLimit), 'b');
        // An ellipsis follows only a name or note that was longer than its limit.
        const std::string cut = longest > kDetailNameLimit ? "\u2026" : "", cutNote = longest > kDetailValueLimit ? "\u2026" : "";
        EXPECT_NE(text.find("\n" + name + cut + ": 1\n"), std::string::npos) << longest;
        EXPECT_NE(text.find("\n" + note + cutNote + "\n"), std::string::npos) << longest;
        // The whole text stays bounded by the two limits, so a megabyte attribute does not make
        // the panel grow with it.
        EXPECT_LT(text.size(), kDetailNameLimit + kDetailValueLimit + 200) << longest;
    }
}

TEST(DetailsText, FileLinesNameMissingHeaderAttributesAndAMissingHeader) {
    TTMX doc;
    doc.LoadFromBytes("<tmx><header srclang=\"de\" zz=\"1\"/><body><tu><tuv xml:lang=\"de\"><seg>a</seg></tuv>"
                      "<tuv xml:lang=\"fr\"><seg></seg></tuv></tu></body></tmx>");
    const std::string text = Text(FilePropertyLines(*doc.Store()));
    // Known header attributes that are missing read "(not given)"; the source language keeps its
    // case as written while language headings are upper case; FR's empty segment counts 0; with no
    // word counts passed the words section reads "Counting…".
    EXPECT_NE(text.find("Units: 1\nSegments with text per language\nDE: 1\nFR: 0\nWords per language\nCounting\u2026\nHeader\n"
                        "Creation tool: (not given)\nCreation tool version: (not given)\nSource language: de\n"),
              std::string::npos) << text;
    // An attribute the viewer has no label for is listed under its own name after the known ones.
    EXPECT_NE(text.find("Creation date: (not given)\nzz: 1\n"), std::string::npos) << text;

    TTMX bare;
    bare.LoadFromBytes("<tmx><body></body></tmx>");
    const std::string none = Text(FilePropertyLines(*bare.Store()));
    // Loaded from bytes, the store has no file size, so it reads 0.
    EXPECT_NE(none.find("Size: 0 bytes\nEncoding: UTF-8\nUnits: 0\n"), std::string::npos) << none;
    EXPECT_NE(none.find("Header\nThe file has no header.\n"), std::string::npos) << none;
}
TEST(DetailsText, WordsPerLanguageOnceCountedAndWhenMemoryRanOut) {
    TTMX doc;
    doc.LoadFromBytes("<tmx><body><tu><tuv xml:lang=\"de\"><seg>a</seg></tuv>"
                      "<tuv xml:lang=\"fr\"><seg></seg></tuv><tuv xml:lang=\"ja\"><seg>b</seg></tuv></tu></body></tmx>");
    // One count per language in the order DE, FR, JA; the second and third numbers are shown as
    // words and characters, singular for 1.
    const std::vector<TTextCounts> counts = {{1, 1, 1}, {0, 0, 0}, {3, 1234, 56789}};
    const std::string text = Text(FilePropertyLines(*doc.Store(), &counts));
    EXPECT_NE(text.find("Words per language\nDE: 1 word, 1 character\nFR: 0 words, 0 characters\n"
                        "JA: 1,234 words, 56,789 characters\nA word lies between Unicode word boundaries"),
              std::string::npos) << text;
    // Passing false as the third argument replaces the counts with the out-of-memory line.
    const std::string failed = Text(FilePropertyLines(*doc.Store(), &counts, false));
    EXPECT_NE(failed.find("Words per language\nNot enough memory to count the words.\nHeader\n"), std::string::npos)
        << failed;
}

// Twenty thousand languages: the word list is cut as the segment list is.
TEST(DetailsText, WordsOfManyLanguagesAreCut) {
    std::string file = "<tmx><body><tu>";
    for (int i = 0; i < 20000; ++i) file += "<tuv xml:lang=\"l" + std::to_string(i) + "\"><seg>w</seg></tuv>";
    TTMX doc;
    doc.LoadFromBytes(file + "</tu></body></tmx>");
    const std::vector<TTextCounts> counts = CountWordsPerLanguage(*doc.Store());
    const TDetailLines lines = FilePropertyLines(*doc.Store(), &counts);
    // The language list is cut like the others, so the line count stays within kDetailLineLimit
    // plus two.
    EXPECT_LE(lines.size(), kDetailLineLimit + 2);
    const std::string text = Text(lines);
    EXPECT_NE(text.find("L499: 1 word, 1 character\n\u2026 and 19,500 more languages\n"), std::string::npos);
}

TEST(DetailsText, ProblemsWhileReadingAreListedWithWhereTheyWereMet) {
    std::string file = "<tmx><body></tu>";
    // The file opens with a stray </tu>; odd units hold a variant with no xml:lang, even units
    // nothing; the last unit has a 0xFF byte, then a stray </tu>, and another 0xFF follows </tmx>
    // outside any unit.
    for (int i = 1; i <= 7; ++i) file += i % 2 ? "<tu><tuv><seg>x</seg></tuv></tu>" : "<tu></tu>";
    file += "<tu><tuv xml:lang=\"en\"><seg>\xFF</seg></tuv></tu></tu></body></tmx>\xFF";
    TTMX doc;
    doc.LoadFromBytes(file);
    const std::string text = Text(FilePropertyLines(*doc.Store()));
    EXPECT_NE(text.find("Units: 8\nProblems while reading\n"
                        "Units without segments: 3 (units 2, 4, 6)\n"
                        "Variants without a language: 4 (units 1, 3, 5, 7)\n"
                        "Stray </tu> tags: 2 (before the first unit, after unit 8)\n"
                        "Invalid bytes (read as U+FFFD): 2 (unit 8, and outside any unit)\n"
                        "Segments with text per language\n"),
              std::string::npos)
        << text;

    std::string many = "<tmx>";
    // Nine units with two language-less variants each: 18 findings, yet each unit is named once
    // and only the first five before the ellipsis.
    for (int i = 0; i < 9; ++i) many += "<tu><tuv><seg>x</seg></tuv><tuv><seg>y</seg></tuv></tu>";
    TTMX often;
    often.LoadFromBytes(many + "</tmx>");
    EXPECT_NE(Text(FilePropertyLines(*often.Store())).find("Variants without a language: 18 (units 1, 2, 3, 4, 5, \u2026)\n"),
              std::string::npos);
}

TEST(DetailsText, ProblemsSummaryCountsEachKindInWords) {
    TTmxReadProblems p;
    // No problems noted gives an empty summary.
    EXPECT_EQ(Utf16ToUtf8(ReadProblemsSummary(p)), "");
    p.UnitsWithoutSegments.Note(3);
    p.StrayUnitEnds.Note(1);
    p.StrayUnitEnds.Note(2);
    p.InvalidBytes.Note(0);
    // Each kind with entries is counted once in words, singular or plural; kinds never noted are
    // left out.
    EXPECT_EQ(Utf16ToUtf8(ReadProblemsSummary(p)),
              "Problems while reading: 1 unit without segments, 2 stray </tu> tags, 1 invalid byte sequence");
}
} // namespace
