// Short inline codes: the cost of finding inline elements against a plain scan of the same
// texts, a 20 MB cell full of codes, and painting a viewport of tagged cells with the chips
// on against the same viewport with them off, all measured in this run.
#include "grid/InlineCodes.h"
#include "bench/SyntheticCellSource.h"
#include "grid/orvGrid.h"

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

double Median(std::vector<double> t) {
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

std::u16string Tagged(int n) {
    const std::u16string k = std::u16string(u"k") + char16_t(u'0' + n % 10);
    return u"<bpt i=\"1\">&lt;b></bpt>Save the file " + k + u"<ept i=\"1\">&lt;/b></ept> before <ph x=\"2\">{\\tab}</ph>"
           u"closing <hi x=\"3\">the window</hi>.";
}

// Every character looked at once and copied: what any walk over the texts must at least do.
size_t PlainScan(const std::vector<std::u16string>& texts) {
    size_t sum = 0;
    std::u16string out;
    for (const std::u16string& t : texts) {
        out.assign(t);
        sum += out.size() + std::count(t.begin(), t.end(), u'<');
    }
    return sum;
}

size_t Shorten(const std::vector<std::u16string>& texts) {
    size_t sum = 0;
    for (const std::u16string& t : texts) sum += ShortInlineCodes(t, size_t(1) << 20).Text.size();
    return sum;
}

template <class F> double Time(F f, int rounds, size_t& sink) {
    std::vector<double> t;
    for (int i = 0; i < rounds; ++i) {
        auto a = Clock::now();
        sink += f();
        t.push_back(Ms(a, Clock::now()));
    }
    return Median(t);
}

double RenderMs(TOrvGrid& g, QImage& img) {
    auto a = Clock::now();
    g.viewport()->render(&img);
    return Ms(a, Clock::now());
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    size_t sink = 0;

    std::vector<std::u16string> texts;
    for (int i = 0; i < 200'000; ++i) texts.push_back(Tagged(i));
    const double plain = Time([&] { return PlainScan(texts); }, 9, sink);
    const double walk = Time([&] { return Shorten(texts); }, 9, sink);

    // 20 MB of codes and text, and 20 MB of start tags that never close.
    std::u16string huge;
    while (huge.size() < 20u << 20) huge += Tagged(int(huge.size()));
    std::u16string open;
    while (open.size() < 20u << 20) open += u"<bpt i=\"1\">x";
    const std::vector<std::u16string> hugeOne{huge}, openOne{open};
    const double hugePlain = Time([&] { return PlainScan(hugeOne); }, 5, sink);
    const double hugeWalk = Time([&] { return Shorten(hugeOne); }, 5, sink);
    const double openWalk = Time([&] { return Shorten(openOne); }, 5, sink);

    // A viewport of tagged cells, chips off and on in alternating blocks.
    auto g = std::make_unique<TOrvGrid>();
    g->resize(1000, 700);
    g->SetAutoRowNumber(true);
    g->SetCellSource(std::make_shared<TSyntheticCellSource>(4, 100'000, false, [](int c, int r) -> std::u16string {
        if (r == 0 || c == 0) return u"";
        return c == 1 ? std::u16string(u"plain text of a cell") : Tagged(r + c);
    }));
    for (int c = 1; c < 4; ++c) g->SetColWidths(c, 300);
    g->show();
    QImage img(g->viewport()->size(), QImage::Format_RGB32);
    std::vector<double> off, on;
    for (int block = 0; block < 9; ++block) {
        g->SetShortInlineCodes(false);
        for (int k = 0; k < 5; ++k) {
            const double t = RenderMs(*g, img);
            if (block > 0) off.push_back(t);
        }
        g->SetShortInlineCodes(true);
        for (int k = 0; k < 5; ++k) {
            const double t = RenderMs(*g, img);
            if (block > 0) on.push_back(t);
        }
    }
    const double offMs = Median(off), onMs = Median(on);

    std::printf("inline codes, medians (sink %zu)\n", sink % 10);
    std::printf("  plain scan and copy of 200,000 texts %8.3f ms\n", plain);
    std::printf("  shortening the same texts            %8.3f ms  ratio %.2f\n", walk, walk / plain);
    std::printf("  plain scan of one 20 MB cell         %8.3f ms\n", hugePlain);
    std::printf("  shortening it (first 1M characters)  %8.3f ms  ratio %.2f\n", hugeWalk, hugeWalk / hugePlain);
    std::printf("  20 MB of start tags never closed     %8.3f ms  ratio %.2f\n", openWalk, openWalk / hugePlain);
    std::printf("  viewport paint, chips off            %8.3f ms\n", offMs);
    std::printf("  viewport paint, chips on             %8.3f ms  ratio %.2f\n", onMs, onMs / offMs);
    std::printf("ratios shorten=%.2f paint_chips=%.2f\n", walk / plain, onMs / offMs);
    return 0;
}
