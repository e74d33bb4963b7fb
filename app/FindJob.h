#pragma once
// TFindJob: Find Next over a large table on a thread of its own, so the window answers and
// Escape can stop it. It scans a snapshot of the grid's order (the source's rows and columns
// as shown when the search began) in the order Find Next reads the table. Standard library only.
#include "app/UpperNeedle.h"
#include "platform/RowOrder.h"
#include "util/CellSource.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

class TFindJob {
public:
    // Rows[i] and Cols[k]: the source's row and column shown at row FirstRow + i and column k.
    // The scan starts at column StartCol of row FirstRow, as FindScan does.
    TFindJob(std::shared_ptr<const TCellSource> Source, TRowsSnapshot Rows, std::vector<int> Cols, int FirstRow,
             int StartCol, std::u16string_view Text);
    // Stops the search and waits for the thread.
    ~TFindJob();
    TFindJob(const TFindJob&) = delete;
    TFindJob& operator=(const TFindJob&) = delete;

    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Any thread: rows scanned so far, and in all.
    long long RowsDone() const { return Progress.load(std::memory_order_relaxed); }
    long long RowCount() const { return static_cast<long long>(Rows.size()); }
    // Once Finished(): whether a cell holds the text, and which (the grid's column and row).
    bool Found() const { return FoundCell; }
    int FoundCol() const { return Col; }
    int FoundRow() const { return Row; }

private:
    std::shared_ptr<const TCellSource> Source;
    TRowsSnapshot Rows;
    std::vector<int> Cols;
    int FirstRow, StartCol;
    TUpperNeedle Needle;
    bool FoundCell = false;
    int Col = 0, Row = 0;
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};
    std::atomic<long long> Progress{0};
    std::thread Worker;
};
