// Tfrm_Main: opening a document into the table, and the load's progress in the status bar.
#include "app/fTmx_Main.h"
#include "app/FileNames.h"
#include "platform/QtText.h"
#include "util/MemoryReserve.h"
#include "util/MirelUtil.h"
#include "app/ProcessIo.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxErrors.h"
#include "app/ViewerText.h"
#include "grid/GridEditor.h"
#include "controls/OrvLabel.h"
#include "grid/orvGrid.h"
#include "msgbox/uMsgBox.h"
#include "tmx/uTMX.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QStatusBar>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <new>

namespace {

QString Q(std::u16string_view s) { return U16ToQString(s); }

std::u16string_view View(const QString& s) { return QStringViewU16(s); }

// The grid options the table is given: fixed and cell lines, range selection, focus
// drawn on selected cells, row and column sizing, column moving (767 as a number).
constexpr TGridOptions kViewGridOptions =
    GridOpt(goFixedVertLine) | GridOpt(goFixedHorzLine) | GridOpt(goVertLine) |
    GridOpt(goHorzLine) | GridOpt(goRangeSelect) | GridOpt(goDrawFocusSelected) |
    GridOpt(goRowSizing) | GridOpt(goColSizing) | GridOpt(goColMoving);
static_assert(kViewGridOptions == 767);

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// ---------------------------------------------------------------- opening

void Tfrm_Main::OpenDocument(const QString& FileName) {
    if (Opening) {
        // Opened when the current one has finished; a later request replaces this one.
        Pending = TPending::Open;
        PendingFile = FileName;
        return;
    }
    Opening = true;
    StopQuietly = false;
    QString next = FileName;
    for (;;) {
        OpenOne(next);
        const TPending todo = Pending;
        Pending = TPending::None;
        if (todo == TPending::Close) {
            Opening = false;
            CloseDocument();
            break;
        }
        if (todo == TPending::None || StopQuietly) break;
        next = PendingFile;
    }
    Opening = false;
}

void Tfrm_Main::OpenOne(const QString& FileName) {
    const QString oldCaption = windowTitle();
    const QString oldCount = lbl_Count->text();
    const std::u16string shownName = FileNameForDisplay(View(FileName));
    const std::string nameBytes = FileNameBytes(View(FileName));
    setWindowTitle(Q(MainCaption()));

    auto document = std::make_unique<TTMX>();
    CurrentDocument = document.get();
    CancelAnnounced = false;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(Q(CaptionForFile(shownName)));
    lbl_Count->setText(Q(CountText(0)));
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(nameBytes, sizeError);
    BeginProgress(sizeError ? 0 : static_cast<long long>(fileSize));

    bool cannotOpen = false;   // the file could not be opened at all
    bool readFailed = false;   // reading stopped part-way; the units read are shown
    bool noUnits = false;      // read to the end (or failed) without a single unit
    bool stopped = false;      // anything else stopped the work
    bool tableShown = false;
    bool outOfMemory = false;  // the file's data did not fit; the units read are shown
    size_t unitsRead = 0;
    QString reason;
    try {
        ProcessMessages();
        try {
            document->LoadFromFile(nameBytes, [this] { ReadingTick(); });
        } catch (const TTmxOpenError& err) {
            cannotOpen = true;
            reason = QString::fromLocal8Bit(err.Reason().c_str());
        } catch (const TTmxReadError& err) {
            readFailed = true;
            reason = QString::fromLocal8Bit(err.Reason().c_str());
        } catch (const std::bad_alloc&) {
            outOfMemory = true;  // the units stored before the failed one are whole
        } catch (const std::length_error&) {
            outOfMemory = true;
        }
        unitsRead = document->Units.size();
        // Reading is over: from here Escape has nothing to stop.
        CurrentDocument = nullptr;
        // A cancel before the first unit is no failure.
        noUnits = !cannotOpen && unitsRead == 0 && !CancelAnnounced && !StopQuietly;
        if (!cannotOpen && unitsRead > 0 && !StopQuietly) {
            ShowTable(*document);
            tableShown = true;
        }
    } catch (const std::bad_alloc&) {
        outOfMemory = true;
        ShowNothing();
    } catch (const std::length_error&) {
        outOfMemory = true;
        ShowNothing();
    } catch (const std::exception& err) {
        stopped = true;
        reason = QString::fromLocal8Bit(err.what());
    }

    document.reset();
    CurrentDocument = nullptr;
    TrimWorkingSet();
    if (ViewGrid) lbl_Count->setText(Q(CountText(ViewGrid->RowCount() - 1)));
    EndProgress();
    QGuiApplication::restoreOverrideCursor();

    if (outOfMemory) {
        // Built only now: the document's memory has been given back.
        const bool shown = tableShown && ViewGrid;
        if (!shown && ViewGrid) {
            // The previous table is still there, under its own caption.
            setWindowTitle(oldCaption);
            lbl_Count->setText(oldCount);
        } else if (!shown) {
            setWindowTitle(Q(MainCaption()));
            lbl_Count->setText(Q(CountText(0)));
        }
        if (StopQuietly) return;
        const std::u16string what = shown ? u"read all of '" + shownName + u"'. The table shows the " +
                                                CountText(ViewGrid->RowCount() - 1).substr(7) + u" units read."
                                          : u"open '" + shownName + u"'.";
        ReleaseMemoryReserve();  // room for the message window
        MsgInfo(Q(OutOfMemoryText(what)));
        HoldMemoryReserve();
        return;
    }
    if (cannotOpen || (noUnits && !stopped)) {
        // Nothing was read: the window shows what it showed before, under its own caption.
        setWindowTitle(oldCaption);
        lbl_Count->setText(oldCount);
    }
    if (StopQuietly) return;
    if (cannotOpen || stopped || (readFailed && unitsRead == 0))
        MsgInfo(Q(OpenFailureText(shownName, std::u16string(View(reason)))));
    else if (readFailed)
        MsgInfo(Q(ReadFailureText(shownName, std::u16string(View(reason)), static_cast<long long>(unitsRead))));
    else if (noUnits)
        MsgInfo(Q(NoUnitsText(shownName)));
}

void Tfrm_Main::CreateViewGrid() {
    ProcessMessages();
    DestroyViewGrid();
    auto* grid = new TOrvGrid(ClientArea);
    ViewGrid = grid;
    grid->setObjectName(QStringLiteral("ViewGrid"));
    ClientArea->layout()->addWidget(grid);
    OrvLabel1->hide();
    grid->SetOptions(kViewGridOptions);
    grid->SetAllowSorting(true);
    grid->SetAutoRowNumber(true);
    grid->AllowEdit = true;
    if (grid->Editor()) grid->Editor()->setReadOnly(true);
    grid->OnMouseMove = [this](TStringGrid*, Qt::KeyboardModifiers, int, int) { gMouseMove(); };
    grid->OnOutOfMemory = [](TStringGrid*, const std::u16string& operation) {
        ReleaseMemoryReserve();  // room for the message window
        MsgInfo(Q(OutOfMemoryText(operation + u".")));
        HoldMemoryReserve();
    };
    grid->show();
    ProcessMessages();
}

void Tfrm_Main::ShowNothing() {
    // A table half built when memory ran out would show less than it claims.
    DestroyViewGrid();
    OrvLabel1->show();
}

void Tfrm_Main::DestroyViewGrid() {
    TOrvGrid* old = ViewGrid;
    ViewGrid = nullptr;
    delete old;
    if (old) emit TableChanged();
}

void Tfrm_Main::ShowTable(const TTMX& Document) {
    CreateViewGrid();
    TOrvGrid* grid = ViewGrid;
    // The table is a view of the document's store, which it keeps alive.
    auto source = std::make_shared<TTmxCellSource>(Document.Store());
    grid->SetCellSource(source);
    // The language columns.
    for (int c = TTmxCellSource::kFixedColumns; c < source->ColCount(); ++c) grid->SetColWidths(c, 180);
    FitDateColumns();
    ShowProgress(1000);
    const double units = double(source->RowCount() - 1);
    grid->SetColWidths(0, grid->Canvas().TextWidth(Q(FloatToText(units))) + 10);
    grid->InvalidateGrid();
    grid->setFocus();
    emit TableChanged();
}

// ---------------------------------------------------------------- progress

void Tfrm_Main::ProcessMessages() {
    QCoreApplication::processEvents();
    if (OnProcessMessages) OnProcessMessages();
}

void Tfrm_Main::BeginProgress(long long fileSize) {
    if (!LoadProgress) {
        LoadProgress = new QProgressBar(StatusBar1);
        LoadProgress->setObjectName(QStringLiteral("LoadProgress"));
        LoadProgress->setRange(0, 1000);
        LoadProgress->setFixedSize(200, 13);
        LoadProgress->setTextVisible(false);
        LoadHint = new QLabel(QStringLiteral("Esc to cancel"), StatusBar1);
        LoadHint->setObjectName(QStringLiteral("LoadHint"));
        StatusBar1->addWidget(LoadProgress);
        StatusBar1->addWidget(LoadHint);
    }
    LoadProgress->setValue(0);
    LoadProgress->show();
    LoadHint->show();
    ReadTotal = fileSize;
    LastProgressMs = NowMs();
    LastPauseMs = LastProgressMs;
    ReadStartIo = ProcessBytesRead();
}

void Tfrm_Main::ShowProgress(int permille) {
    if (LoadProgress) LoadProgress->setValue(std::clamp(permille, 0, 1000));
}

void Tfrm_Main::ReadingTick() {
    // The reader asks every 1001 lines; a pass of the event loop every few milliseconds
    // keeps the window just as lively at a fraction of the cost.
    const long long now = NowMs();
    if (now - LastPauseMs < ReadingPauseMs) return;
    LastPauseMs = now;
    // Stopped here, the load still leaves room for the message and whatever window comes next.
    if (!HasHeadroom(kWindowHeadroomBytes)) throw std::bad_alloc();
    if (now - LastProgressMs >= 50 && ReadTotal > 0 && ReadStartIo >= 0) {
        LastProgressMs = now;
        const long long read = ProcessBytesRead() - ReadStartIo;
        ShowProgress(int(read * 1000 / ReadTotal));
    }
    ProcessMessages();
}

void Tfrm_Main::EndProgress() {
    delete LoadProgress;
    LoadProgress = nullptr;
    delete LoadHint;
    LoadHint = nullptr;
}
