#include "msgbox/uMsgBox.h"

#include "msgbox/MsgLayout.h"
#include "msgbox/fMsg.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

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

// Scripts that drive the program from outside (the memory-limit sweep) learn of each
// message window from the file QUENLO_MESSAGE_LOG names: a line when it opens, a line when
// it closes. Without the variable nothing is written; a failure to write is ignored.
void LogMessage(const char* event, const QString& text) noexcept {
    const char* path = std::getenv("QUENLO_MESSAGE_LOG");
    if (!path || !*path) return;
    try {
        QByteArray line = QByteArray(event) + ' ' + text.toUtf8().replace('\n', ' ') + '\n';
        const int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) return;
        // One write per line, so that a reader never sees half of one.
        [[maybe_unused]] const ssize_t n = ::write(fd, line.constData(), size_t(line.size()));
        ::close(fd);
    } catch (...) {
    }
}

int ShowModal(TfrmMsg& form) {
    LogMessage("shown", form.MessageText);
    if (msgbox::BeforeShow) msgbox::BeforeShow(form);
    form.exec();
    LogMessage("closed", form.MessageText);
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
