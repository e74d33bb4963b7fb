/*
 * Adapts the line wrapping of WrapItems to a Qt layout. Items turns the shown layout items into
 * sizes. heightForWidth and setGeometry wrap those sizes at the width they are given, while
 * sizeHint reports a single line and minimumSize the widest item. items_ and stretch_ are parallel
 * lists indexed alike, so every insert and removal touches both.
 */
#include "controls/WrapRowLayout.h"
#include "controls/WrapRow.h"

#include <QStyle>
#include <QWidget>

#include <algorithm>

TWrapRowLayout::TWrapRowLayout(QWidget* parent) : QLayout(parent) {}

TWrapRowLayout::~TWrapRowLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// addChildWidget puts the widget under the layout's parent widget; the layout keeps the new
// QWidgetItem and deletes it in its destructor.
void TWrapRowLayout::addWidget(QWidget* widget, int stretch) {
    addChildWidget(widget);
    items_.append(new QWidgetItem(widget));
    stretch_.append(stretch > 0);
    invalidate();
}

void TWrapRowLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    stretch_.append(false);
    invalidate();
}

int TWrapRowLayout::count() const { return int(items_.size()); }

QLayoutItem* TWrapRowLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* TWrapRowLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    stretch_.removeAt(index);
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations TWrapRowLayout::expandingDirections() const { return Qt::Horizontal; }

bool TWrapRowLayout::hasHeightForWidth() const { return true; }

// A negative spacing counts as no gap.
int TWrapRowLayout::Gap() const { return std::max(0, spacing()); }

std::vector<TWrapItem> TWrapRowLayout::Items() const {
    std::vector<TWrapItem> out;
    for (qsizetype i = 0; i < items_.size(); ++i) {
        const QLayoutItem* item = items_[i];
        // Empty items, such as hidden widgets, get no place; setGeometry skips them the same way,
        // so its counter matches the index into Places.
        if (item->isEmpty()) continue;
        // A stretching control asks for its minimum only: the line gives it the rest.
        const int width = stretch_[i] ? item->minimumSize().width() : item->sizeHint().width();
        out.push_back({width, item->sizeHint().height(), stretch_[i]});
    }
    return out;
}

int TWrapRowLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The margins come off the width first; WrapItems raises a width below 1 to 1.
    return WrapItems(Items(), width - m.left() - m.right(), Gap()).Height(Gap()) + m.top() + m.bottom();
}

QSize TWrapRowLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    const std::vector<TWrapItem> items = Items();
    int height = 0;
    for (const TWrapItem& item : items) height = std::max(height, item.Height);
    return {OneLineWidth(items, Gap()) + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize TWrapRowLayout::minimumSize() const {
    // As narrow as its widest control: the others go to lines of their own.
    const QMargins m = contentsMargins();
    int width = 0, height = 0;
    for (const TWrapItem& item : Items()) {
        width = std::max(width, item.Width);
        height = std::max(height, item.Height);
    }
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void TWrapRowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const TWrapLines lines = WrapItems(Items(), inner.width(), Gap());
    const Qt::LayoutDirection direction = parentWidget() ? parentWidget()->layoutDirection() : Qt::LeftToRight;
    size_t shown = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const TWrapPlace& p = lines.Places[shown++];
        const int lineHeight = lines.LineHeights[size_t(p.Line)];
        // With a line height of 30 and a height hint of 20, the item is 20 high and sits 5 below
        // the line's top; a taller hint is cut to the line.
        const int h = std::min(item->sizeHint().height(), lineHeight);
        const QRect at(inner.x() + p.X, inner.y() + p.Y + (lineHeight - h) / 2, p.Width, h);
        // visualRect mirrors the place inside inner when the parent is right-to-left, so the first
        // item starts at the right edge.
        item->setGeometry(QStyle::visualRect(direction, inner, at));
    }
}
