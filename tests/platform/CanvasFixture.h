#pragma once
// A white image with a canvas on it, and helpers to look at the pixels drawn.
#include "platform/GdiCanvas.h"

#include <QFont>
#include <QImage>
#include <QRect>
#include <memory>

// The fixed font the text tests measure and draw with.
inline QFont FixedTestFont(int points = 10) {
    QFont font;
    font.setFamilies({"Arial", "Liberation Sans", "DejaVu Sans", "Noto Sans Arabic"});
    font.setPointSize(points);
    return font;
}

class CanvasImage {
public:
    explicit CanvasImage(int w = 120, int h = 80) : image(w, h, QImage::Format_RGB32) {
        image.fill(Qt::white);
        canvas = std::make_unique<TCanvas>(&image);
        canvas->Font = TFont(FixedTestFont(), clBlack);
    }
    // Ends painting so the image can be read.
    QImage& Done() {
        canvas.reset();
        return image;
    }
    static bool IsWhite(const QImage& img, int x, int y) { return img.pixel(x, y) == qRgb(255, 255, 255); }
    static bool Is(const QImage& img, int x, int y, TColor c) {
        return img.pixel(x, y) == qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
    }
    // Bounding box of every pixel that is not white (empty when none).
    static QRect Ink(const QImage& img, const QRect& within = QRect()) {
        const QRect area = within.isNull() ? img.rect() : within & img.rect();
        int l = INT32_MAX, t = INT32_MAX, r = -1, b = -1;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (!IsWhite(img, x, y)) {
                    l = std::min(l, x); t = std::min(t, y);
                    r = std::max(r, x); b = std::max(b, y);
                }
        return r < 0 ? QRect() : QRect(QPoint(l, t), QPoint(r, b));
    }

    QImage image;
    std::unique_ptr<TCanvas> canvas;
};
