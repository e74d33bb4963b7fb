#include "HeapTuning.h"

#include <cstdlib>
#include <unistd.h>

namespace {
const char* const kMarker = "QUENLO_HEAP_TUNED";
} // namespace

void EnsureHugePageHeap(char** argv) {
#if defined(__GLIBC__) && defined(__linux__)
    if (std::getenv(kMarker)) {
        // Second start: the tunable is in effect; keep it from programs we launch (browser).
        unsetenv(kMarker);
        unsetenv("GLIBC_TUNABLES");
        return;
    }
    // An existing GLIBC_TUNABLES is the user's choice.
    if (std::getenv("GLIBC_TUNABLES")) return;
    if (setenv("GLIBC_TUNABLES", "glibc.malloc.hugetlb=1", 1) != 0) return;
    setenv(kMarker, "1", 1);
    // Run the file itself, not /proc/self/exe, so the process keeps its own name.
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n > 0) {
        path[n] = '\0';
        execv(path, argv);
    }
    // Still here: the restart failed; go on as we are.
    unsetenv(kMarker);
    unsetenv("GLIBC_TUNABLES");
#else
    (void)argv;
#endif
}
