// A read error part-way through the file (injected by the preloaded shim that ctest
// starts this test with): the window shows the units read and says why it stopped.
#include "tests/app/ViewerFixture.h"

#include <cstdlib>

using namespace viewertest;

namespace {

class ViewerReadError : public ViewerTest {};

TEST_F(ViewerReadError, TheUnitsReadAreShownWithTheReason) {
    if (!std::getenv("LD_PRELOAD")) GTEST_SKIP() << "needs the read-failure shim preloaded (run through ctest)";
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 100000);
    ::setenv("QUENLO_FAIL_READ_PATH", path.toLocal8Bit().constData(), 1);
    ::setenv("QUENLO_FAIL_READ_AT", "10", 1);
    Show();
    OpenAndWait(path);
    ::unsetenv("QUENLO_FAIL_READ_PATH");
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GT(rows, 1000);
    EXPECT_LT(rows, 100000);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: " + QString::number(rows));
    EXPECT_EQ(Main->windowTitle(), Caption(path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot read file to the end: '" + path + "'|Input/output error. The table shows the " +
                                    QString::number(rows) + " units read.");
}

} // namespace
