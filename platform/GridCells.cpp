/*
 * Layers edits over a read-only TCellSource: each cell shows its written text if any, otherwise
 * the source's text unless a cleared block hides it. Shown row and column positions map to logical
 * ids through order_ (RowMap, or the implicit identity while RowMap is empty) and colMap_. Logical
 * ids are never renumbered, so written cells stay attached to their rows and columns through
 * moves, filters and sorts. While filtered, AllMap holds the whole order and RowMap only the kept
 * rows, and order_ can be shared so several grids follow one row order.
 */
#include "platform/GridCells.h"

#include <algorithm>
#include <numeric>

namespace {
// Up to this many source cells an emptied block is stored cell by cell; above, as ranges.
constexpr std::size_t kCellByCellClear = 4096;
}  // namespace

// A grid with no source starts as 5 by 5, in identity order, with ids 0..4 already used up.
TGridCells::TGridCells() : order_(std::make_shared<TRowOrder>()) {
    order_->RowCount = nextRowId_ = 5;
    colMap_.resize(5);
    std::iota(colMap_.begin(), colMap_.end(), 0);
    nextColId_ = 5;
}

// Resets every edit and any order or filter. With a source, the grid keeps at least one row and
// one column even when the source is empty. Without one, the current row count stays. nextRowId_
// starts at or above the source's row count, so added rows never take a source row's id.
void TGridCells::SetSource(std::shared_ptr<const TCellSource> Source) {
    source_ = std::move(Source);
    srcRows_ = source_ ? std::max(0, source_->RowCount()) : 0;
    srcCols_ = source_ ? std::max(0, source_->ColCount()) : 0;
    if (source_) {
        order_->RowCount = std::max(1, srcRows_);
        colMap_.resize(std::size_t(std::max(1, srcCols_)));
    }
    std::iota(colMap_.begin(), colMap_.end(), 0);
    order_->RowMap.clear();
    order_->RowMap.shrink_to_fit();
    order_->Filtered = false;
    order_->AllMap = {};
    order_->Keep = {};
    nextRowId_ = std::max(order_->RowCount, srcRows_);
    nextColId_ = std::max(ColCount(), srcCols_);
    written_.clear();
    hasWritten_.clear();
    cleared_.clear();
    UpdatePlain();
}

// The current order moves into the shared object, which this grid then uses too; whatever that
// object held before is overwritten.
void TGridCells::ShareRowOrder(std::shared_ptr<TRowOrder> Order) {
    if (!Order || Order == order_) return;
    *Order = std::move(*order_);
    order_ = std::move(Order);
}

// Source rows are taken in only if no rows were added past the source (nextRowId_ == srcRows_) and
// an identity order was not cut short. Otherwise the new source ids would clash with ids already
// handed out. Example: srcRows_ 10, the source now has 12, identity order, RowCount 10: RowCount
// becomes 12 and nothing is materialized. With a filter, the new rows are shown and appended to
// both orders.
bool TGridCells::SourceGrew() {
    if (!source_) return false;
    bool grew = false;
    const int rows = std::max(0, source_->RowCount());
    const bool identity = !order_->Filtered && order_->RowMap.empty();
    if (rows > srcRows_ && nextRowId_ == srcRows_ && (!identity || order_->RowCount == srcRows_)) {
        if (!identity) {
            for (int lr = srcRows_; lr < rows; ++lr) {
                if (order_->Filtered) {
                    order_->AllMap.push_back(lr);
                    if (std::size_t(lr) < order_->Keep.size()) order_->Keep[std::size_t(lr)] = 1;
                }
                order_->RowMap.push_back(lr);
            }
        }
        order_->RowCount += rows - srcRows_;
        srcRows_ = rows;
        nextRowId_ = rows;
        grew = true;
    }
    const int cols = std::max(0, source_->ColCount());
    // Columns follow the same rule: they are appended only if no column ids were handed out beyond
    // the source's.
    if (cols > srcCols_ && nextColId_ == srcCols_) {
        for (int lc = srcCols_; lc < cols; ++lc) colMap_.push_back(lc);
        srcCols_ = cols;
        nextColId_ = cols;
        grew = true;
    }
    return grew;
}

// Unlike LogicalRows, this includes rows hidden by a filter, in their place in the whole order.
std::vector<int> TGridCells::AllLogicalRows(int first) const {
    if (!order_->Filtered) return LogicalRows(first, order_->RowCount - 1);
    if (first >= int(order_->AllMap.size())) return {};
    return std::vector<int>(order_->AllMap.begin() + std::max(first, 0), order_->AllMap.end());
}

std::vector<int> TGridCells::LogicalRows(int first, int last) const { return order_->LogicalRows(first, last); }

// ---- reading ----

const std::u16string* TGridCells::Written(int lr, int lc) const {
    // hasWritten_ rejects rows without edits before the map lookup; each row's cells are kept
    // sorted by column for the binary search.
    if (std::size_t(lr) >= hasWritten_.size() || !hasWritten_[std::size_t(lr)]) return nullptr;
    const auto it = written_.find(lr);
    if (it == written_.end()) return nullptr;
    const TRowCells& row = it->second;
    const auto at = std::lower_bound(row.begin(), row.end(), lc,
                                     [](const auto& cell, int col) { return cell.first < col; });
    return at != row.end() && at->first == lc ? &at->second : nullptr;
}

// Each block lists its columns sorted and its rows as sorted, disjoint runs. Example: Runs
// {(2,4),(8,9)} and lr 3: upper_bound lands on (8,9), the run before it ends at 4 >= 3, so the
// cell is cleared. With lr 6 it ends at 4 < 6, so it is not.
bool TGridCells::Cleared(int lr, int lc) const {
    for (const TClearedBlock& b : cleared_) {
        if (lr < b.MinRow || lr > b.MaxRow || !std::binary_search(b.Cols.begin(), b.Cols.end(), lc)) continue;
        const auto run = std::upper_bound(b.Runs.begin(), b.Runs.end(), lr,
                                          [](int row, const auto& r) { return row < r.first; });
        if (run != b.Runs.begin() && std::prev(run)->second >= lr) return true;
    }
    return false;
}

// A written entry wins even when it is empty, which is how a single cell hides source text. Note
// the (lc, lr) order here against (lr, lc) elsewhere.
std::u16string_view TGridCells::LayeredText(int lc, int lr, std::u16string& Scratch) const {
    if (const std::u16string* s = Written(lr, lc)) return *s;
    if (lr >= srcRows_ || lc >= srcCols_ || Cleared(lr, lc)) return {};
    return source_->Text(lc, lr, Scratch);
}

bool TGridCells::SourceHasText(int lr, int lc) const {
    if (lr >= srcRows_ || lc >= srcCols_ || Cleared(lr, lc)) return false;
    std::u16string scratch;
    return !source_->Text(lc, lr, scratch).empty();
}

// ---- writing ----

void TGridCells::Store(int lr, int lc, std::u16string_view s) {
    // Keeps the row sorted by column, overwriting an existing entry rather than adding a
    // duplicate.
    if (std::size_t(lr) >= hasWritten_.size()) hasWritten_.resize(std::size_t(lr) + 1);
    hasWritten_[std::size_t(lr)] = true;
    TRowCells& row = written_[lr];
    const auto at = std::lower_bound(row.begin(), row.end(), lc,
                                     [](const auto& cell, int col) { return cell.first < col; });
    if (at != row.end() && at->first == lc)
        at->second.assign(s);
    else
        row.emplace(at, lc, std::u16string(s));
    plain_ = false;
}

void TGridCells::Unstore(int lr, int lc) {
    if (std::size_t(lr) >= hasWritten_.size() || !hasWritten_[std::size_t(lr)]) return;
    const auto it = written_.find(lr);
    if (it == written_.end()) return;
    TRowCells& row = it->second;
    const auto at = std::lower_bound(row.begin(), row.end(), lc,
                                     [](const auto& cell, int col) { return cell.first < col; });
    if (at == row.end() || at->first != lc) return;
    row.erase(at);
    // A row left with no cells is dropped, so hasWritten_ and written_ only name rows that have
    // cells.
    if (row.empty()) DropRow(lr);
}

void TGridCells::DropRow(int lr) {
    if (std::size_t(lr) < hasWritten_.size()) hasWritten_[std::size_t(lr)] = false;
    written_.erase(lr);
    UpdatePlain();
}

// Takes shown positions (c, r) and maps them to logical ids before storing.
void TGridCells::Write(int c, int r, std::u16string_view s) {
    const int lr = LogicalRow(r), lc = LogicalCol(c);
    if (!s.empty()) {
        Store(lr, lc, s);
        return;
    }
    // An empty text needs an entry only to hide a text of the source.
    Unstore(lr, lc);
    // SourceHasText already counts cleared blocks, so a cell inside one gets no entry.
    if (SourceHasText(lr, lc)) Store(lr, lc, s);
}

// Arguments are shown positions, clamped to the grid. Written cells are removed first; the
// source's text is then hidden either cell by cell with empty entries or, for blocks larger than
// kCellByCellClear cells, as one TClearedBlock.
void TGridCells::Clear(int Left, int Top, int Right, int Bottom) {
    Left = std::max(Left, 0);
    Top = std::max(Top, 0);
    Right = std::min(Right, ColCount() - 1);
    Bottom = std::min(Bottom, order_->RowCount - 1);
    if (Left > Right || Top > Bottom) return;
    std::vector<int> cols;
    for (int c = Left; c <= Right; ++c) cols.push_back(LogicalCol(c));
    std::sort(cols.begin(), cols.end());
    if (!written_.empty())
        for (int r = Top; r <= Bottom; ++r) {
            const int lr = LogicalRow(r);
            if (std::size_t(lr) >= hasWritten_.size() || !hasWritten_[std::size_t(lr)]) continue;
            for (int lc : cols) Unstore(lr, lc);
        }
    if (!source_) return;

    // What remains to hide is the source's text in the block.
    std::vector<int> srcCols;
    for (int lc : cols)
        if (lc < srcCols_) srcCols.push_back(lc);
    if (srcCols.empty()) return;
    std::vector<int> rows;
    for (int r = Top; r <= Bottom; ++r)
        if (const int lr = LogicalRow(r); lr < srcRows_) rows.push_back(lr);
    if (rows.empty()) return;
    // The cell-by-cell path stores entries only where the source actually has text.
    if (rows.size() * srcCols.size() <= kCellByCellClear) {
        for (int lr : rows)
            for (int lc : srcCols)
                if (SourceHasText(lr, lc)) Store(lr, lc, {});
        return;
    }
    std::sort(rows.begin(), rows.end());
    TClearedBlock block;
    block.Cols = std::move(srcCols);
    // Consecutive logical ids merge into runs. Example: rows {3,4,5,9} give runs (3,5) and (9,9).
    for (int lr : rows) {
        if (!block.Runs.empty() && block.Runs.back().second + 1 == lr)
            block.Runs.back().second = lr;
        else
            block.Runs.emplace_back(lr, lr);
    }
    block.Runs.shrink_to_fit();
    block.MinRow = rows.front();
    block.MaxRow = rows.back();
    cleared_.push_back(std::move(block));
    plain_ = false;
}

// ---- dimensions and order ----

void TGridCells::MaterializeRows() {
    // Turns the implicit identity into an explicit 0..RowCount-1 map before any change that needs
    // per-position ids.
    if (!order_->RowMap.empty() || order_->RowCount == 0) return;
    order_->RowMap.resize(std::size_t(order_->RowCount));
    std::iota(order_->RowMap.begin(), order_->RowMap.end(), 0);
}

void TGridCells::SetRowCount(int n) {
    n = std::max(n, 0);
    if (n == order_->RowCount) return;
    // Filtered: new rows get fresh ids and are marked kept in Keep, which is indexed by logical
    // id. Cut rows lose their written cells and their place in AllMap.
    if (order_->Filtered) {
        // Rows come and go at the end of the shown ones; new rows are shown.
        if (n > order_->RowCount) {
            for (int r = order_->RowCount; r < n; ++r) {
                if (std::size_t(nextRowId_) < order_->Keep.size()) order_->Keep[std::size_t(nextRowId_)] = 1;
                order_->RowMap.push_back(nextRowId_);
                order_->AllMap.push_back(nextRowId_++);
            }
        } else {
            std::vector<char> gone(static_cast<std::size_t>(nextRowId_));
            for (int r = n; r < order_->RowCount; ++r) {
                gone[std::size_t(order_->RowMap[std::size_t(r)])] = 1;
                DropRow(order_->RowMap[std::size_t(r)]);
            }
            std::erase_if(order_->AllMap, [&gone](int lr) { return gone[std::size_t(lr)] != 0; });
            order_->RowMap.resize(std::size_t(n));
        }
        order_->RowCount = n;
        UpdatePlain();
        return;
    }
    if (n > order_->RowCount) {
        // Identity order with no ids handed out beyond RowCount: growing keeps RowMap implicit.
        if (order_->RowMap.empty() && nextRowId_ == order_->RowCount) {
            nextRowId_ = n;  // still every row in its place
        } else {
            MaterializeRows();
            for (int r = order_->RowCount; r < n; ++r) order_->RowMap.push_back(nextRowId_++);
        }
    } else if (order_->RowMap.empty() && srcRows_ <= n) {
        // The rows cut off hold no source text: only what was written there goes.
        for (auto it = written_.begin(); it != written_.end();) {
            if (it->first >= n) {
                hasWritten_[std::size_t(it->first)] = false;
                it = written_.erase(it);
            } else {
                ++it;
            }
        }
        if (hasWritten_.size() > std::size_t(n)) hasWritten_.resize(std::size_t(n));
        nextRowId_ = n;
    } else {
        MaterializeRows();
        // Here cut ids stay used up, so growing again gives fresh, empty rows instead of bringing
        // back the source text that was cut.
        for (int r = n; r < order_->RowCount; ++r) DropRow(order_->RowMap[std::size_t(r)]);
        order_->RowMap.resize(std::size_t(n));
    }
    order_->RowCount = n;
    UpdatePlain();
}

void TGridCells::SetColCount(int n) {
    n = std::max(n, 0);
    if (n == ColCount()) return;
    if (n > ColCount()) {
        while (ColCount() < n) colMap_.push_back(nextColId_++);
        return;
    }
    // Dropped columns lose their written cells. Their ids are not reused, since nextColId_ is left
    // as it is.
    std::vector<int> gone(colMap_.begin() + n, colMap_.end());
    std::sort(gone.begin(), gone.end());
    colMap_.resize(std::size_t(n));
    for (auto it = written_.begin(); it != written_.end();) {
        TRowCells& row = it->second;
        std::erase_if(row, [&](const auto& cell) { return std::binary_search(gone.begin(), gone.end(), cell.first); });
        if (row.empty()) {
            hasWritten_[std::size_t(it->first)] = false;
            it = written_.erase(it);
        } else {
            ++it;
        }
    }
    UpdatePlain();
}

// The erased row's id is never handed out again.
void TGridCells::EraseRow(int r) {
    if (r < 0 || r >= order_->RowCount) return;
    MaterializeRows();
    const int lr = order_->RowMap[std::size_t(r)];
    DropRow(lr);
    order_->RowMap.erase(order_->RowMap.begin() + r);
    if (order_->Filtered) order_->AllMap.erase(std::find(order_->AllMap.begin(), order_->AllMap.end(), lr));
    --order_->RowCount;
}

namespace {
// Moves one element from index from to index to, shifting the ones between. Example: [a,b,c,d]
// with from 1, to 3 becomes [a,c,d,b].
template <class V>
void MoveItem(V& v, int from, int to) {
    if (from < to)
        std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
    else
        std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
}
}  // namespace

void TGridCells::MoveRow(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= order_->RowCount || to >= order_->RowCount) return;
    MaterializeRows();
    MoveItem(order_->RowMap, from, to);
    if (!order_->Filtered) return;
    // Among all rows, the moved one goes right after the shown row now before it.
    const int lr = order_->RowMap[std::size_t(to)];
    order_->AllMap.erase(std::find(order_->AllMap.begin(), order_->AllMap.end(), lr));
    const auto at = to == 0 ? order_->AllMap.begin()
                            : std::find(order_->AllMap.begin(), order_->AllMap.end(), order_->RowMap[std::size_t(to - 1)]) + 1;
    order_->AllMap.insert(at, lr);
}

void TGridCells::MoveCol(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= ColCount() || to >= ColCount()) return;
    MoveItem(colMap_, from, to);
}

// order holds the logical ids for shown positions First onward and must be a rearrangement of the
// ids already there. Example, filtered: AllMap [7,2,5,9], RowMap [2,9], order [9,2]. The slots of
// 2 and 9 in AllMap are refilled in turn, giving [7,9,5,2].
void TGridCells::SetLogicalOrder(int First, const std::vector<int>& order) {
    if (order.empty()) return;
    MaterializeRows();
    if (order_->Filtered) {
        // The shown rows trade places among the positions they hold in the whole order;
        // hidden rows stay where they are.
        std::vector<char> touched(static_cast<std::size_t>(nextRowId_));
        for (std::size_t i = 0; i < order.size(); ++i) touched[std::size_t(order_->RowMap[std::size_t(First) + i])] = 1;
        std::size_t next = 0;
        for (int& lr : order_->AllMap)
            if (touched[std::size_t(lr)]) lr = order[next++];
    }
    std::copy(order.begin(), order.end(), order_->RowMap.begin() + First);
}

// Order holds shown positions: the row now at position Order[i] goes to position First+i.
void TGridCells::PermuteRows(int First, const std::vector<int>& Order) {
    if (Order.empty()) return;
    MaterializeRows();
    std::vector<int> moved(Order.size());
    for (std::size_t i = 0; i < Order.size(); ++i) moved[i] = order_->RowMap[std::size_t(Order[i])];
    SetLogicalOrder(First, moved);
}

// ---- filtering ----

void TGridCells::ShowKeptRows() {
    // Rebuilds RowMap in the order of AllMap, dropping spare capacity when it is over twice what
    // is needed.
    std::size_t shown = 0;
    for (int lr : order_->AllMap) shown += Kept(lr);
    order_->RowMap.clear();
    if (order_->RowMap.capacity() > 2 * shown) order_->RowMap.shrink_to_fit();
    order_->RowMap.reserve(shown);
    for (int lr : order_->AllMap)
        if (Kept(lr)) order_->RowMap.push_back(lr);
    order_->RowCount = int(order_->RowMap.size());
}

// The first filter moves the whole order into AllMap; later filters reuse it, so each Keep
// replaces the last rather than narrowing it.
void TGridCells::FilterRows(std::vector<char> Keep) {
    if (!order_->Filtered) {
        MaterializeRows();
        order_->AllMap = std::move(order_->RowMap);
        order_->Filtered = true;
    }
    order_->Keep = std::move(Keep);
    ShowKeptRows();
}

void TGridCells::UnfilterRows() {
    if (!order_->Filtered) return;
    // The whole order comes back, including moves and sorts made while filtered.
    order_->RowMap = std::move(order_->AllMap);
    order_->AllMap = {};
    order_->Keep = {};
    order_->Filtered = false;
    order_->RowCount = int(order_->RowMap.size());
}

std::size_t TGridCells::WrittenCells() const {
    std::size_t n = 0;
    for (const auto& [lr, row] : written_) n += row.size();
    return n;
}

std::size_t TGridCells::ClearedRuns() const {
    std::size_t n = 0;
    for (const TClearedBlock& b : cleared_) n += b.Runs.size();
    return n;
}
