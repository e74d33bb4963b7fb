// The table's cell source over the store shows exactly the cells of TTmxTable's rows.
#include "tmx/TmxCellSource.h"
#include "tmx/TmxTable.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
// Every cell of the source against the header and rows TTmxTable gives for the same document.
void ExpectSourceMatchesTable(const TTMX& doc, const std::string& name) {
    // The source reads the document's store, while the table is built from its Languages list;
    // every cell of the two must agree.
    TTmxCellSource source(doc.Store());
    TTmxTable table(doc.Languages);
    const int columns = int(table.ColumnCount());
    // Source column 0 is blank and table column k sits at source column k+1; source row 0 is the
    // header, so unit i is row i+1.
    ASSERT_EQ(source.ColCount(), columns + 1) << name;
    ASSERT_EQ(source.RowCount(), int(doc.Units.size()) + 1) << name;
    std::u16string scratch;
    EXPECT_EQ(source.Text(0, 0, scratch), u"") << name;
    for (int k = 0; k < columns; ++k)
        EXPECT_EQ(S(source.Text(k + 1, 0, scratch)), S(table.HeaderRow()[size_t(k)])) << name << " header " << k;
    for (size_t i = 0; i < doc.Units.size(); ++i) {
        const int r = int(i) + 1;
        const auto unit = doc.Units[i];
        const std::vector<std::u16string_view> row = table.Row(unit);
        // Column 0 stays empty in every unit row, as it does in the header.
        EXPECT_EQ(source.Text(0, r, scratch), u"") << name << " row " << r;
        for (int k = 0; k < columns; ++k)
            EXPECT_EQ(S(source.Text(k + 1, r, scratch)), S(row[size_t(k)])) << name << " row " << r << " col " << k + 1;
    }
    // Outside the table there is nothing.
    EXPECT_EQ(source.Text(columns + 1, 1, scratch), u"") << name;
    // RowCount is one past the last row and -1 one before the first column; each gives empty text
    // rather than failing.
    EXPECT_EQ(source.Text(1, source.RowCount(), scratch), u"") << name;
    EXPECT_EQ(source.Text(-1, 0, scratch), u"") << name;
}

TEST(TmxCellSource, CellsAreTheTableRows) {
    struct Case { const char* name; std::string file; };
    const Case cases[] = {
        {"dates and languages",
         "<tu creationdate=\"20220315T101010Z\" changedate=\"20230102T080000Z\" lastusagedate=\"20240101T000000Z\">"
         "<tuv xml:lang=\"en-us\"><seg>Hello</seg></tuv><tuv xml:lang=\"de-de\"><seg>Hallo</seg></tuv></tu>\n"},
        {"last-usage date alone is the change date",
         "<tu lastusagedate=\"20210704\"><tuv xml:lang=\"de\"><seg>x</seg></tuv></tu>"},
        {"repeated language shows the later segment",
         "<tu><tuv xml:lang=\"de\"><seg>eins</seg></tuv><tuv xml:lang=\"DE\"><seg>zwei</seg></tuv></tu>"},
        {"no variant: no id, no dates",
         "<tu creationdate=\"2020\" changedate=\"1\"></tu><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>"},
        {"dates without a segment have no id",
         "<tu creationdate=\"20220315\" changedate=\"20230102\"><tuv/></tu>"},
        {"no language and a comma in a language",
         "<tu><tuv><seg>none</seg></tuv><tuv xml:lang=\"a,b\"><seg>comma</seg></tuv></tu>"},
        {"texts beyond Latin-1, Latin-1 and empty",
         "<tu creationdate=\"2022\xD9\xA1\"><tuv xml:lang=\"ar\"><seg>\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 &#x1F600;</seg></tuv>"
         "<tuv xml:lang=\"de\"><seg>Gr\xC3\xB6\xC3\x9F\x65</seg></tuv><tuv xml:lang=\"fr\"><seg></seg></tuv></tu>"},
        {"units missing some languages",
         "<tu><tuv xml:lang=\"en\"><seg>1</seg></tuv></tu><tu><tuv xml:lang=\"fr\"><seg>2</seg></tuv></tu>"
         "<tu><tuv xml:lang=\"de\"><seg>3</seg></tuv><tuv xml:lang=\"en\"><seg>3e</seg></tuv></tu>"},
        {"properties and attributes beside the cells",
         "<tu tuid=\"7\" usagecount=\"3\" creationid=\"me\" changeid=\"\xE2\x82\xAC\"><prop type=\"a\">p</prop>"
         "<prop type=\"\xE2\x82\xAC\"></prop><tuv xml:lang=\"en\"><seg>t</seg></tuv></tu>"},
        {"empty document", ""},
    };
    // Each case gets a fresh document. The empty document leaves only the header row, since
    // RowCount is units plus one.
    for (const auto& c : cases) {
        TTMX doc;
        doc.LoadFromBytes(c.file);
        ExpectSourceMatchesTable(doc, c.name);
    }
}

TEST(TmxCellSource, EmptiedUnitShowsNothingAndTheOthersStay) {
    TTMX doc;
    doc.LoadFromBytes("<tu creationdate=\"20200101\"><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>"
                      "<tu creationdate=\"20210101\"><tuv xml:lang=\"en\"><seg>b</seg></tuv></tu>");
    // The emptied unit keeps its row: rows stay at three, row 1 shows nothing, and row 2 still
    // holds "b" in the en column (source column 4, as in the next test).
    doc.EmptyUnit(0);
    ExpectSourceMatchesTable(doc, "emptied");
    std::u16string scratch;
    TTmxCellSource source(doc.Store());
    EXPECT_EQ(source.Text(1, 1, scratch), u"");
    EXPECT_EQ(source.Text(4, 2, scratch), u"b");
}

TEST(TmxCellSource, OutlivesTheDocumentAndIgnoresItsNextRead) {
    auto doc = std::make_unique<TTMX>();
    doc->LoadFromBytes("<tu><tuv xml:lang=\"en\"><seg>kept</seg></tuv></tu>");
    // The source is built from the first read's store. The second read and the document's
    // destruction must leave it showing that store: one unit and the header.
    TTmxCellSource source(doc->Store());
    doc->LoadFromBytes("<tu><tuv xml:lang=\"fr\"><seg>other</seg></tuv></tu><tu/>");
    doc.reset();
    std::u16string scratch;
    EXPECT_EQ(source.RowCount(), 2);
    // The header shows the language code in capitals ("en" becomes "EN").
    EXPECT_EQ(source.Text(4, 0, scratch), u"EN");
    EXPECT_EQ(source.Text(4, 1, scratch), u"kept");
}
} // namespace
