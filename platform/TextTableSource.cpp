/*
 * Stores cell texts row by row in large append-only chunks, with one sorted entry per non-empty
 * cell; rowStart_ marks the entries of each row. Text finds a cell by binary search on its column.
 * This requires each row's cells to be Put in increasing column order and closed by EndRow.
 */
#include "platform/TextTableSource.h"

#include <algorithm>

namespace {
constexpr std::size_t kChunk = std::size_t(1) << 20;  // characters
}

std::u16string_view TTextTableSource::Text(int c, int r, std::u16string&) const {
    // Rows not yet added, or out of range, read as empty; Scratch is not used.
    if (r < 0 || r >= RowsAdded()) return {};
    const auto first = entries_.begin() + rowStart_[std::size_t(r)];
    const auto last = entries_.begin() + rowStart_[std::size_t(r) + 1];
    const auto at = std::lower_bound(first, last, std::uint32_t(c),
                                     [](const TEntry& e, std::uint32_t col) { return e.Col < col; });
    // A column with no entry reads as empty.
    if (at == last || at->Col != std::uint32_t(c)) return {};
    return std::u16string_view(chunks_[at->Chunk]).substr(at->Offset, at->Len);
}

void TTextTableSource::Put(int c, std::u16string_view Text) {
    if (Text.empty() || c < 0 || c >= cols_) return;
    // A new chunk starts when the text would exceed the current chunk's reserved capacity, so
    // appends never reallocate and stored offsets stay valid. A text longer than kChunk gets a
    // chunk of its own size.
    if (chunks_.empty() || chunks_.back().size() + Text.size() > chunks_.back().capacity()) {
        chunks_.emplace_back();
        chunks_.back().reserve(std::max(kChunk, Text.size()));
    }
    std::u16string& chunk = chunks_.back();
    entries_.push_back({std::uint32_t(c), std::uint32_t(chunks_.size() - 1), std::uint32_t(chunk.size()),
                        std::uint32_t(Text.size())});
    chunk.append(Text);
}

void TTextTableSource::AddRow(const std::vector<std::u16string_view>& Cells) {
    for (std::size_t c = 0; c < Cells.size(); ++c) Put(int(c), Cells[c]);
    EndRow();
}
