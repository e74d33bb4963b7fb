// The window among others on a desktop: the size the user gave it is the size it keeps
// while bars and panels come and go.
#include "tests/app/ViewerFixture.h"
#include "app/FilterBar.h"
#include "app/UnitDetailsPanel.h"

#include <QLineEdit>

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

}  // namespace
