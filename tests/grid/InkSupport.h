#pragma once
// Where a grabbed image holds ink: the rows a text covers, and the ink the same text has
// when laid out with nothing around it to cut it.
#include <QImage>
#include <QPainter>
#include <QTextLayout>

#include <vector>

// Rows [Top, Bottom) of a rectangle that hold ink (pixels clearly darker than the paper).
struct TInk {
    int Top = -1, Bottom = -1;
    int Height() const { return Top < 0 ? 0 : Bottom - Top; }
    double Centre() const { return (Top + Bottom) / 2.0; }
};

inline bool IsInk(const QImage& img, int x, int y) { return qGray(img.pixel(x, y)) < 160; }

inline std::vector<bool> InkRows(const QImage& img, const QRect& r) {
    std::vector<bool> rows(size_t(r.height()), false);
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right() && !rows[size_t(y - r.top())]; ++x)
            if (IsInk(img, x, y)) rows[size_t(y - r.top())] = true;
    return rows;
}

inline TInk InkOf(const QImage& img, const QRect& r) {
    TInk ink;
    const std::vector<bool> rows = InkRows(img, r);
    for (int i = 0; i < int(rows.size()); ++i)
        if (rows[size_t(i)]) {
            if (ink.Top < 0) ink.Top = r.top() + i;
            ink.Bottom = r.top() + i + 1;
        }
    return ink;
}

// The ink of the text drawn in the font with nothing around it to cut it.
inline int FreeInkHeight(const QFont& font, const QString& text) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    QImage img(1000, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::black);
    line.draw(&p, QPointF(10, 100 - line.ascent()));
    p.end();
    return InkOf(img, img.rect()).Height();
}

