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
#include "app/DocumentSession.h"
#include "app/OutOfMemoryMessage.h"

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

// The width a language column starts with.
constexpr int kLanguageColWidth = 180;

} // namespace

// ---------------------------------------------------------------- opening

void Tfrm_Main::OpenDocument(const QString& FileName) {
    // The newest request wins: a reading under way is dropped without a word.
    if (Opening) DropLoad();
    const std::u16string shownName = FileNameForDisplay(View(FileName));
    LoadName = shownName;
    OldCaption = windowTitle();
    OldCount = lbl_Count->text();
    Opening = true;
    PendingSort = -1;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(Q(CaptionForFile(shownName)));
    lbl_Count->setText(Q(CountText(0)));
    BeginProgress();
    Session->Headroom = kWindowHeadroomBytes;
    Session->OnLook = [this] {
        if (OnProcessMessages) OnProcessMessages();
    };
    Session->Open(FileNameBytes(View(FileName)));
}

bool Tfrm_Main::TableBusy() const { return Session->Reading() || (ViewGrid && ViewGrid->Sorting()); }

void Tfrm_Main::DropLoad() {
    if (!Opening) return;
    // Rows of the dropped file are not left on screen as if it had been read whole.
    if (Session->ShownReading()) {
        Session->Close();
        lbl_Count->setText(Q(CountText(0)));
        setWindowTitle(Q(MainCaption()));
    } else {
        setWindowTitle(OldCaption);
        lbl_Count->setText(OldCount);
    }
    EndLoad();
}

void Tfrm_Main::EndLoad() {
    EndProgress();
    QGuiApplication::restoreOverrideCursor();
    Opening = false;
    PendingSort = -1;
}

void Tfrm_Main::SessionDocumentChanged() {
    if (Session->Source())
        ShowTable();
    else
        ShowNothing();
}

void Tfrm_Main::SessionRowsAdded() {
    if (!ViewGrid || ViewGrid->CellSource() != Session->Source()) return;
    const int oldCols = ViewGrid->ColCount();
    ViewGrid->CellSourceGrew();
    for (int c = std::max(oldCols, TTmxCellSource::kFixedColumns); c < ViewGrid->ColCount(); ++c)
        ViewGrid->SetColWidths(c, kLanguageColWidth);
    FitRowNumberColumn();
    lbl_Count->setText(Q(CountText(Session->Source()->RowCount() - 1)));
    if (ViewGrid->ColCount() != oldCols && mnu_RightToLeftColumns->isChecked()) ApplyRightToLeftColumns();
}

void Tfrm_Main::SessionFinished(const TLoadOutcome& Outcome, size_t UnitsRead) {
    const std::u16string shownName = LoadName;
    const bool tableShown = UnitsRead > 0 && ViewGrid && ViewGrid->CellSource() == Session->Source();
    if (tableShown) SessionRowsAdded();
    TrimWorkingSet();
    if (ViewGrid) lbl_Count->setText(Q(CountText(ViewGrid->AllRowCount() - 1)));
    EndProgress();
    QGuiApplication::restoreOverrideCursor();
    const TLoadOutcome::TKind kind = Outcome.Kind;
    const bool noUnits = kind != TLoadOutcome::CannotOpen && kind != TLoadOutcome::Canceled && UnitsRead == 0;
    const std::u16string ending = EndingText(Outcome.Ending, shownName, static_cast<long long>(UnitsRead));
    if (kind == TLoadOutcome::OutOfMemory) {
        if (!tableShown && ViewGrid) {
            // The previous table is still there, under its own caption.
            setWindowTitle(OldCaption);
            lbl_Count->setText(OldCount);
        } else if (!tableShown) {
            setWindowTitle(Q(MainCaption()));
            lbl_Count->setText(Q(CountText(0)));
        }
    } else if (kind == TLoadOutcome::CannotOpen || (noUnits && kind != TLoadOutcome::Failed)) {
        // Nothing was read: the window shows what it showed before, under its own caption.
        setWindowTitle(OldCaption);
        lbl_Count->setText(OldCount);
    }
    // A sort asked for while the file was read runs on every unit now.
    const int sortCol = PendingSort;
    PendingSort = -1;
    if (tableShown) {
        if (ViewGrid) ViewGrid->setEnabled(true);
        if (sortCol >= 0 && ViewGrid) ViewGrid->SortByColumn(sortCol);
        emit WorkEnded();
    }
    const QString reason = QString::fromLocal8Bit(Outcome.Reason.c_str());
    switch (Outcome.Kind) {
    case TLoadOutcome::Done:
        if (!ending.empty())
            MsgInfo(Q(ending));
        else if (UnitsRead == 0)
            MsgInfo(Q(NoUnitsText(shownName)));
        break;
    case TLoadOutcome::Canceled:
        MsgInfoRight(Q(CanceledText()));
        break;
    case TLoadOutcome::CannotOpen:
    case TLoadOutcome::Failed:
        MsgInfo(Q(OpenFailureText(shownName, std::u16string(View(reason)))));
        break;
    case TLoadOutcome::ReadFailed:
        if (UnitsRead == 0)
            MsgInfo(Q(OpenFailureText(shownName, std::u16string(View(reason)))));
        else
            MsgInfo(Q(ReadFailureText(shownName, std::u16string(View(reason)), static_cast<long long>(UnitsRead))));
        break;
    case TLoadOutcome::OutOfMemory: {
        const std::u16string what =
            tableShown ? u"read all of '" + shownName + u"'. The table shows the " +
                             CountText(static_cast<long long>(UnitsRead)).substr(7) + u" units read."
                       : u"open '" + shownName + u"'.";
        ShowOutOfMemory(what);
        break;
    }
    }
    Opening = false;
}

void Tfrm_Main::CreateViewGrid() {
    DestroyViewGrid();
    auto* grid = new TOrvGrid(ClientArea);
    ViewGrid = grid;
    grid->setObjectName(QStringLiteral("ViewGrid"));
    grid->setAccessibleName(QStringLiteral("Translation units"));
    ClientArea->layout()->addWidget(grid);
    OrvLabel1->hide();
    grid->SetOptions(kViewGridOptions);
    grid->SetAllowSorting(true);
    grid->SortInBackground = true;
    connect(grid, &TOrvGrid::SortEnded, this, [this] { emit WorkEnded(); });
    connect(grid, &TOrvGrid::CopyProgress, this, [this](qint64 done, qint64 total) {
        ShowWorkStatus(QStringLiteral("Copying\u2026 %1 %  (Esc to stop)").arg(total > 0 ? done * 100 / total : 0));
    });
    connect(grid, &TOrvGrid::CopyEnded, this, [this] { ShowWorkStatus(QString()); });
    grid->SetAutoRowNumber(true);
    grid->AllowEdit = true;
    if (grid->Editor()) grid->Editor()->setReadOnly(true);
    grid->OnMouseMove = [this](TStringGrid*, Qt::KeyboardModifiers, int, int) { gMouseMove(); };
    grid->OnOutOfMemory = [](TStringGrid*, const std::u16string& operation) { ShowOutOfMemory(operation + u"."); };
    grid->show();
    // Its place in the window before its rows: the scroll bars are worked out for the real size.
    ClientArea->layout()->activate();
}

void Tfrm_Main::ShowNothing() {
    // A table half built when memory ran out would show less than it claims.
    DestroyViewGrid();
    OrvLabel1->show();
}

void Tfrm_Main::DestroyViewGrid() {
    StopFind();
    TOrvGrid* old = ViewGrid;
    ViewGrid = nullptr;
    delete old;
    if (old) emit TableChanged();
}

void Tfrm_Main::ShowTable() {
    CreateViewGrid();
    TOrvGrid* grid = ViewGrid;
    const std::shared_ptr<const TTmxCellSource>& source = Session->Source();
    grid->SetCellSource(source);
    grid->ShareRowOrder(Session->RowOrder());
    // A sort asked for while the file is read waits for every unit, on a grid that takes no input.
    grid->BeforeSort = [this](QObject*, int col, bool, bool& cancel) {
        // Nothing reads the table while its rows move.
        StopFind();
        mnu_Properties->setEnabled(false);
        mnu_Languages->setEnabled(false);
        if (!Session->ShownReading()) return;
        cancel = true;
        PendingSort = col;
        if (ViewGrid) ViewGrid->setEnabled(false);
    };
    grid->AfterSort = [this](QObject*, int, bool, bool&) { emit WorkEnded(); };
    for (int c = TTmxCellSource::kFixedColumns; c < grid->ColCount(); ++c) grid->SetColWidths(c, kLanguageColWidth);
    FitDateColumns();
    FitRowNumberColumn();
    lbl_Count->setText(Q(CountText(source->RowCount() - 1)));
    grid->InvalidateGrid();
    grid->setFocus();
    emit TableChanged();
}

void Tfrm_Main::FitRowNumberColumn() {
    if (!ViewGrid) return;
    // As wide as the largest row number: it grows with the digits while the file is read.
    const double units = double(ViewGrid->AllRowCount() - 1);
    const int width = ViewGrid->Canvas().TextWidth(Q(FloatToText(units))) + 10;
    if (width != RowNumberWidth || ViewGrid->ColWidths(0) != width) {
        RowNumberWidth = width;
        ViewGrid->SetColWidths(0, width);
    }
}

// ---------------------------------------------------------------- progress

void Tfrm_Main::BeginProgress() {
    if (!LoadProgress) {
        LoadProgress = new QProgressBar(StatusBar1);
        LoadProgress->setAccessibleName(QStringLiteral("Reading progress"));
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
}

void Tfrm_Main::ShowProgress(int permille) {
    if (LoadProgress) LoadProgress->setValue(std::clamp(permille, 0, 1000));
}

void Tfrm_Main::ShowWorkStatus(const QString& text) {
    if (text.isEmpty()) {
        delete WorkStatus;
        WorkStatus = nullptr;
        return;
    }
    if (!WorkStatus) {
        WorkStatus = new QLabel(StatusBar1);
        WorkStatus->setAccessibleName(QStringLiteral("Work under way"));
        WorkStatus->setObjectName(QStringLiteral("WorkStatus"));
        StatusBar1->addWidget(WorkStatus);
    }
    WorkStatus->setText(text);
    WorkStatus->show();
}

void Tfrm_Main::EndProgress() {
    delete LoadProgress;
    LoadProgress = nullptr;
    delete LoadHint;
    LoadHint = nullptr;
}
