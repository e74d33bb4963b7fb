#pragma once
// Answering a window that the code under test runs modally: a timer polls for it every
// 10 ms and hands it to the answer once it is on screen, however long the code takes to
// show it. Should it never come, or still be open `timeoutMs` after the answer, the poll
// closes whatever modal window is up, so a failing test ends instead of hanging.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <memory>

namespace testsupport {

// Calls `find` until it returns a window that is shown and exposed, then `answer` with it.
template <class W>
void AnswerWhenShown(std::function<W*()> find, std::function<void(W&)> answer, int timeoutMs = 10000) {
    auto* poll = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    auto answered = std::make_shared<bool>(false);
    clock->start();
    poll->setInterval(10);
    QObject::connect(poll, &QTimer::timeout, [poll, clock, answered, find, answer, timeoutMs] {
        if (!*answered) {
            QPointer<W> w = find();
            if (w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed()) {
                *answered = true;
                clock->restart();
                answer(*w);
                return;
            }
        }
        const bool done = *answered && !QApplication::activeModalWidget();
        if (done || clock->elapsed() > timeoutMs) {
            poll->stop();
            poll->deleteLater();
            if (!done)
                if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
        }
    });
    poll->start();
}

// The active modal window when it is a W.
template <class W>
W* ActiveModal() {
    return qobject_cast<W*>(QApplication::activeModalWidget());
}

}  // namespace testsupport
