// The filter's text test (plain, in UTF-16 and in one-byte texts, with and without Arabic
// marks) and its run over a document's rows, cell by cell as the table shows them.
#include "app/RowFilter.h"
#include "app/FilterJob.h"
#include "app/RegexTextTest.h"
#include "tmx/uTMX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The same text tested as UTF-16 and, when it fits, as one byte per code unit: both must agree.
TEST(PlainTextTest, ContainsAsFindComparesInBothStorageForms) {
    struct Case {
        std::u16string_view needle, text;
        bool fold, found;
    };
    const Case cases[] = {
        {u"file", u"Open the FILE", false, true},
        {u"FILE", u"profile", false, true},
        {u"öffnen", u"DATEI ÖFFNEN", false, true},
        {u"ÖFFNEN", u"datei öffnen", false, true},
        {u"straße", u"STRAßE", false, true},      // ß has no one-letter capital: kept as it is
        {u"strasse", u"Straße", false, false},
        {u"ÿ", u"\u0178", false, true},          // ÿ's capital lies outside one byte
        {u"\u0178", u"ÿes", false, true},
        {u"abc", u"ab", false, false},
        {u"", u"anything", false, true},
        {u"", u"", false, true},
        {u"xyz", u"", false, false},
        {u"aab", u"aaab", false, true},          // a candidate that fails, then one that holds
        {u"needle", u"0123456789abcdef0123456789 NEEDLE", false, true},  // past the 16-byte blocks
        {u"needle", u"0123456789abcdef0123456789 needl", false, false},
        {u"الملف", u"احفظ المَلَفّ", false, false},
        {u"الملف", u"احفظ المَلَفّ", true, true},
        {u"المَلَفّ", u"افتح الملف", true, true},
        {u"المَلَفّ", u"افتح الملف", false, false},
        {u"النافذة", u"النافـــذة", true, true},
        {u"\u064E", u"no arabic", true, true},    // marks alone fold to nothing: every text holds it
        {u"file", u"FI\u0640LE", true, true},
        {u"datei", u"Dat\u00e9i", true, false},   // folding touches Arabic only
        // Each line of a text of several lines passes; across the break only with the break.
        {u"zwei", u"eins\nZWEI", false, true},
        {u"s\nz", u"eins\nzwei", false, true},
        {u"eins zwei", u"eins\nzwei", false, false},
        {u"الملف", u"افتح\nالمَلَفّ", true, true},
    };
    for (const Case& c : cases) {
        const TPlainTextTest test(c.needle, c.fold);
        EXPECT_EQ(test.Matches(c.text), c.found) << std::string(c.text.begin(), c.text.end());
        bool narrow = true;
        std::string bytes;
        for (char16_t ch : c.text) {
            narrow = narrow && ch <= 0xFF;
            bytes.push_back(char(ch));
        }
        if (narrow) {
            EXPECT_EQ(test.MatchesLatin1(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()), c.found)
                << "one byte per unit: " << bytes;
        }
    }
}

// A text the engine backtracks on until its match limit: `(a+)+c` tries every split of the a's.
std::u16string Backtracking() { return std::u16string(30, u'a') + u" !"; }

// Read as Qt's class reads a pattern (letter case ignored, Unicode cases, anchors), but a
// lone surrogate is one more character, and giving up is never "no match".
TEST(RegexTextTest, MatchesAsQtReadsThePatternAndNeverTakesGivingUpForNoMatch) {
    struct Case {
        std::u16string_view pattern;
        std::u16string text;
        bool fold, found;
    };
    const std::u16string lone = u"abc" + std::u16string(1, char16_t(0xD800)) + u"xyz";
    const Case cases[] = {
        {u"^(open|close)", u"Open the file", false, true},
        {u"F.LE$", u"Save the file", false, true},
        {u"F.LE$", u"Save the files", false, false},
        {u"\\d{4}", u"apple 2021", false, true},
        {u"ÄPFEL", u"äpfel", false, true},                 // cases beyond ASCII
        {u"x", lone, false, true},                        // Qt's class: no match
        {u"c.x", lone, false, false},                     // the surrogate matches nothing, not even "."
        {u"q", lone, false, false},
        {u"(a+)+c|!", std::u16string(10, u'a') + u" !", false, true},  // short enough to finish
        {u"الملف", u"احفظ المَلَفّ", true, true},
        {u"الملف", u"احفظ المَلَفّ", false, false},
    };
    for (const Case& c : cases) {
        const TRegexTextTest test(c.pattern, c.fold);
        ASSERT_TRUE(test.Valid());
        EXPECT_EQ(test.Matches(c.text), c.found) << std::string(c.pattern.begin(), c.pattern.end());
    }
    const TRegexTextTest limit(u"(a+)+c|!", false);
    EXPECT_THROW(limit.Matches(Backtracking()), TTextTestGaveUp);
    EXPECT_TRUE(limit.Matches(u"!"));  // and it goes on working
    // One byte per code unit, as the store keeps most texts.
    const std::u16string wide = Backtracking();
    const std::string narrow(wide.begin(), wide.end());
    EXPECT_THROW(limit.MatchesLatin1(reinterpret_cast<const unsigned char*>(narrow.data()), narrow.size()),
                 TTextTestGaveUp);

    const TRegexTextTest invalid(u"(datei", false);
    EXPECT_FALSE(invalid.Valid());
    EXPECT_EQ(invalid.Error(), u"missing closing parenthesis");
    EXPECT_EQ(invalid.ErrorOffset(), 6u);
}

class RowFilterOverDocument : public testing::Test {
protected:
    void SetUp() override {
        const std::string path = (std::filesystem::temp_directory_path() /
                                  ("quenlo_row_filter_" + std::to_string(::getpid()) + ".tmx")).string();
        std::ofstream(path, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
               "<tu creationdate=\"20190311T084512Z\"><tuv xml:lang=\"en\"><seg>Open the file</seg></tuv>"
               "<tuv xml:lang=\"de\"><seg>Datei öffnen</seg></tuv></tu>\n"
               // a repeated language: the table shows the later segment only
               "<tu><tuv xml:lang=\"en\"><seg>hidden file</seg></tuv><tuv xml:lang=\"en\"><seg>shown</seg></tuv></tu>\n"
               "<tu changedate=\"20210101T000000Z\"><tuv xml:lang=\"de\"><seg>Stra\xc3\x9f" "e \xd8\xa7\xd9\x84\xd9\x85\xd9\x8e\xd9\x84\xd9\x81</seg></tuv></tu>\n"
               "<tu tuid=\"x\"></tu>\n"   // no segments: no Id shown either
               "</body></tmx>\n";
        Doc.LoadFromFile(path);
        std::filesystem::remove(path);
        Source = std::make_shared<TTmxCellSource>(Doc.Store());
        ASSERT_EQ(Source->RowCount(), 5);
    }
    std::vector<int> Passing(std::u16string_view text, TFilterColumns columns, bool fold = false) {
        TFilterRun run(Source, std::make_unique<TPlainTextTest>(text, fold), std::move(columns));
        int steps = 0;
        while (!run.Step([] { return true; })) ++steps;  // one slice at a time
        EXPECT_TRUE(run.Done());
        const std::vector<char> keep = run.TakeKeep();
        EXPECT_EQ(keep.size(), 5u);
        EXPECT_EQ(keep[0], 1);  // the header row
        std::vector<int> rows;
        for (int r = 1; r < int(keep.size()); ++r)
            if (keep[std::size_t(r)]) rows.push_back(r);
        return rows;
    }
    uint32_t Lang(std::u16string_view code) const {
        for (uint32_t k = 0; k < Doc.Store()->LanguageCount(); ++k)
            if (Doc.Store()->Language(k) == code) return k;
        ADD_FAILURE() << "no such language";
        return 0;
    }
    TTMX Doc;
    std::shared_ptr<TTmxCellSource> Source;
};

TEST_F(RowFilterOverDocument, LooksAtTheCellsAsTheTableShowsThem) {
    const TFilterColumns all;
    TFilterColumns german{false, {Lang(u"DE")}}, english{false, {Lang(u"EN")}};  // codes as the table heads them
    EXPECT_EQ(Passing(u"FILE", all), (std::vector<int>{1}));          // not the hidden "hidden file"
    EXPECT_EQ(Passing(u"shown", all), (std::vector<int>{2}));
    EXPECT_EQ(Passing(u"2019-03-11", all), (std::vector<int>{1}));    // creation date as shown
    EXPECT_EQ(Passing(u"2021-01", all), (std::vector<int>{3}));       // change date as shown
    EXPECT_EQ(Passing(u"2", all), (std::vector<int>{1, 2, 3}));       // unit 2 by its Id alone
    EXPECT_EQ(Passing(u"2", english), (std::vector<int>{}));
    EXPECT_EQ(Passing(u"4", all), (std::vector<int>{}));              // no Id without segments
    EXPECT_EQ(Passing(u"2019", german), (std::vector<int>{}));        // one language: no dates
    EXPECT_EQ(Passing(u"öffnen", german), (std::vector<int>{1}));
    EXPECT_EQ(Passing(u"öffnen", english), (std::vector<int>{}));
    EXPECT_EQ(Passing(u"STRASSE", all), (std::vector<int>{}));
    EXPECT_EQ(Passing(u"straße الملف", german, true), (std::vector<int>{3}));
    EXPECT_EQ(Passing(u"straße الملف", german, false), (std::vector<int>{}));
}

// The same filter on a thread of its own gives the same rows; a stopped run, or one whose
// test takes long on every text, ends without waiting for the rest of the rows.
TEST_F(RowFilterOverDocument, ARunOnItsOwnThreadGivesTheSameRowsAndStops) {
    const TFilterColumns all;
    TFilterJob job(std::make_unique<TFilterRun>(Source, std::make_unique<TPlainTextTest>(u"2", false), all));
    while (!job.Finished()) std::this_thread::yield();
    EXPECT_FALSE(job.Stopped());
    EXPECT_EQ(job.Passed(), 3);
    const std::vector<char> keep = job.TakeKeep();
    EXPECT_EQ(keep, (std::vector<char>{1, 1, 1, 1, 0}));

    // A test that takes a while on each text: stopping ends the run after the text under test.
    struct TSlowTest : TTextTest {
        bool Matches(std::u16string_view) const override {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return true;
        }
    };
    for (int round = 0; round < 10; ++round) {
        auto slow = std::make_unique<TFilterJob>(std::make_unique<TFilterRun>(Source, std::make_unique<TSlowTest>(), all));
        if (round % 2) slow->Stop();
        slow.reset();  // stops and waits: at most one text's time
    }
}

// A run whose test gives up on a text stops at that unit and says which; on a thread of its
// own the row comes back with the end of the run.
TEST(RowFilterGivingUp, TheRunStopsAtTheUnitAndSaysWhich) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("quenlo_row_filter_limit_" + std::to_string(::getpid()) + ".tmx")).string();
    {
        std::ofstream out(path, std::ios::binary);
        out << "<tmx version=\"1.4\"><body>\n";
        const std::u16string hard = Backtracking();
        for (int i = 1; i <= 200; ++i)
            out << "<tu><tuv xml:lang=\"en\"><seg>" << (i < 3 || i == 5 ? std::string("a !") : std::string(hard.begin(), hard.end()))
                << "</seg></tuv></tu>\n";
        out << "</body></tmx>\n";
    }
    TTMX doc;
    doc.LoadFromFile(path);
    std::filesystem::remove(path);
    auto source = std::make_shared<TTmxCellSource>(doc.Store());
    ASSERT_EQ(source->RowCount(), 201);

    TFilterRun run(source, std::make_unique<TRegexTextTest>(u"(a+)+c|!", false), TFilterColumns{});
    while (!run.Step([] { return true; })) {
    }
    EXPECT_TRUE(run.Done());
    EXPECT_EQ(run.GaveUpAt(), 3);
    EXPECT_EQ(run.Passed(), 2);

    // The same on the filter's thread, which ends by itself.
    TFilterJob job(std::make_unique<TFilterRun>(source, std::make_unique<TRegexTextTest>(u"(a+)+c|!", false),
                                                TFilterColumns{}));
    while (!job.Finished()) std::this_thread::yield();
    EXPECT_FALSE(job.Stopped());
    EXPECT_EQ(job.GaveUpAt(), 3);
    // A pattern the engine finishes on every text: no row given up on.
    TFilterJob fine(std::make_unique<TFilterRun>(source, std::make_unique<TRegexTextTest>(u"^a !$", false),
                                                 TFilterColumns{}));
    while (!fine.Finished()) std::this_thread::yield();
    EXPECT_EQ(fine.GaveUpAt(), 0);
    EXPECT_EQ(fine.Passed(), 3);
}

} // namespace
