#include "util/MemoryReserve.h"

#include <cstdlib>

namespace {
// Enough for a message window and its fonts; untouched, it costs address space, not memory.
constexpr std::size_t kReserveBytes = std::size_t(32) << 20;
void* gReserve = nullptr;
} // namespace

bool HoldMemoryReserve() {
    if (!gReserve) gReserve = std::malloc(kReserveBytes);
    return gReserve != nullptr;
}

void ReleaseMemoryReserve() {
    std::free(gReserve);
    gReserve = nullptr;
}

bool HasHeadroom(std::size_t bytes) {
    void* p = std::malloc(bytes);
    std::free(p);
    return p != nullptr;
}

bool HasRoomForText(std::size_t chars, std::size_t paragraphs, bool laidOutWhole) {
    const std::size_t perChar = laidOutWhole ? kLaidOutBytesPerChar : kShownBytesPerChar;
    // Sizes past what a process could hold are no room at all, not an overflow.
    constexpr std::size_t most = std::size_t(1) << 40;
    if (chars > most / perChar || paragraphs > most / kBytesPerParagraph) return false;
    return HasHeadroom(chars * perChar + paragraphs * kBytesPerParagraph + kTextMarginBytes);
}
