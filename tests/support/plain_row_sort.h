#pragma once
// The row sort written out plainly: the top-down merge sort of the row numbers, comparing
// the two texts with CompareCellTexts at every step. The keyed sort must give its order.
#include "grid/uGridSort.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

// Rows FixedRows..Col.size()-1 of Col (one text a row) in their sorted order.
inline std::vector<int> PlainSortRowOrder(const std::vector<std::u16string>& Col, int FixedRows, bool Ascending) {
    const int n = int(Col.size()) - FixedRows;
    std::vector<int> idx(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) idx[std::size_t(i)] = FixedRows + i;
    std::vector<int> L;
    auto merge = [&](int lo, int mid, int hi) {
        L.assign(idx.begin() + lo, idx.begin() + mid + 1);
        std::size_t j = 0;
        int k = mid + 1, out = lo;
        while (out < k && k <= hi) {
            const int c = CompareCellTexts(Col[std::size_t(idx[std::size_t(k)])], Col[std::size_t(L[j])]);
            if ((Ascending && c >= 0) || (!Ascending && c <= 0))
                idx[std::size_t(out)] = L[j++];
            else
                idx[std::size_t(out)] = idx[std::size_t(k++)];
            ++out;
        }
        while (j < L.size()) idx[std::size_t(out++)] = L[j++];
    };
    auto sort = [&](auto& self, int lo, int hi) -> void {
        if (lo >= hi) return;
        const int mid = (lo + hi) / 2;
        self(self, lo, mid);
        self(self, mid + 1, hi);
        merge(lo, mid, hi);
    };
    sort(sort, 0, n - 1);
    return idx;
}
