// Copying a selection of 1,000,000 rows x 6 columns, against building the same text
// by plain concatenation of the cells.
#include "GridClipboard.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 1000000, Cols = 6;
constexpr double Target = 2.0;

template <class F>
double BestSeconds(F&& f) {
    double best = 1e30;
    for (int i = 0; i < 3; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main() {
    std::mt19937 rng(11);
    std::vector<std::vector<std::u16string>> rows(Rows, std::vector<std::u16string>(Cols));
    for (auto& row : rows)
        for (int c = 0; c < Cols; ++c) {
            const int len = 5 + int(rng() % 60);
            std::u16string s(std::size_t(len), u'a');
            for (auto& ch : s) ch = char16_t(u'a' + rng() % 26);
            if (rng() % 50 == 0) s.insert(0, u"<b>");
            row[std::size_t(c)] = s;
        }
    auto cell = [&](int c, int r) { return std::u16string_view(rows[std::size_t(r)][std::size_t(c)]); };
    auto strip = [](std::u16string_view t) {
        std::u16string s(t);
        const auto p = s.find(u"<b>");
        if (p != std::u16string::npos) s.erase(p, 3);
        return s;
    };
    const std::vector<int> cols = {0, 1, 2, 3, 4, 5};
    volatile std::size_t sink = 0;
    const double base = BestSeconds([&] {
        std::u16string out;
        for (int r = 0; r < Rows; ++r) {
            for (int c = 0; c < Cols; ++c) {
                if (c) out += u'\t';
                out += cell(c, r);
            }
            if (r + 1 < Rows) out += u"\r\n";
        }
        sink = out.size();
    });
    const double ours = BestSeconds([&] {
        const auto text = GridClipboard::BuildCopyText(cols, 0, Rows - 1, cell, strip);
        sink = text.size();
    });
    const double ratio = ours / base;
    std::printf("copy %d rows x %d columns: BuildCopyText %.3f s, plain concatenation baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                Rows, Cols, ours, base, ratio, Target, ratio <= Target ? "ok" : "ABOVE TARGET");
    return ratio <= Target ? 0 : 1;
}
