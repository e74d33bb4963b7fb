/*
 * Lays detail lines out in a read-only, selectable text view: headings bold with space above,
 * fields as a muted name and colon followed by the plain value, notes as plain text, all but
 * headings indented. SetLines clears the document, checks there is room for the lines before
 * inserting anything, then builds every paragraph in one edit block. The event override claims the
 * Copy and Select All shortcuts so they reach this view.
 */
#include "app/DetailsView.h"
#include "util/MemoryReserve.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {
QString Q(const std::u16string& s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
} // namespace

TDetailsView::TDetailsView(QWidget* parent) : QTextEdit(parent) {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
}

bool TDetailsView::SetLines(const TDetailLines& lines) {
    QTextDocument* doc = document();
    doc->clear();
    size_t chars = 0;
    // The size is estimated as name plus value plus two per line, for the ": " or the paragraph
    // break. The check comes before any insertion, so a refusal leaves the view empty.
    for (const TDetailLine& l : lines) chars += l.Name.size() + l.Value.size() + 2;
    if (!HasRoomForText(chars, lines.size(), true)) return false;
    QTextCursor cursor(doc);
    QTextCharFormat plain, bold, muted;
    bold.setFontWeight(QFont::Bold);
    // Names a step lighter than values, still easy to read.
    const QColor text = palette().color(QPalette::Text), base = palette().color(QPalette::Base);
    // Each channel is three fifths text and two fifths base. Black text on a white base gives (0*3
    // + 255*2)/5 = 102 per channel, a mid grey.
    muted.setForeground(QColor((text.red() * 3 + base.red() * 2) / 5, (text.green() * 3 + base.green() * 2) / 5,
                               (text.blue() * 3 + base.blue() * 2) / 5));
    QTextBlockFormat heading, indented;
    heading.setTopMargin(6);
    indented.setLeftMargin(14);
    // The text sets each paragraph's direction, so right-to-left values read as they should.
    heading.setLayoutDirection(Qt::LayoutDirectionAuto);
    indented.setLayoutDirection(Qt::LayoutDirectionAuto);
    // One edit: the document is laid out once, not after every line.
    cursor.beginEditBlock();
    bool first = true;
    for (const TDetailLine& l : lines) {
        const QTextBlockFormat& format = l.Kind == TDetailLine::Heading ? heading : indented;
        // A cleared document still holds one empty block, so the first line takes that block's
        // format rather than adding a block, which would leave a blank paragraph at the top.
        if (first) cursor.setBlockFormat(format);
        else cursor.insertBlock(format, plain);
        first = false;
        switch (l.Kind) {
        case TDetailLine::Heading: cursor.insertText(Q(l.Name), bold); break;
        case TDetailLine::Field:
            cursor.insertText(Q(l.Name) + QStringLiteral(": "), muted);
            cursor.insertText(Q(l.Value), plain);
            break;
        case TDetailLine::Text: cursor.insertText(Q(l.Value), plain); break;
        }
    }
    cursor.endEditBlock();
    moveCursor(QTextCursor::Start);
    return true;
}

bool TDetailsView::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        // Accepting the override makes these keys arrive here as key presses instead of firing the
        // window's shortcuts.
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            e->accept();
            return true;
        }
    }
    return QTextEdit::event(e);
}
