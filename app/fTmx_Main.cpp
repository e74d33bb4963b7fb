#include "fTmx_Main.h"
#include "QtText.h"
#include "FindScan.h"
#include "FormFonts.h"
#include "GridEditor.h"
#include "MirelUtil.h"
#include "OrvLabel.h"
#include "OrvPanel.h"
#include "ProcessIo.h"
#include "TextSearch.h"
#include "TmxTable.h"
#include "ViewerText.h"
#include "fAbout.h"
#include "fFind.h"
#include "orvGrid.h"
#include "uMsgBox.h"
#include "uTMX.h"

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

#include <algorithm>
#include <chrono>
#include <memory>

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

// A hint shown as plain text broken at the wrapped line ends; markup in cells stays visible.
QString HintHtml(const QString& wrapped) {
    if (wrapped.isEmpty()) return {};
    QString html = wrapped.toHtmlEscaped();
    html.replace(QChar(u'\r'), QStringLiteral("<br>"));
    return QStringLiteral("<p style='white-space:pre'>") + html + QStringLiteral("</p>");
}

long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

Tfrm_Main::Tfrm_Main(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frm_Main"));
    setWindowTitle(Q(MainCaption()));
    setFont(TahomaFont(11));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAcceptDrops(true);

    BuildMenu();
    BuildClientArea();

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    setStatusBar(StatusBar1);

    // The designed place and client size: top left of the screen, 748 x 527 below the menu.
    move(0, 0);
    resize(748, 527 + MainMenu1->sizeHint().height());

    // Every key reaches the window first, whatever control has the focus.
    qApp->installEventFilter(this);
}

Tfrm_Main::~Tfrm_Main() {
    qApp->removeEventFilter(this);
    DestroyViewGrid();
}

void Tfrm_Main::BuildMenu() {
    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    setMenuBar(MainMenu1);

    QMenu* file = MainMenu1->addMenu(QStringLiteral("File"));
    mnu_Open = file->addAction(QStringLiteral("&Open.."));
    mnu_Open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnu_Open, &QAction::triggered, this, [this] { OpenFile(); });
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

    QMenu* help = MainMenu1->addMenu(QStringLiteral("Help"));
    mnu_About = help->addAction(QStringLiteral("About.."));
    connect(mnu_About, &QAction::triggered, this, [this] { mnu_AboutClick(); });

    // Shortcuts stay active while the window holds the focus, menu bar or not.
    for (QAction* a : {mnu_Open, Close1, mnu_Copy, mnu_Find, mnu_Find_Next, mnu_Select_All, mnu_About})
        addAction(a);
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
    Panel2->setAutoFillBackground(true);
    QPalette windowPal = Panel2->palette();
    windowPal.setColor(QPalette::Window, windowPal.color(QPalette::Base));   // the window colour
    Panel2->setPalette(windowPal);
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
    if (Opening) {
        // Leaving while a file loads: stop it quietly and drop what was queued.
        StopQuietly = true;
        Pending = TPending::None;
        if (CurrentDocument) CurrentDocument->CancelRequested = true;
    }
    if (frm_Find) frm_Find->hide();
    e->accept();
}

bool Tfrm_Main::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Panel1 && e->type() == QEvent::Resize) {
        PlacePanelControls();
        return false;
    }
    if (e->type() == QEvent::KeyRelease) {
        LastKeyEvent = nullptr;
    } else if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->window() != this) return false;
        // A key ignored by a control travels up to its parents: see it once, first.
        auto* last = qobject_cast<QWidget*>(LastKeyReceiver);
        const bool propagated = e == LastKeyEvent && last && w->isAncestorOf(last);
        LastKeyEvent = e;
        LastKeyReceiver = w;
        if (!propagated) FormKeyDown(static_cast<QKeyEvent*>(e)->key());
    }
    return false;
}

void Tfrm_Main::FormKeyDown(int key) {
    if (key != Qt::Key_Escape) return;
    FillCanceled = true;
    if (CurrentDocument) {
        CurrentDocument->CancelRequested = true;
        MsgInfoRight(Q(CanceledText()));
    }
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
    const QString first = urls.first().toLocalFile();
    if (first.isEmpty()) return;   // not a local file: no name to open
    e->acceptProposedAction();
    WMDropFiles(first);
}

void Tfrm_Main::WMDropFiles(const QString& firstFile) {
    // Opened after the drop has been answered, so the file manager is not kept waiting.
    QTimer::singleShot(0, this, [this, firstFile] { OpenDocument(firstFile); });
}

// ---------------------------------------------------------------- menu

void Tfrm_Main::OpenFile() {
    const QString name = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                      QStringLiteral("(*.tmx *.TMX)"));
    if (!name.isEmpty()) OpenDocument(name);
}

void Tfrm_Main::mnu_CopyClick() {
    if (ViewGrid) ViewGrid->CopyToClipboard();
}

void Tfrm_Main::mnu_FindClick() {
    if (frm_Find) frm_Find->ShowFind();
}

void Tfrm_Main::mnu_Find_NextClick() { FindNext(FindText); }

void Tfrm_Main::mnu_Select_AllClick() {
    if (ViewGrid) ViewGrid->SelectAll();
}

void Tfrm_Main::mnu_AboutClick() {
    if (frmAbout) frmAbout->exec();
}

void Tfrm_Main::chk_AutoRowHightClick() {
    if (ViewGrid) ViewGrid->SetAutoRowHeight(chk_AutoRowHight->isChecked());
}

void Tfrm_Main::CloseDocument() {
    if (Opening) {
        // The table is still being written: close it once the load has finished.
        Pending = TPending::Close;
        return;
    }
    DestroyViewGrid();
    OrvLabel1->show();
    lbl_Count->setText(Q(CountText(0)));
    setWindowTitle(Q(MainCaption()));
    TrimWorkingSet();
}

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
        if (todo == TPending::None || StopQuietly) break;
        if (todo == TPending::Close) {
            Opening = false;
            CloseDocument();
            break;
        }
        next = PendingFile;
    }
    Opening = false;
}

void Tfrm_Main::OpenOne(const QString& FileName) {
    const QString oldCaption = windowTitle();
    const QString oldCount = lbl_Count->text();
    setWindowTitle(Q(MainCaption()));

    auto document = std::make_unique<TTMX>();
    CurrentDocument = document.get();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    setWindowTitle(Q(CaptionForFile(std::u16string(View(FileName)))));
    lbl_Count->setText(Q(CountText(0)));
    BeginProgress(QFileInfo(FileName).size());

    bool cannotOpen = false;   // the file could not be opened at all
    bool stopped = false;      // anything else stopped the work
    QString reason;
    try {
        ProcessMessages();
        try {
            document->LoadFromFile(QFile::encodeName(FileName).toStdString(),
                                   [this] { ReadingTick(); });
        } catch (const TTmxOpenError& err) {
            cannotOpen = true;
            reason = QString::fromLocal8Bit(err.Reason().c_str());
        }
        if (!cannotOpen && !document->Units.empty() && !StopQuietly) FillTable(*document);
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

    if (cannotOpen) {
        // Nothing was read: the window shows what it showed before.
        setWindowTitle(oldCaption);
        lbl_Count->setText(oldCount);
    }
    if ((cannotOpen || stopped) && !StopQuietly)
        MsgInfo(Q(OpenFailureText(std::u16string(View(FileName)), std::u16string(View(reason)))));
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
    // The rows being written must stay where they are until the fill ends.
    grid->BeforeSort = [this](QObject*, int, bool, bool& cancel) {
        if (CurrentDocument) cancel = true;
    };
    grid->OnColumnMoved = [this](TStringGrid*, int from, int to) {
        if (FillColumnAt.empty()) return;
        for (int& at : FillColumnAt) {
            if (at == from) at = to;
            else if (from < to && at > from && at <= to) --at;
            else if (to < from && at >= to && at < from) ++at;
        }
    };
    grid->show();
    ProcessMessages();
}

void Tfrm_Main::DestroyViewGrid() {
    TOrvGrid* old = ViewGrid;
    ViewGrid = nullptr;
    delete old;
}

void Tfrm_Main::FillTable(TTMX& Document) {
    FillCanceled = false;
    CreateViewGrid();
    TOrvGrid* grid = ViewGrid;

    TTmxTable table(Document.Languages);
    const TStringArray& header = table.HeaderRow();
    const int columns = int(table.ColumnCount());   // without the row-number column
    grid->SetRowCount(2);
    grid->SetColCount(columns + 1);
    FillColumnAt.resize(size_t(columns) + 1);
    for (int c = 0; c <= columns; ++c) FillColumnAt[size_t(c)] = c;
    for (int k = 0; k < columns; ++k) {
        grid->SetCells(k + 1, 0, Q(header[size_t(k)]));
        if (k >= 3) grid->SetColWidths(k + 1, 180);   // the language columns
    }
    const size_t units = Document.Units.size();
    // A million rows take a while to set up: grow in steps, letting the window breathe.
    constexpr int kRowStep = 1 << 17;
    for (int rows = 2 + kRowStep; rows < int(units + 1); rows += kRowStep) {
        grid->SetRowCount(rows);
        ProcessMessages();
        if (StopQuietly) break;
    }
    grid->SetRowCount(int(units + 1));
    ShowProgress(0);   // the bar now shows the share of rows filled

    size_t filled = 0;
    size_t lastPause = 0;
    int yieldCounter = 0;
    for (size_t i = 0; i < units; ++i) {
        if (StopQuietly) break;
        if (FillCanceled) {
            // The key handler has already said "Process Canceled.".
            FillCanceled = false;
            break;
        }
        if (++yieldCounter > 1000) {
            yieldCounter = 0;
            ShowProgress(int(i * 1000 / units));
            // Repaint only when rows written since the last pause are on screen.
            const int top = grid->TopRow();
            if (int(i) >= top && int(lastPause) <= top + grid->VisibleRowCount()) grid->InvalidateGrid();
            lastPause = i;
            ProcessMessages();
            if (StopQuietly) break;
        }
        const std::vector<std::u16string_view>& cells = table.Row(Document.Units[i]);
        std::vector<QString>& row = grid->RowData(int(i + 1));
        if (row.size() < size_t(columns + 1)) row.resize(size_t(columns + 1));
        for (int k = 0; k < columns; ++k) {
            const std::u16string_view text = cells[size_t(k)];
            if (!text.empty()) row[size_t(FillColumnAt[size_t(k + 1)])] = Q(text);
        }
        Document.EmptyUnit(i);
        filled = i + 1;
    }
    FillColumnAt.clear();
    grid->SetColWidths(0, grid->Canvas().TextWidth(Q(FloatToText(double(filled)))) + 10);
    grid->InvalidateGrid();
    grid->setFocus();
}

void Tfrm_Main::gMouseMove() {
    if (!ViewGrid) return;
    const QString text = ViewGrid->HoverCellText();
    ViewGrid->setToolTip(HintHtml(Q(WrapText(View(text), 60))));
}

// ---------------------------------------------------------------- find

void Tfrm_Main::FindNext(const QString& Text) {
    if (Text.isEmpty() || !ViewGrid) return;
    QPointer<TOrvGrid> grid = ViewGrid;
    const TUpperNeedle needle(View(Text));
    TFindStart start = FindStartCell(grid->Col(), grid->Row(), grid->ColCount(), grid->RowCount());
    bool wrapped = start.Wrapped;
    for (;;) {
        const TOrvGrid* g = grid;
        int foundCol = 0, foundRow = 0;
        const bool found = FindScan(
            start.Col, start.Row, g->ColCount(), g->RowCount(),
            [g, &needle](int c, int r) {
                const std::vector<QString>& row = g->RowData(r);
                return size_t(c) < row.size() && needle.FoundIn(View(row[size_t(c)]));
            },
            foundCol, foundRow);
        if (found) {
            grid->GotoRow(foundRow);
            grid->SetCol(foundCol);
            return;
        }
        if (wrapped) {
            MsgInfo(Q(NotFoundText(std::u16string(View(FindText)))));
            return;
        }
        const int answer = MsgYesNo(Q(WrapQuestionText(std::u16string(View(FindText)))),
                                    QStringLiteral("Find"));
        // The table may have been replaced while the question was open.
        if (answer != IDYES || !grid || grid != ViewGrid) return;
        wrapped = true;
        start = {1, 1, true};
    }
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
