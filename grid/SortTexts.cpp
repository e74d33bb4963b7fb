/*
 * Checks the stop flag and copies scratch-made texts into blocks whose addresses never change, so
 * earlier views stay valid as more texts are kept.
 */
#include "grid/SortTexts.h"
#include "grid/uGridSort.h"

#include <algorithm>

void TSortTexts::CheckStop(const std::atomic<bool>* Stop) {
    if (Stop && Stop->load(std::memory_order_relaxed)) throw TSortStopped();
}

std::u16string_view TSortTexts::Keep(std::u16string_view Text) {
    if (Text.size() > Room) {
        // Blocks of 64 Ki characters: few allocations, little left unused.
        const std::size_t size = std::max<std::size_t>(Text.size(), 1 << 16);
        Blocks.push_back(std::make_unique_for_overwrite<char16_t[]>(size));
        Free = Blocks.back().get();
        Room = size;
    }
    std::copy(Text.begin(), Text.end(), Free);
    const std::u16string_view kept(Free, Text.size());
    Free += Text.size();
    Room -= Text.size();
    return kept;
}
