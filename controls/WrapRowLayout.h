#pragma once
// TWrapRowLayout: a row of controls that continues on a second line (and a third...)
// when its window is too narrow for one, instead of making the window wider. A control
// added with a stretch takes what its line leaves, and never less than its minimum width.
#include <QLayout>
#include <QList>

#include <vector>

struct TWrapItem;

class TWrapRowLayout : public QLayout {
public:
    explicit TWrapRowLayout(QWidget* parent = nullptr);
    ~TWrapRowLayout() override;

    // As a box layout's: a stretch above 0 lets the widget take the room its line leaves.
    void addWidget(QWidget* widget, int stretch = 0);

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    int Gap() const;
    std::vector<TWrapItem> Items() const;  // the shown controls, in order
    QList<QLayoutItem*> items_;
    QList<bool> stretch_;
};
