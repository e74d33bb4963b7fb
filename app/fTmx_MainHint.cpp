// Tfrm_Main, the hover hint: the text of the cell under the mouse, wrapped, as its tip.
#include "app/fTmx_Main.h"
#include "app/OutOfMemoryMessage.h"
#include "grid/orvGrid.h"
#include "platform/QtText.h"
#include "util/MemoryReserve.h"
#include "util/MirelUtil.h"

#include <new>
#include <stdexcept>

namespace {

// A hint shown as plain text broken at the wrapped line ends; markup in cells stays visible.
QString HintHtml(const QString& wrapped) {
    if (wrapped.isEmpty()) return {};
    QString html = wrapped.toHtmlEscaped();
    html.replace(QChar(u'\r'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

} // namespace

void Tfrm_Main::gMouseMove() {
    if (!ViewGrid) return;
    QString hint;
    bool room = false;
    try {
        const QString text = ViewGrid->HoverCellText();
        room = HasRoomForText(size_t(text.size()) * 2, size_t(text.size()) / 60 + 1, true);
        if (room) hint = HintHtml(U16ToQString(WrapParagraphs(QStringViewU16(text), 60)));
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    ViewGrid->setToolTip(hint);
    // Said once, not at every move of the mouse, until a hint fits again.
    if (!room && !HintOutOfMemorySaid)
        QMetaObject::invokeMethod(this, [] { ShowOutOfMemory(u"show the hint."); }, Qt::QueuedConnection);
    HintOutOfMemorySaid = !room;
}
