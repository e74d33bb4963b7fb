// Word and character counts: hand-counted texts of many scripts, and the per-language sums
// over a memory.
#include "tmx/WordCount.h"
#include "tmx/uTMX.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {
struct TCase {
    const char* Text; // as the store keeps it: inline tags as markup
    uint64_t Words, Characters;
};

const TCase kCases[] = {
    {"", 0, 0},
    {"Hello world", 2, 11},
    {"  Hello   world  ", 2, 17},
    {"abc123 x9", 2, 9},
    {"Hello, world!", 2, 13},
    {"...", 0, 3},
    {"It costs 1,000.5 euros.", 4, 23},
    {"don't stop", 2, 10},
    {"l'homme d\u2019abord", 2, 15},
    {"well-known fact", 3, 15},
    {"e.g. this", 2, 9},
    {"caf\u00e9 d\u00e9j\u00e0 vu", 3, 12},
    {"\xF0\x9D\x90\x80 ok", 2, 4}, // a letter outside the BMP: one code point
    {"\u4e2d\u6587\u6587\u672c", 4, 4},                     // Chinese: one word per ideograph
    {"\u6771\u4eac\u306b\u884c\u304d\u307e\u3059\u3002", 7, 8}, // Japanese: kanji and kana, the stop not a word
    {"\u30ab\u30bf\u30ab\u30ca", 4, 4},                     // katakana
    {"\u4e2d\u6587 text 42", 4, 10},                        // mixed
    {"\uc548\ub155\ud558\uc138\uc694 \uc138\uacc4", 2, 8},  // Korean: spaced words
    {"\u0e2a\u0e27\u0e31\u0e2a\u0e14\u0e35\u0e04\u0e23\u0e31\u0e1a", 2, 10}, // Thai: found by the dictionary
    {"\u0645\u0631\u062d\u0628\u0627 \u0628\u0627\u0644\u0639\u0627\u0644\u0645", 2, 13},
    {"Click <bpt i=\"1\">&lt;b&gt;</bpt>here<ept i=\"1\">&lt;/b&gt;</ept> now", 3, 14},
    {"bo<ph x=\"1\">&lt;br/&gt;</ph>ld", 1, 4}, // a tag inside a word does not split it
    {"<hi type=\"x\">two words</hi>", 2, 9},     // hi holds text
    {"<ph>&lt;img src=\"a b c\"/&gt;</ph>", 0, 0}, // a segment of tags alone holds no text
};

TEST(WordCount, TableOfTexts) {
    TWordCounter counter;
    for (const TCase& c : kCases) {
        const TTextCounts got = counter.Count(Utf8ToUtf16(c.Text));
        EXPECT_EQ(got.Words, c.Words) << c.Text;
        EXPECT_EQ(got.Characters, c.Characters) << c.Text;
        EXPECT_EQ(got.Segments, c.Characters ? 1u : 0u) << c.Text;
    }
}

// Plain Latin-1 text is counted by a shortcut: every short mix of its letters, digits, joiners
// and other marks gives the count the boundaries give.
TEST(WordCount, ShortcutAgreesWithTheBoundaries) {
    const std::u16string alphabet = u"aZ\u00e9\u00df\u00ff09 .,;'-!\"()/\t\n";
    TWordCounter counter;
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (int n = 0; n < 20000; ++n) {
        std::u16string t;
        for (uint32_t len = next() % 10; len-- > 0;) t += alphabet[next() % alphabet.size()];
        ASSERT_EQ(counter.WordsOf(t), counter.BoundaryWordsOf(t)) << Utf16ToUtf8(t);
    }
}

TEST(WordCount, SumsEachLanguageOverTheSegmentsItsColumnShows) {
    const std::string bytes =
        "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
        "<tu><tuv xml:lang=\"en\"><seg>one two</seg></tuv><tuv xml:lang=\"ja\"><seg>\u65e5\u672c</seg></tuv></tu>\n"
        // en written twice: its column shows the later one
        "<tu><tuv xml:lang=\"en\"><seg>not counted here</seg></tuv><tuv xml:lang=\"ja\"><seg></seg></tuv>"
        "<tuv xml:lang=\"en\"><seg>three</seg></tuv></tu>\n"
        "<tu><tuv xml:lang=\"de\"><seg>&lt;b&gt; f\u00fcnf</seg></tuv></tu>\n"
        "</body></tmx>\n";
    TTMX doc;
    doc.LoadFromBytes(bytes);
    const TTmxStore& store = *doc.Store();
    const std::vector<TTextCounts> counts = CountWordsPerLanguage(store);
    ASSERT_EQ(counts.size(), store.LanguageCount());
    std::string got;
    for (uint32_t k = 0; k < counts.size(); ++k)
        got += Utf16ToUtf8(store.Language(k)) + ":" + std::to_string(counts[k].Segments) + "/" +
               std::to_string(counts[k].Words) + "/" + std::to_string(counts[k].Characters) + " ";
    // "<b>" escaped in the file is text, not a tag: "b" is a word
    EXPECT_EQ(got, "EN:2/3/12 JA:1/2/2 DE:1/2/8 ");
}

TEST(WordCount, StopsWhenAsked) {
    TTMX doc;
    doc.LoadFromBytes("<tmx version=\"1.4\"><body><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu></body></tmx>");
    std::atomic<bool> stop{true};
    EXPECT_TRUE(CountWordsPerLanguage(*doc.Store(), &stop).empty());
}
} // namespace
