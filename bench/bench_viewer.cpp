// Opens a TMX file of UNITS units (default 1,000,000; 2 languages; made by bench/make_tmx.py and
// kept in bench-data/) through the main window's OpenDocument on the offscreen platform,
// and measures in one run, each part in a child process of its own (best of two):
//   - LoadFromFile alone (the baseline of the opening),
//   - the whole OpenDocument, the resident memory after it, and the longest time the GUI
//     went without processing its events,
//   - a Find Next that matches nothing over the whole table, against a floor: a plain
//     scan of every cell text for the needle without case folding.
// Both run with the heap tuned as the program tunes it (HeapTuning.h).
// Usage: bench_viewer [UNITS [DATA_DIR]]. The last line is machine-readable.
#include "HeapTuning.h"
#include "Viewer.h"
#include "fMsg.h"
#include "fTmx_Main.h"
#include "orvGrid.h"
#include "uMsgBox.h"
#include "uTMX.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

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

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

struct TResult {
    double Seconds = 0;     // the measured work
    double CpuSeconds = 0;  // processor time of it (the machine may be shared)
    double RssMB = 0;       // resident memory right after it
    double MaxGapMs = 0;    // longest stretch without processing events
    double FindSeconds = 0;
    double FloorSeconds = 0;
    long Rows = 0;
    double PeakMB = 0;      // filled in by the parent
};

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double CpuNow() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double ResidentMB() {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) kb = std::atof(line + 6);
    std::fclose(f);
    return kb / 1024.0;
}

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
    r.PeakMB = double(usage.ru_maxrss) / 1024.0;
    return r;
}

TResult LoadAlone(const std::string& path) {
    TTMX doc;
    const double c0 = CpuNow();
    const auto t0 = Clock::now();
    doc.LoadFromFile(path, [] {});
    TResult r;
    r.Seconds = Since(t0);
    r.CpuSeconds = CpuNow() - c0;
    r.Rows = long(doc.Units.size());
    return r;
}

TResult OpenInWindow(const std::string& path) {
    int argc = 1;
    char name[] = "bench_viewer";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Quenlo"));
    InitViewerResources();
    auto* main = new Tfrm_Main;
    main->show();
    QTest::qWaitForWindowExposed(main);

    TResult r;
    auto last = Clock::now();
    main->OnProcessMessages = [&] {
        const auto now = Clock::now();
        const double gap = std::chrono::duration<double, std::milli>(now - last).count();
        if (gap > r.MaxGapMs && std::getenv("BENCH_GAPS"))
            std::fprintf(stderr, "gap %.1f ms: doc %d units %zu grid %d\n", gap, main->CurrentDocument != nullptr,
                         main->CurrentDocument ? main->CurrentDocument->Units.size() : 0, main->ViewGrid != nullptr);
        r.MaxGapMs = std::max(r.MaxGapMs, gap);
        last = Clock::now();
    };
    const double c0 = CpuNow();
    const auto t0 = Clock::now();
    last = t0;
    main->OpenDocument(QString::fromStdString(path));
    const auto t1 = Clock::now();
    r.CpuSeconds = CpuNow() - c0;
    const double tail = std::chrono::duration<double, std::milli>(t1 - last).count();
    if (std::getenv("BENCH_GAPS")) std::fprintf(stderr, "gap %.1f ms: after the last pause\n", tail);
    r.MaxGapMs = std::max(r.MaxGapMs, tail);
    r.Seconds = std::chrono::duration<double>(t1 - t0).count();
    r.RssMB = ResidentMB();
    main->OnProcessMessages = nullptr;
    TOrvGrid* grid = main->ViewGrid;
    if (!grid) return r;
    r.Rows = grid->RowCount() - 1;

    // The floor: every data cell's text scanned for the needle as it is, no case folding.
    const QString needle = QStringLiteral("qzxjvk");
    const std::u16string_view n(reinterpret_cast<const char16_t*>(needle.utf16()), size_t(needle.size()));
    const auto f0 = Clock::now();
    long hits = 0;
    std::u16string scratch;
    for (int row = 1; row < grid->RowCount(); ++row)
        for (int c = 1; c < grid->ColCount(); ++c)
            if (grid->CellText(c, row, scratch).find(n) != std::u16string_view::npos) ++hits;
    r.FloorSeconds = Since(f0);
    if (hits) std::fprintf(stderr, "the needle was found: the Find figure is not a full scan\n");

    // Find Next from the first cell: a full scan, then the plain message, closed at once.
    msgbox::BeforeShow = [](TfrmMsg& w) {
        QPointer<TfrmMsg> form = &w;
        QTimer::singleShot(0, [form] {
            if (form) QTest::keyClick(form, Qt::Key_Return);
        });
    };
    grid->FocusCell(1, 1);
    const auto s0 = Clock::now();
    main->FindNext(needle);
    r.FindSeconds = Since(s0);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    // The heap set up as the program sets it up, for the baseline and the window alike.
    EnsureHugePageHeap(argv);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_FONT_DPI", "96", 1);
    const long units = argc > 1 ? std::atol(argv[1]) : 1000000;
    fs::path dataDir = argc > 2 ? fs::path(argv[2]) : fs::path(QUENLO_BENCH_DATA);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) dataDir = fs::temp_directory_path();
    const fs::path file = dataDir / ("bench_" + std::to_string(units) + ".tmx");
    if (!fs::exists(file)) {
        const std::string cmd = std::string("python3 '") + QUENLO_GEN_TMX + "' " + std::to_string(units) +
                                " 2 '" + file.string() + ".part' && mv '" + file.string() + ".part' '" +
                                file.string() + "'";
        std::fprintf(stderr, "generating %s ...\n", file.c_str());
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "cannot generate the benchmark file\n");
            return 1;
        }
    }
    const std::string path = file.string();
    const double fileMB = double(fs::file_size(file)) / (1024.0 * 1024.0);
    std::printf("file %s: %ld units, %.1f MiB\n", path.c_str(), units, fileMB);

    // Best of two runs each (the machine may be shared); the longest gap of either run.
    InChild([&] { return LoadAlone(path); });   // warms the page cache
    TResult load = InChild([&] { return LoadAlone(path); });
    const TResult load2 = InChild([&] { return LoadAlone(path); });
    if (load2.Seconds < load.Seconds) load = load2;
    TResult open = InChild([&] { return OpenInWindow(path); });
    const TResult open2 = InChild([&] { return OpenInWindow(path); });
    const double worstGap = std::max(open.MaxGapMs, open2.MaxGapMs);
    if (open2.Seconds < open.Seconds) open = open2;
    open.MaxGapMs = worstGap;

    const double openRatio = open.Seconds / load.Seconds;
    const double rssRatio = open.RssMB / fileMB;
    const double findRatio = open.FindSeconds / open.FloorSeconds;
    std::printf("LoadFromFile   %8.3f s (cpu %.3f s)  %ld units   peak RSS %8.1f MiB\n", load.Seconds,
                load.CpuSeconds, load.Rows, load.PeakMB);
    std::printf("OpenDocument   %8.3f s (cpu %.3f s)  %ld rows    ratio %5.2f (target <= 2)\n", open.Seconds,
                open.CpuSeconds, open.Rows, openRatio);
    std::printf("resident after %8.1f MiB  peak %8.1f MiB  ratio to file %5.2f (target <= 2)\n", open.RssMB,
                open.PeakMB, rssRatio);
    std::printf("longest gap    %8.1f ms (target <= 100)\n", open.MaxGapMs);
    std::printf("Find, no match %8.3f s  floor %8.3f s  ratio %5.2f (target <= 4)\n", open.FindSeconds,
                open.FloorSeconds, findRatio);
    std::printf("open_ratio=%.2f rss_ratio=%.2f max_gap_ms=%.1f find_ratio=%.2f\n", openRatio, rssRatio,
                open.MaxGapMs, findRatio);
    return 0;
}
