/*
 * Runs one TMX load on a worker thread. The constructor makes the store, gives a read-only pointer
 * to it through Units and starts Run, which loads the file into a document that shares the store.
 * At each pause the reader offers, a callback waits for Step() in a stepped load and turns a stop
 * request or low memory into a cancel. Run then turns how reading ended, or the exception that
 * ended it, into an outcome, and stores it before the release store to FinishedFlag.
 */
#include "tmx/TmxLoad.h"
#include "tmx/TmxErrors.h"
#include "tmx/uTMX.h"
#include "util/MemoryReserve.h"

#include <chrono>
#include <new>
#include <stdexcept>

TTmxLoad::TTmxLoad(std::string fileName, std::function<void()> onFinished, TOptions options)
    : Filling(std::make_shared<TTmxStore>()), OnFinished(std::move(onFinished)), Options(options) {
    // Set before the thread starts, so Store() returns the store at once.
    Units = Filling;
    Worker = std::thread([this, name = std::move(fileName)]() mutable { Run(std::move(name)); });
}

void TTmxLoad::Stop() {
    StopFlag.store(true, std::memory_order_relaxed);
    // Only a stepped load can wait on StepSignal; taking the lock keeps this notify from landing
    // between WaitForStep's test and its wait.
    if (!Options.Stepped) return;
    const std::lock_guard lock(StepLock);
    StepSignal.notify_all();
}

void TTmxLoad::Step() {
    {
        const std::lock_guard lock(StepLock);
        ++Steps;
    }
    StepSignal.notify_all();
}

bool TTmxLoad::Paused() {
    const std::lock_guard lock(StepLock);
    return Waiting;
}

void TTmxLoad::WaitForStep() {
    std::unique_lock lock(StepLock);
    Waiting = true;
    // Steps counts Step() calls not yet used up; a stop ends the wait without using one.
    StepSignal.wait(lock, [this] { return Steps > 0 || StopAsked(); });
    Waiting = false;
    if (Steps > 0) --Steps;
}

TTmxLoad::~TTmxLoad() {
    Stop();
    Join();
}

void TTmxLoad::Join() {
    if (Worker.joinable()) Worker.join();
}

void TTmxLoad::Run(std::string fileName) {
    const std::size_t headroom = Options.Headroom;
    TLoadOutcome outcome;
    try {
        TTMX document(Filling);
        Filling.reset(); // the document and Units hold it
        using Clock = std::chrono::steady_clock;
        // A default time point is in the past, so the first pause always checks memory.
        Clock::time_point nextCheck{};
        bool lowMemory = false;
        document.LoadFromFile(fileName, [&] {
            if (Options.Stepped) WaitForStep();
            if (StopAsked()) {
                document.CancelRequested = true;
                return;
            }
            // Asking the system costs a few microseconds: a few times a second is enough.
            if (headroom == 0) return;
            const auto now = Clock::now();
            if (now < nextCheck) return;
            nextCheck = now + std::chrono::milliseconds(20);
            if (!HasHeadroom(headroom)) {
                lowMemory = true;
                document.CancelRequested = true;
            }
        });
        // Both low memory and a stop set CancelRequested, so low memory is tested first; Ending is
        // kept only for a load that reached its end.
        if (lowMemory)
            outcome.Kind = TLoadOutcome::OutOfMemory;
        else if (StopAsked())
            outcome.Kind = TLoadOutcome::Canceled;
        else
            outcome.Ending = document.Facts().Ending;
    } catch (const TTmxOpenError& err) {
        outcome = {TLoadOutcome::CannotOpen, err.Reason()};
    } catch (const TTmxReadError& err) {
        outcome = {TLoadOutcome::ReadFailed, err.Reason()};
    } catch (const std::bad_alloc&) {
        outcome = {TLoadOutcome::OutOfMemory, {}};
    } catch (const std::length_error&) {
        // A length error is counted as running out of memory too.
        outcome = {TLoadOutcome::OutOfMemory, {}};
    } catch (const std::exception& err) {
        outcome = {TLoadOutcome::Failed, err.what()};
    }
    Result = std::move(outcome);
    FinishedFlag.store(true, std::memory_order_release);
    if (OnFinished) OnFinished();
}
