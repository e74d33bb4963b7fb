#pragma once
// TWordCountJob: the words and characters of every language of a document, counted on a
// thread of their own so File > Properties opens at once. Standard library only.
#include "tmx/WordCount.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

class TWordCountJob {
public:
    // Keeps the store alive while it runs.
    explicit TWordCountJob(std::shared_ptr<const TTmxStore> Store);
    // Stops the count and waits for the thread.
    ~TWordCountJob();
    TWordCountJob(const TWordCountJob&) = delete;
    TWordCountJob& operator=(const TWordCountJob&) = delete;

    // Any thread.
    void Stop() { StopFlag.store(true, std::memory_order_relaxed); }
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Once Finished(): per language id, its counts; false when memory ran out or it was stopped.
    bool Counted() const { return Whole; }
    const std::vector<TTextCounts>& Counts() const { return PerLanguage; }

private:
    std::shared_ptr<const TTmxStore> Units;
    std::vector<TTextCounts> PerLanguage;
    bool Whole = false;
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> Done{false};
    std::thread Worker;
};
