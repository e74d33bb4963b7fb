// Tfrm_Main, File > Properties...: the open file's header, size, encoding and counts.
#include "app/fTmx_Main.h"
#include "app/PropertiesDialog.h"
#include "tmx/TmxCellSource.h"
#include "grid/orvGrid.h"

#include <QAction>

void Tfrm_Main::FollowTableForProperties() {
    // Only a shown table has a file to describe.
    mnu_Properties->setEnabled(false);
    connect(this, &Tfrm_Main::TableChanged, this, [this] { mnu_Properties->setEnabled(ViewGrid != nullptr); });
}

void Tfrm_Main::mnu_PropertiesClick() {
    const auto* source = ViewGrid ? dynamic_cast<const TTmxCellSource*>(ViewGrid->CellSource().get()) : nullptr;
    if (!source) return;
    TPropertiesDialog dialog(source->Store(), this);
    dialog.exec();
}
