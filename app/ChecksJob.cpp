/*
 * Runs the checks on a worker thread that the constructor starts. The thread writes the results,
 * the per-check rows and the counts before it sets Done with release order, and Finished reads
 * Done with acquire order, so all of them are seen whole. The destructor stops and joins the
 * thread before any member is destroyed.
 */
#include "app/ChecksJob.h"

#include <new>
#include <stdexcept>

TChecksJob::TChecksJob(std::shared_ptr<const TTmxStore> store, uint32_t source)
    : Units(std::move(store)), From(source) {
    Worker = std::thread([this] {
        try {
            Found = RunChecks(*Units, From, &StopFlag);
            if (!Found.Stopped) {
                CheckRows = Found.RowsPerCheck(Units->UnitCount());
                Counts = Found.UnitCounts();
            }
        } catch (const std::bad_alloc&) {
            Found = {};
            Found.Stopped = true; // nothing to show: the table stays as it is
        } catch (const std::length_error&) {
            Found = {};
            Found.Stopped = true;
        }
        Done.store(true, std::memory_order_release);
    });
}

TChecksJob::~TChecksJob() {
    Stop();
    if (Worker.joinable()) Worker.join();
}
