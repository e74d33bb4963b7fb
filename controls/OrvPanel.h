#pragma once
// A container panel that paints itself: flat rounded border or raised frame, optional
// vertical gradient and picture, an aligned caption, and switching its children on and off.
#include "controls/OrvGeneral.h"
#include "controls/OrvTypes.h"

#include <QImage>
#include <QWidget>

class QPainter;

class TOrvPanel : public QWidget {
    Q_OBJECT
public:
    explicit TOrvPanel(QWidget* parent = nullptr);

    // The base panel's own properties.
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; update(); }
    TColor Color() const { return FColor; }
    void SetColor(TColor value) { FColor = value; update(); }
    TColor FontColor() const { return FFontColor; }
    void SetFontColor(TColor value) { FFontColor = value; update(); }
    TOrvAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TOrvAlignment value) { FAlignment = value; update(); }
    Qt::LayoutDirection BiDiMode() const { return layoutDirection(); }
    void SetBiDiMode(Qt::LayoutDirection mode) { setLayoutDirection(mode); update(); }

    // The panel keeps its own copy of the picture.
    const QImage& Picture() const { return FPicture; }
    void SetPicture(const QImage& value) { FPicture = value; update(); }
    bool PictureStrech() const { return FPlacement.Stretch; }
    void SetPictureStrech(bool v) { FPlacement.Stretch = v; update(); }
    bool PictureCentered() const { return FPlacement.Centered; }
    void SetPictureCentered(bool v) { FPlacement.Centered = v; update(); }
    bool PictureAdjusted() const { return FPlacement.Adjusted; }
    void SetPictureAdjusted(bool v) { FPlacement.Adjusted = v; update(); }
    bool ShowPicture() const { return FShowPicture; }
    void SetShowPicture(bool v) { FShowPicture = v; update(); }
    bool Flat() const { return FFlat; }
    void SetFlat(bool v) { FFlat = v; update(); }
    TOrvBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TOrvBorderStyle v) { FBorderStyle = v; update(); }
    TColor PenColor() const { return FPenColor; }
    void SetPenColor(TColor v) { FPenColor = v; update(); }
    bool Gradiant() const { return FGradiant; }
    void SetGradiant(bool v) { FGradiant = v; update(); }
    TOrvVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
    void SetVerticalAlignment(TOrvVerticalAlignment v) { FVerticalAlignment = v; update(); }
    bool EnableControls() const { return FEnableControls; }
    // Enables or disables every child control; the panel's own state stays.
    void SetEnableControls(bool value);

    // Stored only.
    bool Checked() const { return FChecked; }
    void SetChecked(bool v) { FChecked = v; }
    QString TextTag() const { return FTextTag; }
    void SetTextTag(const QString& v) { FTextTag = v; }

    TOrvNotifyEvent OnMouseEnter, OnMouseLeave;

    // Where the picture is drawn, in panel coordinates.
    TRect PictureRect() const;
    // Draws the picture stretched into PictureRect.
    void DrawPicture(QPainter& painter) const;
    // Sets every child control's enabled state.
    void EnableChildControls(bool value);

protected:
    virtual void DoMouseEnter();
    virtual void DoMouseLeave();
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    QString FCaption;
    TColor FColor = clBtnFace, FFontColor = clWindowText;
    TOrvAlignment FAlignment = TOrvAlignment::Center;
    QImage FPicture;
    TPicturePlacement FPlacement;
    bool FShowPicture = true, FFlat = true, FGradiant = false, FEnableControls = true;
    bool FChecked = false;
    TOrvBorderStyle FBorderStyle = TOrvBorderStyle::Single;
    TColor FPenColor = clSilver;
    TOrvVerticalAlignment FVerticalAlignment = TOrvVerticalAlignment::Top;
    QString FTextTag;
};
