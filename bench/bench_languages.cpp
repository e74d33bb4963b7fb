// The languages dialog and hidden columns on a file of 20,000 languages, against
// baselines measured in this run: opening the dialog against opening it on 10 languages,
// a keystroke in its filter against a plain case-insensitive scan of the codes, and
// hiding all but 10 columns of the table and showing them again against the grid taking
// up the same source afresh.
#include "bench/SyntheticCellSource.h"
#include "app/fLanguages.h"
#include "grid/orvGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a) { return std::chrono::duration<double, std::milli>(Clock::now() - a).count(); }

double Median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

QStringList Codes(int n) {
    QStringList out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out << QStringLiteral("L%1").arg(i);
    return out;
}

// Construction to the first paint of the list.
double OpenDialog(const QStringList& codes) {
    const std::vector<bool> shown(std::size_t(codes.size()), true);
    const auto t0 = Clock::now();
    TfrmLanguages d(nullptr, codes, shown);
    d.show();
    d.lst_Languages->viewport()->repaint();
    const double ms = Ms(t0);
    d.hide();
    return ms;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int kLanguages = 20000, kRuns = 7;
    const QStringList many = Codes(kLanguages), few = Codes(10);

    std::vector<double> openMany, openFew;
    for (int i = 0; i < kRuns; ++i) {
        openFew.push_back(OpenDialog(few));
        openMany.push_back(OpenDialog(many));
    }

    // One keystroke each, typed and then erased: the list narrows and widens again.
    std::vector<double> typed, scanned;
    {
        TfrmLanguages d(nullptr, many, std::vector<bool>(std::size_t(kLanguages), true));
        d.show();
        for (int i = 0; i < kRuns; ++i) {
            auto t0 = Clock::now();
            QTest::keyClicks(d.txt_Filter, QStringLiteral("1"));
            d.lst_Languages->viewport()->repaint();
            if (d.lst_Languages->model()->rowCount() == kLanguages) std::printf("the filter did not narrow the list!\n");
            QTest::keyClick(d.txt_Filter, Qt::Key_Backspace);
            d.lst_Languages->viewport()->repaint();
            typed.push_back(Ms(t0) / 2);
            t0 = Clock::now();
            int hits = 0;
            for (const QString& c : many) hits += c.contains(QStringLiteral("1"), Qt::CaseInsensitive);
            scanned.push_back(Ms(t0));
            if (hits == 0) std::printf("(no hits)\n");
        }
    }

    // A table of 20,004 columns: all but 10 languages hidden and shown again.
    std::vector<double> hide, widths;
    {
        auto source = std::make_shared<TSyntheticCellSource>(kLanguages + 4, 3, true, [](int c, int r) {
            return r == 0 ? QStringLiteral("L%1").arg(c).toStdU16String() : std::u16string(u"text");
        });
        TOrvGrid grid;
        grid.resize(1000, 600);
        grid.SetCellSource(source);
        grid.show();
        std::vector<int> all;
        for (int c = 14; c < kLanguages + 4; ++c) all.push_back(c);
        for (int i = 0; i < kRuns; ++i) {
            auto t0 = Clock::now();
            grid.SetHiddenColumns(all);
            grid.SetHiddenColumns({});
            hide.push_back(Ms(t0) / 2);
            t0 = Clock::now();
            grid.SetCellSource(source);
            widths.push_back(Ms(t0));
        }
        if (grid.ColCount() != kLanguages + 4) std::printf("columns lost!\n");
    }

    const double om = Median(openMany), of = Median(openFew), t = Median(typed), s = Median(scanned),
                 h = Median(hide), w = Median(widths);
    std::printf("open, 20,000 languages %8.2f ms   10 languages %8.2f ms   ratio %6.2f\n", om, of, om / of);
    std::printf("filter keystroke       %8.2f ms   plain scan   %8.2f ms   ratio %6.2f\n", t, s, t / s);
    std::printf("hide/show 19,990 cols  %8.2f ms   new source   %8.2f ms   ratio %6.2f\n", h, w, h / w);
    return 0;
}
