#include "app/ProcessIo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Reads /proc/self/io line by line up to the one starting "rchar:" and parses its number; with no
// file or no such line, it returns -1.
long long ProcessBytesRead() {
    std::FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return -1;
    char line[128];
    long long value = -1;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "rchar:", 6) == 0) {
            value = std::strtoll(line + 6, nullptr, 10);
            break;
        }
    }
    std::fclose(f);
    return value;
}
