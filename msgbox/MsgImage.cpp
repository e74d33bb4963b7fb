/*
 * A picture widget that turns raw mouse events into signals: it paints its pixmap unscaled at the
 * top-left corner and reports hover changes and completed left clicks.
 */
#include "msgbox/MsgImage.h"

#include <QMouseEvent>
#include <QPainter>

TMsgImage::TMsgImage(QWidget* parent) : QWidget(parent) {}

void TMsgImage::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TMsgImage::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, picture_);
}

void TMsgImage::mousePressEvent(QMouseEvent* e) {
    pressed_ = e->button() == Qt::LeftButton;
}

void TMsgImage::mouseReleaseEvent(QMouseEvent* e) {
    // A click needs a left press that landed here and a release inside the widget, so dragging off
    // it cancels the click.
    const bool was = pressed_;
    pressed_ = false;
    if (was && e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        emit clicked();
}

void TMsgImage::enterEvent(QEnterEvent*) { emit entered(); }

void TMsgImage::leaveEvent(QEvent*) { emit left(); }
