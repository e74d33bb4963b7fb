/*
 * Declares TOrvLabel, a QLabel subclass. Its look is held in F-fields that paintEvent reads, while
 * the caption, alignment, word wrap and direction stay in the base QLabel. Each appearance setter
 * stores its value and calls update(), so the next paint shows it. Hover and mouse events are
 * passed to plain callback members, which are called only when set.
 */
#pragma once
// A label that paints itself: text shadow, vertical centring, a border and a selection
// frame that only one label among its siblings shows at a time.
#include "controls/OrvTypes.h"
#include "platform/Types.h"

#include <QLabel>

class TOrvLabel : public QLabel {
    Q_OBJECT
public:
    // Sets the tab order from the label's position among its parent's children; with no parent it
    // is 0.
    explicit TOrvLabel(QWidget* parent = nullptr);
    // Delegates to the parent-only constructor, then sets the caption.
    explicit TOrvLabel(const QString& caption, QWidget* parent = nullptr);

    // The base label's own properties.
    QString Caption() const { return text(); }
    // Unlike the other setters there is no update() here: setText on the base label schedules its
    // own repaint.
    void SetCaption(const QString& value) { setText(value); }
    TColor Color() const { return FColor; }
    // Background fill colour, unused while Transparent is set.
    void SetColor(TColor value) { FColor = value; update(); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value) { FFontColor = value; update(); }
    bool Transparent() const { return FTransparent; }
    // When set, paintEvent skips the background fill and whatever lies behind the label shows
    // through.
    void SetTransparent(bool value) { FTransparent = value; update(); }
    // Kept in the base label's alignment, so QLabel::setAlignment works alike.
    TOrvAlignment Alignment() const;
    void SetAlignment(TOrvAlignment value);
    bool WordWrap() const { return wordWrap(); }
    void SetWordWrap(bool value) { setWordWrap(value); update(); }
    bool ShowAccelChar() const { return FShowAccelChar; }
    // When false, DrawText gets DT_NOPREFIX, so '&' is drawn literally instead of marking an
    // accelerator.
    void SetShowAccelChar(bool value) { FShowAccelChar = value; update(); }
    Qt::LayoutDirection BiDiMode() const { return layoutDirection(); }
    // Stored as the widget's layout direction. RightToLeft turns on right-to-left reading and
    // swaps left and right justification when painting.
    void SetBiDiMode(Qt::LayoutDirection mode) { setLayoutDirection(mode); update(); }

    TColor ShadowColor() const { return FShadowColor; }
    // clNone, the default, turns the shadow off.
    void SetShadowColor(TColor value) { FShadowColor = value; update(); }
    bool Border() const { return FBorder; }
    // The frame is drawn only while this is true. Half of BorderWidth still insets the text even
    // when it is false.
    void SetBorder(bool value) { FBorder = value; update(); }
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value) { FBorderColor = value; update(); }
    int BorderWidth() const { return FBorderWidth; }
    // One value sets the frame's pen width, the inset of the selection frame and, halved, the text
    // inset.
    void SetBorderWidth(int value) { FBorderWidth = value; update(); }
    bool VericalCenter() const { return FVericalCenter; }
    // When true, the caption is measured and its top moved so the text block sits midway down the
    // label.
    void SetVericalCenter(bool value) { FVericalCenter = value; update(); }
    bool Selected() const { return FSelected; }
    // Selecting a label clears Selected on its sibling labels.
    void SetSelected(bool value);

    // Each callback receives the label as sender; unset callbacks are skipped.
    TOrvNotifyEvent OnMouseLeave, OnMouseEnter, OnClick, OnDblClick;
    // These also receive the button, the modifiers and the position in the label's own
    // coordinates.
    TOrvMouseEvent OnMouseDown, OnMouseUp, OnMouseMove;

    // Stored for the application only; nothing on screen depends on them.
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool v) { FTabStop = v; }
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int v) { FTabOrder = v; }
    QString CaptionA() const { return FCaptionA; }
    void SetCaptionA(const QString& v) { FCaptionA = v; }
    QString CaptionL() const { return FCaptionL; }
    void SetCaptionL(const QString& v) { FCaptionL = v; }
    bool FieldReadOnly() const { return FFieldReadOnly; }
    void SetFieldReadOnly(bool v) { FFieldReadOnly = v; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool v) { FReadOnly = v; }
    bool KeepLastValue() const { return FKeepLastValue; }
    void SetKeepLastValue(bool v) { FKeepLastValue = v; }
    QString RecordSource() const { return FRecordSource; }
    void SetRecordSource(const QString& v) { FRecordSource = v; }
    QString FieldName() const { return FFieldName; }
    void SetFieldName(const QString& v) { FFieldName = v; }
    QString Title() const { return FTitle; }
    void SetTitle(const QString& v) { FTitle = v; }
    QString Description() const { return FDescription; }
    void SetDescription(const QString& v) { FDescription = v; }
    QString DefaultValue() const { return FDefaultValue; }
    void SetDefaultValue(const QString& v) { FDefaultValue = v; }
    QString LookupControl() const { return FLookupControl; }
    void SetLookupControl(const QString& v) { FLookupControl = v; }
    QString LookupSourceName() const { return FLookupSourceName; }
    void SetLookupSourceName(const QString& v) { FLookupSourceName = v; }
    int Size() const { return FSize; }
    void SetSize(int v) { FSize = v; }
    int FieldType() const { return FFieldType; }
    void SetFieldType(int v) { FFieldType = v; }
    bool NumberOnly() const { return FNumberOnly; }
    void SetNumberOnly(bool v) { FNumberOnly = v; }
    int MaxNumber() const { return FMaxNumber; }
    void SetMaxNumber(int v) { FMaxNumber = v; }

protected:
    // Called from enterEvent and leaveEvent; they fire OnMouseEnter and OnMouseLeave, so an
    // override keeps the callbacks only if it calls these base versions.
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    // Defaults: button-face background, window-text caption, no shadow, and a grey one-pixel
    // border hidden until Border is set.
    TColor FColor = clBtnFace, FFontColor = clWindowText;
    bool FTransparent = false, FShowAccelChar = true;
    TColor FShadowColor = clNone, FBorderColor = clGray;
    int FBorderWidth = 1;
    bool FBorder = false, FVericalCenter = false, FSelected = false;
    // Set by a left press and cleared by every release; a click needs it.
    bool FPressed = false;

    bool FTabStop = false;
    // Starts as the label's index among its parent's children, assigned in the constructor.
    int FTabOrder = 0;
    QString FCaptionA, FCaptionL;
    bool FFieldReadOnly = false, FReadOnly = false, FKeepLastValue = false;
    QString FRecordSource, FFieldName, FTitle, FDescription, FDefaultValue, FLookupControl,
        FLookupSourceName;
    int FSize = 0, FFieldType = 0;
    bool FNumberOnly = false;
    int FMaxNumber = 0;
};
