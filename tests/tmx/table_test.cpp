/*
 * These tests check that TTmxTable builds text rows of three fixed columns (Id, Creation Date,
 * Change Date) and then one column per language, in the order given by the language list it is
 * built from. Each test loads units with TTMX::LoadFromBytes and compares Row's cells for each
 * unit.
 */
#include "tmx/TmxTable.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
// Converts each cell to UTF-8 so rows compare as plain string vectors.
std::vector<std::string> Row(TTmxTable& t, const TTranslation_Unit& u) {
    std::vector<std::string> r;
    for (auto c : t.Row(u)) r.push_back(S(c));
    return r;
}

TEST(TmxTable, HeaderAndRowsFollowTheLanguageList) {
    TTMX doc;
    doc.LoadFromBytes(
        "<tu creationdate=\"20220315T101010Z\" changedate=\"20230102T080000Z\" lastusagedate=\"20240101T000000Z\">"
        "<tuv xml:lang=\"en-us\"><seg>Hello</seg></tuv><tuv xml:lang=\"de-de\"><seg>Hallo</seg></tuv></tu>\n"
        "<tu lastusagedate=\"20210704\"><tuv xml:lang=\"de-de\"><seg>eins</seg></tuv>"
        "<tuv xml:lang=\"de-de\"><seg>zwei</seg></tuv></tu>\n"
        "<tu creationdate=\"2020\" changedate=\"1\"></tu>\n"
        "<tu tuid=\"x\" creationdate=\"20200101\"><tuv><seg>none</seg></tuv></tu>\n");
    TTmxTable table(doc.Languages);
    EXPECT_EQ(table.HeaderRow(), (TStringArray{u"Id", u"Creation Date", u"Change Date", u"EN-US", u"DE-DE", u"<>"}));
    EXPECT_EQ(table.ColumnCount(), 6u);
    using V = std::vector<std::string>;
    EXPECT_EQ(Row(table, doc.Units[0]), (V{"1", "2022-03-15", "2023-01-02", "Hello", "Hallo", ""}));
    // The lastusagedate stands in for the missing changedate. Of the two de-de segments, the later
    // one fills the column.
    EXPECT_EQ(Row(table, doc.Units[1]), (V{"2", "", "2021-07-04", "", "zwei", ""}));  // later segment wins
    // A unit with no variant gets no Id and no dates, even though it has date attributes.
    EXPECT_EQ(Row(table, doc.Units[2]), (V{"", "", "", "", "", ""}));                  // no variant: nothing at all
    // A variant without xml:lang fills the "<>" column.
    EXPECT_EQ(Row(table, doc.Units[3]), (V{"4", "2020-01-01", "", "", "", "none"}));
    // After EmptyUnit the same unit gives only empty cells.
    doc.EmptyUnit(0);
    EXPECT_EQ(Row(table, doc.Units[0]), (V{"", "", "", "", "", ""}));
}

TEST(TmxTable, UnitWithDatesButNoSegmentHasNoId) {
    TTMX doc;
    doc.LoadFromBytes("<tu creationdate=\"20220315\" changedate=\"20230102\"><tuv/></tu>"
                      "<tu><tuv lang=\"en\"><seg>x</seg></tuv></tu>");
    TTmxTable table(doc.Languages);
    using V = std::vector<std::string>;
    EXPECT_EQ(Row(table, doc.Units[0]), (V{"", "2022-03-15", "2023-01-02", ""}));
    EXPECT_EQ(Row(table, doc.Units[1]), (V{"2", "", "", "x"}));
}

TEST(TmxTable, EmptyLanguageListHasOnlyTheFixedColumns) {
    TTmxTable table(u"");
    EXPECT_EQ(table.HeaderRow(), (TStringArray{u"Id", u"Creation Date", u"Change Date"}));
    TTranslation_Unit empty;
    // A default unit still yields one cell per fixed column.
    EXPECT_EQ(table.Row(empty).size(), 3u);
}
} // namespace
