#pragma once
// A cell source for the grid benchmarks: every text in one buffer, held as UTF-16 (handed
// out as views) or as 8 bits per character (widened into the caller's scratch buffer),
// the two ways a compact document store holds texts.
#include "util/CellSource.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class TSyntheticCellSource : public TCellSource {
public:
    // Text(c, r) gives the texts; Narrow stores them with 8 bits per character.
    TSyntheticCellSource(int Cols, int Rows, bool Narrow, const std::function<std::u16string(int, int)>& Text)
        : cols_(Cols), rows_(Rows), narrow_(Narrow) {
        start_.reserve(std::size_t(Cols) * std::size_t(Rows) + 1);
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Cols; ++c) {
                start_.push_back(Narrow ? narrowChars_.size() : wideChars_.size());
                const std::u16string t = Text(c, r);
                if (Narrow)
                    for (char16_t ch : t) narrowChars_.push_back(char(ch));
                else
                    wideChars_ += t;
            }
        start_.push_back(Narrow ? narrowChars_.size() : wideChars_.size());
    }
    int RowCount() const override { return rows_; }
    int ColCount() const override { return cols_; }
    std::u16string_view Text(int c, int r, std::u16string& Scratch) const override {
        const std::size_t i = std::size_t(r) * std::size_t(cols_) + std::size_t(c);
        const std::size_t a = start_[i], n = start_[i + 1] - a;
        if (!narrow_) return std::u16string_view(wideChars_).substr(a, n);
        // Grow only: the buffer is reused, and a plain widening loop vectorises.
        if (Scratch.size() < n) Scratch.resize(std::max(n, 2 * Scratch.size()));
        const unsigned char* p = reinterpret_cast<const unsigned char*>(narrowChars_.data()) + a;
        char16_t* out = Scratch.data();
        for (std::size_t k = 0; k < n; ++k) out[k] = char16_t(p[k]);
        return std::u16string_view(Scratch.data(), n);
    }

private:
    int cols_, rows_;
    bool narrow_;
    std::vector<std::uint64_t> start_;
    std::u16string wideChars_;
    std::string narrowChars_;
};
