// Tfrm_Main, View > Filter: the bar that narrows the table to the rows that match.
#include "app/fTmx_Main.h"
#include "app/FilterBar.h"
#include "app/DocumentSession.h"
#include "grid/orvGrid.h"

#include <QBoxLayout>
#include <QLineEdit>

void Tfrm_Main::mnu_FilterClick() {
    if (!FilterBar) {
        // Made when first asked for, between the top panel and the table.
        FilterBar = new TFilterBar(centralWidget());
        FilterBar->hide();
        if (auto* column = qobject_cast<QBoxLayout*>(centralWidget()->layout())) column->insertWidget(1, FilterBar);
        FilterBar->Busy = [this] { return TableBusy(); };
        FilterBar->Narrowing = &Narrowing();
        FilterBar->OnCloseRequest = [this] {
            mnu_Filter->setChecked(false);
            mnu_FilterClick();
        };
        connect(this, &Tfrm_Main::TableChanged, FilterBar, [this] { FilterBar->SetGrid(ViewGrid, Session->Source()); });
        connect(this, &Tfrm_Main::WorkEnded, FilterBar, [this] { FilterBar->WorkEnded(); });
        FilterBar->SetGrid(ViewGrid, Session->Source());
    }
    if (mnu_Filter->isChecked()) {
        FilterBar->show();
        FilterBar->Apply();
        FilterBar->edt_Filter->setFocus();
        FilterBar->edt_Filter->selectAll();
    } else {
        // Closing the bar takes its filter away.
        FilterBar->Remove();
        FilterBar->hide();
        if (ViewGrid) ViewGrid->setFocus();
    }
}
