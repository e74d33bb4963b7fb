#pragma once
// TFilterJob: one filter run over every row of a table, on a thread of its own. A regular
// expression that takes seconds on one text then holds only this thread; Stop() ends the
// run after the text under test. Standard library only.
#include "app/RowFilter.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TFilterJob {
public:
    explicit TFilterJob(std::unique_ptr<TFilterRun> Run);
    // Stops the run and waits for the thread (at most the time one text takes).
    ~TFilterJob();
    TFilterJob(const TFilterJob&) = delete;
    TFilterJob& operator=(const TFilterJob&) = delete;

    // Any thread.
    void Stop() { StopFlag.store(true, std::memory_order_relaxed); }
    bool Stopped() const { return StopFlag.load(std::memory_order_relaxed); }
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Rows that passed so far.
    int Passed() const { return PassedSoFar.load(std::memory_order_relaxed); }
    // Once Finished(): the row whose text the test could not judge (0: none); the rows kept are then no answer.
    int GaveUpAt() const { return Run->GaveUpAt(); }
    // Once Finished(), not stopped and not given up: by row of the source, what the grid's row filter takes.
    std::vector<char> TakeKeep() { return Run->TakeKeep(); }

private:
    std::unique_ptr<TFilterRun> Run;
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> Done{false};
    std::atomic<int> PassedSoFar{0};
    std::thread Worker;
};
