// Tfrm_Main, View > Unit Details: the panel that shows the current unit and variant in full.
#include "app/fTmx_Main.h"
#include "app/DocumentSession.h"
#include "app/UnitDetailsPanel.h"

#include <QAction>

void Tfrm_Main::mnu_UnitDetailsClick() {
    const bool show = mnu_UnitDetails->isChecked();
    if (!UnitDetails) {
        if (!show) return;
        // Made on first use: until then the window is exactly as it always was.
        UnitDetails = new TUnitDetailsPanel(this);
        addDockWidget(Qt::RightDockWidgetArea, UnitDetails);
        resizeDocks({UnitDetails}, {260}, Qt::Horizontal);
        connect(UnitDetails, &TUnitDetailsPanel::Closed, this, [this] { mnu_UnitDetails->setChecked(false); });
        connect(this, &Tfrm_Main::TableChanged, UnitDetails, [this] { UnitDetails->SetGrid(ViewGrid, Session->Source(), Session->RowOrder()); });
        UnitDetails->SetGrid(ViewGrid, Session->Source(), Session->RowOrder());
    }
    UnitDetails->setVisible(show);
}
