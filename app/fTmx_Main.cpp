#include "app/fTmx_Main.h"
#include "app/DocumentSession.h"
#include "app/FileNames.h"
#include "app/FilterBar.h"
#include "app/RowNarrowing.h"
#include "platform/QtText.h"
#include "app/FindScan.h"
#include "app/FindJob.h"
#include "app/FormFonts.h"
#include "grid/GridEditor.h"
#include "util/MirelUtil.h"
#include "controls/OrvLabel.h"
#include "controls/OrvPanel.h"
#include "app/ProcessIo.h"
#include "app/UpperNeedle.h"
#include "tmx/TableSchema.h"
#include "tmx/TmxTable.h"
#include "app/ViewerText.h"
#include "app/fAbout.h"
#include "app/fFind.h"
#include "grid/orvGrid.h"
#include "platform/SystemColors.h"
#include "msgbox/uMsgBox.h"
#include "tmx/uTMX.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

// Searches of more cells than this run on a thread of their own.
constexpr long long kBackgroundFindCells = 200000;

QString Q(std::u16string_view s) { return U16ToQString(s); }

std::u16string_view View(const QString& s) { return QStringViewU16(s); }

// The file a local address names, every byte kept (toLocalFile would turn a name that is
// not UTF-8 into replacement characters); empty for anything that is not a local file.
QString LocalFileName(const QUrl& url) {
    if (!url.isLocalFile()) return {};
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return Q(FileNameText(std::string_view(bytes.constData(), size_t(bytes.size()))));
}

} // namespace

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(Q(MainCaption()));
    setFont(TahomaFont(11));
    setAcceptDrops(true);

    Session = new TDocumentSession(this);
    connect(Session, &TDocumentSession::DocumentChanged, this, [this] { SessionDocumentChanged(); });
    connect(Session, &TDocumentSession::RowsAdded, this, [this] { SessionRowsAdded(); });
    connect(Session, &TDocumentSession::Progress, this, [this](long long read, long long total) {
        ShowProgress(int(std::min<long long>(read, total) * 1000 / total));
    });
    connect(Session, &TDocumentSession::Finished, this,
            [this](const TLoadOutcome& outcome, size_t units) { SessionFinished(outcome, units); });

    BuildMenu();
    BuildClientArea();
    FollowTableForProperties();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);

    // The window's white background and the table on it keep their light colours under a
    // dark desktop theme; the menu bar, the filter bar and the details panel follow the desktop.
    QPalette paper = LightPalette();
    paper.setColor(QPalette::Window, Qt::white);
    for (QWidget* w : {static_cast<QWidget*>(Panel1), Panel2, ClientArea, static_cast<QWidget*>(StatusBar1)})
        w->setPalette(paper);
    StatusBar1->setAutoFillBackground(true);

    // The designed place and client size: top left of the screen, 748 x 527 below the menu.
    move(0, 0);
    resize(748, 527 + MainMenu1->sizeHint().height());
    // The smallest size is the window's own: the filter bar and the details panel fit in
    // it, so showing them never makes the window grow.
    setMinimumSize(480, 360);

    // Every key reaches the window first, whatever control has the focus.
    qApp->installEventFilter(this);
}

Tfrm_Main::~Tfrm_Main() {
    qApp->removeEventFilter(this);
    // The panels that follow the table still read the session as it goes.
    DestroyViewGrid();
    // The reader stops before the window it reports to goes.
    delete Session;
    Session = nullptr;
    if (Opening) QGuiApplication::restoreOverrideCursor();
}

void Tfrm_Main::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    QMenu* file = MainMenu1->addMenu(QStringLiteral("File"));
    mnu_Open = file->addAction(QStringLiteral("&Open.."));
    mnu_Open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnu_Open, &QAction::triggered, this, [this] { OpenFile(); });
    mnu_Properties = file->addAction(QStringLiteral("Properties..."));
    connect(mnu_Properties, &QAction::triggered, this, [this] { mnu_PropertiesClick(); });
    file->addSeparator();
    Close1 = file->addAction(QStringLiteral("&Close"));
    connect(Close1, &QAction::triggered, this, [this] { CloseDocument(); });

    QMenu* edit = MainMenu1->addMenu(QStringLiteral("Edit"));
    mnu_Copy = edit->addAction(QStringLiteral("Copy"));
    mnu_Copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mnu_Copy, &QAction::triggered, this, [this] { mnu_CopyClick(); });
    edit->addSeparator();
    mnu_Find = edit->addAction(QStringLiteral("Find.."));
    mnu_Find->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    connect(mnu_Find, &QAction::triggered, this, [this] { mnu_FindClick(); });
    mnu_Find_Next = edit->addAction(QStringLiteral("Find Next"));
    mnu_Find_Next->setShortcut(QKeySequence(Qt::Key_F3));
    connect(mnu_Find_Next, &QAction::triggered, this, [this] { mnu_Find_NextClick(); });
    edit->addSeparator();
    mnu_Select_All = edit->addAction(QStringLiteral("Select All"));
    mnu_Select_All->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(mnu_Select_All, &QAction::triggered, this, [this] { mnu_Select_AllClick(); });

    mnu_View = MainMenu1->addMenu(QStringLiteral("View"));
    mnu_Filter = mnu_View->addAction(QStringLiteral("Filter"));
    mnu_Filter->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    mnu_Filter->setCheckable(true);
    connect(mnu_Filter, &QAction::triggered, this, [this] { mnu_FilterClick(); });
    mnu_UnitDetails = mnu_View->addAction(QStringLiteral("Unit Details"));
    mnu_UnitDetails->setShortcut(QKeySequence(Qt::Key_F4));
    mnu_UnitDetails->setCheckable(true);
    connect(mnu_UnitDetails, &QAction::triggered, this, [this] { mnu_UnitDetailsClick(); });
    mnu_Checks = mnu_View->addAction(QStringLiteral("Checks"));
    mnu_Checks->setCheckable(true);
    connect(mnu_Checks, &QAction::triggered, this, [this] { mnu_ChecksClick(); });
    mnu_View->addSeparator();
    mnu_Languages = mnu_View->addAction(QStringLiteral("Languages..."));
    connect(mnu_Languages, &QAction::triggered, this, [this] { mnu_LanguagesClick(); });
    mnu_Languages->setEnabled(false);
    // Languages of a table: there only while one is shown and read whole (its columns are all in).
    connect(this, &Tfrm_Main::TableChanged, mnu_Languages, [this] {
        mnu_Languages->setEnabled(ViewGrid && !TableBusy());
        SortedHiddenCol = -1;
    });
    connect(this, &Tfrm_Main::WorkEnded, mnu_Languages, [this] { mnu_Languages->setEnabled(ViewGrid && !TableBusy()); });
    mnu_ShortInlineCodes = mnu_View->addAction(QStringLiteral("Short Inline Codes"));
    mnu_ShortInlineCodes->setCheckable(true);
    connect(mnu_ShortInlineCodes, &QAction::triggered, this, [this] { mnu_ShortInlineCodesClick(); });
    connect(this, &Tfrm_Main::TableChanged, this, [this] { ApplyShortInlineCodes(); });
    mnu_RightToLeftColumns = mnu_View->addAction(QStringLiteral("Right-to-Left Columns"));
    mnu_RightToLeftColumns->setCheckable(true);
    connect(mnu_RightToLeftColumns, &QAction::triggered, this, [this] { ApplyRightToLeftColumns(); });
    connect(this, &Tfrm_Main::TableChanged, this, [this] { ApplyRightToLeftColumns(); });
    connect(this, &Tfrm_Main::WorkEnded, this, [this] { ApplyRightToLeftColumns(); });

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    mnu_About = help->addAction(QStringLiteral("About.."));
    connect(mnu_About, &QAction::triggered, this, [this] { mnu_AboutClick(); });

    // Shortcuts stay active while the window holds the focus, menu bar or not.
    for (QAction* a : {mnu_Open, mnu_Properties, Close1, mnu_Copy, mnu_Find, mnu_Find_Next, mnu_Select_All,
                       mnu_Filter, mnu_UnitDetails, mnu_Checks, mnu_Languages, mnu_ShortInlineCodes, mnu_About})
        addAction(a);

    // F10 opens the menu bar from the keyboard, as Alt does; the captions have no accelerators.
    auto* menuKey = new QAction(this);
    menuKey->setShortcut(QKeySequence(Qt::Key_F10));
    connect(menuKey, &QAction::triggered, this, [this] {
        if (!MainMenu1->actions().isEmpty()) MainMenu1->setActiveAction(MainMenu1->actions().first());
    });
    addAction(menuKey);
}

void Tfrm_Main::BuildClientArea() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new TOrvPanel(central);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(21);
    Panel1->SetColor(clWindow);
    Panel1->SetFlat(true);
    Panel1->SetBorderStyle(TOrvBorderStyle::None);
    Panel1->SetShowPicture(false);
    Panel1->SetGradiant(false);
    column->addWidget(Panel1);

    lbl_Count = new QLabel(Q(CountText(0)), Panel1);
    lbl_Count->setAccessibleName(QStringLiteral("Unit count"));
    lbl_Count->setObjectName(QStringLiteral("lbl_Count"));
    chk_AutoRowHight = new QCheckBox(QStringLiteral("Auto Row Hight"), Panel1);
    chk_AutoRowHight->setObjectName(QStringLiteral("chk_AutoRowHight"));
    chk_AutoRowHight->setChecked(false);
    connect(chk_AutoRowHight, &QCheckBox::clicked, this, [this] { chk_AutoRowHightClick(); });
    Panel1->installEventFilter(this);
    PlacePanelControls();

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    Panel2 = new QWidget(central);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedWidth(4);
    Panel2->setAutoFillBackground(true);   // in the window colour (see the constructor)
    row->addWidget(Panel2);

    ClientArea = new QWidget(central);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    auto* fill = new QVBoxLayout(ClientArea);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->setSpacing(0);
    OrvLabel1 = new TOrvLabel(
        QStringLiteral("Use menu to open file or drag a file from Windows Explorer and drop it here."),
        ClientArea);
    OrvLabel1->setObjectName(QStringLiteral("OrvLabel1"));
    OrvLabel1->SetAlignment(TOrvAlignment::Center);
    OrvLabel1->SetVericalCenter(true);
    OrvLabel1->SetWordWrap(true);
    OrvLabel1->setFont(TahomaFont(16));
    OrvLabel1->SetFontColor(clGrayText);
    OrvLabel1->SetColor(clWindow);
    OrvLabel1->SetBorderColor(clGray);
    OrvLabel1->SetBorderWidth(1);
    fill->addWidget(OrvLabel1);
    row->addWidget(ClientArea, 1);
    column->addLayout(row, 1);

    setCentralWidget(central);
}

void Tfrm_Main::PlacePanelControls() {
    // Both sit at their designed distance from the panel's right edge.
    const int w = Panel1->width() > 0 ? Panel1->width() : 748;
    lbl_Count->setGeometry(w - (748 - 504), 2, 110, 15);
    chk_AutoRowHight->setGeometry(w - (748 - 620), 0, 97, 17);
}

// ---------------------------------------------------------------- window events

void Tfrm_Main::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (!FirstShowDone) {
        FirstShowDone = true;
        FormShow();
    }
}

void Tfrm_Main::FormShow() {
    if (IsBlankArgument(std::u16string(View(StartArgument)))) return;
    // Opened once the window is on screen, so the load can paint its progress.
    const QString name = StartArgument;
    QTimer::singleShot(0, this, [this, name] { OpenDocument(name); });
}

void Tfrm_Main::closeEvent(QCloseEvent* e) {
    // Leaving while a file loads: stop it without a word.
    DropLoad();
    if (frm_Find) frm_Find->hide();
    e->accept();
}

bool Tfrm_Main::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel1 && e->type() == QEvent::Resize) {
        PlacePanelControls();
        return false;
    }
    if (e->type() == QEvent::Wheel && watched->isWidgetType()) {
        if ((static_cast<QWheelEvent*>(e)->modifiers() & Qt::AltModifier) &&
            static_cast<QWidget*>(watched)->window() == this && !AltWheeled) {
            AltWheeled = true;
            AltWheelFocus = QApplication::focusWidget();
        }
        return false;
    }
    if (e->type() == QEvent::KeyRelease) {
        LastKeyEvent = nullptr;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (AltWheeled && k->key() == Qt::Key_Alt && !k->isAutoRepeat()) {
            AltWheeled = false;
            return KeepKeyboardFromMenuBar();
        }
    } else if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Alt) AltWheeled = false;  // a new press of Alt
        if (w->window() != this) return false;
        // A key ignored by a control travels up to its parents: see it once, first.
        auto* last = qobject_cast<QWidget*>(LastKeyReceiver.data());
        const bool propagated = e == LastKeyEvent && last && w->isAncestorOf(last);
        LastKeyEvent = e;
        LastKeyReceiver = w;
        if (!propagated) FormKeyDown(static_cast<QKeyEvent*>(e)->key());
    }
    return false;
}

bool Tfrm_Main::KeepKeyboardFromMenuBar() {
    // The menu bar saw the release first and took the keyboard: give it back.
    if (MainMenu1->hasFocus() || MainMenu1->activeAction()) {
        if (AltWheelFocus && AltWheelFocus != MainMenu1) AltWheelFocus->setFocus(Qt::OtherFocusReason);
        else MainMenu1->clearFocus();
        MainMenu1->setActiveAction(nullptr);
        return false;
    }
    // Not yet: the release stops here, before the menu bar sees it.
    return true;
}

void Tfrm_Main::FormKeyDown(int key) {
    if (key != Qt::Key_Escape) return;
    // The reading stops; its end says so once, however often Escape is pressed. A copy under
    // way stops without a word.
    if (Session->Reading()) Session->Cancel();
    if (ViewGrid && ViewGrid->Copying()) ViewGrid->StopCopy();
    if (FilterBar && FilterBar->Running()) FilterBar->Stop();
    StopFind();
}

void Tfrm_Main::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_Main::dragMoveEvent(QDragMoveEvent* e) {
    if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void Tfrm_Main::dropEvent(QDropEvent* e) {
    const QList<QUrl> urls = e->mimeData()->urls();
    if (urls.isEmpty()) return;
    const QString first = LocalFileName(urls.first());
    if (first.isEmpty()) return;   // not a local file: no name to open
    e->acceptProposedAction();
    WMDropFiles(first);
}

void Tfrm_Main::WMDropFiles(const QString& firstFile) {
    // Opened after the drop has been answered, so the file manager is not kept waiting.
    QTimer::singleShot(0, this, [this, firstFile] { OpenDocument(firstFile); });
}

// ---------------------------------------------------------------- menu

QUrl Tfrm_Main::OpenDialogFolder() const {
    const TTmxStore* store = Session->Store();
    if (!ViewGrid || !store || store->Facts().FileName.empty()) return {};
    const QString shown = U16ToQString(FileNameText(store->Facts().FileName));
    return QUrl::fromLocalFile(QFileInfo(shown).absolutePath());
}

void Tfrm_Main::OpenFile() {
    // As an address, so a dialog that can return a name that is not UTF-8 keeps its bytes.
    const QUrl url = QFileDialog::getOpenFileUrl(this, QString(), OpenDialogFolder(), QStringLiteral("(*.tmx *.tmx.gz *.TMX *.TMX.GZ)"), nullptr,
                                                 QFileDialog::Options(), {QStringLiteral("file")});
    const QString name = LocalFileName(url);
    if (!name.isEmpty()) OpenDocument(name);
}

void Tfrm_Main::mnu_CopyClick() {
    if (ViewGrid && !ViewGrid->Sorting()) ViewGrid->CopyToClipboard();
}

void Tfrm_Main::mnu_FindClick() {
    if (frm_Find) frm_Find->ShowFind();
}

void Tfrm_Main::mnu_Find_NextClick() { FindNext(FindText); }

void Tfrm_Main::mnu_Select_AllClick() {
    if (ViewGrid && !ViewGrid->Sorting()) ViewGrid->SelectAll();
}

void Tfrm_Main::mnu_AboutClick() {
    if (frmAbout) frmAbout->exec();
}

void Tfrm_Main::chk_AutoRowHightClick() {
    if (ViewGrid) ViewGrid->SetAutoRowHeight(chk_AutoRowHight->isChecked());
}

void Tfrm_Main::CloseDocument() {
    // A reading under way stops without a word.
    DropLoad();
    Session->Close();
    DestroyViewGrid();
    OrvLabel1->show();
    lbl_Count->setText(Q(CountText(0)));
    setWindowTitle(Q(MainCaption()));
    TrimWorkingSet();
}

// ---------------------------------------------------------------- find

void Tfrm_Main::FindNext(const QString& Text) {
    // A sort under way has not placed the rows yet: Find waits for it to end.
    if (Text.isEmpty() || !ViewGrid || ViewGrid->Sorting() || FindJob) return;
    FindNeedle = Text;
    FindFrom(FindStartCell(ViewGrid->Col(), ViewGrid->Row(), ViewGrid->ColCount(), ViewGrid->RowCount()));
}

void Tfrm_Main::FindFrom(TFindStart start) {
    TOrvGrid* grid = ViewGrid;
    if (!grid) return;
    const long long cells = (long long)grid->ColCount() * std::max(0, grid->RowCount() - start.Row);
    if (cells > kBackgroundFindCells && grid->CellStore().SourceOnly()) {
        // A large table is searched on a thread of its own, from a snapshot of its order.
        TRowsSnapshot rows = Session->RowOrder()->Snapshot(std::max(start.Row, 1), grid->RowCount() - 1);
        std::vector<int> cols;
        for (int c = 0; c < grid->ColCount(); ++c) cols.push_back(grid->CellStore().LogicalCol(c));
        FindJob = std::make_unique<TFindJob>(grid->CellSource(), std::move(rows), std::move(cols),
                                             std::max(start.Row, 1), start.Col, View(FindNeedle));
        FindWrapped = start.Wrapped;
        if (!FindTimer) {
            FindTimer = new QTimer(this);
            FindTimer->setSingleShot(true);
            connect(FindTimer, &QTimer::timeout, this, [this] { LookAtFind(); });
        }
        FindTimer->start(10);
        return;
    }
    const TUpperNeedle needle(View(FindNeedle));
    int foundCol = 0, foundRow = 0;
    std::u16string scratch;
    const bool found = FindScan(
        start.Col, start.Row, grid->ColCount(), grid->RowCount(),
        [grid, &needle, &scratch](int c, int r) { return needle.FoundIn(grid->CellText(c, r, scratch)); }, foundCol,
        foundRow);
    FindEnded(found, foundCol, foundRow, start.Wrapped);
}

void Tfrm_Main::LookAtFind() {
    if (!FindJob) return;
    if (!FindJob->Finished()) {
        const long long total = FindJob->RowCount();
        ShowWorkStatus(QStringLiteral("Searching\u2026 %1 %  (Esc to stop)")
                           .arg(total > 0 ? FindJob->RowsDone() * 100 / total : 0));
        FindTimer->start(20);
        return;
    }
    const std::unique_ptr<TFindJob> job = std::move(FindJob);
    ShowWorkStatus(QString());
    FindEnded(job->Found(), job->FoundCol(), job->FoundRow(), FindWrapped);
}

void Tfrm_Main::StopFind() {
    if (!FindJob) return;
    // Stopped: the current cell stays where it was, and nothing is said.
    FindJob.reset();
    ShowWorkStatus(QString());
}

void Tfrm_Main::FindEnded(bool found, int foundCol, int foundRow, bool wrapped) {
    QPointer<TOrvGrid> grid = ViewGrid;
    if (!grid) return;
    if (found) {
        grid->GotoRow(foundRow);
        grid->SetCol(foundCol);
        KeepClearOfFindDialog(*grid, foundCol, foundRow);
        return;
    }
    FindAsking = true;
    if (wrapped) {
        MsgInfo(Q(NotFoundText(std::u16string(View(FindText)))));
        FindAsking = false;
        return;
    }
    const int answer = MsgYesNo(Q(WrapQuestionText(std::u16string(View(FindText)))), QStringLiteral("Find"));
    FindAsking = false;
    // The table may have been replaced while the question was open.
    if (answer != IDYES || !grid || grid != ViewGrid) return;
    FindFrom({1, 1, true});
}

void Tfrm_Main::KeepClearOfFindDialog(TOrvGrid& grid, int col, int row) {
    if (!frm_Find || !frm_Find->isVisible()) return;
    const QRect dialog = frm_Find->frameGeometry();
    const auto covered = [&] {
        const TRect r = grid.CellRect(col, row);
        if (r.Right <= r.Left || r.Bottom <= r.Top) return false;  // scrolled out of view
        const QPoint topLeft = grid.viewport()->mapToGlobal(QPoint(r.Left, r.Top));
        return QRect(topLeft, QSize(r.Right - r.Left, r.Bottom - r.Top)).intersects(dialog);
    };
    if (!covered()) return;
    // Scroll the row above the dialog, or else below it, as near the top as will do.
    for (int top = row; top >= grid.FixedRows(); --top) {
        grid.SetTopRow(top);
        if (grid.TopRow() != top) break;  // cannot scroll that far
        const TRect r = grid.CellRect(col, row);
        if (r.Bottom > grid.viewport()->height()) break;  // the row left the bottom of the grid
        if (!covered()) return;
    }
    grid.SetTopRow(row);
}

void Tfrm_Main::FitDateColumns() {
    if (!ViewGrid || ViewGrid->ColCount() < kFixedColumnCount) return;
    TOrvGrid& grid = *ViewGrid;
    // The widest date the columns can show, in the table's font: the text is drawn 9 pixels
    // narrower than its column, and automatic row heights measure it in bold at full width.
    TCanvas measure;
    measure.Font = grid.Font();
    const auto widest = [&measure] {
        int digit = 0;
        for (char16_t d = u'0'; d <= u'9'; ++d) digit = std::max(digit, measure.TextWidth(QString(QChar(d))));
        return 8 * digit + 2 * measure.TextWidth(QStringLiteral("-")) + 1;
    };
    const int plain = widest() + 9;
    measure.Font.SetStyle(fsBold);
    const int need = std::max(plain, widest());
    // The caption is centred on one line clear of the sort marks, which take 16 pixels at the right.
    TCanvas header;
    header.Font = grid.ColHeaderFont();
    for (int c = 0; c < kFixedColumnCount; ++c) {
        if (kFixedColumnTable[c].Cell != TFixedCell::Date) continue;
        const int caption = grid.FixedRows() > 0 ? header.TextWidth(grid.Cells(c, 0)) + kDateCaptionMargin : 0;
        const int width = std::max(need, caption);
        if (grid.ColWidths(c) < width) grid.SetColWidths(c, width);
    }
    // Zooming makes the dates wider: fit again whenever the rows are reset to a new size.
    grid.OnRowResize = [this, size = grid.Font().Size()](QObject*) {
        if (ViewGrid && ViewGrid->Font().Size() != size) FitDateColumns();
    };
}
