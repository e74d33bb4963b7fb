// Select All and Copy on a 1,000,000-row, 6-column grid over a cell source, against
// building the same text by plain concatenation of the cell texts.
#include "bench/SyntheticCellSource.h"
#include "grid/orvGrid.h"

#include <QApplication>
#include <QClipboard>
#include <chrono>
#include <cstdio>
#include <memory>
#include <random>

namespace {

// The table has Rows + 1 rows and Cols + 1 columns: row 0 is included, and column 0 holds each
// row's number.
constexpr int Rows = 1000000, Cols = 6;
// The copy time divided by the baseline time must stay at or under this, or the program exits with
// 1.
constexpr double Target = 2.0;

double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::vector<std::vector<std::u16string>> texts(Rows + 1, std::vector<std::u16string>(Cols + 1));
    // A fixed seed gives the same texts on every run, so runs can be compared.
    std::mt19937 rng(11);
    for (int r = 0; r <= Rows; ++r) {
        const std::string n = std::to_string(r);
        texts[std::size_t(r)][0].assign(n.begin(), n.end());
        for (int c = 1; c <= Cols; ++c) {
            // Each data cell gets 5 to 44 random lowercase letters.
            std::u16string s(5 + std::size_t(rng() % 40), u' ');
            for (auto& ch : s) ch = char16_t(u'a' + rng() % 26);
            // About one cell in 50 starts with a "<b>" tag; the baseline keeps it, so the two
            // printed character counts can differ.
            if (rng() % 50 == 0) s.insert(0, u"<b>");
            texts[std::size_t(r)][std::size_t(c)] = std::move(s);
        }
    }
    auto text = [&texts](int c, int r) { return texts[std::size_t(r)][std::size_t(c)]; };
    QClipboard* cb = QApplication::clipboard();
    double worst = 0;
    for (const bool narrow : {false, true}) {
        TOrvGrid g;
        g.SetCellSource(std::make_shared<TSyntheticCellSource>(Cols + 1, Rows + 1, narrow, text));
        double base = 1e30, ours = 1e30;
        qsizetype sizes[2] = {0, 0};
        // Three rounds with baseline and copy taking turns, so a busy moment of the machine falls
        // on both; the best time of each is kept.
        for (int run = 0; run < 3; ++run) {
            auto t0 = std::chrono::steady_clock::now();
            QString plain;
            for (int r = 0; r <= Rows; ++r) {
                const auto& row = texts[std::size_t(r)];
                for (int c = 1; c <= Cols; ++c) {
                    if (c > 1) plain += QLatin1Char('\t');
                    const std::u16string& t = row[std::size_t(c)];
                    plain += QStringView(t.data(), qsizetype(t.size()));
                }
                // Rows are joined by CRLF with none after the last one, so 1,000,001 rows give
                // 1,000,000 line breaks.
                if (r < Rows) plain += QLatin1String("\r\n");
            }
            base = std::min(base, Seconds(t0));
            sizes[0] = plain.size();
            // Frees the baseline's buffer before the copy is timed.
            plain = QString();

            t0 = std::chrono::steady_clock::now();
            g.SelectAll();
            g.CopyToClipboard();
            ours = std::min(ours, Seconds(t0));
            sizes[1] = cb->text().size();
            // Clears the clipboard so the next round starts empty.
            cb->clear();
        }
        const double ratio = ours / base;
        worst = std::max(worst, ratio);
        std::printf("select all + copy of %d rows x %d columns, %s (%lld characters; concatenation %lld with tags): "
                    "%.3f s, plain concatenation baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                    Rows, Cols, narrow ? "8-bit widened" : "UTF-16 views", (long long)sizes[1], (long long)sizes[0],
                    ours, base, ratio, Target, ratio <= Target ? "ok" : "ABOVE TARGET");
    }
    std::printf("ratios copy_worst=%.2f\n", worst);
    // Exits with 0 only if both storage modes are within Target.
    return worst <= Target ? 0 : 1;
}
