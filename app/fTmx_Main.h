#pragma once
// Tfrm_Main: the main window. Its menu, the three ways to open a file (menu, drop,
// command line), Escape cancelling a load, the hover hint, "Auto Row Hight", and the
// document's road into the table (OpenDocument, CreateViewGrid, ShowTable) and Find Next.
#include <QMainWindow>
#include <QUrl>
#include <QPointer>
#include <QString>
#include "app/FindScan.h"

#include <functional>
#include <memory>
#include <string>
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
class TDocumentSession;
class TFindJob;
class QTimer;
struct TLoadOutcome;
class TUnitDetailsPanel;
class TChecksPanel;
class TRowNarrowing;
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
    QAction* mnu_Checks = nullptr;
    QAction* mnu_Languages = nullptr;
    QAction* mnu_ShortInlineCodes = nullptr;
    QAction* mnu_RightToLeftColumns = nullptr;
    // Filter bar (View > Filter): above the table, hidden until asked for.
    TFilterBar* FilterBar = nullptr;
    // Unit details and file properties: the panel, made on first use, and the item following the table.
    TUnitDetailsPanel* UnitDetails = nullptr;
    void FollowTableForProperties();
    // Quality checks: the panel, made on first use.
    TChecksPanel* Checks = nullptr;
    // Where the filter bar's rows and the chosen check's meet.
    TRowNarrowing& Narrowing();
    // Language columns: the column sorted by (logical) while it is hidden, so its sort mark
    // returns with it; -1 for none.
    int SortedHiddenCol = -1;
    // Progress of a load in the status bar, present only while one runs.
    QProgressBar* LoadProgress = nullptr;
    QLabel* LoadHint = nullptr;
    // What a long piece of work on the table (a copy) has done so far; present only while it runs.
    QLabel* WorkStatus = nullptr;

    // The other forms; the program entry creates them after this one.
    Tfrm_Find* frm_Find = nullptr;
    TfrmAbout* frmAbout = nullptr;

    // Window state: the document shown and the one being read, the table once one had
    // units, and the text of the last search from the dialog.
    TDocumentSession* Session = nullptr;
    TOrvGrid* ViewGrid = nullptr;
    QString FindText;

    // The first command-line argument, opened when the window is first shown.
    QString StartArgument;

    // Called at each look the window takes at a reading under way (tests act in it).
    std::function<void()> OnProcessMessages;

    void OpenDocument(const QString& FileName);
    void FindNext(const QString& Text);
    // True while a Find Next runs on a thread of its own (or asks what to do next).
    bool Finding() const { return FindJob != nullptr || FindAsking; }
    // File > "&Close": back to the placeholder text with no table.
    void CloseDocument();
    // True while a document is being opened (until what its end says has been said).
    bool Busy() const { return Opening; }
    // True while the table is being read or sorted: its rows are not all in place yet.
    bool TableBusy() const;

    // Menu handlers.
    void OpenFile();
    // A date column is this much wider than its caption: centred, clear of the sort marks.
    static constexpr int kDateCaptionMargin = 2 * 16 + 4;
    // Where File > Open starts: the folder of the file shown, else the working directory (empty).
    QUrl OpenDialogFolder() const;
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
    void mnu_ChecksClick();
    void mnu_LanguagesClick();
    void mnu_ShortInlineCodesClick();
    // View > Right-to-Left Columns: the columns of languages written right to left read from the right.
    void ApplyRightToLeftColumns();
    // Short inline codes: puts the menu item's state on the table shown.
    void ApplyShortInlineCodes();

signals:
    // A table was shown or taken away (ViewGrid changed): the panels and bars follow it.
    void TableChanged();
    // The file shown has been read as far as it will be, or a sort of the table has ended:
    // what waited for it (a filter, the Languages and Properties menus) goes on.
    void WorkEnded();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildMenu();
    void BuildClientArea();
    void PlacePanelControls();
    void FormShow();
    void FormKeyDown(int key);
    void WMDropFiles(const QString& firstFile);
    void DropLoad();
    void EndLoad();
    void SessionDocumentChanged();
    void SessionRowsAdded();
    void SessionFinished(const TLoadOutcome& Outcome, size_t UnitsRead);
    void FitRowNumberColumn();
    void ShowTable();
    void CreateViewGrid();
    void DestroyViewGrid();
    void ShowNothing();
    void gMouseMove();
    // Find Next from a cell: on a large table on a thread of its own, then FindEnded says
    // what was found (or asks to start again from the top).
    void FindFrom(TFindStart start);
    void LookAtFind();
    void StopFind();
    void FindEnded(bool found, int foundCol, int foundRow, bool wrapped);
    // Scrolls a found cell that the Find dialog covers out from under it.
    void KeepClearOfFindDialog(TOrvGrid& grid, int col, int row);
    // Widens the date columns where a date would not fit on one line.
    void FitDateColumns();
    void BeginProgress();
    void ShowProgress(int permille);
    void EndProgress();
    void ShowWorkStatus(const QString& text);

    QWidget* ClientArea = nullptr;    // the area the placeholder and the table fill
    bool FirstShowDone = false;
    bool Opening = false;             // a file is being read, or what its end says is being said
    std::u16string LoadName;          // the file being read, as the user reads its name
    QString OldCaption, OldCount;     // what the window showed before the reading began
    int PendingSort = -1;             // a column clicked for sorting while the file was read
    int RowNumberWidth = 0;
    std::unique_ptr<TFindJob> FindJob;  // a Find Next under way on a large table
    QTimer* FindTimer = nullptr;
    QString FindNeedle;
    bool FindWrapped = false;
    bool FindAsking = false;  // a Find Next's message is open
    const QEvent* LastKeyEvent = nullptr;   // the key press seen last, while it propagates
    QPointer<QObject> LastKeyReceiver;      // may be destroyed before the next key (a new table)
    // Alt held while the wheel turned (a zoom): its release is no tap of Alt for the menu bar.
    bool AltWheeled = false;
    QPointer<QWidget> AltWheelFocus;        // who had the keyboard then
    bool KeepKeyboardFromMenuBar();
    bool HintOutOfMemorySaid = false;       // the hint found no room, and the user was told
    std::unique_ptr<TRowNarrowing> RowNarrowing;
};
