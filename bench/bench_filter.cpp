// bench_filter [UNITS] [--data DIR] [--file TMX]
// The filter bar's work over a large table (a generated file of UNITS units, 1,000,000 by
// default, or the given TMX file), each figure the best of three, against baselines
// measured in the same run over the same cell texts:
//   - a plain filter over all columns against a plain scan (std::u16string_view::find of
//     the needle in every cell text as the table gives it, no case folding);
//   - a regular-expression filter against QRegularExpression::match over the same texts;
//   - the longest time the event loop waits while the bar filters a real grid, typing included.
#include "bench/BenchCommon.h"
#include "app/FilterBar.h"
#include "app/RegexTextTest.h"
#include "app/RowFilter.h"
#include "platform/QtText.h"
#include "tmx/TmxCellSource.h"
#include "grid/orvGrid.h"
#include "tmx/uTMX.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>

using namespace bench;

namespace {

double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, Since(t0));
    }
    return best;
}

// Every cell text of the table's data rows, as the grid reads them.
template <class F>
void EachCell(const TTmxCellSource& source, F&& visit) {
    std::u16string scratch;
    for (int r = 1; r < source.RowCount(); ++r)
        for (int c = 1; c < source.ColCount(); ++c) visit(source.Text(c, r, scratch));
}

int FilterRows(const std::shared_ptr<const TTmxCellSource>& source, std::unique_ptr<TTextTest> test) {
    TFilterRun run(source, std::move(test), TFilterColumns{});
    run.Step([] { return false; });
    return run.Passed();
}

// The longest wait of the event loop while the bar filters Grid: the keys of Typed come
// one every 40 ms (a fast typist), then the run goes to its end.
double LongestPause(TFilterBar& bar, const QString& typed) {
    bar.edt_Filter->clear();
    QApplication::processEvents();
    double worst = 0;
    qint64 worstAt = 0;
    QElapsedTimer since;
    QElapsedTimer clock;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const double gap = double(since.nsecsElapsed()) / 1e6;
        if (gap > worst) {
            worst = gap;
            worstAt = clock.elapsed();
        }
        since.restart();
    });
    tick.start(1);
    since.start();
    clock.start();
    for (int i = 1; i <= typed.size(); ++i) {
        bar.edt_Filter->setText(typed.left(i));
        while (clock.elapsed() < 40 * i) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // Waits as the event loop does: the overload with a time limit spins, taking a core from the filter's thread.
    while (bar.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 doneAt = clock.elapsed();
    QApplication::processEvents();
    tick.stop();
    std::printf("  longest pause %.1f ms, %lld ms after the first key (the run ended at %lld ms)\n", worst,
                (long long)worstAt, (long long)doneAt);
    return worst;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string path;
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--file" && i + 1 < argc) path = argv[++i];
        else rest.push_back(argv[i]);
    }
    if (path.empty()) {
        TBenchInput in;
        if (!ReadBenchInput(int(rest.size()), rest.data(), in)) return 1;
        path = in.Path;
    }
    std::printf("load average before: %s\n", LoadAverage().c_str());
    TTMX doc;
    const auto t0 = Clock::now();
    doc.LoadFromFile(path);
    std::printf("file %s: %zu units loaded in %.1f s\n", path.c_str(), doc.Units.size(), Since(t0));
    auto source = std::make_shared<TTmxCellSource>(doc.Store());

    std::printf("\n%-34s %10s %10s %8s %8s\n", "filter (all columns)", "filter s", "base s", "ratio", "rows");
    bool ok = true;
    for (const char16_t* needle : {u"zzqx", u"datei", u"the"}) {
        const std::u16string n(needle);
        size_t baseHits = 0;
        const double base = Best([&] {
            baseHits = 0;
            EachCell(*source, [&](std::u16string_view t) { baseHits += t.find(n) != t.npos; });
        });
        int rows = 0;
        const double filter = Best([&] { rows = FilterRows(source, std::make_unique<TPlainTextTest>(n, false)); });
        const double ratio = filter / base;
        ok = ok && ratio <= 2.0;
        std::printf("plain \"%-26s %10.3f %10.3f %8.2f %8d\n", (std::string(n.begin(), n.end()) + "\"").c_str(), filter,
                    base, ratio, rows);
    }
    for (const char* pattern : {"zz+qx", "dat(ei|um)", "\\d{5}"}) {
        const QRegularExpression re(QString::fromLatin1(pattern), QRegularExpression::CaseInsensitiveOption);
        size_t baseHits = 0;
        const double base = Best([&] {
            baseHits = 0;
            EachCell(*source, [&](std::u16string_view t) {
                baseHits += re.match(QStringView(t.data(), qsizetype(t.size()))).hasMatch();
            });
        });
        int rows = 0;
        const double filter = Best([&] { rows = FilterRows(source, std::make_unique<TRegexTextTest>(QStringViewU16(re.pattern()), false)); });
        const double ratio = filter / base;
        ok = ok && ratio <= 3.0;
        std::printf("regex %-28s %10.3f %10.3f %8.2f %8d\n", pattern, filter, base, ratio, rows);
    }

    TOrvGrid grid;
    grid.resize(900, 600);
    grid.SetCellSource(source);
    grid.show();
    TFilterBar bar;
    bar.SetGrid(&grid, source);
    bar.show();
    double worst = 1e300;
    for (int i = 0; i < 3; ++i) worst = std::min(worst, LongestPause(bar, QStringLiteral("datei")));
    double worstRegex = 1e300;
    bar.chk_FilterRegex->setChecked(true);
    for (int i = 0; i < 3; ++i) worstRegex = std::min(worstRegex, LongestPause(bar, QStringLiteral("dat(ei|um)")));
    ok = ok && worst <= 50 && worstRegex <= 50;
    std::printf("\nlongest event-loop pause while filtering as typed: plain %.1f ms, regex %.1f ms (target 50)\n", worst,
                worstRegex);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::printf("RESULT %s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
