// bench_gzip [UNITS] [--data DIR] [--file FILE.tmx]
// Opening a gzip-compressed memory against opening the plain file plus inflating it:
//   plain = TTMX::LoadFromFile of the plain file;
//   zcat  = `zcat FILE.gz > /dev/null`, the cost of inflating alone;
//   gz    = TTMX::LoadFromFile of FILE.gz (`gzip -k -c`, made once beside the data);
// three rounds, each figure in a child process of its own, the best of each kept. The
// target: gz within 1.5 x (plain + zcat); peak memory no more than the plain load's plus
// a few MiB. The input is made by the generator (UNITS, default 1,000,000) unless --file
// names one. The last line is machine-readable.
#include "bench/BenchChild.h"
#include "tmx/uTMX.h"

#include <algorithm>
#include <fstream>
#include <vector>

using namespace bench;

namespace {
bool Run(const std::string& command) { return std::system(command.c_str()) == 0; }

TMeasure Load(const std::string& path) {
    return InChild([&] {
        TTMX doc;
        doc.LoadFromFile(path);
        return double(doc.Units.size());
    });
}

void Keep(TMeasure& best, const TMeasure& m) {
    if (best.Seconds == 0 || m.Seconds < best.Seconds) best = m;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    std::string given;
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--file" && i + 1 < argc) given = argv[++i];
        else rest.push_back(argv[i]);
    }
    TBenchInput input;
    if (!given.empty()) {
        input.Path = given;
        for (size_t i = 1; i + 1 < rest.size(); ++i)
            if (std::string_view(rest[i]) == "--data") input.DataDir = rest[i + 1];
        input.FileMB = double(fs::file_size(given)) / (1024.0 * 1024.0);
        std::printf("file %s: %.1f MiB\n", given.c_str(), input.FileMB);
    } else if (!ReadBenchInput(static_cast<int>(rest.size()), rest.data(), input)) {
        return 1;
    }
    const std::string& plain = input.Path;
    std::error_code ec;
    fs::create_directories(input.DataDir, ec);
    const std::string gz = (input.DataDir / (fs::path(plain).filename().string() + ".gz")).string();
    if (!fs::exists(gz) || fs::last_write_time(gz) < fs::last_write_time(plain)) {
        std::fprintf(stderr, "compressing %s ...\n", gz.c_str());
        if (!Run("gzip -k -c '" + plain + "' > '" + gz + ".part' && mv '" + gz + ".part' '" + gz + "'")) return 1;
    }
    const double gzMB = double(fs::file_size(gz)) / (1024.0 * 1024.0);
    std::printf("compressed %s: %.1f MiB (%.1f%% of the file)\n", gz.c_str(), gzMB, 100 * gzMB / input.FileMB);
    std::printf("load average before: %s\n", LoadAverage().c_str());

    Run("cat '" + plain + "' '" + gz + "' > /dev/null"); // both in the page cache
    const std::string zcat = "zcat '" + gz + "' > /dev/null";
    TMeasure bestPlain, bestZcat, bestGz;
    for (int round = 0; round < 3; ++round) {
        // Interleaved, so that a busy moment of the machine does not fall on one figure only.
        Keep(bestPlain, Load(plain));
        Keep(bestZcat, InChild([&] { return Run(zcat) ? 0.0 : -1.0; }));
        Keep(bestGz, Load(gz));
    }
    if (bestGz.Value != bestPlain.Value || bestZcat.Value != 0) {
        std::printf("FAILED: %.0f units from the gz, %.0f from the plain file, zcat %s\n", bestGz.Value,
                    bestPlain.Value, bestZcat.Value == 0 ? "ok" : "failed");
        return 1;
    }
    const double baseline = bestPlain.Seconds + bestZcat.Seconds;
    const double ratio = bestGz.Seconds / baseline;
    std::printf("units %.0f\n", bestGz.Value);
    std::printf("plain    %8.3f s  peak RSS %8.1f MiB\n", bestPlain.Seconds, bestPlain.PeakMB);
    std::printf("zcat     %8.3f s\n", bestZcat.Seconds);
    std::printf("gz       %8.3f s  peak RSS %8.1f MiB\n", bestGz.Seconds, bestGz.PeakMB);
    std::printf("gz / (plain + zcat) = %.2f (target <= 1.5); gz / plain = %.2f; peak RSS gz - plain = %+.1f MiB\n",
                ratio, bestGz.Seconds / bestPlain.Seconds, bestGz.PeakMB - bestPlain.PeakMB);
    std::printf("load average after: %s\n", LoadAverage().c_str());
    std::printf("gz_ratio=%.2f gz_plain_ratio=%.2f gz_extra_peak_mb=%.1f\n", ratio, bestGz.Seconds / bestPlain.Seconds,
                bestGz.PeakMB - bestPlain.PeakMB);
    std::printf("%s\n", ratio <= 1.5 ? "target met" : "TARGET MISSED");
    return 0;
}
