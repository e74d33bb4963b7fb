// Sorting on a thread of its own: the order is the one the grid's own sort gives (numbers,
// dates and texts), rows already moved or hidden are sorted where they stand, and a job
// destroyed while it sorts stops at once (run under ThreadSanitizer in CI).
#include "grid/SortJob.h"
#include "grid/uGridSort.h"
#include "platform/TextTableSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include <memory>
#include <random>
#include <string>
#include <thread>

namespace {

std::shared_ptr<TTextTableSource> Column(const std::vector<std::u16string>& texts) {
    auto source = std::make_shared<TTextTableSource>(2, int(texts.size()) + 1);
    source->AddRow({u"#", u"header"});
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::u16string number = std::u16string(u"r") + char16_t(u'0' + i % 10);
        source->AddRow({number, texts[i]});
    }
    return source;
}

std::vector<int> Sorted(const std::shared_ptr<const TCellSource>& source, std::vector<int> rows, bool ascending) {
    TSortJob job(source, 1, std::move(rows), 1, ascending);
    while (!job.Finished()) std::this_thread::yield();
    return job.TakeOrder();
}

TEST(SortJob, GivesTheOrderOfTheGridsOwnSort) {
    struct Case {
        const char* name;
        std::vector<std::u16string> texts;
        bool ascending;
    };
    const Case cases[] = {
        {"Numbers", {u"10", u"9", u"1,000", u"2.5"}, true},
        {"TextsDescending", {u"pear", u"Apple", u"banana", u""}, false},
        {"EqualTextsKeepTheirOrder", {u"b", u"a", u"b", u"a"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = Column(c.texts);
        std::vector<int> rows(c.texts.size());
        for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i) + 1;
        const std::vector<int> expected = SortRowOrder(
            1, 1 + int(c.texts.size()), [&](int i) { return std::u16string_view(c.texts[size_t(i)]); }, c.ascending);
        EXPECT_EQ(Sorted(source, rows, c.ascending), expected);
    }
}

TEST(SortJob, SortsTheRowsAsTheyStandNotAsTheSourceHoldsThem) {
    // The grid shows source rows 3, 1, 2 in that order: "c", "a", "b". Sorted: a (shown at 2),
    // b (shown at 3), c (shown at 1).
    const auto source = Column({u"a", u"b", u"c"});
    EXPECT_EQ(Sorted(source, {3, 1, 2}, true), (std::vector<int>{2, 3, 1}));
    // The same order by the source's rows: a, b, c are source rows 1, 2, 3.
    TSortJob job(source, 1, {3, 1, 2}, 1, true);
    while (!job.Finished()) std::this_thread::yield();
    EXPECT_EQ(job.TakeLogicalOrder(), (std::vector<int>{1, 2, 3}));
}

TEST(SortJob, ADestroyedJobStopsWhileItSorts) {
    std::vector<std::u16string> texts(200000);
    std::mt19937 random(7);
    for (auto& t : texts) t = std::u16string(u"text ") + char16_t(u'a' + random() % 26) + char16_t(u'a' + random() % 26);
    const auto source = Column(texts);
    std::vector<int> rows(texts.size());
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = int(i) + 1;
    for (int round = 0; round < 20; ++round) {
        auto job = std::make_unique<TSortJob>(source, 1, rows, 1, round % 2 == 0);
        if (round % 4 == 3) std::this_thread::sleep_for(std::chrono::milliseconds(round));
        job.reset();  // stops and waits, whether it was done or not
    }
    // A job left to finish gives every row once.
    std::vector<int> order = Sorted(source, rows, true);
    ASSERT_EQ(order.size(), rows.size());
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, rows);
}

} // namespace
