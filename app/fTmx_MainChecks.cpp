// Tfrm_Main, View > Checks: the panel that runs the quality checks and narrows the table
// to a check's units.
#include "app/fTmx_Main.h"
#include "app/ChecksPanel.h"
#include "app/DocumentSession.h"
#include "app/FilterBar.h"
#include "app/RowNarrowing.h"
#include "grid/orvGrid.h"

#include <QAction>

TRowNarrowing& Tfrm_Main::Narrowing() {
    if (!RowNarrowing) {
        RowNarrowing = std::make_unique<TRowNarrowing>();
        RowNarrowing->Changed = [this] {
            if (FilterBar) FilterBar->RowsChanged();
        };
    }
    return *RowNarrowing;
}

void Tfrm_Main::mnu_ChecksClick() {
    const bool show = mnu_Checks->isChecked();
    if (!Checks) {
        if (!show) return;
        // Made on first use: until then nothing is checked and the window is as it always was.
        Checks = new TChecksPanel(this);
        Checks->hide();
        Checks->Busy = [this] { return TableBusy(); };
        Checks->Narrowing = &Narrowing();
        addDockWidget(Qt::RightDockWidgetArea, Checks);
        resizeDocks({Checks}, {240}, Qt::Horizontal);
        connect(Checks, &TChecksPanel::Closed, this, [this] {
            mnu_Checks->setChecked(false);
            mnu_ChecksClick();
        });
        connect(this, &Tfrm_Main::TableChanged, Checks, [this] { Checks->SetGrid(ViewGrid, Session->Source()); });
        connect(this, &Tfrm_Main::WorkEnded, Checks, [this] { Checks->WorkEnded(); });
        Checks->SetGrid(ViewGrid, Session->Source());
    }
    if (show) {
        Checks->show();
    } else {
        Checks->Withdraw();
        Checks->hide();
        if (ViewGrid) ViewGrid->setFocus();
    }
}
