/*
 * Both edit forms share one template, with kSingleLine choosing at compile time between the
 * QLineEdit calls and the QPlainTextEdit calls. Every text change goes through TextChanged, which
 * fires OnChange, may set the direction from the text's first characters, and re-filters the text
 * using FilterOptions, which subclasses extend. The right-to-left state is kept as style bits in
 * FExStyle. SetRightToLeft keeps those bits, the Qt layout direction and FCachedRightToLeft in
 * step, and ApplyVisualDirection turns the logical alignment into a physical one from those bits.
 * Keyboard shortcuts and the context menu call the same clipboard and undo operations, which raise
 * their events afterwards.
 */
#pragma once
// Behaviour shared by the multi-line and single-line edit controls: automatic reading
// direction, input filters, clipboard blocking and the after-operation events. One
// template over the Qt edit widget keeps both forms on the same code.
#include "controls/OrvGeneralQt.h"
#include "controls/OrvTypes.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>
#include <QWheelEvent>

#include <algorithm>
#include <type_traits>

template <class QtEdit>
class TOrvEditBase : public QtEdit {
    // Because the branches are chosen with if constexpr, each instantiation compiles only the
    // calls that exist on its own widget type.
    static constexpr bool kSingleLine = std::is_base_of_v<QLineEdit, QtEdit>;
    // These bits are set and cleared together, but IsRightToLeft reads back only WS_EX_RIGHT.
    static constexpr unsigned kRightToLeftStyles = WS_EX_RIGHT | WS_EX_RTLREADING | WS_EX_LEFTSCROLLBAR;

public:
    explicit TOrvEditBase(QWidget* parent = nullptr) : QtEdit(parent) {
        // This runs for typed input and for programmatic changes alike, including the SetText
        // calls that the filters make.
        QObject::connect(this, &QtEdit::textChanged, this, [this] { TextChanged(); });
        if constexpr (!kSingleLine) {
            QScrollBar* bar = this->verticalScrollBar();
            // When actionTriggered fires, sliderPosition already holds the target but value does
            // not, so FScrollPending marks a report for valueChanged to finish.
            QObject::connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar](int) {
                FScrollPending = true;
                // Pressing an arrow at the end moves nothing: report at once.
                if (bar->sliderPosition() == bar->value()) ReportVScroll();
            });
            QObject::connect(bar, &QAbstractSlider::valueChanged, this, [this](int) {
                // Value changes that no scroll action started, such as programmatic ones, are not
                // reported.
                if (FScrollPending) ReportVScroll();
            });
        }
        // With no style bits set yet, this applies the default left alignment.
        ApplyVisualDirection();
    }

    // Events, fired after the platform has done its part.
    TOrvNotifyEvent OnMouseEnter, OnMouseLeave, OnBIDIChange, OnChange;
    TOrvMouseWheelUpDownEvent OnMouseWheelDown, OnMouseWheelUp;
    TNotifyPasteEvent OnPaste;
    TNotifyCutEvent OnCut;
    TNotifyClearEvent OnClear;
    TNotifyUndoEvent OnUndo;
    TNotifyScrollEvent OnVScrollChange;

    QString Text() const {
        if constexpr (kSingleLine) return this->text(); else return this->toPlainText();
    }
    void SetText(const QString& text) {
        if constexpr (kSingleLine) this->setText(text); else this->setPlainText(text);
    }

    // Whether the control currently has the right-aligned style.
    bool IsRightToLeft() const { return (FExStyle & WS_EX_RIGHT) != 0; }
    bool RightToLeft() const { return IsRightToLeft(); }
    // The check is made against FCachedRightToLeft rather than the style bits. The style and the
    // cache are written before setLayoutDirection, so the LayoutDirectionChange handling, which
    // realigns and reloads the cache from FExStyle, sees the new state.
    void SetRightToLeft(bool value) {
        if (value == FCachedRightToLeft) return;
        FExStyle = value ? (FExStyle | kRightToLeftStyles) : (FExStyle & ~kRightToLeftStyles);
        FCachedRightToLeft = value;
        const Qt::LayoutDirection mode = value ? Qt::RightToLeft : Qt::LeftToRight;
        if (this->layoutDirection() != mode) this->setLayoutDirection(mode);
        ApplyVisualDirection();
        // The caret moves after the last character; for example, with the text "abc" it goes to
        // position 3.
        SetCaret(Text().size());
    }
    unsigned ExStyle() const { return FExStyle; }

    // The platform's bidirectional mode; the right-to-left style follows it.
    Qt::LayoutDirection BiDiMode() const { return this->layoutDirection(); }
    // Any mode other than Qt::RightToLeft, including Qt::LayoutDirectionAuto, clears the
    // right-to-left style.
    void SetBiDiMode(Qt::LayoutDirection mode) {
        this->setLayoutDirection(mode);
        SetRightToLeft(mode == Qt::RightToLeft);
    }

    bool AutoBiDI() const { return FAutoBiDI; }
    // Switching this on when there is text decides the direction right away from how the text
    // starts. Switching it off keeps the current direction.
    void SetAutoBiDI(bool value) {
        FAutoBiDI = value;
        const QString text = Text();
        if (value && !text.isEmpty()) SetRightToLeft(TextStartsRightToLeft(QStringViewU16(text)));
    }

    TOrvAlignment Alignment() const { return FAlignment; }
    // Alignment is stored in logical terms; ApplyVisualDirection mirrors it when the style is
    // right-to-left.
    void SetAlignment(TOrvAlignment value) {
        if (value == FAlignment) return;
        FAlignment = value;
        ApplyVisualDirection();
    }

    QString LocalName() const { return KeyboardLanguageName(); }

    bool NoCopy() const { return FNoCopy; }
    void SetNoCopy(bool value) { FNoCopy = value; }
    bool NoPaste() const { return FNoPaste; }
    void SetNoPaste(bool value) { FNoPaste = value; }

    bool NoKashida() const { return FNoKashida; }
    // Turning a filter on re-filters the existing text. Turning it off leaves the text as it is.
    void SetNoKashida(bool value) { SetTextFilter(FNoKashida, value, false); }
    bool NoSpace() const { return FNoSpace; }
    void SetNoSpace(bool value) { SetTextFilter(FNoSpace, value, false); }
    bool NumbersOnly() const { return FNumbersOnly; }
    // The numbers filter uses FilterNumber on the current text instead of the general filters.
    void SetNumbersOnly(bool value) { SetTextFilter(FNumbersOnly, value, true); }

    QString TextHint() const { return FTextHint; }
    void SetTextHint(const QString& value) {
        if (value == FTextHint) return;
        FTextHint = value;
        ApplyTextHint(value);
    }

    bool WantReturns() const { return FWantReturns; }
    void SetWantReturns(bool value) { FWantReturns = value; }

    // Stored for the application only.
    QString TagStr() const { return FTagStr; }
    void SetTagStr(const QString& v) { FTagStr = v; }
    QString DataSource() const { return FDataSource; }
    void SetDataSource(const QString& v) { FDataSource = v; }
    QString DataField() const { return FDataField; }
    void SetDataField(const QString& v) { FDataField = v; }

    QString LastPastedText() const { return FLastPastedText; }
    bool CachedRightToLeft() const { return FCachedRightToLeft; }

    // The clipboard and editing operations, each followed by its event.
    void CutToClipboard() {
        // A read-only edit skips the cut, but OnCut still fires.
        if (!this->isReadOnly()) this->cut();
        if (OnCut) OnCut(this);
    }
    void CopyToClipboard() {
        // With NoCopy the system clipboard is emptied instead of written, so whatever it held
        // before is lost as well.
        if (FNoCopy) {
            QGuiApplication::clipboard()->clear();
            return;
        }
        this->copy();
    }
    void PasteFromClipboard() {
        if (FNoPaste) return;
        if (this->isReadOnly()) return;  // a read-only edit takes no paste
        // This records where the insertion begins, the selection start or else the caret, so that
        // DoPaste can place the caret afterwards.
        FPasteStart = SelStart();
        this->paste();
        DoPaste();
    }
    void ClearSelection() {
        if (!this->isReadOnly()) {
            if constexpr (kSingleLine) {
                // Without a selection, del() would remove the character to the right of the
                // cursor, so it is only called when text is selected.
                if (this->hasSelectedText()) this->del();
            } else {
                QTextCursor cursor = this->textCursor();
                cursor.removeSelectedText();
                this->setTextCursor(cursor);
            }
        }
        // OnClear fires even when the edit is read-only or nothing was removed.
        if (OnClear) OnClear(this);
    }
    void Undo() {
        if (!this->isReadOnly()) this->undo();
        // OnUndo fires even when nothing was undone.
        if (OnUndo) OnUndo(this);
    }

    int SelStart() const {
        if constexpr (kSingleLine) {
            // QLineEdit gives -1 for selectionStart when nothing is selected, so the cursor
            // position stands in for it.
            return this->hasSelectedText() ? this->selectionStart() : this->cursorPosition();
        } else {
            return this->textCursor().selectionStart();
        }
    }
    int SelLength() const {
        if constexpr (kSingleLine) {
            // The length is counted in UTF-16 code units, the same unit as the positions.
            return int(this->selectedText().size());
        } else {
            const QTextCursor c = this->textCursor();
            return c.selectionEnd() - c.selectionStart();
        }
    }
    void SetSelection(int start, int length) {
        const int size = int(Text().size());
        // Out-of-range values are clamped. For a 5-character text, start 7 with length 3 becomes
        // start 5 with length 0, and start 2 with length 10 becomes length 3.
        start = std::clamp(start, 0, size);
        length = std::clamp(length, 0, size - start);
        if constexpr (kSingleLine) {
            // A zero length only moves the cursor instead of making an empty selection.
            if (length > 0) this->setSelection(start, length); else this->setCursorPosition(start);
        } else {
            QTextCursor c = this->textCursor();
            // The anchor is set at the start and the position at the end, so the caret ends up
            // after the selection.
            c.setPosition(start);
            c.setPosition(start + length, QTextCursor::KeepAnchor);
            this->setTextCursor(c);
        }
    }
    void SetCaret(int position) { SetSelection(position, 0); }

protected:
    // Shows the cue banner while the control has no focus.
    virtual void ApplyTextHint(const QString& text) {
        // While the edit has focus the hint stays hidden; the focus handlers below show it again
        // and hide it.
        this->setPlaceholderText(this->hasFocus() ? QString() : text);
    }

    // TOrvCustomEdit overrides this to add MaxNumber and MinNumber.
    virtual TInputFilterOptions FilterOptions() const {
        TInputFilterOptions options;
        options.NoKashida = FNoKashida;
        options.NoSpace = FNoSpace;
        options.NumbersOnly = FNumbersOnly;
        return options;
    }

    virtual void DoMouseEnter() { if (OnMouseEnter) OnMouseEnter(this); }
    virtual void DoMouseLeave() { if (OnMouseLeave) OnMouseLeave(this); }

    // After the platform pasted: records the clipboard's Unicode text, leaves the caret
    // after the pasted range and reports the text through OnPaste.
    virtual void DoPaste() {
        // A read-only edit, or a clipboard with no text, records nothing and raises no event.
        if (this->isReadOnly()) return;
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        if (!data || !data->hasText()) return;
        FLastPastedText = ReadClipboardUnicodeText();
        // The range is taken from where the paste began, not by stepping back the
        // clipboard's length: that would eat earlier text whenever the edit inserted
        // less (length limit, filters, line breaks in a single line). Writing the same
        // text again over the range would change nothing, so the platform's insertion
        // stands.
        SetCaret(std::max(FPasteStart, SelStart()));
        if (OnPaste) OnPaste(this, FLastPastedText);
    }

    void keyPressEvent(QKeyEvent* e) override {
        // Shortcuts are taken here so that typed cut, copy, paste and undo keep to NoCopy and
        // NoPaste and fire the same events as the menu.
        if (e->matches(QKeySequence::Cut)) { CutToClipboard(); e->accept(); return; }
        if (e->matches(QKeySequence::Copy)) { CopyToClipboard(); e->accept(); return; }
        if (e->matches(QKeySequence::Paste)) { PasteFromClipboard(); e->accept(); return; }
        if (e->matches(QKeySequence::Undo)) { Undo(); e->accept(); return; }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // A single-line edit lets QLineEdit emit returnPressed without inserting anything. A
        // multi-line edit ignores the key so that it reaches the parent widget.
        if (enter && !FWantReturns) {
            if constexpr (kSingleLine) QtEdit::keyPressEvent(e);  // returnPressed, no text
            else e->ignore();
            return;
        }
        QtEdit::keyPressEvent(e);
    }

    // The usual edit menu, its entries going through the operations above.
    void contextMenuEvent(QContextMenuEvent* e) override {
        // The menu is freed when it closes, and since this edit is its parent it is also freed
        // with the edit.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        const bool writable = !this->isReadOnly();
        const bool selected = SelLength() > 0;
        const bool hasText = !Text().isEmpty();
        // Each entry's enabled state is worked out once, when the menu opens. Triggering an entry
        // calls the member operation on this edit.
        auto add = [&](const char* name, const QString& text, QKeySequence::StandardKey key,
                       bool enabled, void (TOrvEditBase::*op)()) {
            QAction* action = menu->addAction(text);
            action->setObjectName(QLatin1String(name));
            action->setShortcut(key);
            action->setEnabled(enabled);
            QObject::connect(action, &QAction::triggered, this, [this, op] { (this->*op)(); });
        };
        add("edit-undo", QStringLiteral("&Undo"), QKeySequence::Undo,
            writable && this->UndoAvailable(), &TOrvEditBase::Undo);
        menu->addSeparator();
        add("edit-cut", QStringLiteral("Cu&t"), QKeySequence::Cut, writable && selected,
            &TOrvEditBase::CutToClipboard);
        // Copy needs only a selection; with NoCopy set, this entry clears the clipboard instead.
        add("edit-copy", QStringLiteral("&Copy"), QKeySequence::Copy, selected,
            &TOrvEditBase::CopyToClipboard);
        // Paste stays disabled while the clipboard holds no text or NoPaste is set.
        add("edit-paste", QStringLiteral("&Paste"), QKeySequence::Paste,
            writable && !FNoPaste && !QGuiApplication::clipboard()->text().isEmpty(),
            &TOrvEditBase::PasteFromClipboard);
        add("edit-delete", QStringLiteral("Delete"), QKeySequence::UnknownKey, writable && selected,
            &TOrvEditBase::ClearSelection);
        menu->addSeparator();
        add("select-all", QStringLiteral("Select All"), QKeySequence::SelectAll, hasText,
            &TOrvEditBase::SelectAllText);
        // popup does not block, so this handler returns while the menu is still open.
        menu->popup(e->globalPos());
    }

    void SelectAllText() { this->selectAll(); }

    bool UndoAvailable() const {
        if constexpr (kSingleLine) return this->isUndoAvailable();
        else return this->document()->isUndoAvailable();
    }

    void enterEvent(QEnterEvent* e) override {
        QtEdit::enterEvent(e);
        DoMouseEnter();
    }
    void leaveEvent(QEvent* e) override {
        QtEdit::leaveEvent(e);
        DoMouseLeave();
    }

    void wheelEvent(QWheelEvent* e) override {
        const int dy = e->angleDelta().y();
        // A negative vertical delta picks OnMouseWheelDown; a delta of zero reaches neither
        // handler.
        const TOrvMouseWheelUpDownEvent& handler = dy < 0 ? OnMouseWheelDown : OnMouseWheelUp;
        if (dy != 0 && handler) {
            bool handled = false;
            handler(this, e->modifiers(), e->position().toPoint(), handled);
            // When the handler sets handled, the event is consumed and the edit does not scroll.
            if (handled) { e->accept(); return; }
        }
        QtEdit::wheelEvent(e);
    }

    void changeEvent(QEvent* e) override {
        QtEdit::changeEvent(e);
        if (e->type() == QEvent::LayoutDirectionChange) {
            ApplyVisualDirection();
            // The cache is reloaded from the style bits, not from the layout direction, so a
            // layout change on its own does not flip the right-to-left style.
            FCachedRightToLeft = IsRightToLeft();
            if (OnBIDIChange) OnBIDIChange(this);
        }
    }

    void focusInEvent(QFocusEvent* e) override {
        QtEdit::focusInEvent(e);
        this->setPlaceholderText(QString());
    }
    void focusOutEvent(QFocusEvent* e) override {
        QtEdit::focusOutEvent(e);
        this->setPlaceholderText(FTextHint);
    }

private:
    // The direction and filter steps run after every change of the text.
    void TextChanged() {
        // When a filter rewrites the text, SetText starts a nested call, so OnChange fires again
        // for the filtered text.
        if (OnChange) OnChange(this);
        // Filters give the same text when run again; the guard only stops a runaway.
        if (FChangeDepth > 4) return;
        ++FChangeDepth;
        const QString text = Text();
        if (FAutoBiDI && !text.isEmpty()) SetRightToLeft(TextStartsRightToLeft(QStringViewU16(text)));
        const TInputFilterOptions options = FilterOptions();
        if (options.NoKashida || options.NoSpace || options.NumbersOnly) {
            // The caret is saved because SetText moves it. If the filtered text is shorter,
            // SetCaret clamps it; for example, a caret at 6 in text cut to 4 characters lands at
            // 4.
            const int caret = SelStart();
            const QString filtered =
                U16ToQString(ApplyInputFilters(QStringViewU16(text), options, UserDecimalSeparator()));
            // Writing only when the text differs keeps the nested call from rewriting the text
            // again.
            if (filtered != text) {
                SetText(filtered);
                SetCaret(caret);
            }
        }
        --FChangeDepth;
    }

    // The flag is passed by reference so one routine serves all three filters. The rewrite here
    // restores no caret, and its SetText runs TextChanged, which filters again with all the
    // options.
    void SetTextFilter(bool& flag, bool value, bool numbers) {
        if (flag == value) return;
        flag = value;
        const QString text = Text();
        if (!value || text.isEmpty()) return;
        const std::u16string filtered = numbers
            ? FilterNumber(QStringViewU16(text), FilterOptions(), UserDecimalSeparator())
            : ApplyInputFilters(QStringViewU16(text), FilterOptions(), UserDecimalSeparator());
        if (U16ToQString(filtered) != text) SetText(U16ToQString(filtered));
    }

    // Alignment in physical terms: the right-to-left style mirrors left and right.
    void ApplyVisualDirection() {
        // Centre is the default. Left and right swap when the style is mirrored, so LeftJustify
        // with the right-to-left style gives Qt::AlignRight.
        Qt::Alignment h = Qt::AlignHCenter;
        const bool mirrored = IsRightToLeft();
        if (FAlignment == TOrvAlignment::LeftJustify) h = mirrored ? Qt::AlignRight : Qt::AlignLeft;
        if (FAlignment == TOrvAlignment::RightJustify) h = mirrored ? Qt::AlignLeft : Qt::AlignRight;
        if constexpr (kSingleLine) {
            // AlignAbsolute stops Qt from mirroring left and right a second time under a
            // right-to-left layout.
            this->setAlignment(h | Qt::AlignAbsolute | Qt::AlignVCenter);
        } else {
            QTextOption option = this->document()->defaultTextOption();
            option.setAlignment(h | Qt::AlignAbsolute);
            // The document's text direction follows the widget's layout direction.
            option.setTextDirection(this->layoutDirection());
            this->document()->setDefaultTextOption(option);
        }
    }

    void ReportVScroll() {
        // Clearing the flag first means that later value changes wait for the next scroll action.
        FScrollPending = false;
        // The position travels as 16 bits; past 32767 lines it stays at the top of the
        // range instead of wrapping to a negative number.
        const int position = std::clamp(this->verticalScrollBar()->value(), -32768, 32767);
        if (OnVScrollChange) OnVScrollChange(this, std::int16_t(position));
    }

    unsigned FExStyle = 0;
    // This is the direction last applied; SetRightToLeft compares against it to skip repeated
    // settings.
    bool FCachedRightToLeft = false;
    bool FAutoBiDI = false;
    bool FNoCopy = false, FNoPaste = false;
    bool FNoKashida = false, FNoSpace = false, FNumbersOnly = false;
    // Multi-line edits accept Return by default; single-line edits do not.
    bool FWantReturns = !kSingleLine;
    bool FScrollPending = false;
    int FChangeDepth = 0;
    // Written by PasteFromClipboard just before paste and read by DoPaste.
    int FPasteStart = 0;
    TOrvAlignment FAlignment = TOrvAlignment::LeftJustify;
    QString FTextHint, FTagStr, FDataSource, FDataField, FLastPastedText;
};
