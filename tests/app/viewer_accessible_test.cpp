// Every control a screen reader can reach has a name, and the table reads as a table.
#include "tests/app/ViewerFixture.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>

using namespace viewertest;

namespace {

class ViewerAccessible : public ViewerTest {};

// The shown controls under Root that a screen reader would announce without a name.
QStringList Unnamed(QWidget* root) {
    QStringList missing;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // findChildren returns hidden descendants too, and a screen reader reaches only the shown
        // ones.
        if (!w->isVisible()) continue;
        // Line edits, combo boxes and progress bars need a name, and so does every scroll area
        // except one whose parent widget is a combo box.
        const bool needsName = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QProgressBar*>(w) ||
                               (qobject_cast<QAbstractScrollArea*>(w) && !qobject_cast<QComboBox*>(w->parentWidget()));
        if (!needsName) continue;
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A widget with no accessible interface counts as unnamed, and so does a name that is only
        // whitespace.
        if (!a || a->text(QAccessible::Name).trimmed().isEmpty())
            missing << QStringLiteral("%1 %2").arg(w->metaObject()->className(), w->objectName());
    }
    return missing;
}

TEST_F(ViewerAccessible, EveryFieldAndViewHasAName) {
    Show();
    OpenAndWait(Fixture("three.tmx"));
    // Opening the filter bar and the unit details puts their fields on screen, and processing
    // events lets them show before the check.
    Main->mnu_FilterClick();
    Main->mnu_UnitDetailsClick();
    QApplication::processEvents();
    EXPECT_EQ(Unnamed(Main), QStringList()) << "main window";
    // Find and About are checked one at a time, each shown only while its own controls are walked.
    Main->frm_Find->show();
    EXPECT_EQ(Unnamed(Main->frm_Find), QStringList()) << "Find";
    Main->frm_Find->hide();
    Main->frmAbout->show();
    EXPECT_EQ(Unnamed(Main->frmAbout), QStringList()) << "About";
    Main->frmAbout->hide();

    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Grid());
    ASSERT_TRUE(table && table->tableInterface());
    EXPECT_EQ(table->text(QAccessible::Name), "Translation units");
    // With the three-unit fixture the table reports three rows, and column 3 is headed by the
    // language code.
    EXPECT_EQ(table->tableInterface()->rowCount(), 3);
    EXPECT_EQ(table->tableInterface()->columnDescription(3), "EN-US");
    EXPECT_EQ(table->tableInterface()->cellAt(1, 3)->text(QAccessible::Name), "Close the window");
}
} // namespace
