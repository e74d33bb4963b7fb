#pragma once
// TGridEditor: the multi-line memo the grid lays over one cell to show and edit its
// whole text. Enter commits, Escape discards, Alt+Enter inserts a line break.
#include <QPlainTextEdit>
#include <functional>

class TOrvGrid;

class TGridEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TGridEditor(TOrvGrid* AOwner);

    bool NumberOnly = false;  // stored only
    TOrvGrid* Grid = nullptr;
    bool Modified = false;    // set by the grid's commit: the text differed from the cell
    bool OpenedByDoubleClick = false;  // keeps the focus through the press that follows
    bool Closing = false;     // a close in progress (the commit processes pending events)

    // The memo's text with CR LF line breaks; exactly the text last set while unedited.
    // Paragraphs of thousands of characters are shown in blocks that Text() joins again.
    QString Text() const;
    void SetText(const QString& s);
    // Character index under a client point of the editor.
    int CharIndexAtPoint(const QPoint& P) const;
    int CaretPos() const;
    void SetCaretPos(int pos);
    // The editor's key-up step: Enter, Alt+Enter, Escape, then growth to the text.
    virtual void KeyUp(int& Key, Qt::KeyboardModifiers Shift);
    // Grows the editor to the height its text needs within the grid, never shrinking.
    void GrowToText();
    // Makes the editor tall enough for every line of its text, as far as the grid's rows
    // show, moving it up where the rows below leave too little room.
    void ShowEveryLine();

    // The memo's own key-up event, raised after the editor's key-up step.
    std::function<void(TGridEditor*, int&, Qt::KeyboardModifiers)> OnKeyUp;

    // Keys the memo handles itself, ahead of any shortcut of the window it lies on.
    static bool IsMemoKey(const QKeyEvent* e);

protected:
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    // Copy and drag take the selected text without the display's soft breaks.
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString WithoutSoftBreaks(QString s) const;
    // The height the grid's measure gives the text, up to maxHeight.
    int NeededHeight(int maxHeight) const;

    QString setText_;
    bool softBreaks_ = false;  // long paragraphs shown in blocks (see SetText)
};
