// Paint cost of the grid against its row count: the whole viewport rendered to an image
// with a 1,000,000-row grid at the top and near the end, against a 1,000-row grid, all
// measured in this run. Also the cost of setting DefaultRowHeight and AutoRowHeight on the
// big grid against the time it took to fill it.
#include "bench/SyntheticCellSource.h"
#include "grid/orvGrid.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}

// A source of rows x 6 columns with texts of a few words, some with markup.
std::shared_ptr<const TCellSource> MakeSource(int rows) {
    return std::make_shared<TSyntheticCellSource>(6, rows, false, [](int c, int r) -> std::u16string {
        if (r == 0) {
            static const char16_t* header[] = {u"", u"Id", u"Created", u"Changed", u"en-US", u"de-DE"};
            return header[c];
        }
        // Numbers of one width, so both grids draw texts of the same length.
        const std::u16string n = QStringLiteral("%1").arg(r, 7, 10, QLatin1Char('0')).toStdU16String();
        switch (c) {
        case 1: return n;
        case 2: return u"20240101T120000Z";
        case 3: return u"20240202T120000Z";
        case 4: return (r % 7 == 0 ? u"<b>Bold source segment number " : u"Source segment text number ") + n;
        case 5: return u"Zielsegment Nummer " + n + u" mit etwas mehr Text, damit es umbricht";
        default: return {};
        }
    });
}

std::unique_ptr<TOrvGrid> MakeGrid(int rows, double* fillMs) {
    auto g = std::make_unique<TOrvGrid>();
    g->resize(1000, 700);
    g->SetAutoRowNumber(true);
    g->SetAllowSorting(true);
    auto t0 = Clock::now();
    g->SetCellSource(MakeSource(rows));
    g->SetColWidths(4, 260);
    g->SetColWidths(5, 260);
    if (fillMs) *fillMs = Ms(t0, Clock::now());
    g->show();
    return g;
}

double Median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

double RenderMs(TOrvGrid& g, QImage& img) {
    auto a = Clock::now();
    g.viewport()->render(&img);
    return Ms(a, Clock::now());
}

// Renders the small grid, the big one at its top and the big one near its end in turn, so
// all three see the same machine load; returns the three medians.
struct Medians {
    double Small, Top, Deep;
};
// Blocks of a few renders of each case in turn: load changes reach every case alike.
Medians Interleaved(TOrvGrid& small, TOrvGrid& big, int rounds) {
    QImage img(big.viewport()->size(), QImage::Format_RGB32);
    std::vector<double> s, t, d;
    const int block = 5;
    for (int i = 0; i <= rounds / block; ++i) {
        bool warmUp = i == 0;
        for (int k = 0; k < block; ++k) {
            double a = RenderMs(small, img);
            if (!warmUp) s.push_back(a);
        }
        big.SetTopRow(1);
        for (int k = 0; k < block; ++k) {
            double b = RenderMs(big, img);
            if (!warmUp) t.push_back(b);
        }
        big.SetTopRow(999'000);
        for (int k = 0; k < block; ++k) {
            double e = RenderMs(big, img);
            if (!warmUp) d.push_back(e);
        }
    }
    return {Median(s), Median(t), Median(d)};
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    const int rounds = 40;

    double smallFill = 0, bigFill = 0;
    auto small = MakeGrid(1'000, &smallFill);
    auto big = MakeGrid(1'000'000, &bigFill);

    Medians plain = Interleaved(*small, *big, rounds);
    small->SetAutoRowHeight(true);
    big->SetAutoRowHeight(true);
    Medians grown = Interleaved(*small, *big, rounds);
    big->SetAutoRowHeight(false);
    double base = plain.Small, top = plain.Top, deep = plain.Deep;
    double autoBase = grown.Small, autoPaint = grown.Deep;

    // Two visible cells of 20 MB each, one carrying tags at both ends.
    big->SetTopRow(999'000);
    QString huge(20 * 1024 * 1024, QLatin1Char('a'));
    for (qsizetype i = 40; i < huge.size(); i += 50) huge[i] = QLatin1Char(' ');
    big->SetCells(4, 999'001, huge);
    big->SetCells(5, 999'002, QStringLiteral("<b>") + huge + QStringLiteral("<b_color clYellow>"));
    QImage img(big->viewport()->size(), QImage::Format_RGB32);
    std::vector<double> hugeT;
    for (int i = 0; i < 5; ++i) hugeT.push_back(RenderMs(*big, img));
    double hugeMs = Median(hugeT);

    auto t0 = Clock::now();
    big->SetDefaultRowHeight(19);
    double defaultMs = Ms(t0, Clock::now());
    big->SetTopRow(500'000);
    t0 = Clock::now();
    big->SetAutoRowHeight(true);
    double autoMs = Ms(t0, Clock::now());

    std::printf("grid paint, viewport %dx%d, median of %d renders, cases in alternating blocks\n", big->viewport()->width(),
                big->viewport()->height(), rounds);
    std::printf("  baseline 1,000 rows at top          %8.3f ms\n", base);
    std::printf("  1,000,000 rows at top               %8.3f ms  ratio %.2f\n", top, top / base);
    std::printf("  1,000,000 rows at row 999,000       %8.3f ms  ratio %.2f\n", deep, deep / base);
    std::printf("  row 999,000 against the top         %8s     ratio %.2f\n", "", deep / top);
    std::printf("  AutoRowHeight on, 1,000 rows        %8.3f ms\n", autoBase);
    std::printf("  AutoRowHeight on, row 999,000       %8.3f ms  ratio %.2f\n", autoPaint, autoPaint / autoBase);
    std::printf("  two 20 MB cells in view             %8.3f ms  ratio %.2f\n", hugeMs, hugeMs / deep);
    std::printf("filling a 1,000,000 x 6 cell source  %8.1f ms\n", bigFill);
    std::printf("  DefaultRowHeight on 1,000,000 rows  %8.3f ms  ratio to fill %.4f\n", defaultMs, defaultMs / bigFill);
    std::printf("  AutoRowHeight on (101-row window)   %8.3f ms  ratio to fill %.4f\n", autoMs, autoMs / bigFill);
    std::printf("ratios paint_top=%.2f paint_deep=%.2f\n", top / base, deep / base);
    return 0;
}
