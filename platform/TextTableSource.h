#pragma once
// TTextTableSource: a cell source that holds its texts itself, row after row, in large
// chunks; only cells with text cost an entry. For callers that have no store of their own.
// Standard library only.
#include "util/CellSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TTextTableSource : public TCellSource {
public:
    // Rows not yet added read as empty.
    TTextTableSource(int Cols, int Rows) : cols_(Cols), rows_(Rows) { rowStart_.push_back(0); }

    int RowCount() const override { return rows_; }
    int ColCount() const override { return cols_; }
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override;

    // The next row's texts, column 0 first; texts beyond ColCount are ignored.
    void AddRow(const std::vector<std::u16string_view>& Cells);
    // Cell by cell: Put the row's texts in increasing column order, then EndRow.
    void Put(int c, std::u16string_view Text);
    void EndRow() { rowStart_.push_back(std::uint32_t(entries_.size())); }
    int RowsAdded() const { return int(rowStart_.size()) - 1; }

private:
    struct TEntry {
        std::uint32_t Col, Chunk, Offset, Len;
    };
    int cols_, rows_;
    std::vector<std::uint32_t> rowStart_;  // first entry of each added row, plus the end
    std::vector<TEntry> entries_;
    std::vector<std::u16string> chunks_;   // never reallocated once full, so no text moves twice
};
