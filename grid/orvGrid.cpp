/*
 * Builds the grid with its defaults, keeps its look in setters that mostly skip unchanged values
 * and repaint, and derives header shades from the fixed colour. Free helpers apply or strip cell
 * markup and cut texts to what a cell can show. The multi-line cut trims each line and then the
 * whole text, so lines after a long one survive.
 */
#include "grid/orvGrid.h"
#include "grid/SortJob.h"
#include "grid/CopyJob.h"
#include "platform/QtText.h"
#include "grid/GridShades.h"
#include "util/MirelUtil.h"

#include <QCursor>
#include <QGuiApplication>
#include <QFrame>
#include <algorithm>

bool SortDescending = false;
QString SavedEditText;

namespace {
// Longest hover text handed out; a tooltip cannot show more than a screenful.
constexpr int kHoverTextLimit = 2000;

// Families are tried in the listed order; the text colour is clWindowText.
TFont DefaultGridFont() {
    QFont f;
    f.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans"),
                   QStringLiteral("Noto Sans Arabic")});
    f.setPointSize(8);
    return TFont(f, clWindowText);
}
}  // namespace

TColor Lighten(TColor color, int percent) { return LightenRGB(ColorToRGB(color), percent); }
TColor Darken(TColor color, int amount) { return DarkenRGB(ColorToRGB(color), amount); }

TOrvGrid::TOrvGrid(QWidget* parent) : TStringGrid(parent), font_(DefaultGridFont()) {
    // 1. The string grid's defaults: 5 x 5, one fixed row and column, width 64.
    setFrameShape(QFrame::NoFrame);  // 2. no border; the grid draws every cell itself
    SetDefaultDrawing(false);
    // The measuring canvas needs the font before any cell is measured.
    measureCanvas_.Font = font_;
    SetDefaultRowHeight(17);  // 3.
    // rowHeaderWidth_ and colHeaderHeight_ start at 0, so these calls pass the setters' equality
    // check and size column 0 and row 0.
    SetRowHeaderWidth(35);
    SetColHeaderHeight(17);
    CommentDelimiter = QStringLiteral(";");  // 4.
    FieldDelimiter = QStringLiteral("TAB");
    rowHeaderFont_ = font_;  // 5.
    colHeaderFont_ = font_;
    SortedCol = -1;  // 6.
    fixedColor_ = clBtnFace;
    alternatingBackColor_ = Color();
    backColor_ = Color();
    gridLineColor_ = clBtnShadow;
    // Must precede the next line: selectColor_ takes HighlightTint, which ComputeShades sets.
    ComputeShades();  // 7.
    selectColor_ = HighlightTint;
    title_.clear();  // 8.
    CreateEditor();  // 9.
    SetOptions(Options() | GridOpt(goColSizing));  // 10.
    SetOptions(Options() | GridOpt(goDrawFocusSelected));
}

// The editor is a child widget and goes with the grid; a background sort is stopped.
TOrvGrid::~TOrvGrid() {
    copyJob_.reset();  // before the string it writes into
    copyText_.reset();
    // Resetting the job stops and joins its thread before the cursor is restored; with no job
    // there is nothing more to undo.
    if (!sortJob_) return;
    sortJob_.reset();
    QGuiApplication::restoreOverrideCursor();
}

// ---- property setters ----

void TOrvGrid::SetFlat(bool v) {
    if (v == flat_) return;
    flat_ = v;
    Repaint();
}

void TOrvGrid::SetAutoRowNumber(bool v) {
    if (v == autoRowNumber_) return;
    autoRowNumber_ = v;
    Repaint();
}

void TOrvGrid::SetAlternatingBackColor(TColor c) {
    if (c == alternatingBackColor_) return;
    alternatingBackColor_ = c;
    Repaint();
}

void TOrvGrid::SetBackColor(TColor c) {
    if (c == backColor_) return;
    backColor_ = c;
    Repaint();
}

void TOrvGrid::SetSelectColor(TColor c) {
    if (c == selectColor_) return;
    selectColor_ = c;
    Repaint();
}

void TOrvGrid::SetGridLineColor(TColor c) {
    if (c == gridLineColor_) return;
    gridLineColor_ = c;
    Repaint();
}

void TOrvGrid::SetFixedColor(TColor c) {
    if (c == fixedColor_) return;
    fixedColor_ = c;
    // The header shades derive from fixedColor_, so they are recomputed before the repaint.
    ComputeShades();
    Repaint();
}

void TOrvGrid::SetRowHeaderFont(const TFont& f) {
    // Fonts are not compared, so each call repaints.
    rowHeaderFont_.Assign(f);
    Repaint();
}

void TOrvGrid::SetColHeaderFont(const TFont& f) {
    colHeaderFont_.Assign(f);
    Repaint();
}

void TOrvGrid::SetFont(const TFont& f) {
    font_.Assign(f);
    Repaint();
}

void TOrvGrid::SetRowHeaderWidth(int w) {
    if (w == rowHeaderWidth_) return;
    rowHeaderWidth_ = w;
    // The row header is column 0, so its width is that column's width.
    SetColWidths(0, w);
}

void TOrvGrid::SetColHeaderHeight(int h) {
    if (h == colHeaderHeight_) return;
    colHeaderHeight_ = h;
    SetRowHeights(0, h);
}

// Takes effect on the next sort request; nothing is redrawn.
void TOrvGrid::SetAllowSorting(bool v) { allowSorting_ = v; }

void TOrvGrid::SetRightToLeft(bool rtl) {
    setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    InvalidateGrid();
}

void TOrvGrid::SetAutoRowHeight(bool v) {
    if (v == autoRowHeight_) return;
    autoRowHeight_ = v;
    Repaint();
    FitRowWindow(false);
}

void TOrvGrid::SetRightToLeftColumns(std::vector<int> logical) {
    // Sorted so the equality test ignores order and ColumnRightToLeft can binary-search;
    // duplicates are kept.
    std::sort(logical.begin(), logical.end());
    if (logical == rtlColumns_) return;
    rtlColumns_ = std::move(logical);
    Repaint();
}

bool TOrvGrid::ColumnRightToLeft(int ACol) const {
    // The display column is mapped to the source's logical column before the search.
    return !rtlColumns_.empty() && std::binary_search(rtlColumns_.begin(), rtlColumns_.end(), LogicalCol(ACol));
}

void TOrvGrid::SetShortInlineCodes(bool v) {
    if (v == shortInlineCodes_) return;
    shortInlineCodes_ = v;
    Repaint();
    // The rows in view fit what is drawn now; others fit it once they are drawn.
    if (autoRowHeight_) FitRowWindow(true);
}

void TOrvGrid::SetSampleData(bool v) {
    sampleData_ = v;
    if (v) {
        // Comma texts: the leading comma gives an empty first item, stored as one space.
        const QStringList header{QStringLiteral(" "), QStringLiteral("Caption_A"),
                                 QStringLiteral("Caption_B"), QStringLiteral("Caption_D"),
                                 QStringLiteral("Caption_C")};
        const QStringList data{QStringLiteral(" "), QStringLiteral("Column1"),
                               QStringLiteral("Column2"), QStringLiteral("Column3"),
                               QStringLiteral("Column4")};
        // Row 0 gets the header and rows 1–4 the sample line, stopping at RowCount: with 3 rows
        // only rows 0–2 are filled.
        for (int r = 0; r <= 4 && r < RowCount(); ++r) SetRows(r, r == 0 ? header : data);
    } else {
        ClearData();
        ClearFixedCols();
        ClearFixedRows();
    }
}

// ---- colours ----

void TOrvGrid::ComputeShades() {
    // FixedHighlightShade is derived from FixedHighlight, so it must come after it; HighlightTint
    // depends only on clHighlight.
    FixedShadow = Darken(fixedColor_, 60);
    FixedDarkShadow = Darken(fixedColor_, 99);
    FixedHighlight = Lighten(fixedColor_, 60);
    FixedHighlightShade = Darken(FixedHighlight, 10);
    HighlightTint = Lighten(clHighlight, 68);
}

// ---- operations ----

void TOrvGrid::CellUnderMouse(int& ACol, int& ARow) const {
    QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    MouseToCell(p.x(), p.y(), ACol, ARow);
}

QString TOrvGrid::HoverCellText() const {
    int c, r;
    CellUnderMouse(c, r);
    // A negative column or row means the mouse is over no cell.
    if (c < 0 || r < 0) return {};
    std::u16string scratch;
    // scratch may hold the text CellText returns, so it lives until CutVisibleText has copied it.
    return CutVisibleText(CellText(c, r, scratch), kHoverTextLimit);
}

void TOrvGrid::GotoRow(int ARow) {
    SetRow(ARow);
    // Scrolls only when the new row lies outside the rows from TopRow on, putting it on top.
    if (Row() < TopRow() || Row() > TopRow() + VisibleRowCount()) SetTopRow(Row());
}

void TOrvGrid::ClearData() {
    // Row fitting is stopped first so it does not go on measuring rows being cleared;
    // BeginUpdate/EndUpdate batch the cell and height resets.
    StopRowFit();
    BeginUpdate();
    ClearCells(TGridRect{FixedCols(), FixedRows(), ColCount() - 1, RowCount() - 1});
    for (int r = RowCount() - 1; r >= FixedRows(); --r) SetRowHeights(r, DefaultRowHeight());
    EndUpdate();
    InvalidateGrid();
}

void TOrvGrid::ClearFixedRows() {
    // The guard keeps an empty fixed band from giving a rectangle whose bottom is -1.
    if (FixedRows() > 0) ClearCells(TGridRect{0, 0, ColCount() - 1, FixedRows() - 1});
}

void TOrvGrid::ClearFixedCols() {
    if (FixedCols() > 0) ClearCells(TGridRect{0, 0, FixedCols() - 1, RowCount() - 1});
}

// ---- overridden steps ----

void TOrvGrid::ColWidthsChanged() {
    TStringGrid::ColWidthsChanged();
    // The base class updates sizes first, so the editor is placed over its cell's new bounds
    // before the event fires.
    PlaceEditor();
    if (OnColumnResize) OnColumnResize(this);
}

void TOrvGrid::RowHeightsChanged() {
    TStringGrid::RowHeightsChanged();
    PlaceEditor();
    if (OnRowResize) OnRowResize(this);
}

// An open editor belongs to its cell: left open, it would show that text over another row.
void TOrvGrid::RowsAboutToMove() { CloseEditor(); }

void TOrvGrid::CalcSizingState(int x, int y, TGridState& state, int& index) {
    TStringGrid::CalcSizingState(x, y, state, index);
    // Kept for the mouse code, which needs the last sizing state after the call.
    LastSizingState = state;
}

// ---- markup on the canvas ----

void ApplyParsedMarkup(TCanvas& canvas, const TCellMarkup& m, unsigned& flags,
                       const TRect& fillRect, CellFrame& frame) {
    // Bold and italic are added to the current style, never removed; the size, colour and name
    // change only when the markup sets them.
    unsigned style = canvas.Font.Style();
    if (m.Bold) style |= fsBold;
    if (m.Italic) style |= fsItalic;
    canvas.Font.SetStyle(style);
    if (m.FontSize) canvas.Font.SetSize(*m.FontSize);
    if (m.FontColor) canvas.Font.Color = *m.FontColor;
    if (m.FontName)
        canvas.Font.SetName(U16ToQString(*m.FontName));
    // The frame is always replaced, and the background is filled now, before any text is drawn
    // over it.
    frame = m.Frame;
    if (m.BackColor) {
        canvas.Brush.Color = *m.BackColor;
        canvas.FillRect(fillRect);
    }
    flags |= m.Flags;
}

void ApplyCellMarkup(TCanvas& canvas, QString& text, unsigned& flags, const TRect& fillRect,
                     CellFrame& frame) {
    // The frame is reset even without tags; a text with no '<' holds no tags and skips parsing.
    frame = CellFrame{};
    if (!text.contains(QLatin1Char('<'))) return;
    std::u16string s = QStringToU16(text);
    // Parsing takes the tags out of s, which becomes the text to draw.
    TCellMarkup m = ParseCellMarkup(s);
    text = U16ToQString(s);
    ApplyParsedMarkup(canvas, m, flags, fillRect, frame);
}

QString StripCellMarkup(const QString& text) {
    if (!text.contains(QLatin1Char('<'))) return text;
    std::u16string s = StripCellMarkup(QStringToU16(text));
    return U16ToQString(s);
}

int VisibleTextLimit(int width, int height, int lineHeight) {
    // Generous: every line full of characters two pixels wide, plus a line to spare.
    long long lines = std::max(1, height) / std::max(1, lineHeight) + 2;
    long long perLine = std::max(1, width) / 2 + 2;
    return int(std::min<long long>(lines * perLine, 1 << 30));
}

int VisibleLineLimit(int width) {
    // Characters one pixel wide, so marks that take no room of their own never run short.
    return int(std::min<long long>(std::max(1, width) + 4LL, 1 << 30));
}

QString CutVisibleText(std::u16string_view text, int limit, int lineLimit) {
    // A line limit no smaller than the whole limit can never bite, so a plain cut is enough.
    if (lineLimit >= limit) return CutVisibleText(text, limit);
    const size_t perLine = size_t(std::max(lineLimit, 0));
    QString out;
    size_t pos = 0;
    // Each line is cut to perLine and its break copied as it is; CR LF counts as one break, a lone
    // CR or LF as one character. The loop stops once out passes limit.
    while (pos < text.size() && out.size() <= limit) {
        const size_t found = text.find_first_of(u"\r\n", pos);
        const size_t end = found == std::u16string_view::npos ? text.size() : found;
        out += CutVisibleText(text.substr(pos, end - pos), int(perLine));
        if (end == text.size()) break;
        const size_t next = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        out += U16ToQString(text.substr(end, next - end));
        pos = next;
    }
    // The joined lines are cut once more to the overall limit.
    return CutVisibleText(out, limit);
}

QString CutVisibleText(const QString& text, int limit, int lineLimit) {
    if (text.size() <= lineLimit) return text;
    return CutVisibleText(QStringViewU16(text), limit, lineLimit);
}

QString CutVisibleText(std::u16string_view text, int limit) {
    // A negative limit is treated as 0.
    if (limit < 0) limit = 0;
    if (text.size() <= size_t(limit)) return U16ToQString(text);
    return U16ToQString(CutText(text, size_t(limit)));
}

QString CutVisibleText(const QString& text, int limit) {
    if (text.size() <= limit) return text;
    int n = limit;
    // Example: limit 5 with a high surrogate at index 4 keeps 4 characters; the ellipsis comes on
    // top, so the result can hold limit + 1 characters.
    if (n > 0 && text[n - 1].isHighSurrogate()) --n;  // never split a surrogate pair
    return text.left(n) + QChar(0x2026);
}
