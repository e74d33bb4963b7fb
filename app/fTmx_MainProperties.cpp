// Tfrm_Main, File > Properties...: the open file's header, size, encoding and counts.
#include "app/fTmx_Main.h"
#include "app/DocumentSession.h"
#include "app/PropertiesDialog.h"
#include "tmx/TmxCellSource.h"
#include "grid/orvGrid.h"

#include <QAction>

void Tfrm_Main::FollowTableForProperties() {
    // Only a shown table has a file to describe.
    mnu_Properties->setEnabled(false);
    // The file's facts and counts are whole once it has been read.
    const auto follow = [this] { mnu_Properties->setEnabled(ViewGrid && !TableBusy()); };
    connect(this, &Tfrm_Main::TableChanged, this, follow);
    connect(this, &Tfrm_Main::WorkEnded, this, follow);
}

void Tfrm_Main::mnu_PropertiesClick() {
    if (!ViewGrid || !Session->Source() || TableBusy()) return;
    TPropertiesDialog dialog(Session->Source()->Store(), this);
    dialog.exec();
}
