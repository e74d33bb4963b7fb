#pragma once
// TLatenessProbe: a timer that should fire every few milliseconds and notes how late each
// tick comes. The longest lateness is the longest the event loop was kept from answering
// clicks, keys and repaints. The benchmark reads it; with QUENLO_LATENESS_LOG=FILE set,
// the program writes its worst lateness of each second to FILE (- for stderr).
#include <QElapsedTimer>
#include <QObject>

#include <cstdio>

class QTimer;

class TLatenessProbe : public QObject {
    Q_OBJECT
public:
    explicit TLatenessProbe(QObject* parent = nullptr, int IntervalMs = 10);
    ~TLatenessProbe() override;

    // Forgets what was seen so far.
    void Reset();
    // The latest a tick came since the last Reset, in milliseconds.
    double MaxLateMs() const { return MaxLate; }
    // Writes the worst lateness of each second to Log (null: nowhere).
    void LogTo(std::FILE* Log);

    // Starts a probe for the program when QUENLO_LATENESS_LOG names a file; null otherwise.
    static TLatenessProbe* FromEnvironment(QObject* parent);

private:
    void Tick();

    QTimer* Timer = nullptr;
    QElapsedTimer Clock;
    qint64 Due = 0;
    int Interval;
    double MaxLate = 0;
    double SecondWorst = 0;
    qint64 SecondStart = 0;
    std::FILE* Log = nullptr;
    bool OwnLog = false;
};
