#include "GridEditor.h"
#include "orvGrid.h"

#include <QKeyEvent>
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
    hide();
}

QString TGridEditor::Text() const {
    if (!document()->isModified()) return setText_;
    QString s = toPlainText();
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));  // the memo's line breaks are CR LF
    return s;
}

void TGridEditor::SetText(const QString& s) {
    setText_ = s;
    setPlainText(s);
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

void TGridEditor::GrowToText() {
    if (!Grid) return;
    TCanvas& canvas = Grid->Canvas();
    const int limit = Grid->y() + Grid->height() - y();  // growth ends at the grid's bottom
    if (limit <= 0) return;
    TRect r{0, 0, std::max(Grid->ColWidths(Grid->Col()) - 20, 1), Grid->RowHeights(Grid->Row())};
    const int textHeight = canvas.DrawText(Text(), r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX, limit);
    const int needed = textHeight + canvas.TextHeight(QStringLiteral("|")) / 2;
    if (needed > height() && y() + needed < Grid->y() + Grid->height()) resize(width(), needed);
}
