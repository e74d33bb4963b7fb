#pragma once
// TTmxLoad: reads one TMX file into a store on a thread of its own. The store is there
// from the start and fills as the file is read, so others may read the units published
// so far while reading goes on. Stop() asks the reader to end before its next line; the
// units read stay. Standard library only.
#include "tmx/TmxStore.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

struct TLoadOutcome {
    enum TKind {
        Done,        // read to the end
        Canceled,    // Stop() ended it; the units read are kept
        CannotOpen,  // nothing could be read (missing, a directory, not a regular file)
        ReadFailed,  // reading failed part-way; the units read are kept
        OutOfMemory, // memory ran out or ran low; the units stored before are whole
        Failed,      // anything else stopped it
    };
    TKind Kind = Done;
    std::string Reason; // the system's words, for CannotOpen, ReadFailed and Failed
    TTmxEnding Ending = TTmxEnding::Complete; // Done: how the file's text ended
};

class TTmxLoad {
public:
    // Starts reading FileName (bytes as the system takes them). OnFinished is called on
    // the reading thread once the outcome is set, as the thread's last act: it must not
    // destroy this object.
    struct TOptions {
        // When more than zero, reading stops as OutOfMemory once less than that much
        // memory is left, so that whatever comes next still has room.
        std::size_t Headroom = 0;
        // Reading waits at each pause the reader offers (every 1001 lines) until Step():
        // tests act at a known point of a load.
        bool Stepped = false;
    };
    TTmxLoad(std::string FileName, std::function<void()> OnFinished, TOptions Options);
    // Stops the reading and waits for the thread.
    ~TTmxLoad();
    TTmxLoad(const TTmxLoad&) = delete;
    TTmxLoad& operator=(const TTmxLoad&) = delete;

    // Any thread. Reading ends before its next line; the outcome is Canceled.
    void Stop();
    // Any thread: a stepped load goes on to its next pause.
    void Step();
    // Any thread: a stepped load waits at a pause (what it has read is all published).
    bool Paused();
    bool StopAsked() const { return StopFlag.load(std::memory_order_relaxed); }
    // Any thread: true once the outcome is set.
    bool Finished() const { return FinishedFlag.load(std::memory_order_acquire); }
    // Waits for the thread to end.
    void Join();

    // The store being filled: units and languages may be read from any thread at any time.
    // Its file facts may be read once Finished().
    const std::shared_ptr<const TTmxStore>& Store() const { return Units; }
    // Valid once Finished().
    const TLoadOutcome& Outcome() const { return Result; }

private:
    void Run(std::string FileName);
    void WaitForStep();

    std::shared_ptr<const TTmxStore> Units;
    std::shared_ptr<TTmxStore> Filling;
    std::function<void()> OnFinished;
    TLoadOutcome Result;
    std::atomic<bool> StopFlag{false};
    std::atomic<bool> FinishedFlag{false};
    TOptions Options;
    std::mutex StepLock;
    std::condition_variable StepSignal;
    int Steps = 0;
    bool Waiting = false;
    std::thread Worker;
};
