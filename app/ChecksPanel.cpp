/*
 * Keeps the dock's list, source choice and status in step with a TChecksJob that runs the checks
 * off the GUI thread. Run starts a job and a single-shot timer; on each timeout LookAtRun polls
 * the job. Once the job has finished, LookAtRun copies its per-check rows and counts and narrows
 * the table to the chosen check. A job that is replaced or withdrawn is stopped and kept in
 * Retiring until it ends. Stale marks results that no longer fit the document and source, while
 * Deferred and ChoiceDeferred hold requests made while Busy, until WorkEnded.
 */
#include "app/ChecksPanel.h"
#include "app/ChecksJob.h"
#include "app/RowNarrowing.h"
#include "app/ViewerText.h"
#include "grid/orvGrid.h"
#include "platform/QtText.h"
#include "tmx/TmxCellSource.h"
#include "tmx/TmxChecks.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

namespace {
// What the list calls each check, in TCheck order.
const char* const kCheckCaptions[kCheckCount] = {
    "Target missing or empty",     "Target same as source",       "Inline codes differ",
    "Numbers differ",              "Leading or trailing spaces differ", "Doubled spaces in target",
    "Duplicates",                  "Same source, other targets",  "Same target, other sources",
};
// Row 0 of the list is All units; check c sits at row c + 1.
constexpr int kAllUnitsItem = 0;
} // namespace

TChecksPanel::TChecksPanel(QWidget* parent) : QDockWidget(QStringLiteral("Checks"), parent) {
    setObjectName(QStringLiteral("Checks"));
    setAllowedAreas(Qt::RightDockWidgetArea | Qt::LeftDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 4, 4, 4);
    auto* sourceRow = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("Source:"), body);
    cmb_Source = new QComboBox(body);
    cmb_Source->setObjectName(QStringLiteral("cmb_ChecksSource"));
    cmb_Source->setAccessibleName(QStringLiteral("Source language"));
    caption->setBuddy(cmb_Source);
    sourceRow->addWidget(caption);
    sourceRow->addWidget(cmb_Source, 1);
    column->addLayout(sourceRow);
    lst_Checks = new QListWidget(body);
    lst_Checks->setObjectName(QStringLiteral("lst_Checks"));
    lst_Checks->setAccessibleName(QStringLiteral("Checks"));
    lst_Checks->addItem(QStringLiteral("All units"));
    for (const char* c : kCheckCaptions) lst_Checks->addItem(QString::fromLatin1(c));
    lst_Checks->setCurrentRow(kAllUnitsItem);
    column->addWidget(lst_Checks, 1);
    lbl_Status = new QLabel(body);
    lbl_Status->setObjectName(QStringLiteral("lbl_ChecksStatus"));
    lbl_Status->setWordWrap(true);
    column->addWidget(lbl_Status);
    setWidget(body);
    ShowCounts(false);

    Slices = new QTimer(this);
    Slices->setSingleShot(true);
    // The timer is single-shot: LookAtRun restarts it for as long as a job, or a retiring one, is
    // left.
    connect(Slices, &QTimer::timeout, this, [this] { LookAtRun(); });
    connect(lst_Checks, &QListWidget::currentRowChanged, this, [this] { ShowChosen(); });
    connect(cmb_Source, &QComboBox::currentIndexChanged, this, [this] {
        // A new source makes the results stale; when the panel is hidden, the run is left to
        // showEvent.
        Stale = true;
        if (!isHidden()) Run();
    });
}

TChecksPanel::~TChecksPanel() = default;

int TChecksPanel::Chosen() const {
    const int row = lst_Checks->currentRow();
    return row > kAllUnitsItem ? row - 1 : -1;
}

void TChecksPanel::Forget() {
    Slices->stop();
    if (Job) {
        Job->Stop();
        // Destroying the job here would join its thread on the GUI thread; kept in Retiring, it is
        // dropped by LookAtRun once Finished.
        Retiring.push_back(std::move(Job));
        Slices->start(SliceMs); // to let it go once it has ended
    }
    Rows.clear();
    Counts.clear();
}

void TChecksPanel::SetGrid(TOrvGrid* grid, std::shared_ptr<const TTmxCellSource> source) {
    // Both sources having the same store means the same document; in that case the lists are
    // rebuilt only when the results are stale.
    const bool sameDocument = Source && source && &Source->Store() == &source->Store();
    Grid = grid;
    Source = std::move(source);
    if (sameDocument && !Stale) return;
    Forget();
    Stale = true;
    {
        // The languages of the document; the source its header names chosen.
        const QSignalBlocker quiet(cmb_Source);
        // The blocker keeps the refilling from firing currentIndexChanged, which would mark the
        // results stale and start a run midway.
        cmb_Source->clear();
        if (Source) {
            const TTmxStore& store = Source->Store();
            for (uint32_t k = 0; k < store.LanguageCount(); ++k)
                cmb_Source->addItem(U16ToQString(ShownLanguageCode(store.Language(k))));
            const uint32_t from = DefaultCheckSource(store);
            if (from != kNoCheckSource) cmb_Source->setCurrentIndex(int(from));
        }
    }
    {
        const QSignalBlocker quiet(lst_Checks);
        lst_Checks->setCurrentRow(kAllUnitsItem);
    }
    if (Narrowing) Narrowing->Clear(TRowNarrowing::Check, Grid);
    ShowCounts(false);
    if (!isHidden()) Run();
}

void TChecksPanel::WorkEnded() {
    if (ChoiceDeferred) {
        ChoiceDeferred = false;
        ShowChosen();
    }
    if (!Deferred) return;
    Deferred = false;
    // The languages that came with the rest of the file join the list.
    Stale = true;
    // Resetting Source makes SetGrid see a different document, so it rebuilds the language list
    // instead of returning early.
    const auto source = Source;
    Source.reset();
    SetGrid(Grid, source);
}

void TChecksPanel::Run() {
    Forget();
    ShowCounts(false);
    // With no source the status is cleared; a source without languages says so.
    if (!Source || Source->Store().LanguageCount() == 0) {
        lbl_Status->setText(Source ? QStringLiteral("No languages to check.") : QString());
        return;
    }
    if (Busy && Busy()) {
        // WorkEnded later goes through SetGrid, which runs the checks again.
        Deferred = true;
        lbl_Status->setText(QStringLiteral("Checking once the table is read or sorted..."));
        return;
    }
    Stale = false;
    const int at = cmb_Source->currentIndex();
    // This shared pointer owns the cell source but points at its store, so the store stays alive
    // while the job's thread reads it.
    Job = std::make_unique<TChecksJob>(std::shared_ptr<const TTmxStore>(Source, &Source->Store()),
                                       uint32_t(at < 0 ? 0 : at));
    lbl_Status->setText(QStringLiteral("Checking..."));
    Slices->start(SliceMs);
}

void TChecksPanel::LookAtRun() {
    // A finished job's destructor joins at once, so erasing these does not wait.
    std::erase_if(Retiring, [](const std::unique_ptr<TChecksJob>& j) { return j->Finished(); });
    if (!Job || !Job->Finished()) {
        if (Job || !Retiring.empty()) Slices->start(SliceMs);
        return;
    }
    // The job is destroyed when this returns, so its rows are moved out before then.
    const std::unique_ptr<TChecksJob> job = std::move(Job);
    if (!Retiring.empty()) Slices->start(SliceMs);
    const TCheckResults& results = job->Results();
    // Only Forget and the destructor stop a job, and Forget moves it out of Job first, so a job
    // found stopped here ran out of memory.
    if (results.Stopped) {
        Stale = true;
        lbl_Status->setText(QStringLiteral("The checks did not finish: not enough memory."));
        return;
    }
    const size_t units = size_t(Source->RowCount() - 1);
    Rows.assign(std::make_move_iterator(job->Rows().begin()), std::make_move_iterator(job->Rows().end()));
    Counts.assign(job->UnitCounts().begin(), job->UnitCounts().end());
    ShowCounts(true);
    lbl_Status->setText(QStringLiteral("%1 findings in %2 units.")
                            .arg(QLocale::system().toString(qulonglong(results.Findings.size())))
                            .arg(QLocale::system().toString(qulonglong(units))));
    ShowChosen();
}

void TChecksPanel::ShowCounts(bool known) {
    for (size_t c = 0; c < kCheckCount; ++c) {
        QString text = QString::fromLatin1(kCheckCaptions[c]);
        if (known) text += QStringLiteral(" (%1)").arg(QLocale::system().toString(qulonglong(Counts[c])));
        lst_Checks->item(int(c) + 1)->setText(text);
    }
}

void TChecksPanel::ShowChosen() {
    const int check = Chosen();
    // For All units, or when there are no results yet, only a narrowing by check is lifted and the
    // rows are left as they are.
    if (check < 0 || Rows.empty()) {
        if (Narrowing && Narrowing->Narrows(TRowNarrowing::Check)) Narrowing->Clear(TRowNarrowing::Check, Grid);
        return;
    }
    // The grid now shows another document, so its rows do not match these.
    if (!Grid || Grid->CellSource().get() != Source.get()) return;
    // Rows being sorted are not narrowed under the sort: the choice waits for its end.
    if (Busy && Busy()) {
        // WorkEnded applies the choice once the sort ends.
        ChoiceDeferred = true;
        return;
    }
    if (Narrowing) {
        Narrowing->Set(TRowNarrowing::Check, Rows[size_t(check)], Grid);
    } else {
        // Without a shared narrowing, the filter is set straight on the grid, which then repaints.
        Grid->SetRowFilter(Rows[size_t(check)]);
        Grid->InvalidateGrid();
    }
}

void TChecksPanel::closeEvent(QCloseEvent* e) {
    QDockWidget::closeEvent(e);
    emit Closed();
}

void TChecksPanel::showEvent(QShowEvent* e) {
    QDockWidget::showEvent(e);
    // A run already going, or results that are still fresh, are kept as they are.
    if (Stale && !Job) Run();
}

void TChecksPanel::Withdraw() {
    // Only a running job is dropped; finished results stay, with their counts, for when the panel
    // comes back.
    if (Job) {
        Forget();
        Stale = true;
        ShowCounts(false);
        lbl_Status->clear();
    }
    if (Narrowing && Narrowing->Narrows(TRowNarrowing::Check)) Narrowing->Clear(TRowNarrowing::Check, Grid);
    const QSignalBlocker quiet(lst_Checks);
    lst_Checks->setCurrentRow(kAllUnitsItem);
}
