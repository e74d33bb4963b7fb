/*
 * Tests the rows of a TMX store against a text test. RowPasses looks at the fixed columns when
 * asked, then at each segment the table shows for a chosen language. TFilterRun keeps one flag per
 * row and notes the row where the test gave up.
 */
#include "app/RowFilter.h"
#include "util/MirelUtil.h"

#include <algorithm>

namespace {
constexpr int kFixedColumns = TTmxCellSource::kFixedColumns;

std::u16string Folded(std::u16string_view text, bool fold) {
    std::u16string scratch;
    return std::u16string(fold ? WithoutArabicMarks(text, scratch) : text);
}
} // namespace

bool TTextTest::MatchesLatin1(const unsigned char* Data, std::size_t Length) const {
    // Widens each byte to one code unit in a reused buffer, so a test with no Latin-1 path of its
    // own sees the same text.
    Widened.assign(Data, Data + Length);
    return Matches(Widened);
}

TPlainTextTest::TPlainTextTest(std::u16string_view Text, bool IgnoreArabicMarks)
    : Needle(Folded(Text, IgnoreArabicMarks)), Fold(IgnoreArabicMarks) {}

bool TPlainTextTest::Matches(std::u16string_view Text) const {
    // An empty needle matches every text, so an empty filter keeps every row.
    if (Needle.Empty()) return true;
    return Needle.FoundIn(Fold ? WithoutArabicMarks(Text, FoldScratch) : Text);
}

bool TPlainTextTest::MatchesLatin1(const unsigned char* Data, std::size_t Length) const {
    // No Arabic mark fits in a byte: nothing to fold.
    return Needle.Empty() || Needle.FoundInLatin1(Data, Length);
}

bool TFilterColumns::HasLanguage(uint32_t Id) const {
    // An empty language list stands for every language.
    return Languages.empty() || std::find(Languages.begin(), Languages.end(), Id) != Languages.end();
}

bool RowPasses(const TTmxCellSource& Source, int Row, const TTextTest& Test, const TFilterColumns& Columns,
               std::u16string& Scratch) {
    const unsigned char* rec = Source.Store().Record(std::size_t(Row) - 1);
    // Row 1 is record 0, since row 0 is the header. A row with no record never passes.
    if (!rec) return false;
    if (Columns.Fixed)
        for (int c = kRowNumberColumn + 1; c < kFixedColumns; ++c) {
            const std::u16string_view t = Source.Text(c, Row, Scratch);
            if (!t.empty() && Test.Matches(t)) return true;
        }
    const TUnitRecord unit(rec);
    const std::size_t segments = unit.SegmentCount();
    const std::size_t first = unit.FirstSegmentText();
    bool passed = false;
    unit.ForEachText([&](std::size_t i, const TStoredText& t) {
        // Texts indexed below FirstSegmentText are skipped; s counts segments from 0 starting at
        // that text.
        if (i < first || t.Empty()) return true;
        const std::size_t s = i - first;
        const uint32_t language = unit.SegmentLanguage(s);
        if (!Columns.HasLanguage(language)) return true;
        // Only the segment the table shows for its language.
        if (!ShowsSegment(s, segments, [&](std::size_t k) { return unit.SegmentLanguage(k) == language; })) return true;
        passed = t.Wide ? Test.Matches(std::u16string_view(reinterpret_cast<const char16_t*>(t.Data), t.Length))
                        : Test.MatchesLatin1(t.Data, t.Length);
        // Returning false ends the walk as soon as one segment passes.
        return !passed;
    });
    return passed;
}

TFilterRun::TFilterRun(std::shared_ptr<const TTmxCellSource> Source, std::unique_ptr<TTextTest> Test,
                       TFilterColumns Columns)
    : Source(std::move(Source)), Test(std::move(Test)), Columns(std::move(Columns)) {
    // Keep has one flag per row and always at least one; flag 0, the header row, is always set.
    Keep.assign(std::size_t(std::max(1, this->Source->RowCount())), 0);
    Keep[0] = 1;
}

bool TFilterRun::Passes(int row) {
    try {
        return RowPasses(*Source, row, *Test, Columns, Scratch);
    } catch (const TTextTestGaveUp&) {
        // A row the test could not judge is recorded and counted as not passing.
        GaveUpRow = row;
        return false;
    }
}
