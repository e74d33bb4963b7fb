/*
 * Counts words per language on a worker thread started by the constructor; the destructor asks it
 * to stop and joins it before the store goes.
 */
#include "app/WordCountJob.h"

#include <new>
#include <stdexcept>

TWordCountJob::TWordCountJob(std::shared_ptr<const TTmxStore> store) : Units(std::move(store)) {
    Worker = std::thread([this] {
        try {
            PerLanguage = CountWordsPerLanguage(*Units, &StopFlag);
            Whole = !StopFlag.load(std::memory_order_relaxed);
        } catch (const std::bad_alloc&) {
            PerLanguage.clear();
        } catch (const std::length_error&) {
            PerLanguage.clear();
        }
        // Release pairs with the acquire in Finished, so PerLanguage and Whole are visible to the
        // reader once Done reads true.
        Done.store(true, std::memory_order_release);
    });
}

TWordCountJob::~TWordCountJob() {
    Stop();
    if (Worker.joinable()) Worker.join();
}
