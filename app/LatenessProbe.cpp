/*
 * A single-shot precise timer is started again after each tick. Each tick measures how far past
 * its due time it ran and keeps the worst value since Reset. With a log set, it also writes the
 * worst value of each second.
 */
#include "app/LatenessProbe.h"

#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>

TLatenessProbe::TLatenessProbe(QObject* parent, int intervalMs) : QObject(parent), Interval(intervalMs) {
    Timer = new QTimer(this);
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { Tick(); });
    Clock.start();
    Reset();
}

TLatenessProbe::~TLatenessProbe() {
    if (OwnLog && Log) std::fclose(Log);
}

void TLatenessProbe::Reset() {
    MaxLate = 0;
    SecondWorst = 0;
    SecondStart = Clock.nsecsElapsed();
    // Due uses the same clock as Tick, in nanoseconds: 10 ms ahead is 10,000,000 ns.
    Due = Clock.nsecsElapsed() + qint64(Interval) * 1000000;
    Timer->start(Interval);
}

void TLatenessProbe::LogTo(std::FILE* log) { Log = log; }

void TLatenessProbe::Tick() {
    const qint64 now = Clock.nsecsElapsed();
    // An early tick counts as 0. A tick due at 1,000,000,000 ns that runs at 1,025,000,000 ns
    // counts as 25.0 ms.
    const double late = std::max(0.0, double(now - Due) / 1e6);
    MaxLate = std::max(MaxLate, late);
    SecondWorst = std::max(SecondWorst, late);
    if (Log && now - SecondStart >= 1000000000) {
        std::fprintf(Log, "%.3f s: event loop at most %.1f ms late\n", double(now) / 1e9, SecondWorst);
        std::fflush(Log);
        SecondWorst = 0;
        SecondStart = now;
    }
    // Measured from when this tick ran: a late tick is counted once, not again by the next.
    Due = now + qint64(Interval) * 1000000;
    Timer->start(Interval);
}

TLatenessProbe* TLatenessProbe::FromEnvironment(QObject* parent) {
    const char* name = std::getenv("QUENLO_LATENESS_LOG");
    if (!name || !*name) return nullptr;
    auto* probe = new TLatenessProbe(parent);
    if (std::strcmp(name, "-") == 0) {
        probe->LogTo(stderr);
    } else if (std::FILE* f = std::fopen(name, "w")) {
        probe->LogTo(f);
        // Only a file opened here is closed by the destructor, never stderr. If fopen fails, the
        // probe is still returned and measures without a log.
        probe->OwnLog = true;
    }
    return probe;
}
