// Header lines and sort marks keep their one-pixel width after a cell with a wide frame
// has been drawn: the frame's pen stays on the canvas, but no header line inherits it.
#include "tests/grid/GridTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct PenCase {
    const char* name;
    bool flat;
    bool rtl;
};

class HeaderPen : public ::testing::TestWithParam<PenCase> {};

std::unique_ptr<TOrvGrid> HeaderGrid(const PenCase& pc, const QString& framed) {
    auto g = MakeGrid(6, 8, 560, 220);
    g->SetOptions(767);  // the viewer's options: fixed and cell lines
    g->SetAllowSorting(true);
    g->SetAutoRowNumber(true);
    g->SetFlat(pc.flat);
    g->SetRightToLeft(pc.rtl);
    for (int c = 1; c < 6; ++c) g->SetCells(c, 0, QStringLiteral("Head %1").arg(c));
    g->SetCells(3, 3, framed);
    return g;
}

// The header row and the row-header column, the rest painted over.
QImage Headers(TOrvGrid& g) {
    QImage img = Render(g);
    const TRect corner = g.CellRect(0, 0);
    const TRect first = g.CellRect(1, 1);
    QImage out(img.size(), QImage::Format_RGB32);
    out.fill(Qt::white);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const bool headerRow = y < first.Top;
            const bool headerCol = g.UseRightToLeftAlignment() ? x >= corner.Left : x < first.Left;
            if (headerRow || headerCol) out.setPixel(x, y, img.pixel(x, y));
        }
    return out;
}

TEST_P(HeaderPen, HeadersLookTheSameAfterAFramedCell) {
    auto plain = HeaderGrid(GetParam(), QStringLiteral("no frame"));
    auto framed = HeaderGrid(GetParam(), QStringLiteral("<fr_size 25>framed"));
    Render(*plain);
    Render(*framed);  // the first paint leaves the frame's pen for the next one
    const QImage want = Headers(*plain), got = Headers(*framed);
    int differing = 0;
    for (int y = 0; y < want.height(); ++y)
        for (int x = 0; x < want.width(); ++x)
            if (want.pixel(x, y) != got.pixel(x, y)) ++differing;
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Looks, HeaderPen,
    ::testing::Values(PenCase{"Raised", false, false}, PenCase{"Flat", true, false},
                      PenCase{"RaisedRightToLeft", false, true}, PenCase{"FlatRightToLeft", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
