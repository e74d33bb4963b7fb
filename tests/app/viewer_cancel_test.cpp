// Stopping a load: "Process Canceled." is said once per cancelled load however often
// Escape is pressed, and File > Close stops a load at once and quietly.
#include "tests/app/ViewerFixture.h"

using namespace viewertest;

namespace {

class ViewerCancel : public ViewerTest {};

struct EscapeCase {
    const char* name;
    int whileReading;  // Escapes pressed at the first pause of the read with 2000 units
    int later;         // Escapes pressed at any later pause of the same load
};

TEST_F(ViewerCancel, EscapePressedAgainSaysProcessCanceledOnce) {
    const EscapeCase cases[] = {
        {"TwiceWhileReading", 2, 0},
        {"ThreeTimesWhileReading", 3, 0},
        {"OnceWhileReadingOnceAfter", 1, 1},
    };
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 30000);
    Show();
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        bool read = false, later = false;
        Main->OnProcessMessages = [&] {
            if (!Main->Session->Reading()) return;
            if (!read && Main->Session->UnitsRead() >= 2000) {
                read = true;
                for (int i = 0; i < c.whileReading; ++i) QTest::keyClick(Main, Qt::Key_Escape);
            } else if (read && !later) {
                later = true;
                for (int i = 0; i < c.later; ++i) QTest::keyClick(Main, Qt::Key_Escape);
            }
        };
        OpenAndWait(big);
        Main->OnProcessMessages = nullptr;
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Process Canceled.");
    }
    // A later load that is cancelled says so again.
    Messages.clear();
    bool sent = false;
    Main->OnProcessMessages = [&] {
        if (sent || !Main->Session->Reading() || Main->Session->UnitsRead() < 2000) return;
        sent = true;
        QTest::keyClick(Main, Qt::Key_Escape);
    };
    OpenAndWait(big);
    EXPECT_EQ(Messages.size(), 1u);
}


TEST_F(ViewerCancel, CloseDuringALoadStopsItQuietlyAndEmptiesTheWindow) {
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 40000);
    Show();
    {
        OpenAndWait(Fixture("three.tmx"));   // a table to be emptied
        ASSERT_TRUE(Grid());
        Messages.clear();
        bool closed = false;
        int pausesAfter = 0;
        Main->OnProcessMessages = [&] {
            if (closed) {
                ++pausesAfter;
                return;
            }
            if (!Main->Session->Reading() || Main->Session->UnitsRead() < 1000) return;
            closed = true;
            Main->Close1->trigger();
        };
        OpenAndWait(big);
        Main->OnProcessMessages = nullptr;
        ASSERT_TRUE(closed);
        EXPECT_LE(pausesAfter, 3);   // the rest of the file was not read
        EXPECT_TRUE(Messages.empty());
        EXPECT_FALSE(Main->Busy());
        EXPECT_EQ(Grid(), nullptr);
        EXPECT_TRUE(Main->OrvLabel1->isVisible());
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 0");
        EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
    }
}

}  // namespace
