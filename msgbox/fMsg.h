#pragma once
// TfrmMsg: the program's own message window. Borderless and slightly transparent, it lays
// itself out when shown (width from the longest line, height from the text), paints its
// caption, text and frame, shows the buttons the style asks for in English or Arabic, and
// records the chosen button as a message-box result code.
#include "msgbox/MsgConsts.h"
#include "msgbox/MsgLayout.h"
#include "platform/Types.h"

#include <QDialog>
#include <QFont>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class TCanvas;
class TMsgImage;

class TfrmMsg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMsg(QWidget* parent = nullptr);

    // Set before showing.
    unsigned Style = 0;
    QString MessageText;
    QString CaptionText;
    TColor BackColor = 0;      // 0 keeps the white background
    QString ButtonCaptions;    // optional replacement captions, comma separated

    // Kept by the window.
    QString TitlePart, BodyPart;
    int CurrentButton = 1;
    int ButtonCount = 0;
    int ResultCode = 0;

    // Controls, named as on the form.
    QLabel* imgIcon = nullptr;
    QLabel* lblResult = nullptr;
    TMsgImage* imgHelp = nullptr;
    TMsgImage* btClose = nullptr;
    QPushButton* btOk = nullptr;
    QPushButton* btCancel = nullptr;
    QPushButton* btAbort = nullptr;
    QPushButton* btRetry = nullptr;
    QPushButton* btIgnore = nullptr;
    QPushButton* btYes = nullptr;
    QPushButton* btNo = nullptr;

    QPushButton* Button(msgbox::TMsgButton b) const;
    // The result code as the hidden label holds it.
    int Result() const;
    // Lays the window out for its current fields; done again whenever it is shown.
    void FormShow();
    // Raise and activate the window when it is shown.
    bool BringToFront = false;

    // Where the last layout put the two text parts (for checks of the drawn window).
    const msgbox::TTextBlock& TextBlock() const { return block_; }

    // Fonts the window uses, with metric-compatible and Arabic-capable fallbacks.
    QFont MeasureFont() const;
    QFont TitleFont() const;
    QFont BodyFont() const;
    QFont CaptionFont() const;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormPaint(TCanvas& canvas);
    bool FormKeyDown(QKeyEvent* e);
    void btClick(const QString& name);
    void btCloseMouseEnter();
    void btCloseMouseLeave();
    void DrawCaption(TCanvas& canvas);
    int DrawMessageText(TCanvas& canvas, bool measureOnly);
    int WidestDrawnLine() const;
    void ArrangeButtons(int bottom);
    void Choose(int result);
    void FocusCurrent();
    TColor WindowColor() const;

    std::array<QPushButton*, 7> buttons_{};
    msgbox::TTextBlock block_;
    QPixmap closePicture_, closeHoverPicture_;
    int buttonTop_ = 0;
    bool dragging_ = false;
    QPoint dragOffset_;
};
