#pragma once
#include <cstddef>
// Address space set aside at start so that, once memory has run out, the program can still
// build a message window: released just before the message, taken again after it.

// Sets aside the reserve (if it is not held already); false when even that does not fit.
bool HoldMemoryReserve();
// Gives the reserve back to the allocator.
void ReleaseMemoryReserve();

// Room a long operation leaves free as it fills memory: the windows shown afterwards (a
// message, a dialog, a larger window) are built by code that cannot survive running out.
constexpr std::size_t kWindowHeadroomBytes = std::size_t(64) << 20;
// Whether Bytes more could be had now (asked for and given back at once; never touched).
bool HasHeadroom(std::size_t Bytes);
