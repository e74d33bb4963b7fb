#pragma once
// TGridCells: the texts of a grid's cells without a string per cell. A cell is read
// through a row permutation and a visual-to-logical column map from a cell source, with
// what was written since on top (an overlay that grows with what was written; a large
// emptied block is kept as ranges). Coordinates in the public members are visual: the
// grid's rows and columns as the user sees them. Standard library only.
#include "platform/RowOrder.h"
#include "util/CellSource.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class TGridCells {
public:
    TGridCells();

    // Starts over from Source (may be null: every cell empty, the counts stay). The
    // source's dimensions are read here; the cells keep it alive until replaced.
    void SetSource(std::shared_ptr<const TCellSource> Source);
    const std::shared_ptr<const TCellSource>& Source() const { return source_; }
    // Takes in the rows and columns the source gained since it was set (a table that fills
    // while it is read): they join at the end, new rows shown and unsorted. Nothing happens
    // once rows or columns of the grid's own were added. True when something joined.
    bool SourceGrew();

    int RowCount() const { return order_->RowCount; }
    int ColCount() const { return int(colMap_.size()); }
    // New rows and columns are empty; removed ones are forgotten.
    void SetRowCount(int n);
    void SetColCount(int n);

    // Text of visual cell (c, r), both in range. Valid until the next call with the same
    // Scratch or the next change of the cells.
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const {
        const int lr = order_->LogicalRow(r);
        const int lc = colMap_[std::size_t(c)];
        if (!plain_) return LayeredText(lc, lr, Scratch);
        if (lr < srcRows_ && lc < srcCols_) return source_->Text(lc, lr, Scratch);
        return {};
    }
    void Write(int c, int r, std::u16string_view s);
    // Empties the block of columns Left..Right and rows Top..Bottom.
    void Clear(int Left, int Top, int Right, int Bottom);

    // Row r goes; the rows below move up.
    void EraseRow(int r);
    // Row (column) from goes to position to; those between shift by one.
    void MoveRow(int from, int to);
    void MoveCol(int from, int to);
    // Row First + i takes what row Order[i] held; Order is a permutation of First..First+n-1.
    void PermuteRows(int First, const std::vector<int>& Order);

    // Shows only the rows whose logical row has Keep set (rows past its end stay shown),
    // in their current order; the others are hidden, not lost. Replaces a filter in place.
    void FilterRows(std::vector<char> Keep);
    // Every row again, in the order the rows have now.
    void UnfilterRows();
    bool RowsFiltered() const { return order_->Filtered; }
    const std::vector<char>& RowFilter() const { return order_->Keep; }
    // Rows shown and hidden.
    int AllRowCount() const { return order_->Filtered ? int(order_->AllMap.size()) : order_->RowCount; }

    int LogicalRow(int r) const { return order_->LogicalRow(r); }
    // The order and filter of the rows, from now on kept in Order: whoever owns the document
    // shares it and reads the shown order there. Order takes the rows as they stand.
    void ShareRowOrder(std::shared_ptr<TRowOrder> Order);
    const TRowOrder& RowOrder() const { return *order_; }
    // The logical rows of every row from First on, hidden ones too, in the order they stand
    // in with the filter lifted.
    std::vector<int> AllLogicalRows(int First) const;
    // The logical rows of the shown rows First..Last (inclusive), in order.
    std::vector<int> LogicalRows(int First, int Last) const;
    // Rows First.. take the logical rows Order names, a permutation of the rows they hold
    // now (hidden ones too, which stay hidden); what PermuteRows does, with the order given
    // as logical rows.
    void SetLogicalOrder(int First, const std::vector<int>& Order);
    // Every text comes from the source as it is: nothing written over it, no rows or columns
    // of the grid's own. Then whoever holds the source reads what the grid shows.
    bool SourceOnly() const { return plain_ && source_ && nextRowId_ <= srcRows_ && nextColId_ <= srcCols_; }
    int LogicalCol(int c) const { return colMap_[std::size_t(c)]; }
    // The visual columns' logical ids, left to right. A new map may leave out columns (the
    // grid's hidden ones, whose cells stay as they are) but holds only ids of this map.
    const std::vector<int>& ColMap() const { return colMap_; }
    void SetColMap(std::vector<int> Map) { colMap_ = std::move(Map); }
    // Cells held by the overlay and ranges of emptied rows: what the written texts cost.
    std::size_t WrittenCells() const;
    std::size_t ClearedRuns() const;

private:
    using TRowCells = std::vector<std::pair<int, std::u16string>>;  // by logical column
    struct TClearedBlock {
        std::vector<int> Cols;                   // logical, sorted
        std::vector<std::pair<int, int>> Runs;   // logical rows, inclusive, sorted
        int MinRow = 0, MaxRow = -1;
    };

    std::u16string_view LayeredText(int lc, int lr, std::u16string& Scratch) const;
    const std::u16string* Written(int lr, int lc) const;
    bool Cleared(int lr, int lc) const;
    bool SourceHasText(int lr, int lc) const;  // under the emptied ranges
    void Store(int lr, int lc, std::u16string_view s);
    void Unstore(int lr, int lc);
    void DropRow(int lr);
    void MaterializeRows();
    void UpdatePlain() { plain_ = written_.empty() && cleared_.empty(); }
    bool Kept(int lr) const { return std::size_t(lr) >= order_->Keep.size() || order_->Keep[std::size_t(lr)]; }
    void ShowKeptRows();

    std::shared_ptr<const TCellSource> source_;
    int srcRows_ = 0, srcCols_ = 0;
    std::shared_ptr<TRowOrder> order_;
    std::vector<int> colMap_;  // visual column to logical
    int nextRowId_ = 0, nextColId_ = 0;  // ids of new rows and columns: never in the source
    std::unordered_map<int, TRowCells> written_;  // by logical row
    std::vector<bool> hasWritten_;                // by logical row: a quick "nothing here"
    std::vector<TClearedBlock> cleared_;
    bool plain_ = true;  // nothing written and nothing cleared: the source alone
};
