#pragma once
// A small picture that answers the mouse: clicked on release over it, entered and left for
// a hover look. The message window's close and help images.
#include <QPixmap>
#include <QWidget>

class TMsgImage : public QWidget {
    Q_OBJECT
public:
    explicit TMsgImage(QWidget* parent = nullptr);
    void setPicture(const QPixmap& picture);
    const QPixmap& picture() const { return picture_; }

signals:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;

private:
    QPixmap picture_;
    bool pressed_ = false;
};
