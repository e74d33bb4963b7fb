#include "app/DocumentSession.h"
#include "app/ProcessIo.h"

#include <QTimer>

#include <filesystem>

TDocumentSession::TDocumentSession(QObject* parent) : QObject(parent) {
    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    connect(Timer, &QTimer::timeout, this, [this] { Look(); });
}

TDocumentSession::~TDocumentSession() {
    // Stops the reader and waits for it before the store it fills can go.
    Load.reset();
}

void TDocumentSession::Open(const std::string& fileName) {
    Load.reset();
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(fileName, sizeError);
    FileBytes = sizeError ? 0 : static_cast<long long>(size);
    StartIo = ProcessBytesRead();
    ++Generation;
    Load = std::make_unique<TTmxLoad>(fileName, nullptr, TTmxLoad::TOptions{.Headroom = Headroom, .Stepped = Stepped});
    Timer->start(PollMs);
}

void TDocumentSession::Cancel() {
    if (Load) Load->Stop();
}

void TDocumentSession::Close() {
    Timer->stop();
    Load.reset();
    if (!Shown) return;
    Shown.reset();
    Order.reset();
    emit DocumentChanged();
}

void TDocumentSession::Look() {
    if (!Load) return;
    // Handlers may close the document or open another: each step checks the reading is still this one.
    const unsigned long long reading = Generation;
    const auto current = [this, reading] { return Load && Generation == reading; };
    const bool finished = Load->Finished();
    // Stepped, the window looks only while the reader waits at a pause: what it sees is all there is.
    if (Stepped && !finished && !Load->Paused()) {
        Timer->start(PollMs);
        return;
    }
    const std::shared_ptr<const TTmxStore> store = Load->Store();
    if (store->UnitCount() > 0) {
        if (!Shown || &Shown->Store() != store.get()) {
            Shown = std::make_shared<TTmxCellSource>(store);
            Order = std::make_shared<TRowOrder>();
            emit DocumentChanged();
        } else {
            emit RowsAdded();
        }
    }
    if (!current()) return;
    if (finished) {
        End();
        return;
    }
    const long long io = ProcessBytesRead();
    if (FileBytes > 0 && StartIo >= 0 && io >= 0) emit Progress(io - StartIo, FileBytes);
    if (OnLook) OnLook();
    if (!current()) return;
    if (Stepped) Load->Step();
    // Once the rows show, a look a few times less often is enough for the count and the bar,
    // and leaves the processor to the reader.
    Timer->start(Shown && &Shown->Store() == Load->Store().get() ? PollMs * 3 : PollMs);
}

void TDocumentSession::End() {
    Load->Join();
    const TLoadOutcome outcome = Load->Outcome();
    const size_t units = Load->Store()->UnitCount();
    Load.reset();
    // One more look once the reading has ended, before its end is reported.
    if (OnLook) OnLook();
    emit Finished(outcome, units);
}
