#pragma once
// The filter that narrows the table to the rows whose cells contain a text: the test one
// text is put to, which cells of a row it looks at, and a run over a document's rows that
// goes a slice at a time so the window stays responsive. Standard library only.
#include "tmx/TmxCellSource.h"
#include "app/UpperNeedle.h"

#include <cstddef>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Thrown by a test that cannot say whether a text passes (a regular expression past the
// engine's limits): the run stops at that row, and what it found so far is no answer.
struct TTextTestGaveUp {};

// Whether one cell's text passes.
class TTextTest {
public:
    virtual ~TTextTest() = default;
    virtual bool Matches(std::u16string_view Text) const = 0;
    // A text stored one byte per code unit; by default widened and tested as above.
    virtual bool MatchesLatin1(const unsigned char* Data, std::size_t Length) const;

protected:
    mutable std::u16string Widened;
};

// Contains Text, compared as Find compares; optionally blind to tatweel and Arabic marks
// on both sides. An empty text (or one made of marks alone) is in every text.
class TPlainTextTest : public TTextTest {
public:
    TPlainTextTest(std::u16string_view Text, bool IgnoreArabicMarks);
    bool Matches(std::u16string_view Text) const override;
    bool MatchesLatin1(const unsigned char* Data, std::size_t Length) const override;

private:
    TUpperNeedle Needle;
    bool Fold;
    mutable std::u16string FoldScratch;
};

// The cells of a row a filter looks at: Id and the dates or not, and which languages
// (by the store's language id; empty: every language).
struct TFilterColumns {
    bool Fixed = true;
    std::vector<uint32_t> Languages;
    bool HasLanguage(uint32_t Id) const;
};

// Row Row (1 for the first unit) of Source passes when one of its chosen cells, as the
// table shows them, passes Test.
bool RowPasses(const TTmxCellSource& Source, int Row, const TTextTest& Test, const TFilterColumns& Columns,
               std::u16string& Scratch);

// One filter over every row of a table, run in slices.
class TFilterRun {
public:
    TFilterRun(std::shared_ptr<const TTmxCellSource> Source, std::unique_ptr<TTextTest> Test,
               TFilterColumns Columns);
    // Tests rows until all are done or Enough() says so (asked every few rows); true when done.
    template <class F>
    bool Step(F&& Enough) {
        const int rows = Source->RowCount();
        while (Next < rows && !GaveUpRow) {
            const int stop = std::min(rows, Next + 64);
            for (; Next < stop && !GaveUpRow; ++Next)
                if (Passes(Next)) {
                    Keep[std::size_t(Next)] = 1;
                    ++PassedRows;
                }
            if (Next < rows && !GaveUpRow && Enough()) return false;
        }
        return true;
    }
    bool Done() const { return Next >= Source->RowCount() || GaveUpRow; }
    // The row (1 for the first unit) whose text the test could not judge, 0 for none: the
    // run ended there.
    int GaveUpAt() const { return GaveUpRow; }
    // Rows tested and rows that passed so far.
    int Tested() const { return Next - 1; }
    int Passed() const { return PassedRows; }
    // By row of the source (the header row kept): what the grid's row filter takes.
    std::vector<char> TakeKeep() { return std::move(Keep); }

private:
    bool Passes(int Row);

    std::shared_ptr<const TTmxCellSource> Source;
    std::unique_ptr<TTextTest> Test;
    TFilterColumns Columns;
    std::vector<char> Keep;
    int Next = 1;
    int PassedRows = 0;
    int GaveUpRow = 0;
    std::u16string Scratch;
};
