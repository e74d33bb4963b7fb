#pragma once
// TDocumentSession: the document the main window shows and the reading of the next one.
// A file is read on a thread of its own (TTmxLoad); the session looks at it a few times a
// second from the event loop and reports on the GUI thread: the new document once it has
// its first unit, rows added as they are read, progress, and the end of the reading. The
// previous document stays shown until the new one has a unit. The table, the filter bar,
// the details panel, Properties and Languages read the document from here, and the order
// and filter its rows are shown in.
#include "tmx/TmxCellSource.h"
#include "tmx/TmxLoad.h"
#include "platform/RowOrder.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <string>

class QTimer;

class TDocumentSession : public QObject {
    Q_OBJECT
public:
    explicit TDocumentSession(QObject* parent = nullptr);
    ~TDocumentSession() override;

    // Starts reading FileName (the system's bytes). A reading under way is stopped and
    // dropped first, without a word.
    void Open(const std::string& FileName);
    // Escape: reading stops before its next line; the units read stay and Finished says Canceled.
    void Cancel();
    // Stops any reading without a word and forgets the document shown.
    void Close();

    bool Reading() const { return Load != nullptr; }
    // True once Cancel() was asked of the reading under way.
    bool CancelAsked() const { return Load && Load->StopAsked(); }
    // The document shown (null: none): the one being read once it has a unit, else the previous one.
    const std::shared_ptr<const TTmxCellSource>& Source() const { return Shown; }
    const TTmxStore* Store() const { return Shown ? &Shown->Store() : nullptr; }
    // The order and filter of the shown document's rows (null with no document): the table
    // shares it and changes it as the user sorts and filters. Row 0 is the header.
    const std::shared_ptr<TRowOrder>& RowOrder() const { return Order; }
    // Units the reading under way has read so far (0 when none).
    size_t UnitsRead() const { return Load ? Load->Store()->UnitCount() : 0; }
    // The document shown is still being read: its file facts and counts are not whole yet.
    bool ShownReading() const { return Load && Shown && &Shown->Store() == Load->Store().get(); }

    // Time between two looks at the reading until its first rows show (three times as long
    // after). Tests: 0, with Stepped.
    int PollMs = 15;
    // Each look lets a stepped reading go on by one pause of the reader (tests act at known points).
    bool Stepped = false;
    // Called at each look while reading (tests, the benchmark).
    std::function<void()> OnLook;
    // Memory kept free while reading: below it, reading stops as out of memory.
    std::size_t Headroom = 0;

signals:
    // The document shown changed (a new one with its first units, or none).
    void DocumentChanged();
    // The document shown has more units or languages than when last reported.
    void RowsAdded();
    // Bytes read so far, of Total (0 when unknown).
    void Progress(long long Read, long long Total);
    // Reading ended; the outcome says how. The document shown is the new one if it had a unit.
    void Finished(const TLoadOutcome& Outcome, size_t UnitsRead);

private:
    void Look();
    void End();

    std::unique_ptr<TTmxLoad> Load;
    std::shared_ptr<const TTmxCellSource> Shown;
    std::shared_ptr<TRowOrder> Order;
    QTimer* Timer = nullptr;
    long long FileBytes = 0;
    long long StartIo = 0;
    unsigned long long Generation = 0;  // one per reading started
};
