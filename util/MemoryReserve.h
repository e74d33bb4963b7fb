#pragma once
// Address space set aside at start so that, once memory has run out, the program can still
// build a message window: released just before the message, taken again after it.

// Sets aside the reserve (if it is not held already); false when even that does not fit.
bool HoldMemoryReserve();
// Gives the reserve back to the allocator.
void ReleaseMemoryReserve();
