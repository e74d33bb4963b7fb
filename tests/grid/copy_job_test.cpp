// Copying on a thread of its own gives the very text the grid's own copy gives, quoting
// included, for the rows and columns in the order shown (run under ThreadSanitizer in CI).
#include "grid/CopyJob.h"
#include "grid/GridClipboard.h"
#include "platform/TextTableSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Drops everything from each '<' through the next '>'. An unclosed '<' drops the rest of the text.
std::u16string DropTags(std::u16string_view t) {
    std::u16string s;
    bool inTag = false;
    for (char16_t c : t) {
        if (c == u'<') inTag = true;
        else if (c == u'>') inTag = false;
        else if (!inTag) s += c;
    }
    return s;
}

// Starts a job, yields until Finished reports true, and only then calls TakeText.
std::u16string Copied(const std::shared_ptr<const TCellSource>& source, std::vector<int> rows,
                      std::vector<int> cols) {
    TCopyJob job(source, std::move(rows), std::move(cols), DropTags);
    while (!job.Finished()) std::this_thread::yield();
    return job.TakeText();
}

TEST(CopyJob, WritesWhatTheGridsOwnCopyWritesQuotesIncluded) {
    const std::vector<std::vector<std::u16string>> table = {
        {u"#", u"Id", u"en", u"de"},
        {u"1", u"1", u"plain", u"schlicht"},
        {u"2", u"2", u"two\nlines", u"zwei\r\nZeilen"},
        {u"3", u"3", u"\"quoted\" start", u"in \"the\" middle"},
        {u"4", u"4", u"tab\there", u"<b>\"bold"},
        {u"5", u"5", u"", u"<b>cr\ralone"},
    };
    // The source has 4 columns and one row per table row, added in table order, so source row
    // indices match table indices.
    auto source = std::make_shared<TTextTableSource>(4, int(table.size()));
    for (const auto& row : table) source->AddRow({row[0], row[1], row[2], row[3]});
    // Reads straight from the table that filled the source, so both copies see the same text.
    auto cell = [&](int c, int r) { return std::u16string_view(table[size_t(r)][size_t(c)]); };
    struct Case {
        const char* Name;
        std::vector<int> Rows, Cols;
    };
    const Case cases[] = {
        {"Everything", {0, 1, 2, 3, 4, 5}, {1, 2, 3}},
        {"ShownOrder", {4, 2, 0}, {3, 1}},
        {"OneColumn", {2, 3, 5}, {3}},
        {"OneCell", {2}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The grid's copy of the same block, read through the same maps.
        auto shown = [&](int k, int i) { return cell(c.Cols[size_t(k)], c.Rows[size_t(i)]); };
        // The block's column list is 0..n-1, so each block column maps through Cols by its
        // position.
        std::vector<int> block(c.Cols.size());
        for (size_t k = 0; k < block.size(); ++k) block[k] = int(k);
        const std::u16string expected =
            GridClipboard::BuildCopyText(block, 0, int(c.Rows.size()) - 1, shown, DropTags);
        EXPECT_EQ(Copied(source, c.Rows, c.Cols), expected);
    }
    EXPECT_EQ(Copied(source, {2, 4}, {2, 3}),
              u"\"two\nlines\"\t\"zwei\r\nZeilen\"\r\n\"tab\there\"\t\"\"\"bold\"");
    // A single cell is never quoted, even with a line break.
    EXPECT_EQ(Copied(source, {2}, {2}), u"two\nlines");
    // The leading quote forces quoting and doubling. The quotes in the middle of the second cell
    // are left as they are.
    EXPECT_EQ(Copied(source, {3}, {2, 3}), u"\"\"\"quoted\"\" start\"\tin \"the\" middle");
}

}  // namespace
