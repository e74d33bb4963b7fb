#pragma once
// Tfrm_Main: the main window. Its menu, the three ways to open a file (menu, drop,
// command line), Escape cancelling a load, the hover hint, "Auto Row Hight", and the
// document's road into the table (OpenDocument, CreateViewGrid, ShowTable) and Find Next.
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QProgressBar;
class QWidget;
class TOrvGrid;
class TOrvLabel;
class TOrvPanel;
class TFilterBar;
class TTMX;
class TUnitDetailsPanel;
class Tfrm_Find;
class TfrmAbout;

class Tfrm_Main : public QMainWindow {
    Q_OBJECT
public:
    explicit Tfrm_Main(QWidget* parent = nullptr);
    ~Tfrm_Main() override;

    // Controls, named as on the form.
    TOrvPanel* Panel1 = nullptr;
    QLabel* lbl_Count = nullptr;
    QCheckBox* chk_AutoRowHight = nullptr;
    QWidget* Panel2 = nullptr;
    TOrvLabel* OrvLabel1 = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* mnu_Open = nullptr;
    QAction* Close1 = nullptr;
    QAction* mnu_Copy = nullptr;
    QAction* mnu_Find = nullptr;
    QAction* mnu_Find_Next = nullptr;
    QAction* mnu_Select_All = nullptr;
    QAction* mnu_About = nullptr;
    // Additions for working with a memory: idle until the user asks for them.
    QAction* mnu_Properties = nullptr;
    QMenu* mnu_View = nullptr;
    QAction* mnu_Filter = nullptr;
    QAction* mnu_UnitDetails = nullptr;
    QAction* mnu_Languages = nullptr;
    QAction* mnu_ShortInlineCodes = nullptr;
    // Filter bar (View > Filter): above the table, hidden until asked for.
    TFilterBar* FilterBar = nullptr;
    // Unit details and file properties: the panel, made on first use, and the item following the table.
    TUnitDetailsPanel* UnitDetails = nullptr;
    void FollowTableForProperties();
    // Language columns: the column sorted by (logical) while it is hidden, so its sort mark
    // returns with it; -1 for none.
    int SortedHiddenCol = -1;
    // Progress of a load in the status bar, present only while one runs.
    QProgressBar* LoadProgress = nullptr;
    QLabel* LoadHint = nullptr;

    // The other forms; the program entry creates them after this one.
    Tfrm_Find* frm_Find = nullptr;
    TfrmAbout* frmAbout = nullptr;

    // Window state: the document while one is being read, the table once one had units,
    // and the text of the last search from the dialog.
    TTMX* CurrentDocument = nullptr;
    TOrvGrid* ViewGrid = nullptr;
    QString FindText;

    // Least time between two passes of the event loop while a file is read.
    int ReadingPauseMs = 10;

    // The first command-line argument, opened when the window is first shown.
    QString StartArgument;

    // Called after every pass of pending messages during a load (the benchmark times the gaps).
    std::function<void()> OnProcessMessages;

    void OpenDocument(const QString& FileName);
    void FindNext(const QString& Text);
    // File > "&Close": back to the placeholder text with no table.
    void CloseDocument();
    // True while a document is being opened.
    bool Busy() const { return Opening; }

    // Menu handlers.
    void OpenFile();
    void mnu_CopyClick();
    void mnu_FindClick();
    void mnu_Find_NextClick();
    void mnu_Select_AllClick();
    void mnu_AboutClick();
    void chk_AutoRowHightClick();
    // Each lives in a file of its own (fTmx_Main<Feature>.cpp).
    void mnu_PropertiesClick();
    void mnu_FilterClick();
    void mnu_UnitDetailsClick();
    void mnu_LanguagesClick();
    void mnu_ShortInlineCodesClick();
    // Short inline codes: puts the menu item's state on the table shown.
    void ApplyShortInlineCodes();

signals:
    // A table was shown or taken away (ViewGrid changed): the panels and bars follow it.
    void TableChanged();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class TPending { None, Open, Close };

    void BuildMenu();
    void BuildClientArea();
    void PlacePanelControls();
    void FormShow();
    void FormKeyDown(int key);
    void WMDropFiles(const QString& firstFile);
    void OpenOne(const QString& FileName);
    void ShowTable(const TTMX& Document);
    void CreateViewGrid();
    void DestroyViewGrid();
    void ShowNothing();
    void gMouseMove();
    // Scrolls a found cell that the Find dialog covers out from under it.
    void KeepClearOfFindDialog(TOrvGrid& grid, int col, int row);
    // Widens the date columns where a date would not fit on one line.
    void FitDateColumns();
    void ProcessMessages();
    void BeginProgress(long long fileSize);
    void ShowProgress(int permille);
    void EndProgress();
    void ReadingTick();

    QWidget* ClientArea = nullptr;    // the area the placeholder and the table fill
    bool FirstShowDone = false;
    bool Opening = false;             // an OpenDocument is running
    bool CancelAnnounced = false;     // "Process Canceled." was said for the current load
    bool StopQuietly = false;         // the window or the document closes while a load runs
    TPending Pending = TPending::None;
    QString PendingFile;
    long long ReadTotal = 0;          // the file's size, for the reading share
    long long ReadStartIo = 0;
    long long LastProgressMs = 0;
    long long LastPauseMs = 0;
    const QEvent* LastKeyEvent = nullptr;   // the key press seen last, while it propagates
    QPointer<QObject> LastKeyReceiver;      // may be destroyed before the next key (a new table)
};
