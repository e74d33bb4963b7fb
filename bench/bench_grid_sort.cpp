// Sorting a 1,000,000-row grid over a cell source by a text column, a date column and a
// numeric column, against std::stable_sort of the same texts as std::u16string by operator<
// in the same run; texts held as UTF-16 views and as 8-bit texts widened on reading. The
// dates are written in the short date format of a fixed locale (en_US), printed. Also Find
// with no match against a plain scan of every cell text. Each figure is the best of 3
// interleaved runs; the load average is printed before and after.
#include "app/FindScan.h"
#include "bench/LoadAverage.h"
#include "bench/SyntheticCellSource.h"
#include "app/UpperNeedle.h"
#include "grid/orvGrid.h"
#include "grid/uGridSort.h"

#include <QApplication>
#include <QDate>
#include <QLocale>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr double FindTarget = 2.0;
constexpr double TextTarget = 0.5;
constexpr double DateTarget = 0.3;

std::u16string Sentence(std::mt19937& rng) {
    static const char16_t* words[] = {u"the", u"memory", u"Translation", u"unit", u"segment", u"file", u"Export",
                                      u"quality", u"review", u"term", u"client", u"project", u"source", u"target",
                                      u"update", u"Date", u"language", u"version", u"note", u"status"};
    std::u16string s;
    const int n = 3 + int(rng() % 12);
    for (int i = 0; i < n; ++i) {
        if (i) s += u' ';
        s += words[rng() % 20];
    }
    return s;
}

std::u16string Number(std::mt19937& rng) {
    const unsigned v = rng() % 5000000 + 1;
    std::string s = std::to_string(v);
    if (v >= 1000 && rng() % 2) s.insert(s.size() - 3, 1, ',');
    return std::u16string(s.begin(), s.end());
}

// A day of the eight years from 2017 in the system locale's short date format.
std::u16string Date(std::mt19937& rng) {
    const QDate day = QDate(2017, 1, 1).addDays(rng() % 2922);
    return QLocale::system().toString(day, QLocale::ShortFormat).toStdU16String();
}

// Row r's texts: number, sentence, number, date; row 0 the header.
std::vector<std::vector<std::u16string>> MakeTexts() {
    std::mt19937 rng(7);
    std::vector<std::vector<std::u16string>> rows(Rows + 1);
    rows[0] = {u"", u"Text", u"Number", u"Date"};
    for (int r = 1; r <= Rows; ++r) {
        const std::string n = std::to_string(r);
        rows[std::size_t(r)] = {std::u16string(n.begin(), n.end()), Sentence(rng), Number(rng), Date(rng)};
    }
    return rows;
}

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::vector<double> ratios;

void MeasureSort(TOrvGrid& g, const std::shared_ptr<const TCellSource>& source,
                 const std::vector<std::vector<std::u16string>>& texts, int col, const char* name, double target) {
    double base = 1e30, ours = 1e30;
    for (int run = 0; run < 3; ++run) {
        std::vector<std::u16string> column(Rows);
        for (int r = 0; r < Rows; ++r) column[std::size_t(r)] = texts[std::size_t(r) + 1][std::size_t(col)];
        auto t0 = std::chrono::steady_clock::now();
        std::stable_sort(column.begin(), column.end());
        base = std::min(base, Seconds(t0));

        g.SetCellSource(source);  // the rows back in their first order
        t0 = std::chrono::steady_clock::now();
        SortGridRows(g, col, true);
        ours = std::min(ours, Seconds(t0));
    }
    const double ratio = ours / base;
    ratios.push_back(ratio);
    std::printf("sort %-22s of %d rows: SortGridRows %.3f s, std::stable_sort of the u16strings %.3f s, ratio %.2f",
                name, Rows, ours, base, ratio);
    if (target > 0)
        std::printf(" (target <= %.1f) %s\n", target, ratio <= target ? "ok" : "ABOVE TARGET");
    else
        std::printf(" (no target)\n");
}

void MeasureFind(TOrvGrid& g, const std::shared_ptr<const TCellSource>& source,
                 const std::vector<std::vector<std::u16string>>& texts, const char* name) {
    g.SetCellSource(source);
    const std::u16string needle = u"qzxjvk";
    double base = 1e30, ours = 1e30;
    for (int run = 0; run < 3; ++run) {
        auto t0 = std::chrono::steady_clock::now();
        long hits = 0;
        for (int r = 1; r <= Rows; ++r)
            for (std::size_t c = 1; c < texts[std::size_t(r)].size(); ++c)
                if (std::u16string_view(texts[std::size_t(r)][c]).find(needle) != std::u16string_view::npos) ++hits;
        base = std::min(base, Seconds(t0));
        if (hits) std::printf("the needle was found: not a full scan\n");

        // What Find Next does: reading order over the data cells, case-insensitive.
        t0 = std::chrono::steady_clock::now();
        const TUpperNeedle upper(needle);
        std::u16string scratch;
        int fc = 0, fr = 0;
        const bool found = FindScan(1, 1, g.ColCount(), g.RowCount(),
                                    [&](int c, int r) { return upper.FoundIn(g.CellText(c, r, scratch)); }, fc, fr);
        ours = std::min(ours, Seconds(t0));
        if (found) std::printf("the needle was found: not a full scan\n");
    }
    const double ratio = ours / base;
    ratios.push_back(ratio);
    std::printf("find %-22s no match in %d rows: %.3f s, plain find scan baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                name, Rows, ours, base, ratio, FindTarget, ratio <= FindTarget ? "ok" : "ABOVE TARGET");
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // One locale whatever the machine's: its short date format is the one the sort reads.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication app(argc, argv);
    std::printf("load average before: %s\n", bench::LoadAverage().c_str());
    std::printf("locale %s, short date format \"%s\"\n", qPrintable(QLocale::system().name()),
                qPrintable(QLocale::system().dateFormat(QLocale::ShortFormat)));
    const auto texts = MakeTexts();
    auto text = [&texts](int c, int r) { return texts[std::size_t(r)][std::size_t(c)]; };
    const std::shared_ptr<const TCellSource> wide = std::make_shared<TSyntheticCellSource>(4, Rows + 1, false, text);
    const std::shared_ptr<const TCellSource> narrow = std::make_shared<TSyntheticCellSource>(4, Rows + 1, true, text);
    TOrvGrid g;
    MeasureSort(g, wide, texts, 1, "text, UTF-16 views", TextTarget);
    MeasureSort(g, narrow, texts, 1, "text, 8-bit widened", TextTarget);
    MeasureSort(g, narrow, texts, 3, "date, 8-bit widened", DateTarget);
    MeasureSort(g, wide, texts, 2, "numeric, UTF-16 views", 0);
    MeasureFind(g, wide, texts, "UTF-16 views");
    MeasureFind(g, narrow, texts, "8-bit widened");
    std::printf("ratios sort_text_wide=%.2f sort_text_narrow=%.2f sort_date=%.2f sort_numeric=%.2f find_wide=%.2f "
                "find_narrow=%.2f\n",
                ratios[0], ratios[1], ratios[2], ratios[3], ratios[4], ratios[5]);
    std::printf("load average after: %s\n", bench::LoadAverage().c_str());
    return ratios[0] <= TextTarget && ratios[1] <= TextTarget && ratios[2] <= DateTarget && ratios[4] <= FindTarget &&
                   ratios[5] <= FindTarget
               ? 0
               : 1;
}
