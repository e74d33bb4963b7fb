// bench_tmx [UNITS] [DATA_DIR]
// Generates a TMX file of UNITS units (default 1,000,000; 2 languages) with bench/make_tmx.py,
// then measures, each in a child process of its own so that each has its own peak
// resident memory:
//   floor  = (a) a streaming pass converting UTF-8 to UTF-16 in 256 KiB chunks and
//            counting "</tu>", plus (b) allocating and touching once as many bytes
//            as the loaded document's texts take in UTF-16;
//   load   = TTMX::LoadFromFile;
//   export = quenlo --export csv FILE > /dev/null (the command-line code path).
// Prints seconds, MB/s and the ratio to the floor; the last line is machine-readable.
#include "Cli.h"
#include "Utf8.h"
#include "uTMX.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Clock = std::chrono::steady_clock;

struct TMeasure {
    double Seconds = 0;
    double PeakMB = 0;
    double Value = 0; // what the child reported
};

// Runs Body in a child; Body returns a number passed back through a pipe.
template <class F>
TMeasure InChild(F&& Body) {
    std::fflush(stdout);
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    auto start = Clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        double v = Body();
        if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    TMeasure m;
    if (::read(fds[0], &m.Value, sizeof m.Value) != sizeof m.Value) m.Value = -1;
    ::close(fds[0]);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    m.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    m.PeakMB = ru.ru_maxrss * 1024.0 / 1e6;
    return m;
}

double StreamPass(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    std::vector<unsigned char> in(256 * 1024);
    std::vector<char16_t> out(in.size() + 8);
    TUtf8Decoder d;
    size_t count = 0, carry = 0;
    for (size_t n; (n = std::fread(in.data(), 1, in.size(), f)) > 0;) {
        size_t m = carry + d.Decode(in.data(), n, out.data() + carry);
        std::u16string_view v(out.data(), m);
        for (size_t p = 0; (p = v.find(u"</tu>", p)) != v.npos; p += 5) ++count;
        carry = std::min<size_t>(4, m);
        std::memmove(out.data(), out.data() + m - carry, carry * sizeof(char16_t));
    }
    std::fclose(f);
    return static_cast<double>(count);
}

double TouchFresh(size_t bytes) {
    auto* p = static_cast<unsigned char*>(::operator new(bytes));
    for (size_t i = 0; i < bytes; i += 4096) p[i] = static_cast<unsigned char>(i);
    double sum = 0;
    for (size_t i = 0; i < bytes; i += 1 << 20) sum += p[i];
    ::operator delete(p);
    return sum;
}

void Report(const char* name, const TMeasure& m, double fileMB, double floorSeconds) {
    std::printf("%-8s %8.3f s %9.1f MB/s  ratio %5.2f  peak RSS %8.1f MB\n", name, m.Seconds, fileMB / m.Seconds,
                m.Seconds / floorSeconds, m.PeakMB);
}
} // namespace

int main(int argc, char** argv) {
    long units = argc > 1 ? std::atol(argv[1]) : 1000000;
    const char* tmp = std::getenv("TMPDIR");
    fs::path dataDir = argc > 2 ? fs::path(argv[2]) : fs::path(QUENLO_BENCH_DATA);
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) dataDir = tmp ? fs::path(tmp) : fs::temp_directory_path();
    const fs::path file = dataDir / ("bench_" + std::to_string(units) + ".tmx");
    if (!fs::exists(file)) {
        std::string cmd = std::string("python3 '") + QUENLO_GEN_TMX + "' " + std::to_string(units) + " 2 '" +
                          file.string() + ".part' && mv '" + file.string() + ".part' '" + file.string() + "'";
        std::fprintf(stderr, "generating %s ...\n", file.c_str());
        if (std::system(cmd.c_str()) != 0) {
            std::fprintf(stderr, "cannot generate the benchmark file\n");
            return 1;
        }
    }
    const std::string path = file.string();
    const double fileMB = static_cast<double>(fs::file_size(file)) / 1e6;
    std::printf("file %s: %ld units, %.1f MB\n", path.c_str(), units, fileMB);

    InChild([&] { return StreamPass(path); }); // warm the page cache

    TMeasure load = InChild([&] {
        TTMX doc;
        doc.LoadFromFile(path);
        return static_cast<double>(doc.TextBytes()) + doc.Units.size() * 1e-7;
    });
    const size_t textBytes = static_cast<size_t>(load.Value);
    TMeasure scan = InChild([&] { return StreamPass(path); });
    TMeasure touch = InChild([&] { return TouchFresh(textBytes); });
    TMeasure floor{scan.Seconds + touch.Seconds, std::max(scan.PeakMB, touch.PeakMB), 0};
    TMeasure exportCsv = InChild([&] {
        if (!std::freopen("/dev/null", "w", stdout)) return -1.0;
        std::vector<std::string> args{"--export", "csv", path};
        char* argvChild[] = {const_cast<char*>("quenlo"), args[0].data(), args[1].data(), args[2].data(), nullptr};
        return static_cast<double>(RunCli(4, argvChild));
    });

    std::printf("units read %.0f of %.0f end tags; texts %.1f MB in UTF-16\n", (load.Value - textBytes) * 1e7,
                scan.Value, textBytes / 1e6);
    Report("scan", scan, fileMB, floor.Seconds);
    Report("touch", touch, fileMB, floor.Seconds);
    Report("floor", floor, fileMB, floor.Seconds);
    Report("load", load, fileMB, floor.Seconds);
    Report("export", exportCsv, fileMB, floor.Seconds);
    std::printf("load_ratio=%.2f rss_ratio=%.2f export_ratio=%.2f\n", load.Seconds / floor.Seconds,
                load.PeakMB / fileMB, exportCsv.Seconds / floor.Seconds);
    return 0;
}
