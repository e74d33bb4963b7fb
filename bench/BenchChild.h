#pragma once
// Running a measured piece of work in a child process of its own, so that each figure
// has its own peak resident memory and page-cache state is the only thing shared.
#include "bench/BenchCommon.h"

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

struct TMeasure {
    double Seconds = 0;
    double PeakMB = 0;
    double Value = 0; // what the child reported
};

// Runs Body in a child; Body returns a number passed back through a pipe.
template <class F>
TMeasure InChild(F&& Body) {
    std::fflush(stdout);
    int fds[2];
    if (::pipe(fds) != 0) std::exit(1);
    const auto start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const double v = Body();
        if (::write(fds[1], &v, sizeof v) != sizeof v) ::_exit(1);
        ::_exit(0);
    }
    ::close(fds[1]);
    TMeasure m;
    if (::read(fds[0], &m.Value, sizeof m.Value) != sizeof m.Value) m.Value = -1;
    ::close(fds[0]);
    int status = 0;
    struct rusage ru {};
    ::wait4(pid, &status, 0, &ru);
    m.Seconds = Since(start);
    m.PeakMB = double(ru.ru_maxrss) / 1024.0;
    return m;
}

// The fastest of Runs runs of Body, each in a child.
template <class F>
TMeasure Best(int runs, F&& body) {
    TMeasure best = InChild(body);
    for (int i = 1; i < runs; ++i) {
        const TMeasure m = InChild(body);
        if (m.Seconds < best.Seconds) best = m;
    }
    return best;
}

} // namespace bench
