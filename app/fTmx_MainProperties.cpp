// Tfrm_Main, File > Properties...: the open file's header, size, encoding and counts.
#include "app/fTmx_Main.h"
#include "app/DocumentSession.h"
#include "app/PropertiesDialog.h"
#include "app/DetailsView.h"
#include "app/OutOfMemoryMessage.h"
#include "tmx/TmxCellSource.h"
#include "grid/orvGrid.h"

#include <QAction>
#include <QTextDocument>

#include <memory>
#include <new>
#include <stdexcept>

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
    // Its text is built before it is shown: out of memory, the message comes instead.
    std::unique_ptr<TPropertiesDialog> dialog;
    try {
        const std::shared_ptr<const TTmxCellSource>& source = Session->Source();
        dialog = std::make_unique<TPropertiesDialog>(std::shared_ptr<const TTmxStore>(source, &source->Store()), this);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    if (!dialog || dialog->View()->document()->isEmpty()) {
        dialog.reset();
        ShowOutOfMemory(u"show the file's properties.");
        return;
    }
    dialog->exec();
}
