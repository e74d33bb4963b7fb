#include "app/FilterBar.h"
#include "controls/WrapRowLayout.h"
#include "util/MirelUtil.h"
#include "platform/QtText.h"
#include "app/RegexTextTest.h"
#include "app/RowFilter.h"
#include "app/FilterJob.h"
#include "app/RowNarrowing.h"
#include "tmx/TmxCellSource.h"
#include "app/ViewerText.h"
#include "grid/orvGrid.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStringListModel>
#include <QTimer>


namespace {

QString Q(std::u16string_view s) { return U16ToQString(s); }

} // namespace

TFilterBar::TFilterBar(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FilterBar"));
    // Too narrow for one line, the bar continues on the next: it never widens the window.
    auto* row = new TWrapRowLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(6);
    auto* caption = new QLabel(QStringLiteral("Filter:"), this);
    edt_Filter = new QLineEdit(this);
    edt_Filter->setAccessibleName(QStringLiteral("Filter text"));
    edt_Filter->setObjectName(QStringLiteral("edt_Filter"));
    edt_Filter->setClearButtonEnabled(true);
    caption->setBuddy(edt_Filter);
    cmb_FilterColumn = new QComboBox(this);
    cmb_FilterColumn->setAccessibleName(QStringLiteral("Filter column"));
    cmb_FilterColumn->setObjectName(QStringLiteral("cmb_FilterColumn"));
    // A plain list of strings: no item object per language.
    ColumnNames = new QStringListModel(QStringList{QStringLiteral("All columns")}, cmb_FilterColumn);
    cmb_FilterColumn->setModel(ColumnNames);
    cmb_FilterColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Rows of one height: the open list of thousands of languages measures none of them.
    if (auto* rows = qobject_cast<QListView*>(cmb_FilterColumn->view())) rows->setUniformItemSizes(true);
    chk_FilterRegex = new QCheckBox(QStringLiteral("Regular expression"), this);
    chk_FilterRegex->setObjectName(QStringLiteral("chk_FilterRegex"));
    chk_FilterArabic = new QCheckBox(QStringLiteral("Ignore Arabic diacritics and tatweel"), this);
    chk_FilterArabic->setObjectName(QStringLiteral("chk_FilterArabic"));
    lbl_FilterCount = new QLabel(this);
    lbl_FilterCount->setAccessibleName(QStringLiteral("Units shown"));
    lbl_FilterCount->setObjectName(QStringLiteral("lbl_FilterCount"));
    // A fixed width: the bar never widens the window nor shifts as the count changes; a
    // longer text is cut and shows in full as the label's tip.
    CountWidth = lbl_FilterCount->fontMetrics().horizontalAdvance(Q(FilterProgressText(10000000))) + 4;
    lbl_FilterCount->setFixedWidth(CountWidth);
    edt_Filter->setMinimumWidth(140);  // room to read what is typed: about twenty letters
    row->addWidget(caption);
    row->addWidget(edt_Filter, 1);
    row->addWidget(cmb_FilterColumn);
    row->addWidget(chk_FilterRegex);
    row->addWidget(chk_FilterArabic);
    row->addWidget(lbl_FilterCount);

    Slices = new QTimer(this);
    Slices->setSingleShot(true);
    Slices->setInterval(0);
    connect(Slices, &QTimer::timeout, this, [this] { LookAtRun(); });
    connect(edt_Filter, &QLineEdit::textChanged, this, [this] { Apply(); });
    connect(cmb_FilterColumn, &QComboBox::currentIndexChanged, this, [this] { Apply(); });
    connect(chk_FilterRegex, &QCheckBox::toggled, this, [this] { Apply(); });
    connect(chk_FilterArabic, &QCheckBox::toggled, this, [this] { Apply(); });
    for (QWidget* w : {static_cast<QWidget*>(edt_Filter), static_cast<QWidget*>(cmb_FilterColumn),
                       static_cast<QWidget*>(chk_FilterRegex), static_cast<QWidget*>(chk_FilterArabic)})
        w->installEventFilter(this);
}

TFilterBar::~TFilterBar() = default;

void TFilterBar::Retire() {
    Slices->stop();
    if (!Job) return;
    Job->Stop();
    Retiring.push_back(std::move(Job));
    Slices->start(SliceMs);  // to let it go once it has ended
}

void TFilterBar::Stop() {
    if (!Job) return;
    Retire();
    ShowCount();
}

bool TFilterBar::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape &&
        static_cast<QKeyEvent*>(e)->modifiers() == Qt::NoModifier) {
        // During a load Escape belongs to the load's cancel alone.
        if (Busy && Busy()) return true;
        if (!edt_Filter->text().isEmpty())
            edt_Filter->clear();
        else if (OnCloseRequest)
            OnCloseRequest();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TFilterBar::SetGrid(TOrvGrid* grid, std::shared_ptr<const TTmxCellSource> source) {
    Retire();
    // The languages of the new table; a language chosen before stays chosen if it is there.
    // The list shows codes cut short: the old table's store tells which code was chosen.
    std::u16string chosen;
    const bool wasChosen = cmb_FilterColumn->currentIndex() > 0 && Source;
    if (wasChosen) chosen = Source->Store().Language(uint32_t(cmb_FilterColumn->currentIndex() - 1));
    // A filter belongs to the document it was typed for: another memory starts unfiltered,
    // so its rows never show under a count or a pattern meant for the last one.
    const bool otherDocument = Source && (!source || &source->Store() != &Source->Store());
    if (otherDocument && !edt_Filter->text().isEmpty()) {
        const QSignalBlocker quiet(edt_Filter);
        edt_Filter->clear();
    }
    Grid = grid;
    Source = grid ? std::move(source) : nullptr;
    {
        const QSignalBlocker quiet(cmb_FilterColumn);
        // Item k + 1 is language k; the items go in at once, thousands of them in one step.
        QStringList items{QStringLiteral("All columns")};
        int at = 0;
        qsizetype longest = 0;
        if (Source)
            for (size_t k = 0; k < Source->Store().LanguageCount(); ++k) {
                const std::u16string_view code = Source->Store().Language(uint32_t(k));
                items << Q(ShownLanguageCode(code));
                longest = std::max(longest, items.back().size());
                if (wasChosen && at == 0 && code == chosen) at = int(items.size()) - 1;
            }
        // Fitted to its widest item, the list measures each; past a few hundred it counts
        // characters instead.
        if (items.size() <= kMeasuredItems) {
            cmb_FilterColumn->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        } else {
            cmb_FilterColumn->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            cmb_FilterColumn->setMinimumContentsLength(int(longest));
        }
        ColumnNames->setStringList(items);
        cmb_FilterColumn->setCurrentIndex(at);
    }
    if (!isHidden()) Apply();
}

void TFilterBar::ShowError(const QString& why) {
    Invalid = true;
    QPalette pal = edt_Filter->palette();
    pal.setColor(QPalette::Base, QColor(255, 214, 214));
    edt_Filter->setPalette(pal);
    SetCountText(why);
}

void TFilterBar::SetCountText(const QString& text) {
    // A count keeps its fixed place; a reason why the filter cannot run is read whole, on a
    // line of the bar's own if it needs one, and cut only past the bar's width.
    int room = CountWidth;
    if (Invalid) {
        const int whole = lbl_FilterCount->fontMetrics().horizontalAdvance(text) + 4;
        room = std::max(CountWidth, std::min(whole, width() - 16));
    }
    lbl_FilterCount->setFixedWidth(room);
    const QString shown = lbl_FilterCount->fontMetrics().elidedText(text, Qt::ElideRight, room);
    lbl_FilterCount->setText(shown);
    lbl_FilterCount->setToolTip(shown == text ? QString() : text);
}

QString TFilterBar::CountText() const {
    return lbl_FilterCount->toolTip().isEmpty() ? lbl_FilterCount->text() : lbl_FilterCount->toolTip();
}

void TFilterBar::ShowCount() {
    if (!Grid || !Source) {
        SetCountText(QString());
        return;
    }
    const long long units = Source->RowCount() - 1;
    const long long shown = Grid->RowsFiltered() ? Grid->RowCount() - Grid->FixedRows() : units;
    SetCountText(Q(FilterCountText(shown, units)));
}

void TFilterBar::WorkEnded() {
    if (!Deferred) return;
    Deferred = false;
    // The languages that came with the rest of the file join the list; a shown bar filters.
    SetGrid(Grid, Source);
}

void TFilterBar::Apply() {
    Retire();
    // Rows still being read or moved would pass untested: the filter runs once they are all in place.
    if (Busy && Busy() && !edt_Filter->text().isEmpty()) {
        Deferred = true;
        SetCountText(Q(FilterProgressText(0)));
        return;
    }
    Deferred = false;
    if (Invalid) {
        Invalid = false;
        edt_Filter->setPalette(QPalette());
    }
    if (!Grid || !Source) {
        ShowCount();
        return;
    }
    const QString text = edt_Filter->text();
    if (text.isEmpty()) {
        ShowRows(nullptr);
        ShowCount();
        return;
    }
    TFilterColumns columns;
    if (cmb_FilterColumn->currentIndex() > 0) {
        columns.Fixed = false;
        columns.Languages = {uint32_t(cmb_FilterColumn->currentIndex() - 1)};
    } else if (!Grid->HiddenColumns().empty()) {
        // All columns are the columns shown: a language hidden from the table is not searched.
        constexpr int kFirstLanguageCol = TTmxCellSource::kFixedColumns;
        for (int c = kFirstLanguageCol; c < Source->ColCount(); ++c)
            if (!Grid->ColumnHidden(c)) columns.Languages.push_back(uint32_t(c - kFirstLanguageCol));
        if (columns.Languages.empty()) columns.Languages.push_back(UINT32_MAX);   // no language at all
    }
    const bool fold = chk_FilterArabic->isChecked();
    std::unique_ptr<TTextTest> test;
    if (chk_FilterRegex->isChecked()) {
        std::u16string scratch;
        const QString pattern = fold ? Q(WithoutArabicMarks(QStringViewU16(text), scratch)) : text;
        auto regex = std::make_unique<TRegexTextTest>(QStringViewU16(pattern), fold);
        if (!regex->Valid()) {
            // The table stays as it was: an empty table would read as "nothing matches".
            ShowError(QStringLiteral("Invalid regular expression: %1 at character %2")
                          .arg(Q(regex->Error()))
                          .arg(regex->ErrorOffset() + 1));
            return;
        }
        test = std::move(regex);
    } else {
        test = std::make_unique<TPlainTextTest>(QStringViewU16(text), fold);
    }
    Job = std::make_unique<TFilterJob>(std::make_unique<TFilterRun>(Source, std::move(test), std::move(columns)));
    SetCountText(Q(FilterProgressText(0)));
    Slices->start(SliceMs);
}

void TFilterBar::LookAtRun() {
    // Runs told to stop go once their thread has ended.
    std::erase_if(Retiring, [](const std::unique_ptr<TFilterJob>& j) { return j->Finished(); });
    if (!Job) {
        if (!Retiring.empty()) Slices->start(SliceMs);
        return;
    }
    if (!Job->Finished()) {
        SetCountText(Q(FilterProgressText(Job->Passed())));
        Slices->start(SliceMs);
        return;
    }
    const std::unique_ptr<TFilterJob> job = std::move(Job);
    if (!Retiring.empty()) Slices->start(SliceMs);
    if (job->GaveUpAt()) {  // no answer: the table stays as it was, and the bar says why
        ShowError(Q(PatternTooComplexText(job->GaveUpAt())));
        return;
    }
    if (job->Stopped()) {  // memory ran out: the table stays as it was
        ShowCount();
        return;
    }
    std::vector<char> keep = job->TakeKeep();
    // The table may have been replaced while the filter ran.
    if (Grid && Grid->CellSource().get() == Source.get()) ShowRows(&keep);
    ShowCount();
}

void TFilterBar::Remove() {
    Retire();
    if (Grid) ShowRows(nullptr);
    ShowCount();
}

void TFilterBar::RowsChanged() {
    // A count under way says what the run has found so far.
    if (!Job && !Invalid && !Deferred) ShowCount();
}

void TFilterBar::ShowRows(std::vector<char>* keep) {
    if (Narrowing) {
        if (keep)
            Narrowing->Set(TRowNarrowing::Text, std::move(*keep), Grid);
        else
            Narrowing->Clear(TRowNarrowing::Text, Grid);
        return;
    }
    if (keep) {
        Grid->SetRowFilter(std::move(*keep));
        Grid->InvalidateGrid();
    } else {
        Grid->ClearRowFilter();
    }
}
