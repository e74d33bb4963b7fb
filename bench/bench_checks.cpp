// bench_checks [UNITS] [--data DIR]
// Every quality check over a generated memory (1,000,000 units by default), the best of
// five, against a baseline measured in the same run, the two taking turns: one pass that
// reads every cell text of the table (each code unit of each cell, as the grid gets them). Then the longest
// wait of the window's event loop while the checks panel runs them.
#include "bench/BenchCommon.h"
#include "app/ChecksPanel.h"
#include "app/RowNarrowing.h"
#include "grid/orvGrid.h"
#include "app/LatenessProbe.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxChecks.h"
#include "tmx/uTMX.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>

#include <cstdio>

using namespace bench;

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TBenchInput in;
    if (!ReadBenchInput(argc, argv, in)) return 1;
    std::printf("load average before: %s\n", LoadAverage().c_str());
    TTMX doc;
    const auto t0 = Clock::now();
    doc.LoadFromFile(in.Path);
    std::printf("%zu units loaded in %.1f s\n", doc.Units.size(), Since(t0));
    const auto source = std::make_shared<TTmxCellSource>(doc.Store());

    // Interleaved, so that a busy moment of the machine falls on both alike.
    uint64_t sum = 0;
    size_t findings = 0;
    const uint32_t from = DefaultCheckSource(*doc.Store());
    double base = 1e300, checks = 1e300;
    auto once = [](auto&& work) {
        const auto t0 = Clock::now();
        work();
        return Since(t0);
    };
    for (int run = 0; run < 5; ++run) {
        base = std::min(base, once([&] {
            std::u16string scratch;
            for (int r = 1; r < source->RowCount(); ++r)
                for (int c = 1; c < source->ColCount(); ++c)
                    for (char16_t u : source->Text(c, r, scratch)) sum += u;
        }));
        checks = std::min(checks, once([&] { findings = RunChecks(*doc.Store(), from).Findings.size(); }));
    }
    const double ratio = checks / base;
    std::printf("\n%-28s %10s %10s %8s %10s\n", "", "checks s", "base s", "ratio", "findings");
    std::printf("%-28s %10.3f %10.3f %8.2f %10zu   (limit 3.00; checksum %llu)\n", "all checks, whole memory",
                checks, base, ratio, findings, (unsigned long long)(sum & 0xFF));

    // The window while the panel checks a shown table, then narrows it to a check's units
    // with the filter bar's rows: the longest wait of its event loop, the best of three.
    TOrvGrid grid;
    grid.resize(900, 600);
    grid.SetCellSource(source);
    grid.show();
    TRowNarrowing narrowing;
    narrowing.Set(TRowNarrowing::Text, std::vector<char>(size_t(source->RowCount()), 1), &grid);
    TChecksPanel panel;
    panel.Narrowing = &narrowing;
    panel.SetGrid(&grid, source);
    TLatenessProbe probe(nullptr, 5);
    double late = 1e300;
    qint64 took = 0;
    for (int run = 0; run < 3; ++run) {
        panel.hide();
        panel.Withdraw();
        QApplication::processEvents();
        probe.Reset();
        QElapsedTimer clock;
        clock.start();
        panel.cmb_Source->setCurrentIndex(run % 2); // another source checks again
        panel.show();                               // and showing it starts the checks
        while (panel.Running()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        took = clock.elapsed();
        panel.lst_Checks->setCurrentRow(1 + int(TCheck::InconsistentTarget));
        QApplication::processEvents();
        late = std::min(late, probe.MaxLateMs());
    }
    std::printf("%-28s %10.1f ms (limit 50; the checks took %lld ms, %d rows shown)\n", "longest event-loop wait",
                late, (long long)took, grid.RowCount() - 1);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    return ratio <= 3.0 && late <= 50 ? 0 : 1;
}
