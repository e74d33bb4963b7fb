// The window among others on a desktop: the size the user gave it is the size it keeps
// while bars and panels come and go, and a dark desktop theme darkens the menu bar, the
// dialogs and the panels but not the table, the messages or the window's white.
#include "tests/app/ViewerFixture.h"
#include "app/FilterBar.h"
#include "app/UnitDetailsPanel.h"

#include <QLineEdit>
#include <QMenuBar>
#include <QStatusBar>

#include <string>

using namespace viewertest;

namespace {

class ViewerDesktop : public ViewerTest {};

std::string Str(QSize s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// Every shown control of the filter bar lies whole inside it.
void ExpectBarControlsInside(const TFilterBar& bar) {
    for (const QWidget* w : bar.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isVisible()) continue;
        EXPECT_TRUE(bar.rect().contains(w->geometry()))
            << w->objectName().toStdString() << " at " << w->x() << "," << w->y() << " " << w->width() << "x"
            << w->height() << " in a bar of " << bar.width() << "x" << bar.height();
    }
}

struct SizeCase {
    const char* name;
    QSize size;  // an empty size: the window's smallest
};

TEST_F(ViewerDesktop, FilterBarAndDetailsPanelNeverResizeTheWindow) {
    Show();
    ASSERT_TRUE(OpenAndWait(Fixture("filter.tmx")));
    const SizeCase cases[] = {
        {"AsDesigned", Main->size()},
        {"FiveHundredWide", QSize(500, 420)},
        {"Smallest", QSize()},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize want = c.size.isEmpty() ? Main->minimumSize() : c.size;
        Main->resize(want);
        QApplication::processEvents();
        ASSERT_EQ(Str(Main->size()), Str(want));
        const auto same = [&](const char* step) {
            QApplication::processEvents();
            EXPECT_EQ(Str(Main->size()), Str(want)) << step;
        };
        Main->mnu_Filter->trigger();
        same("filter bar shown");
        ASSERT_TRUE(Main->FilterBar && Main->FilterBar->isVisible());
        // The box keeps the width it needs to be typed in, and no control is cut.
        QLineEdit* box = Main->FilterBar->edt_Filter;
        EXPECT_GE(box->width(), box->minimumWidth());
        EXPECT_GE(box->minimumWidth(), 120);
        ExpectBarControlsInside(*Main->FilterBar);
        Main->mnu_UnitDetails->trigger();
        same("details panel shown");
        ASSERT_TRUE(Main->UnitDetails && Main->UnitDetails->isVisible());
        EXPECT_GE(box->width(), box->minimumWidth());
        ExpectBarControlsInside(*Main->FilterBar);
        Main->mnu_UnitDetails->trigger();
        same("details panel closed");
        Main->mnu_Filter->trigger();
        same("filter bar closed");
    }
}

// What a dark desktop theme gives the application: light text on dark grey, a teal highlight.
QPalette DarkPalette() {
    QPalette dark = QApplication::palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::AlternateBase})
            dark.setColor(g, role, QColor(0x35, 0x35, 0x35));
        dark.setColor(g, QPalette::Base, QColor(0x2a, 0x2a, 0x2a));
        for (QPalette::ColorRole role : {QPalette::Light, QPalette::Midlight, QPalette::Mid, QPalette::Dark,
                                         QPalette::Shadow})
            dark.setColor(g, role, QColor(0x20, 0x20, 0x20));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(g, role, QColor(0xdd, 0xdd, 0xdd));
        dark.setColor(g, QPalette::Highlight, QColor(0x1d, 0x54, 0x5c));
    }
    return dark;
}

// Shows a message as the program does and returns what it looked like on screen.
QImage MessageLook(const QString& text) {
    QImage look;
    msgbox::BeforeShow = [&look](TfrmMsg& w) {
        QPointer<TfrmMsg> form = &w;
        QTimer::singleShot(0, [form, &look] {
            if (!form) return;
            look = form->grab().toImage();
            form->close();
        });
    };
    MsgInfo(text);
    msgbox::BeforeShow = nullptr;
    return look;
}

// The palette of the modal dialog a menu item opens, read while it is open.
QPalette DialogPalette(QAction* item) {
    QPalette seen;
    QTimer::singleShot(0, [&seen] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            seen = dialog->palette();
            dialog->close();
        }
    });
    item->trigger();
    return seen;
}

TEST_F(ViewerDesktop, DarkThemeDarkensTheChromeButNotTheTableTheMessagesOrTheWhite) {
    Show();
    ASSERT_TRUE(OpenAndWait(Fixture("three.tmx")));
    ClickCell(4, 1);
    Main->mnu_Filter->trigger();
    Main->mnu_UnitDetails->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(Main->FilterBar && Main->UnitDetails);
    struct Look {
        QImage table, strip, statusBar, about, message;
    };
    const auto look = [&] {
        QApplication::processEvents();
        return Look{Grid()->viewport()->grab().toImage(), Main->Panel1->grab().toImage(),
                    Main->StatusBar1->grab().toImage(), Main->frmAbout->grab().toImage(),
                    MessageLook(QStringLiteral("Process Canceled."))};
    };
    const Look light = look();
    const QPalette saved = QApplication::palette();
    const QPalette dark = DarkPalette();
    QApplication::setPalette(dark);
    const Look darkLook = look();
    EXPECT_TRUE(darkLook.table == light.table) << "the table changed colour";
    EXPECT_TRUE(darkLook.strip == light.strip) << "the strip above the table changed colour";
    EXPECT_TRUE(darkLook.statusBar == light.statusBar) << "the status bar changed colour";
    EXPECT_TRUE(darkLook.about == light.about) << "the About box changed colour";
    EXPECT_TRUE(darkLook.message == light.message) << "the message window changed colour";
    const TRect paper = Grid()->CellRect(3, 2);  // beside its text
    EXPECT_EQ(light.table.pixelColor(paper.Left + 2, paper.Bottom - 2), QColor(Qt::white)) << "the table is not white";

    // The rest is the desktop's.
    const QColor window = dark.color(QPalette::Window), base = dark.color(QPalette::Base);
    EXPECT_EQ(Main->MainMenu1->palette().color(QPalette::Window), window);
    EXPECT_EQ(Main->MainMenu1->palette().color(QPalette::WindowText), dark.color(QPalette::WindowText));
    EXPECT_EQ(Main->FilterBar->palette().color(QPalette::Window), window);
    EXPECT_EQ(Main->FilterBar->edt_Filter->palette().color(QPalette::Base), base);
    EXPECT_EQ(Main->UnitDetails->palette().color(QPalette::Window), window);
    EXPECT_EQ(Main->frm_Find->palette().color(QPalette::Base), base);
    EXPECT_EQ(DialogPalette(Main->mnu_Properties).color(QPalette::Window), window);
    EXPECT_EQ(DialogPalette(Main->mnu_Languages).color(QPalette::Window), window);
    QApplication::setPalette(saved);
}

}  // namespace
