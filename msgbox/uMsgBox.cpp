#include "uMsgBox.h"

#include "MsgLayout.h"
#include "fMsg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <memory>

int MsgColor = 0;
int MsgLeft = 0;
int MsgTop = 0;

namespace msgbox {
std::function<void(TfrmMsg&)> BeforeShow;
}

namespace {

std::unique_ptr<TfrmMsg> CreateForm(const QString& text, const QString& caption,
                                    unsigned style) {
    auto form = std::make_unique<TfrmMsg>();
    form->CaptionText = caption;
    form->Style = style;
    form->MessageText = text;
    if (MsgColor != 0) form->BackColor = TColor(MsgColor);
    return form;
}

QRect ScreenRect() {
    const QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Lays the window out first, so it is centred at its real size.
void PlaceCentred(TfrmMsg& form) {
    form.FormShow();
    const QRect screen = ScreenRect();
    form.move(screen.left() + (screen.width() - form.width()) / 2,
              screen.top() + (screen.height() - form.height()) / 2);
}

QString& StoredTitle() {
    static QString title;
    return title;
}

int ShowModal(TfrmMsg& form) {
    if (msgbox::BeforeShow) msgbox::BeforeShow(form);
    form.exec();
    return form.Result();
}

int ShowInfo(const QString& text, unsigned style) {
    try {
        auto form = CreateForm(text, ApplicationTitle(), style);
        PlaceCentred(*form);
        return ShowModal(*form);
    } catch (...) {
        return 0;
    }
}

}  // namespace

int MsgBox(int /*owner*/, const QString& text, const QString& caption, unsigned style) {
    try {
        auto form = CreateForm(text, caption, style);
        PlaceCentred(*form);
        if (MsgLeft > 0) {
            const QRect screen = ScreenRect();
            MsgLeft = msgbox::ClampToScreen(MsgLeft, form->width(), screen.width());
            MsgTop = msgbox::ClampToScreen(MsgTop, form->height(), screen.height());
            form->move(MsgLeft, MsgTop);
        }
        form->BringToFront = true;
        const int result = ShowModal(*form);
        form.reset();
        MsgLeft = -1;
        MsgTop = -1;
        return result;
    } catch (...) {
        return 0;
    }
}

int MsgInfoRight(const QString& text) {
    return ShowInfo(text, MB_OK | MB_ICONINFORMATION | MB_RIGHT | MB_RTLREADING);
}

int MsgInfo(const QString& text) { return ShowInfo(text, MB_OK | MB_ICONINFORMATION); }

int MsgYesNo(const QString& text, const QString& caption) {
    // The main window's handle goes with the call only for the familiar signature.
    return MsgBox(0, text, caption, MB_YESNO | MB_ICONQUESTION);
}

void SetApplicationTitle(const QString& title) { StoredTitle() = title; }

QString ApplicationTitle() {
    return StoredTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : StoredTitle();
}
