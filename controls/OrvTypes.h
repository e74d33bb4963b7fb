#pragma once
// Event and enumeration types shared by the in-house controls. Events are optional
// callables: empty until the host assigns one, and called only when assigned.
#include <QPoint>
#include <QString>
#include <Qt>

#include <cstdint>
#include <functional>

class QObject;

using TOrvNotifyEvent = std::function<void(QObject* Sender)>;
using TNotifyPasteEvent = std::function<void(QObject* Sender, const QString& AText)>;
using TNotifyUndoEvent = TOrvNotifyEvent;
using TNotifyCutEvent = TOrvNotifyEvent;
using TNotifyClearEvent = TOrvNotifyEvent;
using TNotifyScrollEvent = std::function<void(QObject* Sender, std::int16_t Position)>;
using TOrvMouseEvent = std::function<void(QObject* Sender, Qt::MouseButton Button,
                                          Qt::KeyboardModifiers Shift, int X, int Y)>;
// Wheel turned one way; setting Handled stops the control's own scrolling.
using TOrvMouseWheelUpDownEvent = std::function<void(QObject* Sender, Qt::KeyboardModifiers Shift,
                                                     QPoint MousePos, bool& Handled)>;

enum class TOrvAlignment { LeftJustify, RightJustify, Center };
enum class TOrvVerticalAlignment { Top, Bottom, Center };
enum class TOrvBorderStyle { None, Single };

// Extended window-style bits that make an edit right-to-left.
enum : unsigned {
    WS_EX_RIGHT = 0x1000,
    WS_EX_RTLREADING = 0x2000,
    WS_EX_LEFTSCROLLBAR = 0x4000,
};
