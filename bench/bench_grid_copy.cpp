// Select All and Copy on a 1,000,000-row, 6-column grid, against building the same
// text by plain concatenation of the cells.
#include "orvGrid.h"

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <cstdio>
#include <random>

namespace {

constexpr int Rows = 1000000, Cols = 6;
constexpr double Target = 2.0;

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TOrvGrid g;
    g.SetColCount(Cols + 1);
    g.SetRowCount(Rows + 1);
    std::mt19937 rng(11);
    for (int r = 0; r <= Rows; ++r) {
        auto& row = g.RowData(r);
        row.resize(Cols + 1);
        row[0] = QString::number(r);
        for (int c = 1; c <= Cols; ++c) {
            QString s(5 + int(rng() % 40), Qt::Uninitialized);
            for (auto& ch : s) ch = QChar(u'a' + char16_t(rng() % 26));
            if (rng() % 50 == 0) s.prepend(QStringLiteral("<b>"));
            row[std::size_t(c)] = s;
        }
    }
    QClipboard* cb = QApplication::clipboard();
    double base = 1e30, ours = 1e30;
    qsizetype sizes[2] = {0, 0};
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        QString plain;
        for (int r = 0; r <= Rows; ++r) {
            const auto& row = g.RowData(r);
            for (int c = 1; c <= Cols; ++c) {
                if (c > 1) plain += QLatin1Char('\t');
                plain += row[std::size_t(c)];
            }
            if (r < Rows) plain += QLatin1String("\r\n");
        }
        base = std::min(base, Seconds(t0));
        sizes[0] = plain.size();
        plain = QString();

        t0 = std::chrono::steady_clock::now();
        g.SelectAll();
        g.CopyToClipboard();
        ours = std::min(ours, Seconds(t0));
        sizes[1] = cb->text().size();
        cb->clear();
    }
    const double ratio = ours / base;
    std::printf("select all + copy of %d rows x %d columns (%lld characters; concatenation %lld with tags): "
                "%.3f s, plain concatenation baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                Rows, Cols, (long long)sizes[1], (long long)sizes[0], ours, base, ratio, Target,
                ratio <= Target ? "ok" : "ABOVE TARGET");
    return ratio <= Target ? 0 : 1;
}
