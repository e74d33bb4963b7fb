#pragma once
// TCopyJob: builds the clipboard text of a block of cells on a thread of its own, so that
// copying a million rows leaves the window answering and can be stopped. It reads the cell
// source (which must be safe to read from another thread) by the source's own rows and
// columns, as the grid showed them when the copy began. Standard library only.
#include "util/CellSource.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class TCopyJob {
public:
    // Plain(text) gives the text a cell with markup copies as; it must be safe to call from
    // another thread.
    using TPlainFn = std::function<std::u16string(std::u16string_view)>;
    // Buffer(n), when given, is called on the copy's thread for room for n characters, so the
    // text can be written straight into the string the caller hands on (no copy on its thread).
    using TBufferFn = std::function<char16_t*(std::size_t)>;
    // Rows and Cols: the source's rows and columns of the block, in the order shown.
    TCopyJob(std::shared_ptr<const TCellSource> Source, std::vector<int> Rows, std::vector<int> Cols, TPlainFn Plain,
             TBufferFn Buffer = {});
    // Stops the copy and waits for the thread.
    ~TCopyJob();
    TCopyJob(const TCopyJob&) = delete;
    TCopyJob& operator=(const TCopyJob&) = delete;

    // Any thread: the copy stops soon; the text is then empty.
    void Stop() { StopFlag.store(true, std::memory_order_relaxed); }
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Any thread: rows written so far, and in all.
    long long RowsDone() const { return Progress.load(std::memory_order_relaxed); }
    long long RowCount() const { return static_cast<long long>(Rows.size()); }
    // Once Finished(): the text (empty when stopped or out of memory, and when written into
    // Buffer's room), its length, and whether memory ran out.
    std::u16string TakeText() { return std::move(Text); }
    std::size_t Length() const { return Written; }
    bool OutOfMemory() const { return NoMemory; }
    bool Stopped() const { return StopFlag.load(std::memory_order_relaxed); }

private:
    void Run();

    std::shared_ptr<const TCellSource> Source;
    std::vector<int> Rows, Cols;
    TPlainFn Plain;
    TBufferFn Buffer;
    std::u16string Text;
    std::size_t Written = 0;
    bool NoMemory = false;
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> Done{false};
    std::atomic<long long> Progress{0};
    std::thread Worker;
};
