#pragma once
// TOrvGrid: the viewer's table control. A string grid with its own colour scheme and
// derived header shades, header fonts, a running row number, cell markup drawn by the
// grid itself, automatic row heights, sorting, clipboard, and an in-place memo editor.
#include "grid/CellMarkup.h"
#include "platform/GdiCanvas.h"
#include "platform/StringGrid.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class TGridEditor;
class TSortJob;
class TCopyJob;
class QTimer;

enum TExportTarget { etText, etCSV, etExcel, etWord, etHTML, etXML };

using TNotifyEvent = std::function<void(QObject* Sender)>;
using TBeforeRowEvent = std::function<void(QObject* Sender, int ARow, bool& Accept)>;
using TAfterRowEvent = std::function<void(QObject* Sender, int ARow)>;
using TExportEvent = std::function<void(QObject* Sender, TExportTarget Target, int ACol, int ARow,
                                        QString& S, bool& Cancel)>;
using TSortEvent = std::function<void(QObject* Sender, int ACol, bool Ascending, bool& Cancel)>;
using TBeforeEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)>;
using TAfterEditEvent = std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value)>;
using TEditChangeEvent = std::function<void(QObject* Sender)>;
using TBeforePasteEvent =
    std::function<void(QObject* Sender, int ACol, int ARow, const QString& Value, bool& Cancel)>;

// Shared by all grids of the process.
extern bool SortDescending;
extern QString SavedEditText;

// Colour helpers: system colours are resolved from the palette first.
TColor Lighten(TColor color, int percent);
TColor Darken(TColor color, int amount);

// Applies tags already parsed from a cell: font, frame, background fill and text flags.
void ApplyParsedMarkup(TCanvas& canvas, const TCellMarkup& m, unsigned& flags,
                       const TRect& fillRect, CellFrame& frame);
// Applies a cell's tags to the canvas font and brush, removes them from Text, adds flags,
// paints FillRect for "<b_color", and reports a frame request.
void ApplyCellMarkup(TCanvas& canvas, QString& text, unsigned& flags, const TRect& fillRect,
                     CellFrame& frame);
QString StripCellMarkup(const QString& text);

// Characters kept of a text drawn into a w x h rectangle; longer texts are cut there.
int VisibleTextLimit(int width, int height, int lineHeight);
// Characters kept of one line that does not wrap, in a rectangle w pixels wide.
int VisibleLineLimit(int width);
// text cut to at most limit characters, with an ellipsis where it was cut.
QString CutVisibleText(const QString& text, int limit);
// The same for a text read as a view: only what is kept is copied.
QString CutVisibleText(std::u16string_view text, int limit);
// As above, and each line cut to at most lineLimit characters (an ellipsis ends a cut
// line), so that the lines after a long one are still there to be drawn.
QString CutVisibleText(std::u16string_view text, int limit, int lineLimit);
QString CutVisibleText(const QString& text, int limit, int lineLimit);

class TOrvGrid : public TStringGrid {
    Q_OBJECT
public:
    explicit TOrvGrid(QWidget* parent = nullptr);
    ~TOrvGrid() override;

    // ---- fields and published properties ----
    int SortedCol = -1;
    bool Flat() const { return flat_; }
    void SetFlat(bool v);
    TColor AlternatingBackColor() const { return alternatingBackColor_; }
    void SetAlternatingBackColor(TColor c);
    TColor SelectColor() const { return selectColor_; }
    void SetSelectColor(TColor c);
    TColor HighlightTint = 0;
    TColor FixedShadow = 0;
    TColor FixedDarkShadow = 0;
    TColor FixedHighlight = 0;
    TColor FixedHighlightShade = 0;
    bool AutoRowNumber() const { return autoRowNumber_; }
    void SetAutoRowNumber(bool v);
    bool AutoColWidth = false;
    QString FieldDelimiter = QStringLiteral("TAB");
    QString CommentDelimiter = QStringLiteral(";");
    bool AutoRowHeight() const { return autoRowHeight_; }
    void SetAutoRowHeight(bool v);
    bool AutoRowIncrement = false;
    bool AllowRowDelete = false;
    bool AllowRowInsert = false;
    TColor FixedColor() const { return fixedColor_; }
    void SetFixedColor(TColor c);
    TBeforeRowEvent BeforeRowDelete;
    TAfterRowEvent AfterRowDelete;
    TBeforeRowEvent BeforeRowInsert;
    TAfterRowEvent AfterRowInsert;
    TBeforeEditEvent BeforeEdit;
    TAfterEditEvent AfterEdit;
    TBeforePasteEvent BeforePaste;
    TColor BackColor() const { return backColor_; }
    void SetBackColor(TColor c);
    int RowHeaderWidth() const { return rowHeaderWidth_; }
    void SetRowHeaderWidth(int w);
    const TFont& RowHeaderFont() const { return rowHeaderFont_; }
    void SetRowHeaderFont(const TFont& f);
    const TFont& ColHeaderFont() const { return colHeaderFont_; }
    void SetColHeaderFont(const TFont& f);
    bool AllowSorting() const { return allowSorting_; }
    void SetAllowSorting(bool v);
    bool SampleData() const { return sampleData_; }
    void SetSampleData(bool v);
    TColor GridLineColor() const { return gridLineColor_; }
    void SetGridLineColor(TColor c);
    TExportEvent OnExport;
    int ColHeaderHeight() const { return colHeaderHeight_; }
    void SetColHeaderHeight(int h);
    const QStringList& Title() const { return title_; }
    void SetTitle(const QStringList& lines) { title_ = lines; }
    TNotifyEvent OnColumnResize;
    TNotifyEvent OnRowResize;
    TSortEvent BeforeSort;
    TSortEvent AfterSort;
    bool AllowPaste = false;
    bool AllowEdit = false;
    TGridEditor* Editor() const { return editor_; }
    void SetEditor(TGridEditor* e) { editor_ = e; }
    TEditChangeEvent EditChange;
    QString Caption;
    bool Readonly() const { return readonly_; }
    void SetReadonly(bool v);  // also sets the editor's read-only state
    bool AllowNotCopy = false;
    TGridState LastSizingState = TGridState::gsNormal;

    // The grid's font (text colour included) and its canvas.
    const TFont& Font() const { return font_; }
    void SetFont(const TFont& f);
    // The drawing surface: the painter's while painting, else a measuring canvas holding
    // the font, brush and pen the last drawn cell left.
    TCanvas& Canvas() { return paintCanvas_ ? *paintCanvas_ : measureCanvas_; }
    // Short inline codes: data cells draw TMX inline elements as small chips (off by default).
    // Only the drawing and the row heights measured from it change; cell texts stay whole.
    bool ShortInlineCodes() const { return shortInlineCodes_; }
    void SetShortInlineCodes(bool v);
    // The reading direction switched by the host or by Ctrl+Alt+Shift.
    bool RightToLeft() const { return UseRightToLeftAlignment(); }
    void SetRightToLeft(bool rtl);
    // Columns (logical, the cell source's) whose texts read right to left: drawn from the
    // cell's right edge, the rest of the table left to right.
    void SetRightToLeftColumns(std::vector<int> Logical);
    bool ColumnRightToLeft(int ACol) const;

    // ---- operations ----
    void ComputeShades();
    void CellUnderMouse(int& ACol, int& ARow) const;
    QString HoverCellText() const;
    void GotoRow(int ARow);
    void ClearData();
    void ClearFixedRows();
    void ClearFixedCols();

    // Drawing steps.
    void PaintCell(int ACol, int ARow, const TRect& rect, TGridDrawState state);
    void PaintRowHeaderCell(int ACol, int ARow, bool current);
    void PaintColHeaderCell(int ACol, int ARow, bool current);
    int DrawCellText(TCanvas& canvas, const QString& text, const TRect& rect, unsigned flags);
    void DrawCellFrame(const TRect& rect, TColor color, int width);
    void DrawFocusFrame(int ACol, int ARow);
    void DrawSortMarks(int ACol, TColor color);
    TRect DrawFixedGridLines(int ACol, int ARow, bool current);
    TRect FillRowHeaderBack(int ACol, int ARow, bool current, bool rtl);
    void DrawRowHeaderBack(int ACol, int ARow, bool current);
    void DrawRowHeaderBackRTL(int ACol, int ARow, bool current);
    void DrawColHeaderBack(int ACol, int ARow, bool current);
    void DrawColHeaderBackRTL(int ACol, int ARow, bool current);
    // Row height.
    int CellRequiredHeight(int ACol, int ARow);
    void AdjustRowHeight(int ARow);
    // True while the rows of a switch of AutoRowHeight are still being fitted between events.
    bool FittingRows() const;

    // ---- sorting, clipboard, editor, rows (orvGridSort, orvGridClipboard, orvGridEditing) ----
    void SortByColumn(int ACol);
    // A table read straight from a source that is safe to read from another thread is sorted
    // on a thread of its own: the grid takes no input meanwhile, but the window keeps answering.
    bool SortInBackground = false;
    // True while a sort runs in the background; SortEnded() says when it is over.
    bool Sorting() const { return sortJob_ != nullptr; }
    // A copy of many cells (Select All of a large table) is built the same way; Escape, by
    // way of StopCopy(), ends it and leaves the clipboard as it was.
    bool Copying() const { return copyJob_ != nullptr; }
    void StopCopy();
    void SelectAll();
    void CopyToClipboard();
    void CopySelection();  // CopyToClipboard's work, which may run out of memory
    void PasteFromClipboard();
    void ClearSelection();
    void OpenEditor(int ACol, int ARow, bool AtMouse, const QString& Append);
    void OpenEditorAtMouse();
    void CommitEdit();
    void CloseEditor();
    void PlaceEditor();
    void RemoveRow(int ARow);
    void InsertRow(int ARow);

signals:
    // A background sort has ended (done, or stopped because memory ran out).
    void SortEnded();
    // A background copy has gone on (rows done of all), and has ended (done or stopped).
    void CopyProgress(qint64 Done, qint64 Total);
    void CopyEnded();

protected:
    // Creates the hidden in-place editor (construction step).
    void CreateEditor();

    void DrawCell(int c, int r, const TRect& rect, TGridDrawState state) override;
    bool SelectCell(int c, int r) override;
    void ColWidthsChanged() override;
    void RowHeightsChanged() override;
    void RowsAboutToMove() override;
    void CalcSizingState(int x, int y, TGridState& state, int& index) override;
    void BeginPaintCells(QPainter& painter) override;
    void EndPaintCells() override;
    // Keyboard and mouse of the interaction code.
    void KeyDown(int& key, Qt::KeyboardModifiers shift) override;
    void KeyUp(int& key, Qt::KeyboardModifiers shift) override;
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void DblClick() override;
    bool DoMouseWheel(Qt::KeyboardModifiers shift, int delta, const QPoint& pos) override;
    QString GetEditText(int c, int r) override;

private:
    void Repaint() { InvalidateGrid(); }
    void Line(int x1, int y1, int x2, int y2);
    void PenColor(TColor c) { Canvas().Pen.Color = c; }
    TColor ParentBackground() const;
    int ScreenHeight() const;
    bool HasVertLines() const { return HasOption(goFixedVertLine) || HasOption(goVertLine); }
    // The text a data cell draws with its inline elements as chips; false when it has none.
    bool ShortenedCellText(int ACol, int ARow, std::u16string& out) const;
    // Row fitting (orvGridRowFit): grows ARow for one cell and returns what that cost;
    // Blank carries the height an empty cell of the row asks for, once measured.
    long FitCell(int ACol, int ARow, int& Blank);
    void FitRowWindow(bool ResetFirst);
    bool ContinueRowFit(long Budget);  // true when the window is done
    void StopRowFit();
    struct TRowFit {
        int row = 0, last = -1, col = 0, blank = -1;
        unsigned resets = 0;
    };
    TRowFit rowFit_;
    QTimer* rowFitTimer_ = nullptr;

    bool flat_ = true;
    TColor alternatingBackColor_ = clWindow;
    TColor selectColor_ = 0;
    bool autoRowNumber_ = false;
    bool autoRowHeight_ = false;
    TColor fixedColor_ = clBtnFace;
    TColor backColor_ = clWindow;
    int rowHeaderWidth_ = 0;
    TFont rowHeaderFont_, colHeaderFont_;
    bool allowSorting_ = false;
    bool sampleData_ = false;
    TColor gridLineColor_ = clBtnShadow;
    int colHeaderHeight_ = 0;
    QStringList title_;
    TGridEditor* editor_ = nullptr;
    bool readonly_ = false;
    bool shortInlineCodes_ = false;
    std::vector<int> rtlColumns_; // sorted logical columns
    TFont font_;
    TCanvas measureCanvas_;
    std::unique_ptr<TCanvas> paintCanvas_;
    // The background sort: its job, the timer that looks at it and what it was asked.
    void StartBackgroundSort(int ACol, bool Ascending);
    void LookAtSort();
    std::unique_ptr<TSortJob> sortJob_;
    QTimer* sortTimer_ = nullptr;
    int sortCol_ = -1;
    bool sortAscending_ = true;
    bool sortHadFocus_ = false;
    // The background copy.
    void StartBackgroundCopy();
    void LookAtCopy();
    std::unique_ptr<TCopyJob> copyJob_;
    std::shared_ptr<QString> copyText_;  // what the copy's thread writes into
    QTimer* copyTimer_ = nullptr;
};
