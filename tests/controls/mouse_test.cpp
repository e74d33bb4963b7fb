// The pointer entering and leaving each control reaches its OnMouseEnter and OnMouseLeave.
#include "controls/OrvControls.h"

#include <QApplication>
#include <QEnterEvent>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Empty typed fixture: gtest runs the one test body once for each type in Controls, so every
// listed control gets the same check.
template <class TControl>
class MouseEnterLeave : public ::testing::Test {};

using Controls = ::testing::Types<TOrvEdit, TOrvLabel, TOrvPanel>;
TYPED_TEST_SUITE(MouseEnterLeave, Controls);

TYPED_TEST(MouseEnterLeave, EachEventReachesItsHandlerWithTheControl) {
    auto control = std::make_unique<TypeParam>();
    control->resize(100, 30);
    control->show();
    QStringList seen;
    QObject* sender = nullptr;
    control->OnMouseEnter = [&](QObject* s) { seen << "enter"; sender = s; };
    control->OnMouseLeave = [&](QObject*) { seen << "leave"; };
    // Only delivery matters, so the local and window points are the same (3,3) and the global
    // point is mapped from the control.
    QEnterEvent enter(QPointF(3, 3), QPointF(3, 3), control->mapToGlobal(QPointF(3, 3)));
    QApplication::sendEvent(control.get(), &enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(control.get(), &leave);
    EXPECT_EQ(seen, (QStringList{"enter", "leave"}));
    // The enter handler gets the control itself as its argument, not some inner child.
    EXPECT_EQ(sender, control.get());
}

}  // namespace
