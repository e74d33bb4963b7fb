// Stopping a load: "Process Canceled." is said once per cancelled load however often
// Escape is pressed, and File > Close stops a load at once and quietly.
#include "ViewerFixture.h"

using namespace viewertest;

namespace {

class ViewerCancel : public ViewerTest {};

struct EscapeCase {
    const char* name;
    int whileReading;  // Escapes pressed at the first pause of the read with 2000 units
    int whileFilling;  // Escapes pressed at the first pause of the fill
};

TEST_F(ViewerCancel, EscapePressedAgainSaysProcessCanceledOnce) {
    const EscapeCase cases[] = {
        {"TwiceWhileReading", 2, 0},
        {"OnceWhileReadingOnceWhileFilling", 1, 1},
        {"TwiceWhileFilling", 0, 2},
    };
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 30000);
    Show();
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Messages.clear();
        bool read = false, filled = false;
        const bool hadTable = Grid();
        const QPointer<TOrvGrid> old = Grid();
        Main->OnProcessMessages = [&] {
            if (!Main->CurrentDocument) return;
            // The fill has begun once a new table holds the first unit's row.
            const bool filling = Grid() && (!hadTable || old.isNull()) && !Grid()->Cells(1, 1).isEmpty();
            if (!read && !filling && Main->CurrentDocument->Units.size() >= 2000) {
                read = true;
                for (int i = 0; i < c.whileReading; ++i) QTest::keyClick(Main, Qt::Key_Escape);
            } else if (!filled && filling) {
                filled = true;
                for (int i = 0; i < c.whileFilling; ++i) QTest::keyClick(Grid(), Qt::Key_Escape);
            }
        };
        Main->OpenDocument(big);
        Main->OnProcessMessages = nullptr;
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Process Canceled.");
    }
    // A later load that is cancelled says so again.
    Messages.clear();
    bool sent = false;
    Main->OnProcessMessages = [&] {
        if (sent || !Main->CurrentDocument || Main->CurrentDocument->Units.size() < 2000) return;
        sent = true;
        QTest::keyClick(Main, Qt::Key_Escape);
    };
    Main->OpenDocument(big);
    EXPECT_EQ(Messages.size(), 1u);
}

struct CloseCase {
    const char* name;
    bool whileFilling;
};

TEST_F(ViewerCancel, CloseDuringALoadStopsItQuietlyAndEmptiesTheWindow) {
    const CloseCase cases[] = {{"WhileReading", false}, {"WhileFilling", true}};
    QTemporaryDir dir;
    const QString big = WriteLargeTmx(dir, 40000);
    Show();
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Main->OpenDocument(Fixture("three.tmx"));   // a table to be emptied
        ASSERT_TRUE(Grid());
        Messages.clear();
        bool closed = false;
        int pausesAfter = 0;
        Main->OnProcessMessages = [&] {
            if (closed) {
                ++pausesAfter;
                return;
            }
            if (!Main->CurrentDocument) return;
            const bool filling = Grid() && Grid()->RowCount() > 4;
            const bool ready = c.whileFilling ? filling && !Grid()->Cells(1, 1).isEmpty()
                                              : !filling && Main->CurrentDocument->Units.size() >= 1000;
            if (!ready) return;
            closed = true;
            Main->Close1->trigger();
        };
        Main->OpenDocument(big);
        Main->OnProcessMessages = nullptr;
        ASSERT_TRUE(closed);
        EXPECT_LE(pausesAfter, 3);   // the rest of the file was neither read nor filled
        EXPECT_TRUE(Messages.empty());
        EXPECT_FALSE(Main->Busy());
        EXPECT_EQ(Grid(), nullptr);
        EXPECT_TRUE(Main->OrvLabel1->isVisible());
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 0");
        EXPECT_EQ(Main->windowTitle(), "Quenlo V1.0.1");
    }
}

}  // namespace
