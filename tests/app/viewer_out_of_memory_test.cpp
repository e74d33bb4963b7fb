// Memory running out while opening, sorting, copying and painting: the operation stops with
// a message and the window stays usable. This program replaces the global operator new so a
// test can make one chosen allocation fail.
#include "util/MemoryReserve.h"
#include "tests/app/ViewerFixture.h"

#include <QClipboard>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace {

std::atomic<long> gFailIn{-1};        // allocations of at least gFailFrom bytes still to pass; -1 is off
std::atomic<std::size_t> gFailFrom{0};
std::atomic<bool> gFailMalloc{false};  // malloc (Qt's strings) rather than operator new

bool ShouldFail(std::size_t n, bool viaMalloc) {
    return viaMalloc == gFailMalloc.load(std::memory_order_relaxed) &&
           n >= gFailFrom.load(std::memory_order_relaxed) && gFailIn.load(std::memory_order_relaxed) >= 0 &&
           gFailIn.fetch_sub(1) == 0;
}

} // namespace

extern "C" void* __libc_malloc(std::size_t);

extern "C" void* malloc(std::size_t n) {
    if (ShouldFail(n, true)) {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_malloc(n);
}

namespace {

void* Allocate(std::size_t n) {
    if (ShouldFail(n, false)) throw std::bad_alloc();
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// The allocation of at least `bytes` bytes after `pass` such allocations fails, once; by
// operator new, or by malloc when viaMalloc.
void FailAllocation(std::size_t bytes, long pass = 0, bool viaMalloc = false) {
    gFailFrom = bytes;
    gFailMalloc = viaMalloc;
    gFailIn = pass;
}

bool FailurePending() { return gFailIn.load() >= 0; }

void Disarm() { gFailIn = -1; }

} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try { return Allocate(n); } catch (...) { return nullptr; }
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace viewertest;

namespace {

class ViewerOutOfMemory : public ViewerTest {
protected:
    void TearDown() override {
        Disarm();
        ViewerTest::TearDown();
    }

    // Opens a file of `units` units with no failure armed.
    void OpenLarge(const QTemporaryDir& dir, int units) {
        Show();
        Main->OpenDocument(WriteLargeTmx(dir, units));
        ASSERT_TRUE(Grid());
        ASSERT_EQ(Grid()->RowCount() - 1, units);
        Messages.clear();
    }

    void ExpectMessage(const QString& text) {
        (void)QTest::qWaitFor([this] { return !Messages.empty(); }, 2000);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, text);
    }
};

TEST_F(ViewerOutOfMemory, OpeningShowsTheUnitsReadBeforeMemoryRanOut) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 150000);
    Show();
    // The store grows in blocks of 4 MiB: the third one is refused.
    FailAllocation(std::size_t(4) << 20, 2);
    Main->OpenDocument(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GT(rows, 1000);
    EXPECT_LT(rows, 150000);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(rows));
    EXPECT_EQ(Main->windowTitle(), Caption(path));
    ExpectMessage("Not enough memory to read all of '" + path + "'. The table shows the " + QString::number(rows) +
                  " units read.");
    // Still a working table.
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Row(), rows);
}

// Memory so full that nothing could follow the load (a dialog's window, a message) counts
// as memory run out: the load stops while that room is still there.
TEST_F(ViewerOutOfMemory, OpeningStopsWhileRoomForTheWindowsIsLeft) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 150000);
    Show();
    // No block of the store fails; only the room kept free for the windows is not there.
    FailAllocation(kWindowHeadroomBytes, 0, true);
    Main->OpenDocument(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 150000);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    ExpectMessage("Not enough memory to read all of '" + path + "'. The table shows the " + QString::number(rows) +
                  " units read.");
}

TEST_F(ViewerOutOfMemory, OpeningWithNoUnitReadKeepsThePreviousTable) {
    QTemporaryDir dir;
    OpenLarge(dir, 50);
    const QString shown = Main->windowTitle();
    const QString path = WriteLargeTmx(dir, 2000, "second.tmx");
    FailAllocation(std::size_t(4) << 20);   // the store's first block
    Main->OpenDocument(path);
    EXPECT_FALSE(FailurePending());
    ASSERT_TRUE(Grid());
    EXPECT_EQ(Grid()->RowCount() - 1, 50);
    EXPECT_EQ(Main->windowTitle(), shown);
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 50");
    ExpectMessage("Not enough memory to open '" + path + "'.");
}

TEST_F(ViewerOutOfMemory, AFailedSortLeavesTheRowsAsTheyWere) {
    QTemporaryDir dir;
    OpenLarge(dir, 40000);
    const QString before = Grid()->Cells(4, 1), last = Grid()->Cells(4, 40000);
    // The column's texts for every row (40,000 views) do not fit.
    FailAllocation(256 * 1024);
    const TRect header = Grid()->CellRect(4, 0);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.Right - 5, (header.Top + header.Bottom) / 2));
    EXPECT_FALSE(FailurePending());
    ExpectMessage("Not enough memory to sort the table.");
    EXPECT_EQ(Grid()->Cells(4, 1), before);
    EXPECT_EQ(Grid()->Cells(4, 40000), last);
    EXPECT_TRUE(Grid()->isEnabled());
    // The same click sorts once memory is there.
    Disarm();
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header.Right - 5, (header.Top + header.Bottom) / 2));
    EXPECT_NE(Grid()->Cells(4, 40000), last);
}

TEST_F(ViewerOutOfMemory, AFailedCopyLeavesTheClipboardUnchanged) {
    QTemporaryDir dir;
    OpenLarge(dir, 40000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    // The text of the whole table (megabytes) does not fit.
    FailAllocation(std::size_t(1) << 20, 0, true);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    ExpectMessage("Not enough memory to copy the selection.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    Disarm();
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(QGuiApplication::clipboard()->text().endsWith(QStringLiteral("Quellsatz Nummer 40000\n")) ||
                QGuiApplication::clipboard()->text().contains(QStringLiteral("Quellsatz Nummer 40000")));
}

// Another program pasting makes the copied text be converted then, in code that cannot
// survive running out: a copy that leaves no room for that conversion is refused at once.
TEST_F(ViewerOutOfMemory, ACopyWithoutRoomToHandItOnLeavesTheClipboardUnchanged) {
    QTemporaryDir dir;
    OpenLarge(dir, 2000);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    // The text itself fits; the room beside it does not.
    FailAllocation(kWindowHeadroomBytes, 0, true);
    QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_FALSE(FailurePending());
    ExpectMessage("Not enough memory to copy the selection.");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
}

TEST_F(ViewerOutOfMemory, AFailedPaintLeavesTheWindowAlive) {
    QTemporaryDir dir;
    OpenLarge(dir, 100);
    // Drawing a cell needs memory that is not there, on every paint.
    Grid()->OnDrawCell = [](TStringGrid*, int, int, const TRect&, TGridDrawState) { throw std::bad_alloc(); };
    Grid()->viewport()->repaint();
    Grid()->viewport()->repaint();
    ExpectMessage("Not enough memory to draw the table.");
    Grid()->OnDrawCell = nullptr;
    Grid()->viewport()->repaint();
    QTest::keyClick(Grid(), Qt::Key_Down);
    EXPECT_EQ(Grid()->Row(), 2);
    const QImage shot = Grid()->viewport()->grab().toImage();
    EXPECT_FALSE(shot.isNull());
}

} // namespace
