// Cell drawing and automatic row height of TOrvGrid.
#include "grid/CellMarkupCanvas.h"
#include "grid/GridShades.h"
#include "grid/InlineCodes.h"
#include "platform/QtText.h"
#include "grid/orvGrid.h"

#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace {
// Characters of a cell worth keeping for a text rectangle, in the smallest font there is.
int ShownLimit(const TRect& r) { return VisibleTextLimit(r.Width(), r.Height(), 1); }
// How much of a shortened cell is put together: far more than any cell shows, little
// enough that a cell of many megabytes costs no more to paint than its first megabyte.
constexpr size_t kShortenedLimit = size_t(1) << 20;
}  // namespace

bool TOrvGrid::ShortenedCellText(int ACol, int ARow, std::u16string& out) const {
    if (!shortInlineCodes_) return false;
    std::u16string scratch;
    const std::u16string_view text = CellText(ACol, ARow, scratch);
    if (text.find(u'<') == std::u16string_view::npos) return false;
    TShortText shortened = ::ShortInlineCodes(text, kShortenedLimit);
    if (shortened.Chips == 0) return false;
    out = std::move(shortened.Text);
    return true;
}

// ---- the paint cycle ----

void TOrvGrid::BeginPaintCells(QPainter& painter) {
    // The drawing canvas continues from the state the last drawn cell left.
    paintCanvas_ = std::make_unique<TCanvas>(&painter);
    paintCanvas_->Pen = measureCanvas_.Pen;
    paintCanvas_->Brush = measureCanvas_.Brush;
    paintCanvas_->Font = measureCanvas_.Font;
    paintCanvas_->SetBkModeTransparent(measureCanvas_.BkModeTransparent());
}

void TOrvGrid::EndPaintCells() {
    if (!paintCanvas_) return;
    measureCanvas_.Pen = paintCanvas_->Pen;
    measureCanvas_.Brush = paintCanvas_->Brush;
    measureCanvas_.Font = paintCanvas_->Font;
    measureCanvas_.SetBkModeTransparent(paintCanvas_->BkModeTransparent());
    paintCanvas_.reset();
}

// The rectangle is already physical, right-to-left included: no mirroring needed.
void TOrvGrid::DrawCell(int c, int r, const TRect& rect, TGridDrawState state) {
    if (r == -1) r = 0;
    PaintCell(c, r, rect, state);
    TStringGrid::DrawCell(c, r, rect, state);
}

void TOrvGrid::PaintCell(int ACol, int ARow, const TRect& rect, TGridDrawState state) {
    if (ACol < FixedCols()) {
        PaintRowHeaderCell(ACol, ARow, ARow == Row());
        return;
    }
    if (ARow < FixedRows()) {
        PaintColHeaderCell(ACol, ARow, ACol == Col());
        return;
    }
    TCanvas& cv = Canvas();
    std::u16string scratch;
    QString text;   // what is drawn: the shown part of the cell's text, tags removed
    cv.Font.SetStyle(0);
    cv.Font.Color = clBlack;
    if (autoRowHeight_) {
        int need = CellRequiredHeight(ACol, ARow);
        if (RowHeights(ARow) < need) SetRowHeights(ARow, need);
    }
    // A right-to-left column reads from the right edge, as the whole table does when mirrored.
    bool rtl = UseRightToLeftAlignment() || ColumnRightToLeft(ACol);
    unsigned base = rtl ? (DT_RTLREADING | DT_RIGHT) : 0;
    TColor back = ((state & gdSelected) && !(state & gdFocused))
                      ? selectColor_
                      : ((ARow % 2) ? backColor_ : alternatingBackColor_);
    cv.Brush.Color = back;
    cv.FillRect(rect);
    TRect tr = rtl ? TRect{rect.Left + 3, rect.Top + 2, rect.Right - 5, rect.Bottom - 1}
                   : TRect{rect.Left + 5, rect.Top + 2, rect.Right - 4, rect.Bottom - 1};
    cv.Font.Assign(font_);
    unsigned flags = 0;
    CellFrame frame;
    // A long first line must not push the next lines out of what is kept.
    const int lineChars = VisibleTextLimit(tr.Width(), tr.Height(), std::max(1, cv.TextHeight(QStringLiteral("|"))));
    if (ShortenedCellText(ACol, ARow, scratch)) {
        // Tags inside inline elements are gone with them; the rest still acts on the cell.
        ApplyCellMarkupShown(cv, scratch, text, flags, rect, frame, ShownLimit(tr), lineChars);
        flags |= DT_CHIPS;
    } else {
        ApplyCellMarkupShown(cv, CellText(ACol, ARow, scratch), text, flags, rect, frame, ShownLimit(tr),
                             lineChars);
    }
    // Only a row more than two lines high lets its text wrap.
    if (RowHeights(ARow) > 2 * cv.TextHeight(text.left(256))) flags |= DT_WORDBREAK;
    // A line of its own never shows in part: the first line whole, and a mark for the rest.
    if (text.contains(u'\n') || text.contains(u'\r')) flags |= DT_MORELINES;
    cv.SetBkModeTransparent(true);  // the text's background is the cell's own
    DrawCellText(cv, text, tr, base | flags);
    if (frame.Visible) DrawCellFrame(rect, frame.Color, frame.Width);
    if (state & gdFocused) {
        if (HasOption(goDrawFocusSelected))
            DrawFocusFrame(ACol, ARow);
        else
            cv.DrawFocusRect(rect);
    }
}

void TOrvGrid::PaintRowHeaderCell(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    if (UseRightToLeftAlignment())
        DrawRowHeaderBackRTL(ACol, ARow, current);
    else
        DrawRowHeaderBack(ACol, ARow, current);
    TRect tr = CellRect(ACol, ARow);
    if (HasVertLines() && ACol > 0) tr.Left -= 1;
    QString text = Cells(ACol, ARow);
    if (ARow >= FixedRows() && autoRowNumber_ && ACol == 0) text = QString::number(ARow - FixedRows() + 1);
    if (!text.isEmpty()) {
        cv.SetBkModeTransparent(true);
        cv.Font.Assign(rowHeaderFont_);
        tr.Left += 2;
        tr.Right -= 4;
        DrawCellText(cv, text, tr, DT_RIGHT);
    }
    cv.Font.Assign(font_);
    cv.Brush.Color = Color();
    cv.Pen.Color = Color();
}

void TOrvGrid::PaintColHeaderCell(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    bool rtl = UseRightToLeftAlignment();
    if (rtl)
        DrawColHeaderBackRTL(ACol, ARow, current);
    else
        DrawColHeaderBack(ACol, ARow, current);
    TRect tr = CellRect(ACol, ARow);
    if (HasVertLines() && ACol > 0) tr.Left -= 1;
    unsigned flags = DT_CENTER | DT_WORDBREAK | (rtl ? DT_RTLREADING : 0u);
    QString text = Cells(ACol, ARow);
    if (!text.isEmpty()) {
        cv.SetBkModeTransparent(true);
        if (!(current && !flat_)) tr.Top += 1;
        cv.Font.Assign(colHeaderFont_);
        cv.Font.Color = Darken(cv.Brush.Color, current ? 90 : 3);
        TRect sr{tr.Left + 2, tr.Top + 1, tr.Right, tr.Bottom + 1};
        tr.Right -= 16;  // room for the sort marks
        DrawCellText(cv, text, sr, flags);  // shadow pass, tags and all
        cv.Font.Assign(colHeaderFont_);
        CellFrame frame;  // a frame request is ignored in headers
        const QString raw = text;
        ApplyCellMarkupShown(cv, QStringViewU16(raw), text, flags, tr, frame, ShownLimit(sr));
        sr.Top -= 1;
        sr.Bottom -= 1;
        DrawCellText(cv, text, sr, flags);
    }
    if (allowSorting_) DrawSortMarks(ACol, ACol == SortedCol ? clBlack : clGray);
    cv.Font.Assign(font_);
    cv.Brush.Color = Color();
    cv.Pen.Color = Color();
}

int TOrvGrid::DrawCellText(TCanvas& canvas, const QString& text, const TRect& rect, unsigned flags) {
    TRect r = rect;
    flags |= DT_NOPREFIX;
    if (flags & DT_CALCRECT) return canvas.DrawText(text, r, flags);
    // Never lay out more text than the rectangle can show.
    const int lineHeight = std::max(1, canvas.TextHeight(QStringLiteral("|")));
    if (flags & DT_WORDBREAK) {
        const int limit = VisibleTextLimit(r.Width(), r.Height(), lineHeight);
        if (text.size() > limit) return canvas.DrawText(CutVisibleText(text, limit), r, flags);
        return canvas.DrawText(text, r, flags);
    }
    // Unwrapped, each line shows one line's worth: the lines after a long one stay in place.
    const int lineLimit = VisibleLineLimit(r.Width());
    if (text.size() <= lineLimit) return canvas.DrawText(text, r, flags);
    const long long lines = std::max(1, r.Height()) / lineHeight + 2;
    const int limit = int(std::min<long long>(lines * (lineLimit + 3), 1 << 30));
    return canvas.DrawText(CutVisibleText(text, limit, lineLimit), r, flags);
}

void TOrvGrid::DrawCellFrame(const TRect& rect, TColor color, int width) {
    TCanvas& cv = Canvas();
    cv.Pen.Color = color;
    cv.Pen.Width = width;
    cv.Polyline({{rect.Left + 1, rect.Top + 1}, {rect.Right - 1, rect.Top + 1},
                 {rect.Right - 1, rect.Bottom - 2}, {rect.Left + 1, rect.Bottom - 2},
                 {rect.Left + 1, rect.Top + 1}});
}

void TOrvGrid::DrawFocusFrame(int ACol, int ARow) {
    TCanvas& cv = Canvas();
    TRect c = CellRect(ACol, ARow);
    if (UseRightToLeftAlignment()) {
        c.Left -= 1;
        c.Right -= 1;
    }
    if (HasOption(goRowSelect)) {
        cv.Brush.Color = selectColor_;
        cv.FillRect(c);
        return;
    }
    int L = c.Left, T = c.Top, R = c.Right, B = c.Bottom;
    cv.Pen.Width = 1;
    cv.Pen.Color = Darken(selectColor_, 60);
    cv.Polyline({{L, T + 1}, {R - 1, T + 1}, {R - 1, B - 1}, {L, B - 1}, {L, T}});
    cv.Pen.Color = Darken(selectColor_, 30);
    cv.Polyline({{L + 1, T + 2}, {R - 2, T + 2}, {R - 2, B - 2}, {L + 1, B - 2}, {L + 1, T + 2}});
    cv.Pen.Width = 1;
    cv.Pen.Color = backColor_;
}

void TOrvGrid::DrawSortMarks(int ACol, TColor color) {
    TCanvas& cv = Canvas();
    TRect c = CellRect(ACol, 0);
    int R = c.Right, T = c.Top;
    cv.Pen.Width = 1;  // outlines, whatever width a frame left on the pen
    cv.Pen.Color = color;
    cv.Polyline({{R - 4, T + 8}, {R - 14, T + 8}, {R - 9, T + 3}, {R - 4, T + 8}});
    cv.SetPixel(R - 4, T + 8, color);
    cv.Polyline({{R - 4, T + 10}, {R - 14, T + 10}, {R - 9, T + 15}, {R - 4, T + 10}});
    cv.SetPixel(R - 4, T + 10, color);
}

// Before another cell becomes current: the headers of the old and new column and row
// are repainted, the editor closes, then the host decides.
bool TOrvGrid::SelectCell(int c, int r) {
    if (c != Col())
        for (int fr = 0; fr < FixedRows(); ++fr) {
            InvalidateCell(Col(), fr);
            InvalidateCell(c, fr);
        }
    if (FixedCols() > 0)
        for (int fc = 0; fc < FixedCols(); ++fc) {
            InvalidateCell(fc, Row());
            InvalidateCell(fc, r);
        }
    CloseEditor();
    return TStringGrid::SelectCell(c, r);
}

// ---- automatic row height ----

int TOrvGrid::ScreenHeight() const {
    const QScreen* s = screen();
    return s ? s->geometry().height() : 0;
}

int TOrvGrid::CellRequiredHeight(int ACol, int ARow) {
    int result = DefaultRowHeight();
    TCanvas& cv = Canvas();
    int width = ColWidths(ACol);
    // A row taller than the screen shows no more: measure no further than that.
    int cap = std::max({ClientHeight(), ScreenHeight(), result + 1});
    unsigned style = cv.Font.Style();
    cv.Font.SetStyle(fsBold);
    int lineHeight = std::max(1, cv.TextHeight(QStringLiteral("|")));
    std::u16string scratch;
    // Chips are measured as drawn; cell tags outside them still count as text.
    const bool chips = ShortenedCellText(ACol, ARow, scratch);
    const std::u16string_view cell = chips ? std::u16string_view(scratch) : CellText(ACol, ARow, scratch);
    QString text = CutVisibleText(cell, VisibleTextLimit(width, cap, lineHeight));
    TRect r{0, 0, width, 100};
    int h = cv.DrawText(text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | (chips ? DT_CHIPS : 0u), cap);
    cv.Font.SetStyle(style);
    return RequiredRowHeight(result, std::min(h, cap), cv.Font.Size());
}
