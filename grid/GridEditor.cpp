#include "grid/GridEditor.h"
#include "grid/orvGrid.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextDocumentFragment>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

TGridEditor::TGridEditor(TOrvGrid* AOwner) : QPlainTextEdit(AOwner ? AOwner->viewport() : nullptr) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);  // the memo wraps words
    resize(1, 1);
    hide();
    Grid = AOwner;
    if (Grid) Grid->SetOptions(Grid->Options() & ~GridOpt(goEditing));
    setFrameStyle(QFrame::Box | QFrame::Plain);  // flat border
    setLineWidth(1);
    document()->setDocumentMargin(1);
    setTabChangesFocus(true);  // like the memo: Tab is no character of the cell
    // Lines wrap at the editor's width, so a horizontal bar would only cover the text.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    hide();
}

void TGridEditor::resizeEvent(QResizeEvent* e) {
    // A vertical bar only where it fits whole, beside two lines and a few characters.
    const int frame = 2 * frameWidth();
    const QScrollBar* bar = verticalScrollBar();
    const int tall = std::max(bar->minimumSizeHint().height(), 2 * fontMetrics().lineSpacing());
    const bool room = height() - frame >= tall &&
                      width() - frame - bar->sizeHint().width() >= 4 * fontMetrics().averageCharWidth();
    setVerticalScrollBarPolicy(room ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QPlainTextEdit::resizeEvent(e);
}

namespace {

// Laying out one paragraph of megabytes takes seconds, so long paragraphs are shown as
// blocks of about this many characters, each soft break marked by an invisible joiner.
constexpr qsizetype kDisplayBlock = 4000;
constexpr QChar kSoftBreak(0x2060);

QString WithSoftBreaks(const QString& s) {
    QString out;
    out.reserve(s.size() + s.size() / kDisplayBlock * 2 + 2);
    qsizetype run = 0;  // characters since the last line break
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        out += c;
        run = (c == QLatin1Char('\n') || c == QLatin1Char('\r')) ? 0 : run + 1;
        // Break after a blank near the block end, or anywhere once well past it.
        if ((run >= kDisplayBlock && c == QLatin1Char(' ')) || run >= kDisplayBlock + 200) {
            out += kSoftBreak;
            out += QLatin1Char('\n');
            run = 0;
        }
    }
    return out;
}

}  // namespace

QString TGridEditor::WithoutSoftBreaks(QString s) const {
    if (softBreaks_) {
        s.replace(QString(kSoftBreak) + QLatin1Char('\n'), QString());
        s.remove(kSoftBreak);
    }
    return s;
}

QMimeData* TGridEditor::createMimeDataFromSelection() const {
    if (!softBreaks_) return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(WithoutSoftBreaks(textCursor().selection().toPlainText()));
    return data;
}

QString TGridEditor::Text() const {
    if (!document()->isModified()) return setText_;
    QString s = WithoutSoftBreaks(toPlainText());
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));  // the memo's line breaks are CR LF
    return s;
}

void TGridEditor::SetText(const QString& s) {
    setText_ = s;
    softBreaks_ = s.size() > kDisplayBlock && !s.contains(kSoftBreak);
    setPlainText(softBreaks_ ? WithSoftBreaks(s) : s);
    document()->setModified(false);
}

int TGridEditor::CharIndexAtPoint(const QPoint& P) const {
    return cursorForPosition(P).position();
}

int TGridEditor::CaretPos() const { return textCursor().position(); }

void TGridEditor::SetCaretPos(int pos) {
    QTextCursor c = textCursor();
    c.setPosition(std::clamp(pos, 0, document()->characterCount() - 1));
    setTextCursor(c);
}

bool TGridEditor::IsMemoKey(const QKeyEvent* e) {
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_PageUp: case Qt::Key_PageDown:
    case Qt::Key_Insert: case Qt::Key_Delete: case Qt::Key_Backspace:
        return !(mods & Qt::AltModifier);  // caret, selection and clipboard keys
    default:
        break;
    }
    for (QKeySequence::StandardKey k : {QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                                        QKeySequence::SelectAll, QKeySequence::Undo, QKeySequence::Redo})
        if (e->matches(k)) return true;
    // Typing: a character without Ctrl or Alt.
    return !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) && !e->text().isEmpty() &&
           e->text().at(0).isPrint();
}

bool TGridEditor::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride && IsMemoKey(static_cast<QKeyEvent*>(e))) {
        e->accept();  // the key press comes to the memo instead of a menu shortcut
        return true;
    }
    return QPlainTextEdit::event(e);
}

void TGridEditor::changeEvent(QEvent* e) {
    QPlainTextEdit::changeEvent(e);
    // Read-only still moves the caret and selects with the keys, as a read-only memo does.
    if (e->type() == QEvent::ReadOnlyChange && isReadOnly())
        setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

void TGridEditor::keyPressEvent(QKeyEvent* e) {
    // Enter is no line break of the memo's own; Alt+Enter inserts one on key-up.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
    e->accept();  // the grid's key table does not apply while the editor has the focus
}

void TGridEditor::keyReleaseEvent(QKeyEvent* e) {
    e->accept();
    if (e->isAutoRepeat()) return;
    int key = e->key();
    KeyUp(key, e->modifiers());
}

void TGridEditor::KeyUp(int& Key, Qt::KeyboardModifiers Shift) {
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        if (Shift & Qt::AltModifier) {
            textCursor().insertText(QStringLiteral("\n"));  // a paragraph break: CR LF in Text()
        } else if (Grid) {
            Grid->CommitEdit();
            SetText(QString());
            hide();
            Grid->setFocus();
        }
    } else if (Key == Qt::Key_Escape) {
        Modified = false;
        SetText(QString());
        hide();
        if (Grid) Grid->setFocus();
    }
    GrowToText();
    if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

int TGridEditor::NeededHeight(int maxHeight) const {
    TCanvas& canvas = Grid->Canvas();
    TRect r{0, 0, std::max(Grid->ColWidths(Grid->Col()) - 20, 1), Grid->RowHeights(Grid->Row())};
    const int textHeight = canvas.DrawText(Text(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX, maxHeight);
    return textHeight + canvas.TextHeight(QStringLiteral("|")) / 2;
}

void TGridEditor::GrowToText() {
    if (!Grid) return;
    const int limit = Grid->y() + Grid->height() - y();  // growth ends at the grid's bottom
    if (limit <= 0) return;
    const int needed = NeededHeight(limit);
    if (needed > height() && y() + needed < Grid->y() + Grid->height()) resize(width(), needed);
}

void TGridEditor::ShowEveryLine() {
    if (!Grid || !parentWidget()) return;
    const int room = parentWidget()->height();
    const int h = std::min(NeededHeight(room), room);
    if (h <= height()) return;
    setGeometry(x(), std::max(0, std::min(y(), room - h)), width(), h);
}
