/*
 * TfrmMsg is a frameless stay-on-top message dialog, drawn by hand through the platform canvas,
 * that takes its buttons, icon and geometry from the msgbox layout and key functions. Showing it
 * runs FormShow, which splits MessageText into title and body, sizes the window from measured text
 * and places the buttons. Painting then redraws caption, text and frame, using the block_ and
 * buttonTop_ that sizing left behind. Keys reach FormKeyDown through an event filter on the dialog
 * and on each button, and clicks come through btClick. Both end in Choose, which stores the result
 * in ResultCode and in the hidden lblResult that Result() reads.
 */
#include "msgbox/fMsg.h"
#include "platform/QtText.h"

#include "platform/GdiCanvas.h"
#include "platform/SystemColors.h"
#include "msgbox/MsgAssets.h"
#include "msgbox/MsgImage.h"
#include "msgbox/MsgKeys.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

using namespace msgbox;

namespace {

// Must follow TMsgButton's declared order, because Button() indexes buttons_ by the enum's value
// and the constructor fills buttons_ in this order.
constexpr TMsgButton kAllButtons[] = {TMsgButton::Ok,    TMsgButton::Cancel, TMsgButton::Abort,
                                      TMsgButton::Retry, TMsgButton::Ignore, TMsgButton::Yes,
                                      TMsgButton::No};


QSize ScreenSize() {
    const QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen the size is empty, and CapToScreen then sets no limit.
    return s ? s->geometry().size() : QSize();
}

// A line as measured: a line past the measured length is wider than any screen anyway.
QString MeasuredLine(std::u16string_view line) {
    // Cuts a line at kMeasuredLineChars code units, which keeps measuring bounded for huge lines.
    return U16ToQString(line.substr(0, std::min(line.size(), kMeasuredLineChars)));
}

// Points to pixels as the platform does it: rounded at the screen's logical DPI.
int PointsToPixels(int points) {
    const QScreen* s = QGuiApplication::primaryScreen();
    const double dpi = s ? s->logicalDotsPerInchY() : 96.0;
    // Example: 8 points at 96 DPI give 8 × 96 / 72 ≈ 10.67, rounded to 11 pixels; 96 stands in
    // when there is no screen.
    return qRound(points * dpi / 72.0);
}

QFont MakeFont(const QStringList& families, int points, bool bold) {
    QFont f;
    f.setFamilies(families);
    // A pixel size rather than a point size, so the font follows PointsToPixels' rounding.
    f.setPixelSize(PointsToPixels(points));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Each list names fallbacks that Qt tries when the earlier families are missing.
const QStringList kCalibri = {"Calibri", "Carlito", "Noto Sans Arabic", "DejaVu Sans"};
const QStringList kArial = {"Arial", "Liberation Sans", "Noto Sans Arabic", "DejaVu Sans"};
const QStringList kTahoma = {"Tahoma", "DejaVu Sans", "Noto Sans Arabic"};

}  // namespace

TfrmMsg::TfrmMsg(QWidget* parent) : QDialog(parent) {
    // Above every other window of the program, the Find dialog that stays on top included.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // About 94% opaque.
    setWindowOpacity(240 / 255.0);
    // Qt skips erasing the background; DrawCaption fills the whole window first on each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setPalette(LightPalette());  // its buttons keep their light colours on its white under any theme
    resize(329, 151);
    setFont(MakeFont(kTahoma, 8, false));

    imgIcon = new QLabel(this);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setGeometry(kIconLeft, kIconTop, kIconBox, kIconBox);
    imgIcon->setAlignment(Qt::AlignCenter);
    // Clicks on the icon fall through to the dialog, so they start a window drag as well.
    imgIcon->setAttribute(Qt::WA_TransparentForMouseEvents);

    lblResult = new QLabel(QStringLiteral("0"), this);
    lblResult->setObjectName("lblResult");
    // Holds the result as text; Result() parses it back.
    lblResult->hide();

    imgHelp = new TMsgImage(this);
    imgHelp->setObjectName("imgHelp");
    imgHelp->setFixedSize(16, 16);
    imgHelp->setPicture(HelpPicture());
    imgHelp->setCursor(Qt::PointingHandCursor);
    imgHelp->setToolTip(QStringLiteral("تعليمات"));
    imgHelp->hide();
    // Help goes through the same name lookup as the buttons and records IDHELP without closing.
    connect(imgHelp, &TMsgImage::clicked, this, [this] { btClick("imgHelp"); });

    // Both close pictures are made once; hovering swaps between them.
    closePicture_ = ClosePicture(false);
    closeHoverPicture_ = ClosePicture(true);
    btClose = new TMsgImage(this);
    btClose->setObjectName("btClose");
    btClose->setFixedSize(31, 20);
    btClose->setPicture(closePicture_);
    connect(btClose, &TMsgImage::clicked, this, [this] { btClick("btClose"); });
    connect(btClose, &TMsgImage::entered, this, &TfrmMsg::btCloseMouseEnter);
    connect(btClose, &TMsgImage::left, this, &TfrmMsg::btCloseMouseLeave);

    QPushButton** fields[] = {&btOk, &btCancel, &btAbort, &btRetry, &btIgnore, &btYes, &btNo};
    for (size_t i = 0; i < buttons_.size(); ++i) {
        auto* b = new QPushButton(this);
        const QString name = U16ToQString(ButtonName(kAllButtons[i]));
        b->setObjectName(name);
        b->setFixedSize(kButtonWidth, kButtonHeight);
        // Not auto-default, so focus alone does not make a button the Enter target; Enter goes
        // through the key table.
        b->setAutoDefault(false);
        b->hide();
        connect(b, &QPushButton::clicked, this, [this, name] { btClick(name); });
        // The focused button receives keys before the dialog, so every button is filtered too.
        b->installEventFilter(this);
        buttons_[i] = b;
        *fields[i] = b;
    }
    installEventFilter(this);
}

QPushButton* TfrmMsg::Button(TMsgButton b) const { return buttons_[size_t(b)]; }

// Parses lblResult's text, which is "0" until Choose runs.
int TfrmMsg::Result() const { return lblResult->text().toInt(); }

QFont TfrmMsg::MeasureFont() const {
    // The measuring font is bold Arial and differs from the drawn fonts, which is why FormShow
    // widens the window with WidestDrawnLine.
    return MakeFont(kArial, (Style & MB_RTLREADING) ? 12 : 10, true);
}
QFont TfrmMsg::TitleFont() const { return MakeFont(kCalibri, (Style & MB_RIGHT) ? 14 : 12, false); }
QFont TfrmMsg::BodyFont() const { return MakeFont(kCalibri, (Style & MB_RIGHT) ? 12 : 10, false); }
QFont TfrmMsg::CaptionFont() const { return MakeFont(kCalibri, 10, false); }

// A zero BackColor means white.
TColor TfrmMsg::WindowColor() const { return BackColor ? ColorToRGB(BackColor) : clWhite; }

void TfrmMsg::FormShow() {
    int width = 10;
    imgIcon->move(kIconLeft, kIconTop);
    TCanvas canvas;  // measures only
    canvas.Font = TFont(MeasureFont());
    // Clears any earlier result, so a dialog shown again starts from 0.
    ResultCode = 0;
    lblResult->setText(QStringLiteral("0"));

    const auto parts = SplitMessage(QStringToU16(MessageText));
    TitlePart = U16ToQString(parts.Title);
    BodyPart = U16ToQString(parts.Body);

    const QPixmap icon = IconPicture(IconKind(Style));
    imgIcon->setPixmap(icon);
    // DrawMessageText reads this visibility to pick the minimum height, so it must be set before
    // measuring.
    imgIcon->setVisible(!icon.isNull());

    const bool arabic = Style & MB_RIGHT;
    // Captions go back to their defaults on each show; ArrangeButtons may then replace some of
    // them with ButtonCaptions.
    for (auto b : kAllButtons) {
        Button(b)->hide();
        Button(b)->setText(U16ToQString(ButtonCaption(b, arabic)));
    }
    imgHelp->hide();
    CurrentButton = StartPosition(Style);

    width = MessageWidth(parts, [&](std::u16string_view line) {
        return canvas.TextWidth(MeasuredLine(line));
    });
    width = WidenForDrawnText(width, WidestDrawnLine());
    const QSize screen = ScreenSize();
    width = CapToScreen(width, screen.width());
    // The width is applied before measuring, because DrawMessageText wraps text to width().
    resize(width, height());
    // Measuring fills block_ and gives the text bottom that both the height and the button row
    // depend on.
    const int bottom = DrawMessageText(canvas, true);
    // Height is WindowHeight(bottom), cut to the screen; ArrangeButtons then lifts the row if the
    // height was cut.
    resize(width, CapToScreen(WindowHeight(bottom), screen.height()));
    ArrangeButtons(bottom);
    FocusCurrent();
}

int TfrmMsg::DrawMessageText(TCanvas& canvas, bool measureOnly) {
    // Message texts are shown as given: "&" is no accelerator here.
    unsigned flags = DT_NOPREFIX;
    if (Style & MB_RIGHT) flags |= DT_RIGHT;
    if (Style & MB_RTLREADING) flags |= DT_RTLREADING;
    // The text stops above the buttons, which matters only in a window cut to the screen.
    const int w = width(), h = measureOnly ? height() : std::min(height(), buttonTop_);
    const bool hasTitle = !TitlePart.isEmpty(), hasBody = !BodyPart.isEmpty();
    canvas.SetBkModeTransparent();
    // Heights first, then the rectangles they give; drawing uses the same rectangles.
    auto measure = [&](const TFont& font, const QString& text) {
        canvas.Font = font;
        TRect r = Rect(kTextLeft, 0, w - kTextRightMargin, h);
        // Beyond the screen's height the text would be cut anyway: stop measuring there.
        return canvas.DrawText(text, r, flags | DT_CALCRECT, std::max(1, ScreenSize().height()));
    };
    const TFont title(TitleFont(), kTitleColor), body(BodyFont(), clBlack);
    const int titleH = hasTitle ? measure(title, TitlePart) : 0;
    const int bodyH = hasBody ? measure(body, BodyPart) : 0;
    // block_ is rebuilt on every call, while measuring and while painting.
    block_ = LayoutTextBlock(w, h, hasTitle, titleH, hasBody, bodyH, !imgIcon->isHidden());
    if (!measureOnly) {
        if (hasTitle) {
            canvas.Font = title;
            TRect r = block_.Title;
            canvas.DrawText(TitlePart, r, flags);
        }
        if (hasBody) {
            canvas.Font = body;
            TRect r = block_.Body;
            canvas.DrawText(BodyPart, r, flags);
        }
    }
    return block_.Bottom;
}

int TfrmMsg::WidestDrawnLine() const {
    int widest = 0;
    // Uses the title and body fonts that drawing uses, which are larger with MB_RIGHT.
    for (const auto& [text, font] : {std::pair{TitlePart, TitleFont()}, std::pair{BodyPart, BodyFont()}}) {
        TCanvas canvas;
        canvas.Font = TFont(font);
        for (const auto& line : SplitLines(QStringToU16(text)))
            widest = std::max(widest, canvas.TextWidth(MeasuredLine(line)));
    }
    return widest;
}

void TfrmMsg::ArrangeButtons(int bottom) {
    // Every button is fixed at kButtonWidth, so Cancel's width stands for all of them.
    const int w = btCancel->width();
    const auto visual = VisualButtons(Style);
    const auto row = ArrangeButtonRow(width(), int(visual.size()), bottom, w);
    buttonTop_ = ButtonRowTop(row.Top, height());
    // Every button, shown or not, moves to the row's height and loses default status before the
    // layout's buttons are placed.
    for (auto* b : buttons_) {
        b->move(b->x(), buttonTop_);
        b->setDefault(false);
    }
    if (Style & MB_HELP) {
        imgHelp->move(kHelpLeft, buttonTop_ - 10);  // bottom + 5
        imgHelp->show();
    }
    // Can make the window wider than the screen-capped width when the row needs more room.
    resize(row.Width, height());
    for (size_t i = 0; i < visual.size(); ++i) {
        auto* b = Button(visual[i]);
        b->move(row.Lefts[i], buttonTop_);
        b->show();
    }
    const auto kind = LayoutKind(Style);
    if (kind == TMsgLayoutKind::YesNoCancel) {
        // Only YesNoCancel turns the default-button bits into a Qt default button; the other
        // layouts keep none.
        if (Style & MB_DEFBUTTON2) btNo->setDefault(true);
        if (Style & MB_DEFBUTTON3) btCancel->setDefault(true);
    }
    if (kind == TMsgLayoutKind::YesNoCancel || kind == TMsgLayoutKind::YesNo ||
        kind == TMsgLayoutKind::OkCancel) {
        // Pieces of ButtonCaptions go in order to Yes, No and Cancel, or to Ok and Cancel under
        // OkCancel; pieces past the third are ignored.
        const auto pieces = SplitButtonCaptions(QStringToU16(ButtonCaptions));
        const bool okCancel = kind == TMsgLayoutKind::OkCancel;
        QPushButton* targets[] = {okCancel ? btOk : btYes, okCancel ? btCancel : btNo,
                                  okCancel ? nullptr : btCancel};
        for (size_t i = 0; i < pieces.size() && i < 3; ++i)
            if (targets[i]) targets[i]->setText(U16ToQString(pieces[i]));
    }
    // Gives the same count as KeyboardCount(Style), since the visual list has as many buttons as
    // the logical one.
    ButtonCount = int(visual.size()) + ((Style & MB_HELP) ? 1 : 0);
}

void TfrmMsg::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // Keeps the close image 5 pixels from the right edge at any width.
    btClose->move(width() - btClose->width() - 5, 1);
}

void TfrmMsg::showEvent(QShowEvent* e) {
    // Sizing runs before the base show, so the window appears already laid out.
    FormShow();
    QDialog::showEvent(e);
    if (BringToFront) {
        // The offscreen platform used by tests has no stacking to change.
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
        activateWindow();
    }
}

void TfrmMsg::paintEvent(QPaintEvent*) {
    QPainter p(this);
    TCanvas canvas(&p);
    FormPaint(canvas);
}

void TfrmMsg::FormPaint(TCanvas& canvas) {
    // The caption goes first because it fills the background, and the frame goes last so text
    // cannot cover it.
    DrawCaption(canvas);
    DrawMessageText(canvas, false);
    canvas.Pen = TPen{kFrameColor, 1, psSolid};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(0, 0, width(), height());
}

void TfrmMsg::DrawCaption(TCanvas& canvas) {
    // The window title follows CaptionText even though the frameless window draws its caption
    // itself.
    setWindowTitle(CaptionText);
    canvas.Brush = TBrush{WindowColor(), bsSolid};
    canvas.FillRect(Rect(0, 0, width(), height()));
    canvas.SetBkModeTransparent();
    if (CaptionText.isEmpty()) return;
    canvas.Font = TFont(CaptionFont(), kCaptionColor);
    unsigned flags = DT_NOPREFIX;
    if (Style & MB_RIGHT) flags |= DT_RIGHT;
    if (Style & MB_RTLREADING) flags |= DT_RTLREADING;
    // Stops 40 short of the right edge, clear of the 31-wide close image placed 5 from the edge.
    TRect r = Rect(10, 3, width() - 40, 20);
    canvas.DrawText(CaptionText, r, flags);
}

void TfrmMsg::btCloseMouseEnter() { btClose->setPicture(closeHoverPicture_); }
void TfrmMsg::btCloseMouseLeave() { btClose->setPicture(closePicture_); }

void TfrmMsg::Choose(int result) {
    ResultCode = result;
    lblResult->setText(QString::number(result));
    // Help keeps the dialog open; any other result, including 0 from an unknown name, accepts it.
    if (result != IDHELP) accept();
}

void TfrmMsg::btClick(const QString& name) {
    Choose(ClickResult(QStringToU16(name), Style));
}

void TfrmMsg::FocusCurrent() {
    const auto buttons = LogicalButtons(LayoutKind(Style));
    // A position past the buttons, such as Help, focuses the dialog itself, so no button reacts to
    // Space.
    if (CurrentButton >= 1 && CurrentButton <= int(buttons.size()))
        Button(buttons[size_t(CurrentButton - 1)])->setFocus(Qt::TabFocusReason);
    else
        setFocus(Qt::TabFocusReason);
}

namespace {

// Virtual-key code of a Qt key event; Arabic letters give the key that types them.
int VirtualKey(const QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    default: break;
    }
    const int key = e->key();
    // Qt's codes for A to Z equal ASCII 'A'..'Z', the letters MsgKeyDown expects.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return key;
    // Key codes that fit in 16 bits are looked up as characters of the Arabic layout.
    if (key > 0 && key <= 0xFFFF)
        if (int latin = LatinKeyOf(char16_t(key))) return latin;
    // Last comes the typed text: a Latin letter in either case, or else the Arabic mapping; a 0
    // result leaves the key unhandled.
    if (e->text().size() == 1) {
        const QChar c = e->text().at(0);
        if (c.toUpper() >= 'A' && c.toUpper() <= 'Z') return c.toUpper().unicode();
        return LatinKeyOf(c.unicode());
    }
    return 0;
}

}  // namespace

bool TfrmMsg::FormKeyDown(QKeyEvent* e) {
    const int vk = VirtualKey(e);
    if (!vk) return false;
    // Only Current is written back; a chosen result goes through Choose.
    TMsgKeyState s{Style, CurrentButton, ButtonCount, ResultCode};
    const auto action = MsgKeyDown(s, vk, e->modifiers() & Qt::AltModifier);
    CurrentButton = s.Current;
    switch (action) {
    // Escape, Enter and Space are swallowed even when they do nothing here, so they never reach
    // QDialog's own Escape or default-button handling.
    case TMsgKeyAction::None: return vk == VK_ESCAPE || vk == VK_RETURN || vk == VK_SPACE;
    case TMsgKeyAction::Moved: FocusCurrent(); return true;
    case TMsgKeyAction::Recorded:
    // Both go through Choose, which accepts for Close and leaves the dialog open for Help.
    case TMsgKeyAction::Close: Choose(s.Result); return true;
    }
    return true;
}

bool TfrmMsg::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::ShortcutOverride: {
        // The window's key table decides the Alt letters, not the buttons' mnemonics.
        auto* k = static_cast<QKeyEvent*>(e);
        // Accepting the override makes Qt deliver Alt+letter as an ordinary KeyPress, which then
        // reaches FormKeyDown.
        if (k->modifiers() & Qt::AltModifier) {
            e->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress:
        if (FormKeyDown(static_cast<QKeyEvent*>(e))) return true;
        break;
    case QEvent::KeyRelease: {
        // The press was ours: a focused button must not click on its release.
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) return true;
        break;
    }
    default: break;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmMsg::mousePressEvent(QMouseEvent* e) {
    // The surface drags the window; the platform's move when it offers one.
    if (windowHandle() && windowHandle()->startSystemMove()) return;
    dragging_ = true;
    // The offset from the window corner to the pointer keeps the grab point under the pointer
    // while dragging.
    dragOffset_ = e->globalPosition().toPoint() - pos();
}

void TfrmMsg::mouseMoveEvent(QMouseEvent* e) {
    if (dragging_) move(e->globalPosition().toPoint() - dragOffset_);
}

void TfrmMsg::mouseReleaseEvent(QMouseEvent*) { dragging_ = false; }
