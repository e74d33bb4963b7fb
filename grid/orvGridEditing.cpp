// The in-place editor, the grid's keys, mouse and wheel, inserting and removing rows.
#include "grid/GridEditor.h"
#include "grid/orvGrid.h"
#include "platform/SystemColors.h"
#include "util/MemoryReserve.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPalette>

#include <new>
#include <utility>

void TOrvGrid::CreateEditor() {
    editor_ = new TGridEditor(this);
    editor_->hide();
}

void TOrvGrid::SetReadonly(bool v) {
    readonly_ = v;
    if (editor_) editor_->setReadOnly(v);
}

void TOrvGrid::OpenEditor(int ACol, int ARow, bool AtMouse, const QString& Append) {
    if (ACol < FixedCols() || ARow < FixedRows() || !editor_) return;
    // A cell of many megabytes: the memo's document is built only where there is room for it.
    QString text;
    try {
        text = Cells(ACol, ARow) + Append;
    } catch (const std::bad_alloc&) {
        ReportOutOfMemory(u"open the cell");
        return;
    }
    // The memo shows long paragraphs in blocks of a few thousand characters.
    const std::size_t paragraphs = std::size_t(text.count(QLatin1Char('\n')) + text.size() / 4000 + 1);
    if (!HasRoomForText(std::size_t(text.size()), paragraphs, false)) {
        ReportOutOfMemory(u"open the cell");
        return;
    }
    const QPoint P = QCursor::pos();
    const TRect r = CellRect(ACol, ARow);
    editor_->setGeometry(r.Left, r.Top, r.Width(), r.Height());
    editor_->setFont(Font());
    QPalette pal = editor_->palette();
    pal.setColor(QPalette::Text, ToQColor(Font().Color));  // the grid font's colour too
    editor_->setPalette(pal);
    editor_->SetText(text);
    editor_->Modified = false;
    editor_->show();
    editor_->setFocus();
    const int caret = AtMouse ? editor_->CharIndexAtPoint(editor_->viewport()->mapFromGlobal(P))
                              : editor_->document()->characterCount() - 1;
    // A cell of several lines opens showing them all, not its first and the top of the next.
    if (text.contains(u'\n') || text.contains(u'\r')) editor_->ShowEveryLine();
    editor_->SetCaretPos(caret);
    if (BeforeEdit) BeforeEdit(editor_, Col(), Row(), editor_->Text());
}

void TOrvGrid::OpenEditorAtMouse() {
    int c = -1, r = -1;
    CellUnderMouse(c, r);
    if (c == -1 || r == -1) return;
    OpenEditor(c, r, true, QString());
}

void TOrvGrid::CommitEdit() {
    if (!editor_ || editor_->isReadOnly()) return;
    const QString text = editor_->Text();
    editor_->Modified = Cells(Col(), Row()) != text;
    if (editor_->Modified) {
        SetCells(Col(), Row(), text);
        if (AfterEdit) AfterEdit(editor_, Col(), Row(), text);
    }
    // Pending paints and timers run; input waits, so a press being handled cannot see its own release.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TOrvGrid::CloseEditor() {
    if (!editor_ || editor_->isHidden() || editor_->Closing) return;
    editor_->Closing = true;  // events processed by the commit must not close it twice
    try {
        CommitEdit();
        editor_->SetText(QString());
        editor_->hide();
    } catch (...) {
    }
    editor_->Closing = false;
}

void TOrvGrid::PlaceEditor() {
    if (!editor_ || !editor_->isVisible() || !isVisible() || !window()->isVisible()) return;
    const TRect r = CellRect(Col(), Row());
    editor_->setGeometry(r.Left + 1, r.Top + 2, r.Width() - 2, r.Height() - 4);
}

void TOrvGrid::RemoveRow(int ARow) {
    if (ARow >= RowCount() || ARow < 0) return;
    bool Accept = true;
    if (BeforeRowDelete) BeforeRowDelete(this, Row(), Accept);
    if (!Accept) return;
    if ((ARow == FixedRows() && ARow == RowCount() - 1) || RowCount() <= 1) {
        ClearCells(TGridRect{0, ARow, ColCount() - 1, ARow});  // the only data row stays, emptied
    } else {
        DeleteRow(ARow);  // its cells go with it
        if (ARow < RowCount()) SetRow(ARow);
    }
    InvalidateGrid();
    if (AfterRowDelete) AfterRowDelete(this, Row());
}

void TOrvGrid::InsertRow(int ARow) {
    bool Accept = true;
    if (BeforeRowInsert) BeforeRowInsert(this, Row(), Accept);
    if (!Accept) return;
    if (ARow < FixedRows()) ARow = FixedRows();
    SetRowCount(RowCount() + 1);  // a new row is empty
    // The empty row travels up; heights stay where they are.
    for (int i = RowCount() - 1; i > ARow; --i) RowMoved(i, i - 1);
    if (AfterRowInsert) AfterRowInsert(this, Row());
}

QString TOrvGrid::GetEditText(int c, int r) {
    SavedEditText = Cells(Col(), Row());
    QString value = SavedEditText;
    if (OnGetEditText) OnGetEditText(this, c, r, value);
    return value;
}

void TOrvGrid::KeyDown(int& key, Qt::KeyboardModifiers shift) {
    const int k = key;
    const bool ctrl = shift & Qt::ControlModifier, alt = shift & Qt::AltModifier, sh = shift & Qt::ShiftModifier;
    if (k == Qt::Key_Down && Row() == RowCount() - 1 && AutoRowIncrement) SetRowCount(RowCount() + 1);
    TStringGrid::KeyDown(key, shift);
    if (k == Qt::Key_Delete && sh) ClearSelection();
    if (k == Qt::Key_Delete && ctrl && AllowRowDelete) RemoveRow(Row());
    if (k == Qt::Key_Insert && alt && AllowRowInsert) InsertRow(Row());
    if ((k == Qt::Key_Insert || k == Qt::Key_C) && ctrl) CopyToClipboard();
    if ((k == Qt::Key_Insert && sh) || (k == Qt::Key_V && ctrl)) PasteFromClipboard();
    if (k == Qt::Key_Copy) CopyToClipboard();  // the keyboard's own copy and paste keys
    if (k == Qt::Key_Paste) PasteFromClipboard();
    if (ctrl && alt && sh) SetRightToLeft(!RightToLeft());
    if (k == Qt::Key_A && ctrl) SelectAll();
}

void TOrvGrid::KeyUp(int& key, Qt::KeyboardModifiers shift) {
    // Only releases whose press came here arrive (the grid's own key bookkeeping): a Return that
    // closed a message above the table must not open a cell.
    TStringGrid::KeyUp(key, shift);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) && AllowEdit)
        OpenEditor(Col(), Row(), false, QString());
}

void TOrvGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) {
    if (editor_ && editor_->OpenedByDoubleClick) {
        // The press of the double click that just opened the editor: the cell is current
        // already, and a new cell request would close the editor again.
        editor_->OpenedByDoubleClick = false;
        return;
    }
    if (editor_ && !editor_->isHidden()) {
        int c = -1, r = -1;
        MouseToCell(x, y, c, r);
        if (c != Col() && r != Row()) CloseEditor();
    }
    TStringGrid::MouseDown(button, shift, x, y);
}

void TOrvGrid::DblClick() {
    if (AllowEdit) {
        OpenEditorAtMouse();
        if (editor_ && !editor_->isHidden()) editor_->OpenedByDoubleClick = true;
    }
    TStringGrid::DblClick();
}

bool TOrvGrid::DoMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPoint& pos) {
    if (!(shift & (Qt::ControlModifier | Qt::AltModifier))) return TStringGrid::DoMouseWheel(shift, delta, pos);
    TFont f = Font();
    const int size = f.Size();
    if (delta < 0 && size > 6)
        f.SetSize(size - 1);
    else if (delta > 0 && size < 18)
        f.SetSize(size + 1);
    if (f.Size() != size) {
        SetFont(f);
        TCanvas& canvas = Canvas();
        canvas.Font = Font();  // measure in the new size, not the one the last paint left
        SetDefaultRowHeight(canvas.TextHeight(QStringLiteral("|")) + 10);
    }
    return true;
}
