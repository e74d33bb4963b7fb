// Find Next on a thread of its own, over a snapshot of the shown rows: the first match in
// reading order, the same whether the rows were copied or named by a range, and a job that
// can be dropped at any time.
#include "app/FindJob.h"
#include "platform/RowOrder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Column 0 holds row numbers, row 0 the header; cell (c, r) reads "r<r>c<c>", with "needle"
// written into the cells listed.
class TNeedleSource : public TCellSource {
public:
    TNeedleSource(int cols, int rows, std::vector<std::pair<int, int>> needles)
        : Cols(cols), Rows(rows), Needles(std::move(needles)) {}
    int RowCount() const override { return Rows; }
    int ColCount() const override { return Cols; }
    std::u16string_view Text(int c, int r, std::u16string& scratch) const override {
        for (const auto& [nc, nr] : Needles)
            if (nc == c && nr == r) return u"a NEEDLE here";
        scratch = u"r";
        for (char ch : std::to_string(r) + "c" + std::to_string(c)) scratch += char16_t(ch);
        return scratch;
    }

private:
    int Cols, Rows;
    std::vector<std::pair<int, int>> Needles;
};

bool Wait(const TFindJob& job) {
    for (int i = 0; i < 10000 && !job.Finished(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return job.Finished();
}

struct TFindCase {
    const char* Name;
    std::vector<int> Shown;       // logical rows shown at rows 1..; empty: 1..9 in order
    int StartCol, StartRow;
    bool Found;
    int Col, Row;                 // the shown cell found
};

// Needles at logical (2, 3) and (1, 7) of a 4 x 10 table.
const TFindCase kFindCases[] = {
    {"FromTheTopInOrder", {}, 1, 1, true, 2, 3},
    {"AfterTheFirstMatch", {}, 3, 3, true, 1, 7},
    {"StartInTheMatchingCell", {}, 2, 3, true, 2, 3},
    {"PastEveryMatch", {}, 2, 7, false, 0, 0},
    {"SortedRowsFindTheRowShownFirst", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 1, true, 1, 3},
    {"SortedFromTheMiddle", {9, 8, 7, 6, 5, 4, 3, 2, 1}, 1, 4, true, 2, 7},
};

class FindJobCases : public testing::TestWithParam<TFindCase> {};

TEST_P(FindJobCases, FindsTheFirstMatchInReadingOrder) {
    const TFindCase& c = GetParam();
    const auto source = std::make_shared<TNeedleSource>(4, 10, std::vector<std::pair<int, int>>{{2, 3}, {1, 7}});
    TRowOrder order;
    order.RowCount = 10;
    if (!c.Shown.empty()) {
        order.RowMap = {0};
        order.RowMap.insert(order.RowMap.end(), c.Shown.begin(), c.Shown.end());
    }
    const TRowsSnapshot rows = order.Snapshot(c.StartRow, order.RowCount - 1);
    EXPECT_EQ(rows.Rows.empty(), c.Shown.empty());  // rows in their first order are not copied
    TFindJob job(source, rows, {0, 1, 2, 3}, c.StartRow, c.StartCol, u"needle");
    ASSERT_TRUE(Wait(job));
    EXPECT_EQ(job.Found(), c.Found);
    if (!c.Found) return;
    EXPECT_EQ(job.FoundCol(), c.Col);
    EXPECT_EQ(job.FoundRow(), c.Row);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindJobCases, testing::ValuesIn(kFindCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(FindJob, ADroppedSearchEndsAtOnceWhereverItIs) {
    const auto source = std::make_shared<TNeedleSource>(3, 2000000, std::vector<std::pair<int, int>>{});
    TRowOrder order;
    order.RowCount = 2000000;
    for (int round = 0; round < 20; ++round) {
        auto job = std::make_unique<TFindJob>(source, order.Snapshot(1, order.RowCount - 1), std::vector<int>{0, 1, 2},
                                              1, 1, u"needle");
        if (round % 2) std::this_thread::sleep_for(std::chrono::milliseconds(round));
        EXPECT_LE(job->RowsDone(), job->RowCount());
        job.reset();  // waits for the thread
    }
}

}  // namespace
