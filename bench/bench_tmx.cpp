// bench_tmx [UNITS [UNITS2]] [--data DIR]
// Reads a generated TMX file of UNITS units (default 1,000,000; 2 languages) and measures,
// each in a child process of its own so that each has its own peak resident memory:
//   floor  = the floor of BenchCommon.h (best of three of each part);
//   load   = TTMX::LoadFromFile into the document store (best of three, as the floor);
//   export = quenlo --export csv FILE > /dev/null (the command-line code path; best of three);
//   jsonl  = quenlo --export jsonl FILE > /dev/null (one reading, notes included; best of three);
//   stdin  = quenlo --export csv - < FILE > /dev/null (read once into the store; best of three),
//            its peak against the file's size.
// With UNITS2, the load is measured at both sizes and the time and peak memory per unit
// are compared (UNITS2 against UNITS). The last line is machine-readable.
#include "bench/BenchChild.h"
#include "app/Cli.h"
#include "tmx/uTMX.h"

#include <algorithm>

using namespace bench;

namespace {
// Units read and record bytes, packed into one number for the pipe.
TMeasure Load(const std::string& path, int runs) {
    return Best(runs, [&] {
        TTMX doc;
        doc.LoadFromFile(path);
        return double(doc.TextBytes()) * 1e7 + double(doc.Units.size());
    });
}

void Report(const char* name, const TMeasure& m, double fileMB, double floorSeconds) {
    std::printf("%-8s %8.3f s %9.1f MiB/s  ratio %5.2f  peak RSS %8.1f MiB (%.2f x file)\n", name, m.Seconds,
                fileMB / m.Seconds, m.Seconds / floorSeconds, m.PeakMB, m.PeakMB / fileMB);
}
} // namespace

int main(int argc, char** argv) {
    TBenchInput input;
    if (!ReadBenchInput(argc, argv, input)) return 1;
    const std::vector<long>& sizes = input.Sizes;
    const fs::path& dataDir = input.DataDir;
    const std::string& path = input.Path;
    const double fileMB = input.FileMB;

    InChild([&] { return ScanPass(path); }); // warms the page cache
    // A first load tells the store's size; the floor comes next and the measured loads after
    // it, so that they meet memory as the floor's touch does (on a virtual machine, memory
    // no process has touched for a while costs far more to take).
    const size_t recordBytes = size_t(Load(path, 1).Value / 1e7);
    const TMeasure scan = Best(3, [&] { return ScanPass(path); });
    const TMeasure touch = Best(3, [&] { return TouchPass(recordBytes); });
    const TMeasure floor{scan.Seconds + touch.Seconds, std::max(scan.PeakMB, touch.PeakMB), 0};
    const TMeasure load = Load(path, 3);
    // The program's export of Input (a path, or "-" with the file as standard input).
    auto exportAs = [&](const char* format, const std::string& input) {
        return Best(3, [&] {
            if (!std::freopen("/dev/null", "w", stdout)) return -1.0;
            if (input == "-" && !std::freopen(path.c_str(), "rb", stdin)) return -1.0;
            std::vector<std::string> args{"--export", format, input};
            char* argvChild[] = {const_cast<char*>("quenlo"), args[0].data(), args[1].data(), args[2].data(), nullptr};
            return double(RunCli(4, argvChild));
        });
    };
    const TMeasure exportCsv = exportAs("csv", path);
    const TMeasure exportJsonl = exportAs("jsonl", path);
    const TMeasure exportStdin = exportAs("csv", "-");

    const double unitsRead = load.Value - double(recordBytes) * 1e7;
    std::printf("units read %.0f of %.0f end tags; store records %.1f MiB\n", unitsRead, scan.Value,
                double(recordBytes) / (1024.0 * 1024.0));
    Report("scan", scan, fileMB, floor.Seconds);
    Report("touch", touch, fileMB, floor.Seconds);
    Report("floor", floor, fileMB, floor.Seconds);
    Report("load", load, fileMB, floor.Seconds);
    Report("export", exportCsv, fileMB, floor.Seconds);
    Report("jsonl", exportJsonl, fileMB, floor.Seconds);
    Report("stdin", exportStdin, fileMB, floor.Seconds);
    std::printf("export peak %.1f MiB (target < 64), time %.2f x floor (target <= 3)\n", exportCsv.PeakMB,
                exportCsv.Seconds / floor.Seconds);
    std::printf("stdin peak %.2f x file (target <= 0.8), time %.2f x floor\n", exportStdin.PeakMB / fileMB,
                exportStdin.Seconds / floor.Seconds);

    double timeScale = 0, memoryScale = 0;
    if (sizes.size() > 1) {
        const std::string big = BenchFile(sizes[1], dataDir);
        if (big.empty()) return 1;
        InChild([&] { return ScanPass(big); });
        const size_t recordBytesBig = size_t(Load(big, 1).Value / 1e7);
        Best(3, [&] { return TouchPass(recordBytesBig); }); // as before the first size's loads
        const TMeasure loadBig = Load(big, 3); // best of three, as the first size
        const double perUnit = load.Seconds / double(sizes[0]), perUnitBig = loadBig.Seconds / double(sizes[1]);
        const double memUnit = load.PeakMB / double(sizes[0]), memUnitBig = loadBig.PeakMB / double(sizes[1]);
        timeScale = perUnitBig / perUnit;
        memoryScale = memUnitBig / memUnit;
        std::printf("load %ld units %8.3f s  peak %8.1f MiB: per unit %.2f x time, %.2f x memory of %ld (target <= 1.1)\n",
                    sizes[1], loadBig.Seconds, loadBig.PeakMB, timeScale, memoryScale, sizes[0]);
    }
    std::printf("load_ratio=%.2f load_peak_ratio=%.2f export_ratio=%.2f export_peak_mb=%.1f jsonl_ratio=%.2f "
                "jsonl_peak_mb=%.1f stdin_ratio=%.2f stdin_peak_ratio=%.2f scale_time=%.2f scale_memory=%.2f\n",
                load.Seconds / floor.Seconds, load.PeakMB / fileMB, exportCsv.Seconds / floor.Seconds,
                exportCsv.PeakMB, exportJsonl.Seconds / floor.Seconds, exportJsonl.PeakMB,
                exportStdin.Seconds / floor.Seconds, exportStdin.PeakMB / fileMB, timeScale, memoryScale);
    return 0;
}
