#pragma once
// TSortJob: sorts a table's rows by one column on a thread of its own, so the window keeps
// answering while a million rows are compared. It reads the cell source (which must be
// safe to read from another thread) and gives back the new order; the grid moves its rows
// itself. Standard library only.
#include "util/CellSource.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TSortJob {
public:
    // Rows: the source's rows of the grid's data rows, in their current order (hidden ones
    // too); Column: the source's column; FixedRows: the grid's rows above the data rows.
    // The process-wide date format must be set before (see SetDateFormat).
    TSortJob(std::shared_ptr<const TCellSource> Source, int Column, std::vector<int> Rows, int FixedRows,
             bool Ascending);
    // Stops the sort and waits for the thread.
    ~TSortJob();
    TSortJob(const TSortJob&) = delete;
    TSortJob& operator=(const TSortJob&) = delete;

    // Any thread: true once the order (or the failure) is there.
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Once Finished(): the grid's rows FixedRows.. in their new order, as TStringGrid::PermuteRows
    // takes them; empty when memory ran out (OutOfMemory) or the sort was stopped.
    std::vector<int> TakeOrder() { return std::move(Order); }
    // The same order as the source's rows (Rows, reordered): TStringGrid::SetLogicalOrder takes it.
    std::vector<int> TakeLogicalOrder() { return std::move(LogicalOrder); }
    bool OutOfMemory() const { return NoMemory; }

private:
    void Run();

    std::shared_ptr<const TCellSource> Source;
    int Column;
    std::vector<int> Rows;
    int FixedRows;
    bool Ascending;
    std::vector<int> Order, LogicalOrder;
    bool NoMemory = false;
    std::atomic<bool> Stop{false};
    std::atomic<bool> Done{false};
    std::thread Worker;
};
