#pragma once
// Acting on a message window while its function runs it modally: a poll finds the
// TfrmMsg once it is up and hands it to `act`, which sends it real key or mouse events. A
// window still open after `act` is closed (as "no choice") so a failing test cannot hang,
// and reported through `leftOpen`.
#include "msgbox/fMsg.h"
#include "tests/support/modal_answer.h"

#include <QApplication>
#include <QPointer>
#include <functional>

namespace msgtest {

inline TfrmMsg* ActiveMsg() {
    if (auto* w = qobject_cast<TfrmMsg*>(QApplication::activeModalWidget())) return w;
    for (auto* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfrmMsg*>(w); f && f->isVisible()) return f;
    return nullptr;
}

// Runs `call` (which shows a message window) and `act` on the window once it is up.
inline int Answer(const std::function<int()>& call, const std::function<void(TfrmMsg&)>& act,
                  bool* leftOpen = nullptr, bool* found = nullptr) {
    if (leftOpen) *leftOpen = false;
    if (found) *found = false;
    testsupport::AnswerWhenShown<TfrmMsg>(ActiveMsg, [=](TfrmMsg& shown) {
        QPointer<TfrmMsg> form = &shown;
        if (found) *found = true;
        act(*form);
        if (form && form->isVisible()) {
            if (leftOpen) *leftOpen = true;
            form->close();
        }
    });
    return call();
}

}  // namespace msgtest
