// Reading a file on a thread of its own while others read the store it fills: every unit
// published reads whole, a stop keeps what was read, and starting and stopping loads in
// quick succession leaves nothing behind (run under ThreadSanitizer in CI).
#include "tests/support/temp_dir_test.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxLoad.h"
#include "util/MirelUtil.h"
#include "util/Utf8.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace {

// Units of two languages, one element per line, so the reader pauses every ~200 units;
// every 500th unit brings a language of its own, so columns appear while reading.
std::string LargeTmx(int units) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n<header srclang=\"en\"/>\n<body>\n";
    for (int i = 1; i <= units; ++i) {
        out += "<tu creationdate=\"20190311T084512Z\">\n<tuv xml:lang=\"en\">\n<seg>Sentence " + std::to_string(i) +
               "</seg>\n</tuv>\n<tuv xml:lang=\"" + (i % 500 == 0 ? "x" + std::to_string(i) : std::string("de")) +
               "\">\n<seg>Satz " + std::to_string(i) + "</seg>\n</tuv>\n</tu>\n";
    }
    return out + "</body>\n</tmx>\n";
}

class TmxLoadTest : public TempDirTest {
protected:
    TmxLoadTest() : TempDirTest("quenlo-load-") {}
};

std::string Cell(const TTmxCellSource& source, int c, int r) {
    std::u16string scratch;
    return Utf16ToUtf8(source.Text(c, r, scratch));
}

TEST_F(TmxLoadTest, UnitsReadWhileTheFileIsReadAreWhole) {
    const int total = 20000;
    const std::string file = Write("big.tmx", LargeTmx(total));
    std::atomic<bool> finishedCalled{false};
    TTmxLoad load(file, [&] { finishedCalled = true; }, {});
    const TTmxCellSource source(load.Store());
    const std::string date = Utf16ToUtf8(TmxDateText(u"20190311T084512Z"));
    int checks = 0;
    // Reads the newest row and the header's last column as they appear.
    while (!load.Finished()) {
        const int rows = source.RowCount();
        if (rows > 1) {
            ASSERT_EQ(Cell(source, 4, rows - 1), "Sentence " + std::to_string(rows - 1));
            ASSERT_EQ(Cell(source, 1, rows - 1), std::to_string(rows - 1));
            ASSERT_EQ(Cell(source, 2, rows - 1), date);
            ASSERT_FALSE(Cell(source, source.ColCount() - 1, 0).empty());
            ++checks;
        }
    }
    load.Join();
    EXPECT_TRUE(finishedCalled);
    EXPECT_EQ(load.Outcome().Kind, TLoadOutcome::Done);
    EXPECT_EQ(source.RowCount(), total + 1);
    EXPECT_EQ(source.ColCount(), 4 + 2 + total / 500);
    EXPECT_EQ(Cell(source, 5, total - 1), "Satz " + std::to_string(total - 1));
    EXPECT_EQ(load.Store()->Facts().Header.Present, true);
    (void)checks;  // how many depends on the machine; correctness is what the loop asserts
}

TEST_F(TmxLoadTest, StopKeepsTheUnitsReadAndSaysCanceled) {
    const int total = 20000;
    const std::string file = Write("big.tmx", LargeTmx(total));
    TTmxLoad load(file, {}, {.Headroom = 0, .Stepped = true});
    for (int i = 0; i < 10; ++i) load.Step();
    // Ten pauses of about 1001 lines each: wait until they have been read.
    while (load.Store()->UnitCount() < 1000) std::this_thread::yield();
    load.Stop();
    load.Join();
    ASSERT_TRUE(load.Finished());
    EXPECT_EQ(load.Outcome().Kind, TLoadOutcome::Canceled);
    const size_t read = load.Store()->UnitCount();
    EXPECT_GE(read, 1000u);
    EXPECT_LT(read, size_t(total));
    const TTmxCellSource source(load.Store());
    EXPECT_EQ(Cell(source, 4, int(read)), "Sentence " + std::to_string(read));
}

TEST_F(TmxLoadTest, OutcomesOfFilesThatCannotBeReadWhole) {
    struct Case {
        const char* name;
        std::string bytes;  // empty name: the file is not written
        TLoadOutcome::TKind kind;
        size_t units;
    };
    const Case cases[] = {
        {"missing.tmx", "", TLoadOutcome::CannotOpen, 0},
        {"nounits.tmx", "<tmx><body></body></tmx>", TLoadOutcome::Done, 0},
        {"two.tmx", LargeTmx(2), TLoadOutcome::Done, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.bytes.empty() ? (Dir / c.name).string() : Write(c.name, c.bytes);
        TTmxLoad load(path, {}, {});
        load.Join();
        EXPECT_EQ(load.Outcome().Kind, c.kind);
        EXPECT_EQ(load.Store()->UnitCount(), c.units);
        if (c.kind == TLoadOutcome::CannotOpen) {
            EXPECT_EQ(load.Outcome().Reason, "No such file or directory");
        }
    }
    // A directory is refused as the system words it.
    TTmxLoad dir(Dir.string(), {}, {});
    dir.Join();
    EXPECT_EQ(dir.Outcome().Kind, TLoadOutcome::CannotOpen);
}

TEST_F(TmxLoadTest, LoadsStartedAndStoppedInQuickSuccessionWhileReadLeaveNothingBehind) {
    const std::string file = Write("big.tmx", LargeTmx(3000));
    for (int round = 0; round < 300; ++round) {
        std::atomic<int> finished{0};
        auto load = std::make_unique<TTmxLoad>(file, [&] { ++finished; }, TTmxLoad::TOptions{});
        const TTmxCellSource source(load->Store());
        // Read a little of what is there, then stop at a different point each round.
        for (int i = 0; i < round % 7; ++i) {
            const int rows = source.RowCount();
            if (rows > 1) {
                ASSERT_EQ(Cell(source, 4, rows - 1), "Sentence " + std::to_string(rows - 1));
            }
        }
        if (round % 3 == 0) load->Stop();
        load.reset();  // stops and waits
        EXPECT_EQ(finished, 1);
    }
}

} // namespace
