#pragma once
// TChecksJob: the quality checks over a whole document on a thread of their own, so the
// window answers while they run. Stop() ends the run at its next few units. Standard
// library only.
#include "tmx/TmxChecks.h"

#include <atomic>
#include <memory>
#include <thread>

class TChecksJob {
public:
    // Keeps the store alive while it runs.
    TChecksJob(std::shared_ptr<const TTmxStore> Store, uint32_t Source);
    // Stops the run and waits for the thread.
    ~TChecksJob();
    TChecksJob(const TChecksJob&) = delete;
    TChecksJob& operator=(const TChecksJob&) = delete;

    // Any thread.
    void Stop() { StopFlag.store(true, std::memory_order_relaxed); }
    bool Finished() const { return Done.load(std::memory_order_acquire); }
    // Once Finished(): what was found; Stopped when the run was stopped, or memory ran out.
    TCheckResults& Results() { return Found; }
    // Once Finished() and not stopped: per check, by row of a table of the store, its units;
    // and how many units each found.
    std::array<std::vector<char>, kCheckCount>& Rows() { return CheckRows; }
    const std::array<size_t, kCheckCount>& UnitCounts() const { return Counts; }
    uint32_t Source() const { return From; }

private:
    std::shared_ptr<const TTmxStore> Units;
    uint32_t From;
    TCheckResults Found;
    std::array<std::vector<char>, kCheckCount> CheckRows;
    std::array<size_t, kCheckCount> Counts{};
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> Done{false};
    std::thread Worker;
};
