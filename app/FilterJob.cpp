/*
 * Starts the run's thread when built and stops and joins it when destroyed; Done is stored last
 * with release order, so a caller who sees Finished() also sees the final count.
 */
#include "app/FilterJob.h"

#include <new>
#include <stdexcept>

TFilterJob::TFilterJob(std::unique_ptr<TFilterRun> run) : Run(std::move(run)) {
    Worker = std::thread([this] {
        try {
            Run->Step([this] {
                PassedSoFar.store(Run->Passed(), std::memory_order_relaxed);
                return Stopped();
            });
        } catch (const std::bad_alloc&) {
            Stop();  // the table stays as it was
        } catch (const std::length_error&) {
            Stop();
        }
        // Stored again after Step, since the callback's last store may come before the last rows
        // were tested.
        PassedSoFar.store(Run->Passed(), std::memory_order_relaxed);
        Done.store(true, std::memory_order_release);
    });
}

TFilterJob::~TFilterJob() {
    Stop();
    if (Worker.joinable()) Worker.join();
}
