// One small file through every view of the table: the cell source (what the window shows
// and copies), the text table over the document's units and over the reader's text, the
// CSV export (of a loaded document and streamed from the file), the row filter and the
// export's filter. They must agree cell by cell.
#include "app/Export.h"
#include "app/RowFilter.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxTable.h"
#include "tmx/uTMX.h"
#include "util/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {
using TRows = std::vector<std::vector<std::string>>;

const std::string kFile = std::string(QUENLO_FIXTURES_DIR) + "/app/table_views.tmx";

std::string S(std::u16string_view t) { return Utf16ToUtf8(t); }

// RFC 4180 as the export writes it: CR LF after every record, quoted fields with doubled quotes.
TRows ParseCsv(const std::string& csv) {
    TRows rows(1);
    std::string field;
    bool quoted = false;
    for (size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c != '"') field += c;
            else if (i + 1 < csv.size() && csv[i + 1] == '"') field += csv[++i];
            else quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            rows.back().push_back(std::move(field));
            field.clear();
        } else if (c == '\r' && i + 1 < csv.size() && csv[i + 1] == '\n') {
            rows.back().push_back(std::move(field));
            field.clear();
            rows.emplace_back();
            ++i;
        } else {
            field += c;
        }
    }
    EXPECT_TRUE(rows.back().empty() && field.empty()) << "the last record ends in CR LF";
    rows.pop_back();
    return rows;
}

// The filter's test that passes nothing and keeps every text it was shown.
class TRecordingTest : public TTextTest {
public:
    bool Matches(std::u16string_view text) const override {
        Seen.push_back(S(text));
        return false;
    }
    mutable std::vector<std::string> Seen;
};

class TableViews : public testing::Test {
protected:
    void SetUp() override {
        Doc.LoadFromFile(kFile);
        Source = std::make_shared<TTmxCellSource>(Doc.Store());
        ASSERT_EQ(Source->RowCount(), 8);
        // The source's cells without the row-number column: what the text table and CSV hold.
        std::u16string scratch;
        for (int r = 0; r < Source->RowCount(); ++r) {
            auto& row = Shown.emplace_back();
            EXPECT_EQ(Source->Text(kRowNumberColumn, r, scratch), u"") << "row " << r;
            for (int c = kRowNumberColumn + 1; c < Source->ColCount(); ++c) row.push_back(S(Source->Text(c, r, scratch)));
        }
    }
    void ExpectSameRows(const TRows& got, const TRows& expected, const std::string& view) {
        ASSERT_EQ(got.size(), expected.size()) << view;
        for (size_t r = 0; r < got.size(); ++r) {
            ASSERT_EQ(got[r].size(), expected[r].size()) << view << " row " << r;
            for (size_t c = 0; c < got[r].size(); ++c)
                EXPECT_EQ(got[r][c], expected[r][c]) << view << " row " << r << " column " << c + 1;
        }
    }
    TTMX Doc;
    std::shared_ptr<TTmxCellSource> Source;
    TRows Shown;
};

TEST_F(TableViews, SourceShowsWhatTheFileSays) {
    // Spot checks of the source itself, so that agreeing views cannot all be wrong together.
    std::vector<std::string> header;
    for (int c = kRowNumberColumn + 1; c < kFixedColumnCount; ++c) header.push_back(S(kFixedColumnTable[c].Header));
    for (const char* code : {"EN", "DE", "AR", "<>"}) header.push_back(code);
    EXPECT_EQ(Shown[0], header);
    const auto cell = [&](size_t row, const std::string& column) {
        return Shown[row].at(size_t(std::find(header.begin(), header.end(), column) - header.begin()));
    };
    EXPECT_EQ(cell(1, "Id"), "1");
    EXPECT_EQ(cell(1, "Change Date"), "2023-01-02");
    EXPECT_EQ(cell(2, "EN"), "shown, \"later\"\nline");
    EXPECT_EQ(cell(3, "Change Date"), "\xC3\xA9" "202-20-31");
    EXPECT_EQ(cell(5, "Id"), "");
    EXPECT_EQ(cell(5, "Creation Date"), "2020-01-01");
    EXPECT_EQ(cell(5, "EN"), "");
    for (const std::string& empty : Shown[6]) EXPECT_EQ(empty, "") << "a unit without variants";
}

TEST_F(TableViews, TextTableGivesTheSourcesCells) {
    TTmxTable table(Doc.Languages);
    TRows rows;
    rows.emplace_back();
    for (const auto& h : table.HeaderRow()) rows.back().push_back(S(h));
    for (const auto& unit : Doc.Units) {
        rows.emplace_back();
        for (std::u16string_view cell : table.Row(unit)) rows.back().push_back(S(cell));
    }
    ExpectSameRows(rows, Shown, "text table");

    // The same table over the units in the reader's own text, as the streamed export reads them.
    TTmxTable textTable(Doc.Languages);
    TRows textRows = {rows[0]};
    TTMX streamed;
    streamed.StreamTextFromFile(kFile, [&](const TReadUnit& unit) {
        textRows.emplace_back();
        for (std::u8string_view cell : textTable.Row(unit)) textRows.back().push_back(S(Widened(cell)));
    });
    ExpectSameRows(textRows, Shown, "text table in the reader's text");
}

TEST_F(TableViews, CsvExportGivesTheSourcesCells) {
    std::ostringstream loaded;
    ExportCsv(Doc, loaded);
    ExpectSameRows(ParseCsv(loaded.str()), Shown, "CSV of the document");
    std::ostringstream streamed;
    std::string failure;
    EXPECT_EQ(ExportCsvFile(kFile, streamed, failure), Shown.size() - 1);
    EXPECT_EQ(failure, "");
    EXPECT_EQ(streamed.str(), loaded.str());
}

TEST_F(TableViews, FilterLooksAtTheSourcesCellsAndNoOthers) {
    std::u16string scratch;
    for (int r = 1; r < Source->RowCount(); ++r) {
        TRecordingTest test;
        EXPECT_FALSE(RowPasses(*Source, r, test, TFilterColumns{}, scratch));
        std::vector<std::string> expected;
        for (const std::string& cell : Shown[size_t(r)])
            if (!cell.empty()) expected.push_back(cell);
        std::sort(expected.begin(), expected.end());
        std::sort(test.Seen.begin(), test.Seen.end());
        EXPECT_EQ(test.Seen, expected) << "row " << r;
    }
}

// For every text in the file's cells and segments (a hidden one too): the rows the filter
// keeps are the rows the filtered export writes, cell for cell.
TEST_F(TableViews, ExportFilterKeepsTheRowsTheFilterKeeps) {
    std::set<std::string> texts = {"no such text", "2020", "E"};
    for (size_t r = 1; r < Shown.size(); ++r)
        for (const std::string& cell : Shown[r])
            if (!cell.empty()) texts.insert(cell);
    for (const auto& unit : Doc.Units)
        for (const TSegment& s : unit.Segments) texts.insert(S(s.Text));
    ASSERT_TRUE(texts.count("hidden earlier"));
    std::u16string scratch;
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        const std::u16string needle = Utf8ToUtf16(text);
        const TPlainTextTest test(needle, false);
        TRows kept = {Shown[0]};
        for (int r = 1; r < Source->RowCount(); ++r)
            if (RowPasses(*Source, r, test, TFilterColumns{}, scratch)) kept.push_back(Shown[size_t(r)]);
        TExportChoice choice;
        choice.Filtered = true;
        choice.Filter = needle;
        std::ostringstream out;
        std::string failure;
        EXPECT_EQ(ExportCsvFile(kFile, out, failure, choice), kept.size() - 1);
        ExpectSameRows(ParseCsv(out.str()), kept, "filtered CSV");
    }
}
} // namespace
