#include "Cli.h"
#include <cstdio>
#include <cstring>

const char* UsageText() {
    return "Usage: quenlo [FILE]\n"
           "       quenlo --export csv|jsonl FILE\n"
           "       quenlo --help | --version\n";
}

bool IsCliInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0) return true;
    return false;
}

int RunCli(int, char**) {
    std::fputs(UsageText(), stdout);
    return 0;
}
