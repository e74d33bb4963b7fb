// Sorting a 1,000,000-row grid by a text column and by a numeric column, against
// std::stable_sort of the same cell texts with a plain ordinal comparison.
#include "orvGrid.h"
#include "uGridSort.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr double Target = 3.0;

QString Sentence(std::mt19937& rng) {
    static const char* words[] = {"the", "memory", "Translation", "unit", "segment", "file", "Export",
                                  "quality", "review", "term", "client", "project", "source", "target",
                                  "update", "Date", "language", "version", "note", "status"};
    QString s;
    const int n = 3 + int(rng() % 12);
    for (int i = 0; i < n; ++i) {
        if (i) s += QLatin1Char(' ');
        s += QLatin1String(words[rng() % 20]);
    }
    return s;
}

QString Number(std::mt19937& rng) {
    const unsigned v = rng() % 5000000 + 1;
    QString s = QString::number(v);
    if (v >= 1000 && rng() % 2) s.insert(s.size() - 3, QLatin1Char(','));
    return s;
}

// The grid's rows as they were before the first sort, to restore between runs.
std::vector<std::vector<QString>> Snapshot(TOrvGrid& g) {
    std::vector<std::vector<QString>> rows;
    rows.reserve(std::size_t(g.RowCount()));
    for (int r = 0; r < g.RowCount(); ++r) rows.push_back(g.RowData(r));
    return rows;
}

void Restore(TOrvGrid& g, const std::vector<std::vector<QString>>& rows) {
    for (int r = 0; r < g.RowCount(); ++r) g.RowData(r) = rows[std::size_t(r)];
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

bool Measure(TOrvGrid& g, int col, const char* name) {
    const auto original = Snapshot(g);
    double base = 1e30, ours = 1e30;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        std::vector<int> idx(static_cast<std::size_t>(Rows));
        std::iota(idx.begin(), idx.end(), 1);
        std::stable_sort(idx.begin(), idx.end(), [&](int a, int b) {
            return QStringView(g.RowData(a)[std::size_t(col)]).compare(QStringView(g.RowData(b)[std::size_t(col)])) < 0;
        });
        base = std::min(base, Seconds(t0));

        t0 = std::chrono::steady_clock::now();
        SortGridRows(g, col, true);
        ours = std::min(ours, Seconds(t0));
        Restore(g, original);
    }
    const double ratio = ours / base;
    std::printf("sort %-7s column of %d rows: SortGridRows %.3f s, std::stable_sort baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                name, Rows, ours, base, ratio, Target, ratio <= Target ? "ok" : "ABOVE TARGET");
    return ratio <= Target;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TOrvGrid g;
    g.SetColCount(3);
    g.SetRowCount(Rows + 1);
    std::mt19937 rng(7);
    for (int r = 1; r <= Rows; ++r) {
        auto& row = g.RowData(r);
        row.resize(3);
        row[0] = QString::number(r);
        row[1] = Sentence(rng);
        row[2] = Number(rng);
    }
    bool ok = Measure(g, 1, "text");
    ok = Measure(g, 2, "numeric") && ok;
    return ok ? 0 : 1;
}
