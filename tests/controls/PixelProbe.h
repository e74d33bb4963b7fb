#pragma once
// Reads a rendered widget back as pixels: exact colours and the box of one colour.
#include "platform/SystemColors.h"

#include <QImage>
#include <QRect>
#include <QWidget>

inline QImage Render(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

inline TColor PixelAt(const QImage& img, int x, int y) { return FromQColor(QColor(img.pixel(x, y))); }

// The smallest rectangle holding every pixel of exactly that colour (null if none).
inline QRect BoxOf(const QImage& img, TColor color) {
    const QRgb want = ToQColor(color).rgb();
    QRect box;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == want) box |= QRect(x, y, 1, 1);
    return box;
}

// A font without antialiasing, so text pixels carry exactly the text colour.
inline QFont CrispFont(int pixels = 16) {
    QFont font;
    font.setFamilies({"DejaVu Sans", "Liberation Sans"});
    font.setPixelSize(pixels);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}
