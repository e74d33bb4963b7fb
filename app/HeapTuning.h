#pragma once
// A table of a million rows holds millions of small heap blocks; touching each fresh 4 KiB
// page of them costs more than filling it. With glibc's transparent-huge-page tunable the
// heap grows in 2 MiB pages instead. Tunables are read at start-up only, so the program
// starts itself once more with the tunable set, unless the user has set tunables already.

// Re-executes the program with the heap tunable when it is not yet set; returns only when
// no restart happened (already set, user settings present, or the restart failed).
void EnsureHugePageHeap(char** argv);
