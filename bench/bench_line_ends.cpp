// bench_line_ends [UNITS]
// Reads the same TMX text (default 200,000 units, 2 languages, one element per line)
// with LF, CR LF and CR-only line ends from memory, best of three runs each, and
// prints the time of each against LF: line splitting should cost the same for all.
#include "tmx/uTMX.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
std::string Text(long units, const char* eol) {
    std::string r = std::string("<?xml version=\"1.0\"?>") + eol + "<tmx version=\"1.4\"><body>" + eol;
    for (long i = 1; i <= units; ++i) {
        const std::string n = std::to_string(i);
        r += "<tu tuid=\"" + n + "\" creationdate=\"20220315T101010Z\">" + eol;
        r += "  <tuv xml:lang=\"en-US\"><seg>Segment number " + n + " in the source language.</seg></tuv>" + eol;
        r += "  <tuv xml:lang=\"de-DE\"><seg>Segment Nummer " + n + " in der Zielsprache.</seg></tuv>" + eol;
        r += std::string("</tu>") + eol;
    }
    return r + "</body></tmx>" + eol;
}

double Best(const std::string& bytes, size_t& units) {
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        TTMX doc;
        doc.LoadFromBytes(bytes);
        units = doc.Units.size();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace

int main(int argc, char** argv) {
    const long units = argc > 1 ? std::atol(argv[1]) : 200000;
    struct TCase { const char* name; const char* eol; double seconds; size_t units; };
    TCase cases[] = {{"LF", "\n", 0, 0}, {"CR LF", "\r\n", 0, 0}, {"CR", "\r", 0, 0}};
    for (TCase& c : cases) {
        const std::string bytes = Text(units, c.eol);
        c.seconds = Best(bytes, c.units);
        std::printf("%-6s %8.3f s  %zu units  %.1f MB\n", c.name, c.seconds, c.units, bytes.size() / 1e6);
    }
    std::printf("crlf_ratio=%.2f cr_ratio=%.2f\n", cases[1].seconds / cases[0].seconds,
                cases[2].seconds / cases[0].seconds);
    return 0;
}
