/*
 * Checks the TTMX document model apart from reading. A new document starts empty, and InitEscapes
 * resets the escape table to the five XML escapes. The static helpers SplitCommaList and
 * IndexOfText split and search comma-terminated lists. EmptyUnit clears one unit of a loaded
 * document while every other unit keeps its content.
 */
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
TEST(TTMX, NewDocumentIsEmpty) {
    TTMX doc;
    EXPECT_TRUE(doc.Units.empty());
    EXPECT_TRUE(doc.Languages.empty());
    EXPECT_FALSE(doc.CancelRequested);
}

TEST(TTMX, InitEscapesSetsExactlyTheFiveEntries) {
    TTMX doc;
    // An extra entry is added first, so a size of five afterwards shows that InitEscapes replaces
    // the table rather than appending to it.
    doc.Escapes.push_back({u"x", u"&x;"});
    doc.InitEscapes();
    ASSERT_EQ(doc.Escapes.size(), 5u);
    const char16_t* chars[] = {u"&", u"\"", u"'", u"<", u">"};
    const char16_t* escapes[] = {u"&amp;", u"&quot;", u"&apos;", u"&lt;", u"&gt;"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(doc.Escapes[i].Character, chars[i]);
        EXPECT_EQ(doc.Escapes[i].Escape, escapes[i]);
    }
}

TEST(TTMX, SplitCommaListKeepsEmptyItemsAndDropsTheUnterminatedTail) {
    struct Case { const char16_t* text; TStringArray items; };
    const Case cases[] = {
        {u"EN-US,DE-DE,", {u"EN-US", u"DE-DE"}},
        {u"A,,B,", {u"A", u"", u"B"}},
        {u"A,B", {u"A"}},
        {u"", {}},
        {u",", {u""}},
    };
    for (const auto& c : cases) {
        // The list starts with "pre", so each case also shows that items are appended after what
        // is already there; for "A,B" only "A" ends in a comma, so "B" is dropped and the list
        // becomes {"pre", "A"}.
        TStringArray list{u"pre"};
        TTMX::SplitCommaList(c.text, list);
        TStringArray expected{u"pre"};
        expected.insert(expected.end(), c.items.begin(), c.items.end());
        EXPECT_EQ(list, expected) << S(c.text);
    }
}

TEST(TTMX, IndexOfTextIsExactAndFirst) {
    TStringArray list{u"EN-US", u"DE-DE", u"DE-DE"};
    EXPECT_EQ(TTMX::IndexOfText(list, u"DE-DE"), 1);
    EXPECT_EQ(TTMX::IndexOfText(list, u"de-de"), -1);
    EXPECT_EQ(TTMX::IndexOfText(list, u"EN"), -1);
    EXPECT_EQ(TTMX::IndexOfText({}, u""), -1);
}

TEST(TTMX, EmptyingUnitsLeavesTheOthersIntact) {
    // Enough units to span several arena blocks, and one big unit with a block of its own.
    std::string file = "<tmx><body>";
    for (int i = 1; i <= 20000; ++i)
        file += "<tu tuid=\"" + std::to_string(i) + "\"><prop type=\"p\">v" + std::to_string(i) +
                "</prop><tuv xml:lang=\"en\"><seg>text number " + std::to_string(i) + "</seg></tuv></tu>\n";
    file += "<tu><tuv xml:lang=\"en\"><seg>" + std::string(600000, 'x') + "</seg></tuv></tu>";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 20001u);
    // Even indexes are emptied, including index 20000, which is the big unit stored last.
    for (size_t i = 0; i < doc.Units.size(); i += 2) doc.EmptyUnit(i);
    for (size_t i = 0; i < doc.Units.size(); ++i) {
        const auto& u = doc.Units[i];
        if (i % 2 == 0) {
            EXPECT_EQ(u.Number, 0);
            EXPECT_TRUE(u.Attributes.empty() && u.Properties.empty() && u.Segments.empty());
            continue;
        }
        // Numbers count from 1 in file order, so index 1 holds tuid "2", property "v2" and the
        // text "text number 2".
        ASSERT_EQ(u.Number, static_cast<int64_t>(i) + 1);
        ASSERT_EQ(S(u.Attributes[0].Value), std::to_string(i + 1));
        ASSERT_EQ(S(u.Properties[0].Value), std::string("v").append(std::to_string(i + 1)));
        ASSERT_EQ(S(u.Segments[0].Text), "text number " + std::to_string(i + 1));
    }
    for (size_t i = 1; i < doc.Units.size(); i += 2) doc.EmptyUnit(i);
    doc.EmptyUnit(5); // emptying twice is harmless
    EXPECT_EQ(doc.Units[5].Number, 0);
}
} // namespace
