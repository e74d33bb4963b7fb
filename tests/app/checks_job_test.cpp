// The checks on a thread of their own: the same findings as run in place, and a stop that
// ends the run early.
#include "app/ChecksJob.h"
#include "tmx/uTMX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {
std::shared_ptr<const TTmxStore> Memory(int units) {
    std::string bytes = "<tmx><header srclang=\"en\"/><body>";
    for (int i = 0; i < units; ++i)
        bytes += "<tu><tuv xml:lang=\"en\"><seg>Item " + std::to_string(i % 50) +
                 "</seg></tuv><tuv xml:lang=\"de\"><seg>Eintrag " + std::to_string(i % 70) + "</seg></tuv></tu>";
    bytes += "</body></tmx>";
    TTMX doc;
    doc.LoadFromBytes(bytes);
    return doc.Store();
}

void Wait(const TChecksJob& job) {
    while (!job.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(ChecksJob, FindsWhatARunInPlaceFinds) {
    const auto store = Memory(3000);
    TChecksJob job(store, 0);
    Wait(job);
    const TCheckResults inPlace = RunChecks(*store, 0);
    EXPECT_FALSE(job.Results().Stopped);
    EXPECT_FALSE(inPlace.Findings.empty());
    EXPECT_EQ(job.Results().Findings, inPlace.Findings);
    EXPECT_EQ(job.Source(), 0u);
}

TEST(ChecksJob, StopEndsItAndTheJobGoesAway) {
    const auto store = Memory(20000);
    {
        TChecksJob job(store, 0);
        job.Stop();
        Wait(job);
        // Stopped before its end, or done before the stop came: never half a result unmarked.
        if (!job.Results().Stopped) {
            EXPECT_EQ(job.Results().Findings, RunChecks(*store, 0).Findings);
        }
    }
    // Destroyed while running: it stops and joins.
    TChecksJob running(store, 0);
}
} // namespace
