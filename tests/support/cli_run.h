#pragma once
// Running the command line in tests: in-process through RunCli, or the built program in a
// shell (its standard error caught in a file).
#include "app/Cli.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

struct TCliRun {
    int code;
    std::string out, err;
};

inline TCliRun RunCliArgs(const std::vector<std::string>& args, const TExportHooks& hooks = {}) {
    std::ostringstream out, err;
    const int code = RunCli(args, out, err, hooks);
    return {code, out.str(), err.str()};
}

// Runs Command with sh; its standard error goes to ErrFile and is read back.
inline TCliRun RunShell(const std::string& command, const std::string& errFile) {
    TCliRun r{-1, {}, {}};
    FILE* p = ::popen((command + " 2>'" + errFile + "'").c_str(), "r");
    if (!p) return r;
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int status = ::pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::stringstream err;
    err << std::ifstream(errFile).rdbuf();
    r.err = err.str();
    return r;
}
