#include "Viewer.h"
#include "Cli.h"
#include <cstdio>

int RunViewer(int, char**) {
    std::fputs(UsageText(), stdout);
    return 0;
}
