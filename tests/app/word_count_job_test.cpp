// The word count on a thread of its own: the same counts as counted in place, and a stop
// that ends it early without a half count taken for a whole one.
#include "app/WordCountJob.h"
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
                 ", more or less</seg></tuv><tuv xml:lang=\"ja\"><seg>\u9805\u76ee" + std::to_string(i % 70) +
                 "</seg></tuv></tu>";
    bytes += "</body></tmx>";
    TTMX doc;
    doc.LoadFromBytes(bytes);
    return doc.Store();
}

void Wait(const TWordCountJob& job) {
    while (!job.Finished()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(WordCountJob, CountsWhatACountInPlaceCounts) {
    const auto store = Memory(3000);
    TWordCountJob job(store);
    Wait(job);
    ASSERT_TRUE(job.Counted());
    EXPECT_EQ(job.Counts(), CountWordsPerLanguage(*store));
    ASSERT_EQ(job.Counts().size(), 2u);
    EXPECT_EQ(job.Counts()[0].Words, 3000u * 5);
}

TEST(WordCountJob, StopEndsItAndTheJobGoesAway) {
    const auto store = Memory(20000);
    {
        TWordCountJob job(store);
        job.Stop();
        Wait(job);
        if (job.Counted()) EXPECT_EQ(job.Counts(), CountWordsPerLanguage(*store));
        else EXPECT_TRUE(job.Counts().empty());
    }
    // Destroyed while running: it stops and joins.
    { TWordCountJob job(store); }
    SUCCEED();
}
} // namespace
