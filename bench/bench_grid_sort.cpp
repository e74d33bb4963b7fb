// Sorting 1,000,000 rows by a text column and by a numeric column, against
// std::stable_sort of the same texts with a plain ordinal comparison.
#include "uGridSort.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int Rows = 1000000;
constexpr double Target = 3.0;

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

std::vector<std::u16string> TextColumn(std::mt19937& rng) {
    static const char* words[] = {"the", "memory", "Translation", "unit", "segment", "file", "Export",
                                  "quality", "review", "term", "client", "project", "source", "target",
                                  "update", "Date", "language", "version", "note", "status"};
    std::vector<std::u16string> col;
    col.reserve(Rows);
    for (int r = 0; r < Rows; ++r) {
        std::string s;
        const int n = 3 + int(rng() % 12);
        for (int i = 0; i < n; ++i) {
            if (i) s += ' ';
            s += words[rng() % 20];
        }
        col.push_back(Widen(s));
    }
    return col;
}

std::vector<std::u16string> NumberColumn(std::mt19937& rng) {
    std::vector<std::u16string> col;
    col.reserve(Rows);
    for (int r = 0; r < Rows; ++r) {
        const unsigned v = rng() % 5000000 + 1;
        std::string s = std::to_string(v);
        if (v >= 1000 && rng() % 2) s.insert(s.size() - 3, ",");
        col.push_back(Widen(s));
    }
    return col;
}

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

bool Measure(const char* name, const std::vector<std::u16string>& col) {
    volatile int sink = 0;
    const double base = BestSeconds([&] {
        std::vector<int> idx(col.size());
        std::iota(idx.begin(), idx.end(), 1);
        std::stable_sort(idx.begin(), idx.end(),
                         [&](int a, int b) { return col[std::size_t(a - 1)] < col[std::size_t(b - 1)]; });
        sink = idx[0];
    });
    const double ours = BestSeconds([&] {
        const auto order = SortRowOrder(1, Rows + 1,
                                        [&](int i) { return std::u16string_view(col[std::size_t(i)]); }, true);
        sink = order[0];
    });
    const double ratio = ours / base;
    std::printf("sort %-7s column, %d rows: SortRowOrder %.3f s, std::stable_sort baseline %.3f s, ratio %.2f (target <= %.1f) %s\n",
                name, Rows, ours, base, ratio, Target, ratio <= Target ? "ok" : "ABOVE TARGET");
    return ratio <= Target;
}

}  // namespace

int main() {
    TDateFormat f;
    f.CurrentYear = 2024;
    SetDateFormat(f);
    std::mt19937 rng(7);
    const auto text = TextColumn(rng);
    const auto numbers = NumberColumn(rng);
    bool ok = Measure("text", text);
    ok = Measure("numeric", numbers) && ok;
    return ok ? 0 : 1;
}
