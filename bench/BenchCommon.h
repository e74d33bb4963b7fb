#pragma once
// What the benchmarks share: the generated input files and the floor every large-file
// figure is compared with.
//
// Floor = one single-threaded streaming pass that decodes UTF-8 to UTF-16 with SSE2 (a
// 16-byte ASCII fast path) into a reused buffer and counts "</tu>", plus a first touch of
// as many fresh bytes as the document store finally holds, allocated as the store
// allocates them.
#include "bench/LoadAverage.h"
#include "tmx/TmxStore.h"

#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bench {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double Since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// The shortest of three runs of Work, in seconds.
inline double Best(const std::function<void()>& work) {
    double best = 1e300;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = Clock::now();
        work();
        best = std::min(best, Since(t0));
    }
    return best;
}

// The generator, named in one place (bench/CMakeLists.txt): "COMMAND UNITS LANGS OUT" writes a file.
inline std::string GeneratorCommand() { return QUENLO_GEN_CMD; }

// DATA_DIR/bench_<units>.tmx with 2 languages, generated when missing; empty on failure.
inline std::string BenchFile(long units, fs::path dataDir) {
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) dataDir = fs::temp_directory_path();
    const fs::path file = dataDir / ("bench_" + std::to_string(units) + ".tmx");
    if (fs::exists(file)) return file.string();
    const std::string part = file.string() + ".part";
    const std::string cmd = GeneratorCommand() + " " + std::to_string(units) + " 2 '" + part + "' && mv '" + part +
                            "' '" + file.string() + "'";
    std::fprintf(stderr, "generating %s ...\n", file.c_str());
    if (std::system(cmd.c_str()) != 0) {
        std::fprintf(stderr, "cannot generate the benchmark file\n");
        return {};
    }
    return file.string();
}

// A benchmark's command line: unit counts (1,000,000 when none) and "--data DIR";
// the first count's file is made or reused and named on stdout.
struct TBenchInput {
    std::vector<long> Sizes;
    fs::path DataDir = QUENLO_BENCH_DATA;
    std::string Path;
    double FileMB = 0;
};

inline bool ReadBenchInput(int argc, char** argv, TBenchInput& in) {
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--data" && i + 1 < argc) in.DataDir = argv[++i];
        else in.Sizes.push_back(std::atol(argv[i]));
    }
    if (in.Sizes.empty()) in.Sizes.push_back(1000000);
    in.Path = BenchFile(in.Sizes[0], in.DataDir);
    if (in.Path.empty()) return false;
    in.FileMB = double(fs::file_size(in.Path)) / (1024.0 * 1024.0);
    std::printf("file %s: %ld units, %.1f MiB\n", in.Path.c_str(), in.Sizes[0], in.FileMB);
    return true;
}

// UTF-8 to UTF-16, 16 ASCII bytes at a time; a multi-byte sequence cut by the chunk's end
// is left for the next call. Returns bytes consumed; Out gets the units written.
inline size_t DecodeSse2(const unsigned char* in, size_t n, char16_t* out, size_t& written) {
    size_t i = 0, o = 0;
    const __m128i zero = _mm_setzero_si128();
    for (;;) {
        while (i + 16 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const int mask = _mm_movemask_epi8(v);
            if (mask == 0) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o + 8), _mm_unpackhi_epi8(v, zero));
                i += 16;
                o += 16;
                continue;
            }
            const int ascii = __builtin_ctz(unsigned(mask));
            for (int k = 0; k < ascii; ++k) out[o++] = in[i++];
            break;
        }
        if (i >= n) break;
        const unsigned char b = in[i];
        if (b < 0x80) {
            out[o++] = b;
            ++i;
            continue;
        }
        const size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        if (i + len > n) break;
        uint32_t c = len == 1 ? 0xFFFD : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        for (size_t k = 1; k < len; ++k) c = c << 6 | (in[i + k] & 0x3F);
        if (c >= 0x10000) {
            c -= 0x10000;
            out[o++] = char16_t(0xD800 + (c >> 10));
            out[o++] = char16_t(0xDC00 + (c & 0x3FF));
        } else {
            out[o++] = char16_t(c);
        }
        i += len;
    }
    written = o;
    return i;
}

// The streaming pass of the floor: returns the number of "</tu>" in the file.
inline double ScanPass(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    constexpr size_t kChunk = 256 * 1024;
    std::vector<unsigned char> in(kChunk + 4);
    std::vector<char16_t> out(kChunk + 8);
    size_t count = 0, have = 0, carry = 0;
    for (size_t n; (n = std::fread(in.data() + have, 1, kChunk, f)) > 0;) {
        have += n;
        size_t m = 0;
        const size_t used = DecodeSse2(in.data(), have, out.data() + carry, m);
        std::memmove(in.data(), in.data() + used, have - used);
        have -= used;
        const std::u16string_view v(out.data(), carry + m);
        for (size_t p = 0; (p = v.find(u"</tu>", p)) != v.npos; p += 5) ++count;
        // Keep the last four units so an end tag cut by the chunk's end is still found.
        carry = std::min<size_t>(4, v.size());
        std::memmove(out.data(), out.data() + v.size() - carry, carry * sizeof(char16_t));
    }
    std::fclose(f);
    return double(count);
}

// The touch of the floor: Bytes of fresh memory in the store's blocks, each page written once.
inline double TouchPass(size_t bytes) {
    std::vector<TTmxStore::TBlock> blocks;
    double sum = 0;
    for (size_t done = 0; done < bytes; done += TTmxStore::kBlockBytes) {
        blocks.push_back(TTmxStore::NewBlock(TTmxStore::kBlockBytes));
        unsigned char* p = blocks.back().get();
        for (size_t i = 0; i < TTmxStore::kBlockBytes; i += 4096) p[i] = static_cast<unsigned char>(i);
        sum += p[0];
    }
    return sum;
}

// A line of /proc/self/status in MiB: "VmRSS:" now, "VmHWM:" the peak so far.
inline double StatusMB(const char* key = "VmRSS:") {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    double kb = 0;
    const size_t n = std::strlen(key);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, key, n) == 0) kb = std::atof(line + n);
    std::fclose(f);
    return kb / 1024.0;
}

inline double ResidentMB() { return StatusMB("VmRSS:"); }
inline double PeakResidentMB() { return StatusMB("VmHWM:"); }
} // namespace bench
