#pragma once
// A test program that links fail_allocation.cpp has its own malloc and operator new, so a
// test can make one chosen allocation fail as it would when memory runs out.
#include <cstddef>

namespace failalloc {
// The allocation of at least `bytes` bytes after `pass` such allocations fails, once; by
// operator new, or by malloc (Qt's strings, the room checks) when viaMalloc.
void FailAllocation(std::size_t bytes, long pass = 0, bool viaMalloc = false);
// Armed and not yet failed.
bool FailurePending();
void Disarm();
} // namespace failalloc
