// bench_viewer [UNITS [UNITS2]] [--data DIR]
// Opens a generated TMX file of UNITS units (default 1,000,000; 2 languages) through the
// main window's OpenDocument on the offscreen platform, each measurement in a child
// process of its own, and compares in one run:
//   - OpenDocument, from the call to the table ready to paint, with the floor of
//     BenchCommon.h (both best of three); resident memory after it and its peak against the
//     file's size; the longest time the event loop waited while opening;
//   - a Find Next that matches nothing over the whole table with a plain scan
//     (std::u16string_view::find of the needle in every cell text, no case folding);
//   - sorting by a text column with std::stable_sort of the same texts compared code
//     unit by code unit;
//   - with UNITS2, the opening's time and peak memory per unit at UNITS2 against UNITS, each
//     size measured right after its own floor; both files should come from one generator
//     (the bytes per unit are compared to tell).
// The last line is machine-readable.
#include "bench/BenchCommon.h"
#include "app/Viewer.h"
#include "msgbox/fMsg.h"
#include "app/fTmx_Main.h"
#include "app/LatenessProbe.h"
#include "grid/orvGrid.h"
#include "msgbox/uMsgBox.h"
#include "tmx/uTMX.h"

#include <algorithm>
#include <malloc.h>
#include <numeric>

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include "app/FilterBar.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

using namespace bench;

namespace {

struct TResult {
    double Seconds = 0;     // the measured work
    double CpuSeconds = 0;  // processor time of it (the machine may be shared)
    double RssMB = 0;       // resident memory right after it
    double MaxGapMs = 0;    // longest stretch without processing events
    double FindSeconds = 0;
    double FloorSeconds = 0;
    double SortSeconds = 0;
    double SortFloorSeconds = 0;
    double Value = 0;       // a plain measurement's result
    long Rows = 0;
    double PeakMB = 0;      // peak resident memory up to the end of the opening
    double MaxGapCpuMs = 0; // processor time spent in the longest pause (less: the machine was busy)
    double FirstRowsSeconds = -1; // from the start of the opening to the first rows on screen
    // The window's longest lateness during each piece of work after the opening.
    double FindLateMs = 0, SortLateMs = 0, CopyLateMs = 0, FilterLateMs = 0;
    double CopySeconds = 0, FilterSeconds = 0;
    double KernelSeconds = 0; // the part of CpuSeconds spent in the kernel
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

struct rusage Usage() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return u;
}

double CpuNow() {
    const struct rusage u = Usage();
    return Seconds(u.ru_utime) + Seconds(u.ru_stime);
}

// Processor time in the kernel: page faults on fresh memory show here.
double KernelCpuNow() { return Seconds(Usage().ru_stime); }

// Runs fn in a child process so each measurement has its own memory and peak.
TResult InChild(const std::function<TResult()>& fn) {
    int fds[2];
    if (pipe(fds) != 0) std::exit(1);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const TResult r = fn();
        if (write(fds[1], &r, sizeof r) != ssize_t(sizeof r)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    TResult r;
    const ssize_t got = read(fds[0], &r, sizeof r);
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    wait4(pid, &status, 0, &usage);
    if (got != ssize_t(sizeof r) || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "a measurement failed\n");
        std::exit(1);
    }
    if (r.PeakMB == 0) r.PeakMB = double(usage.ru_maxrss) / 1024.0;
    return r;
}

TResult Plain(const std::function<double()>& fn) {
    const auto t0 = Clock::now();
    TResult r;
    r.Value = fn();
    r.Seconds = Since(t0);
    return r;
}

// With FindAndSort, Find Next and a sort are measured after the opening.
TResult OpenInWindow(const std::string& path, bool findAndSort) {
    int argc = 1;
    char name[] = "bench_viewer";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo"));
    InitViewerResources();
    auto* main = new Tfrm_Main;
    main->show();
    (void)QTest::qWaitForWindowExposed(main);  // offscreen windows count as exposed at once

    TResult r;
    // The longest the window could not answer while the file was read.
    TLatenessProbe probe;
    const double c0 = CpuNow(), k0 = KernelCpuNow();
    const auto t0 = Clock::now();
    double firstRows = -1;
    main->OnProcessMessages = [&] {
        if (firstRows < 0 && main->ViewGrid) firstRows = Since(t0);
    };
    probe.Reset();
    main->OpenDocument(QString::fromStdString(path));
    // Waits as the event loop does: the overload with a time limit would spin, taking a core from the reader.
    while (main->Busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const auto t1 = Clock::now();
    r.CpuSeconds = CpuNow() - c0;
    r.KernelSeconds = KernelCpuNow() - k0;
    r.MaxGapMs = probe.MaxLateMs();
    r.FirstRowsSeconds = firstRows;
    r.Seconds = std::chrono::duration<double>(t1 - t0).count();
    r.RssMB = ResidentMB();
    r.PeakMB = PeakResidentMB(); // before the Find and sort measurements add their own
    main->OnProcessMessages = nullptr;
    TOrvGrid* grid = main->ViewGrid;
    if (!grid) return r;
    r.Rows = grid->RowCount() - 1;
    if (!findAndSort) return r;

    // The floor: every data cell's text scanned for the needle as it is, no case folding.
    const std::shared_ptr<const TCellSource> source = grid->CellSource();
    if (!source) return r;
    const QString needle = QStringLiteral("qzxjvk");
    const std::u16string_view n(reinterpret_cast<const char16_t*>(needle.utf16()), size_t(needle.size()));
    const auto f0 = Clock::now();
    long hits = 0;
    std::u16string scratch;
    for (int row = 1; row < source->RowCount(); ++row)
        for (int c = 1; c < source->ColCount(); ++c)
            if (source->Text(c, row, scratch).find(n) != std::u16string_view::npos) ++hits;
    r.FloorSeconds = Since(f0);
    if (hits) std::fprintf(stderr, "the needle was found: the Find figure is not a full scan\n");

    // Find Next from the first cell: a full scan, then the plain message, closed at once.
    msgbox::BeforeShow = [](TfrmMsg& w) {
        QPointer<TfrmMsg> form = &w;
        QTimer::singleShot(0, [form] {
            if (form) QTest::keyClick(form, Qt::Key_Return);
        });
    };
    // Runs Start, then lets the window work until Busy says done: the time it took and the
    // longest the window could not answer meanwhile.
    const auto timed = [&probe](const std::function<void()>& start, const std::function<bool()>& busy, double& seconds,
                                double& lateMs) {
        probe.Reset();
        const auto t = Clock::now();
        start();
        while (busy()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        seconds = Since(t);
        lateMs = probe.MaxLateMs();
    };
    grid->FocusCell(1, 1);
    main->FindText = needle;
    timed([&] { main->FindNext(needle); }, [&] { return main->Finding(); }, r.FindSeconds, r.FindLateMs);

    // Sorting by the first language column against std::stable_sort of its texts.
    constexpr int kSortColumn = 4;
    std::vector<std::u16string> texts;
    texts.reserve(size_t(source->RowCount()));
    for (int row = 1; row < source->RowCount(); ++row) texts.emplace_back(source->Text(kSortColumn, row, scratch));
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    const auto o0 = Clock::now();
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return texts[size_t(a)] < texts[size_t(b)]; });
    r.SortFloorSeconds = Since(o0);
    texts = {};
    // The floor's million small strings are merged back into the heap here: left for later,
    // the first allocation of the measured sort on the window's thread pays for it.
    malloc_trim(0);
    timed([&] { grid->SortByColumn(kSortColumn); }, [&] { return grid->Sorting(); }, r.SortSeconds, r.SortLateMs);

    // Select All and Copy: the whole table onto the clipboard.
    timed([&] {
        main->mnu_Select_AllClick();
        main->mnu_CopyClick();
    }, [&] { return grid->Copying(); }, r.CopySeconds, r.CopyLateMs);
    QGuiApplication::clipboard()->clear();

    // The filter as the user types it, a key every 30 ms, until its last run is done.
    main->mnu_Filter->setChecked(true);
    main->mnu_FilterClick();
    timed([&] {
        for (QChar ch : needle) {
            QTest::keyClick(main->FilterBar->edt_Filter, ch.toLatin1());
            QElapsedTimer pause;
            pause.start();
            while (pause.elapsed() < 30) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }, [&] { return main->FilterBar->Running(); }, r.FilterSeconds, r.FilterLateMs);
    return r;
}

TResult BestOpen(const std::string& path, int runs, bool findAndSort) {
    TResult best, searched;
    double worstGap = 0, worstGapCpu = 0, worstFirstRows = 0;
    // The openings follow one another as the floor's touches do, so that each finds fresh
    // memory in the state the floor found it: only the last run goes on to Find and sort, if asked.
    // Every run is shown: the spread tells how steady the machine was.
    std::printf("  openings:");
    for (int i = 0; i < runs; ++i) {
        const bool last = findAndSort && i == runs - 1;
        const TResult r = InChild([&] { return OpenInWindow(path, last); });
        std::printf(" %.3f s (cpu %.3f, kernel %.3f)", r.Seconds, r.CpuSeconds, r.KernelSeconds);
        if (r.FirstRowsSeconds > worstFirstRows) worstFirstRows = r.FirstRowsSeconds;
        if (i == 0 || r.MaxGapMs > worstGap) {
            worstGap = r.MaxGapMs;
            worstGapCpu = r.MaxGapCpuMs;
        }
        if (i == 0 || r.Seconds < best.Seconds) best = r;
        if (last) searched = r;
    }
    best.FindSeconds = searched.FindSeconds;
    best.FloorSeconds = searched.FloorSeconds;
    best.SortSeconds = searched.SortSeconds;
    best.SortFloorSeconds = searched.SortFloorSeconds;
    best.FindLateMs = searched.FindLateMs;
    best.SortLateMs = searched.SortLateMs;
    best.CopyLateMs = searched.CopyLateMs;
    best.FilterLateMs = searched.FilterLateMs;
    best.CopySeconds = searched.CopySeconds;
    best.FilterSeconds = searched.FilterSeconds;
    std::printf("\n");
    best.MaxGapMs = worstGap; // the longest pause of any run
    best.FirstRowsSeconds = worstFirstRows;
    best.MaxGapCpuMs = worstGapCpu;
    return best;
}

TResult BestPlain(int runs, const std::function<double()>& fn) {
    TResult best = InChild([&] { return Plain(fn); });
    for (int i = 1; i < runs; ++i) {
        const TResult r = InChild([&] { return Plain(fn); });
        if (r.Seconds < best.Seconds) best = r;
    }
    return best;
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    TBenchInput input;
    if (!ReadBenchInput(argc, argv, input)) return 1;
    // Without sizes: a million units and six million, the window's work measured at both.
    if (argc == 1) input.Sizes.push_back(6000000);
    const std::vector<long>& sizes = input.Sizes;
    const fs::path& dataDir = input.DataDir;
    const std::string& path = input.Path;
    const double fileMB = input.FileMB;

    // The floor of one file. Each size's opening is measured right after its own floor, so
    // that both find the file in the page cache and memory that was touched before.
    struct TFloor {
        TResult Store, Scan, Touch;
        double Seconds() const { return Scan.Seconds + Touch.Seconds; }
    };
    auto floorOf = [](const std::string& file) {
        TFloor f;
        InChild([&] { return Plain([&] { return ScanPass(file); }); }); // warms the page cache
        f.Store = InChild([&] {
            return Plain([&] {
                TTMX doc;
                doc.LoadFromFile(file);
                return double(doc.TextBytes());
            });
        });
        f.Scan = BestPlain(3, [&] { return ScanPass(file); });
        f.Touch = BestPlain(3, [&] { return TouchPass(size_t(f.Store.Value)); });
        return f;
    };
    const TFloor floorParts = floorOf(path);
    const TResult &store = floorParts.Store, &scan = floorParts.Scan, &touch = floorParts.Touch;
    const double floor = floorParts.Seconds();
    const TResult open = BestOpen(path, 3, true); // best of three, as the floor

    const double openRatio = open.Seconds / floor;
    const double rssRatio = open.RssMB / fileMB, peakRatio = open.PeakMB / fileMB;
    const double findRatio = open.FindSeconds / open.FloorSeconds;
    const double sortRatio = open.SortSeconds / open.SortFloorSeconds;
    std::printf("floor          %8.3f s (scan %.3f s + touch %.3f s of %.1f MiB)\n", floor, scan.Seconds,
                touch.Seconds, store.Value / (1024.0 * 1024.0));
    std::printf("OpenDocument   %8.3f s (cpu %.3f s)  %ld rows    ratio %5.2f (target <= 1.8)\n", open.Seconds,
                open.CpuSeconds, open.Rows, openRatio);
    std::printf("resident after %8.1f MiB  ratio to file %5.2f (target <= 0.8)\n", open.RssMB, rssRatio);
    std::printf("peak           %8.1f MiB  ratio to file %5.2f (target <= 0.8)\n", open.PeakMB, peakRatio);
    // Each piece of work's longest lateness of the window's 10 ms timer, and its time.
    const auto printWork = [](const char* size, const TResult& r) {
        std::printf("%s first rows on screen %.0f ms after the opening began (target <= 100)\n", size,
                    r.FirstRowsSeconds * 1000.0);
        std::printf("%s window late at most: opening %.1f ms, sort %.1f ms (%.3f s), Select All + Copy %.1f ms "
                    "(%.3f s), filter as typed %.1f ms (%.3f s), Find with no match %.1f ms (%.3f s) (target <= 50 each)\n",
                    size, r.MaxGapMs, r.SortLateMs, r.SortSeconds, r.CopyLateMs, r.CopySeconds, r.FilterLateMs,
                    r.FilterSeconds, r.FindLateMs, r.FindSeconds);
    };
    char firstSize[32];
    std::snprintf(firstSize, sizeof firstSize, "%ld units:", open.Rows);
    printWork(firstSize, open);
    std::printf("Find, no match %8.3f s  plain scan %8.3f s  ratio %5.2f\n", open.FindSeconds, open.FloorSeconds,
                findRatio);
    std::printf("sort by text   %8.3f s  stable_sort %8.3f s  ratio %5.2f\n", open.SortSeconds,
                open.SortFloorSeconds, sortRatio);

    double timeScale = 0, memoryScale = 0, bigOpenRatio = 0;
    TResult openBig;
    // The larger size (about 2.9 GB at 6,000,000 units) needs room for its file and the generator.
    bool bigSkipped = false;
    if (sizes.size() > 1 && !fs::exists(dataDir / ("bench_" + std::to_string(sizes[1]) + ".tmx"))) {
        std::error_code ec;
        const fs::space_info room = fs::space(fs::exists(dataDir) ? dataDir : fs::path("."), ec);
        if (!ec && room.available < (std::uintmax_t(8) << 30)) {
            std::printf("%ld units: skipped, less than 8 GB free on the disk\n", sizes[1]);
            bigSkipped = true;
        }
    }
    if (sizes.size() > 1 && !bigSkipped) {
        const std::string big = BenchFile(sizes[1], dataDir);
        if (big.empty()) return 1;
        const TFloor floorBig = floorOf(big);
        openBig = BestOpen(big, 3, true); // best of three, as the first size
        bigOpenRatio = openBig.Seconds / floorBig.Seconds();
        const double bigMB = double(fs::file_size(big)) / (1024.0 * 1024.0);
        std::printf("floor %ld units %8.3f s; OpenDocument %.3f s ratio %5.2f (target <= 1.8); peak %.1f MiB, "
                    "ratio to file %.2f (target <= 0.8)\n",
                    sizes[1], floorBig.Seconds(), openBig.Seconds, bigOpenRatio, openBig.PeakMB, openBig.PeakMB / bigMB);
        char bigSize[32];
        std::snprintf(bigSize, sizeof bigSize, "%ld units:", sizes[1]);
        printWork(bigSize, openBig);
        timeScale = (openBig.Seconds / double(sizes[1])) / (open.Seconds / double(sizes[0]));
        memoryScale = (openBig.PeakMB / double(sizes[1])) / (open.PeakMB / double(sizes[0]));
        std::printf("per unit against %ld: time %.2f x, memory %.2f x (target <= 1.1)\n", sizes[0], timeScale,
                    memoryScale);
    }
    std::printf("open_ratio=%.2f rss_ratio=%.2f peak_ratio=%.2f first_rows_ms=%.0f late_open_ms=%.1f late_sort_ms=%.1f "
                "late_copy_ms=%.1f late_filter_ms=%.1f late_find_ms=%.1f find_ratio=%.2f sort_ratio=%.2f "
                "scale_time=%.2f scale_memory=%.2f open_ratio_2=%.2f first_rows_ms_2=%.0f late_open_ms_2=%.1f "
                "late_sort_ms_2=%.1f late_copy_ms_2=%.1f late_filter_ms_2=%.1f late_find_ms_2=%.1f\n",
                openRatio, rssRatio, peakRatio, open.FirstRowsSeconds * 1000, open.MaxGapMs, open.SortLateMs,
                open.CopyLateMs, open.FilterLateMs, open.FindLateMs, findRatio, sortRatio, timeScale, memoryScale,
                bigOpenRatio, openBig.FirstRowsSeconds * 1000, openBig.MaxGapMs, openBig.SortLateMs,
                openBig.CopyLateMs, openBig.FilterLateMs, openBig.FindLateMs);
    return 0;
}
