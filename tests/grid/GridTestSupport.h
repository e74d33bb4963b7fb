#pragma once
// Helpers for the grid's widget tests: a shown grid of a fixed size and pixel reads.
#include "grid/orvGrid.h"
#include "platform/SystemColors.h"

#include <QImage>
#include <QTest>
#include <memory>

inline std::unique_ptr<TOrvGrid> MakeGrid(int cols = 5, int rows = 5, int w = 400, int h = 300) {
    auto g = std::make_unique<TOrvGrid>();
    g->SetColCount(cols);
    g->SetRowCount(rows);
    g->resize(w, h);
    g->show();
    [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(g.get());
    return g;
}

inline QImage Render(TOrvGrid& g) { return g.viewport()->grab().toImage(); }

inline TColor PixelAt(const QImage& img, int x, int y) { return FromQColor(img.pixelColor(x, y)); }

// Pixels of the rectangle whose colour differs from back.
inline int CountOther(const QImage& img, const TRect& r, TColor back) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (PixelAt(img, x, y) != back) ++n;
    return n;
}
