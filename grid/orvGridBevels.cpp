// Header backgrounds, grid lines and bevels of TOrvGrid, left-to-right and right-to-left.
#include "grid/orvGrid.h"

#include <QApplication>

// Draws one segment on the grid canvas from (x1, y1) to (x2, y2) with whatever pen colour and
// width the canvas holds at the time.
void TOrvGrid::Line(int x1, int y1, int x2, int y2) {
    TCanvas& cv = Canvas();
    cv.MoveTo(x1, y1);
    cv.LineTo(x2, y2);
}

// Uses the colour of the parent widget's background role, or the application palette's Window
// colour when the grid has no parent; the right-to-left headers paint their outer edge lines in
// it.
TColor TOrvGrid::ParentBackground() const {
    const QWidget* p = parentWidget();
    const QPalette& pal = p ? p->palette() : QApplication::palette();
    return FromQColor(pal.color(p ? p->backgroundRole() : QPalette::Window));
}

// Works out the frame of a fixed cell from its CellRect, starting one pixel above its top, and
// draws its four lines. Horizontal lines use the grid line colour with goFixedHorzLine, and the
// colour the brush held on entry otherwise; vertical lines follow goFixedVertLine the same way.
// Example, row 0 not flat: T = Top - 1 + 2 = Top + 1.
TRect TOrvGrid::DrawFixedGridLines(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    cv.Pen.Width = 1;  // a data cell's frame may have left a wide pen
    // Read before any PenColor call, so it is the fill colour the caller set: drawing a line in it
    // makes that line vanish into the fill.
    TColor back = cv.Brush.Color;
    TRect c = CellRect(ACol, ARow);
    int L = c.Left, T = c.Top - 1, R = c.Right, B = c.Bottom;
    if (ARow == 0) T += flat_ ? 1 : 2;
    if (ACol < FixedCols()) {
        if (!UseRightToLeftAlignment()) {
            // Only the leftmost header column, when it is neither current nor flat, moves its left
            // line one pixel inward.
            if (ACol == 0 && !current && !flat_) L += 1;
            if (HasVertLines() && ACol > 0) L -= 1;
        } else {
            L -= 1;
            R -= 1;
            if (HasVertLines() && ACol > 0) R += 1;
        }
    }
    // Data columns start one pixel further left, on the shared vertical line, and unless the grid
    // is flat or the cell is current their top drops one pixel.
    if (ACol >= FixedCols()) {
        L -= 1;
        if (!flat_ && !current) T += 1;
    }
    if (HasOption(goFixedHorzLine)) {
        PenColor(gridLineColor_);
        Line(L, B, R, B);
        // The row right after the current row keeps its top pixel row undrawn when the grid is not
        // flat. FillRowHeaderBack also starts that row's fill one pixel lower.
        if (!(!flat_ && ARow == Row() + 1)) Line(L, T, R, T);
    } else {
        PenColor(back);
        // Without fixed horizontal lines the bottom edge is painted in the fill colour from L + 1,
        // covering what was there.
        Line(L + 1, B, R, B);
    }
    PenColor(HasOption(goFixedVertLine) ? gridLineColor_ : back);
    Line(R, T, R, B);
    Line(L, T, L, B);
    return TRect{L, T, R, B};
}

// Background and grid lines of a row-header cell; the fill reaches over the vertical
// line on the side the previous column lies. Returns the rectangle the lines framed.
TRect TOrvGrid::FillRowHeaderBack(int ACol, int ARow, bool current, bool rtl) {
    TCanvas& cv = Canvas();
    TRect f = CellRect(ACol, ARow);
    f.Top -= 1;
    // The ternary is a statement: right-to-left widens the fill to the right, left-to-right to the
    // left, so the fill covers the vertical line next to the previous column.
    if (HasVertLines() && ACol > 0) (rtl ? f.Right += 1 : f.Left -= 1);
    if (ARow == Row() + 1 && !flat_) f.Top += 1;
    // Only a flat grid shows the current header in the selection colour; a beveled one keeps the
    // fixed colour and marks it with the bevel.
    cv.Brush.Color = (flat_ && current) ? selectColor_ : fixedColor_;
    cv.FillRect(f);
    return DrawFixedGridLines(ACol, ARow, current);
}

void TOrvGrid::DrawRowHeaderBack(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    // Fills and frames the cell first; the bevel below is drawn over the rectangle that framing
    // returned, and a flat grid stops there.
    TRect g = FillRowHeaderBack(ACol, ARow, current, false);
    if (flat_) return;
    int L = g.Left, T = g.Top, R = g.Right, B = g.Bottom;
    const TColor S = FixedShadow, DS = FixedDarkShadow, H = FixedHighlight, HS = FixedHighlightShade;
    bool FVL = HasOption(goFixedVertLine), FHL = HasOption(goFixedHorzLine);
    bool lastFixedCol = ACol == FixedCols() - 1, lastRow = ARow == RowCount() - 1;
    if (current) {
        PenColor(DS);
        // Current cell: dark shadow along the right and bottom, shadow just inside them, highlight
        // along the left and top.
        cv.Polyline({{R, T}, {R, B}, {L - 1, B}});
        if (lastFixedCol || FVL) { PenColor(S); Line(R - 1, T + 1, R - 1, B - 1); }
        PenColor(S);
        Line(R - 1, B - 1, L + 1, B - 1);
        if (ACol == 0 || FVL) { PenColor(H); Line(L, B - 1, L, T); }
        PenColor(H);
        Line(L, T, R - 1, T);
        // Resets the top inner corner where the highlight top line and the inner shadow line meet.
        cv.SetPixel(R - 1, T, fixedColor_);
        return;
    }
    // Every fixed column but the last pulls its right edge in one pixel.
    if (ACol < FixedCols() - 1) R -= 1;
    // With no horizontal lines at all, rows after the first move their top down one and row 0
    // moves up one; the last row's bottom moves up one. Example, row 0: T = g.Top - 1, then -1
    // again below, giving CellRect.Top - 1.
    if (!HasOption(goHorzLine) && !FHL) {
        if (lastRow) B -= 1;
        T += ARow > 0 ? 1 : -1;
    }
    if (ARow == 0) T -= 1;
    if (ARow > 0 && FHL) { PenColor(DS); Line(L, T, R, T); }
    if (ACol == 0 || FVL) { PenColor(HS); Line(L, B - 1, L, T + 1); }
    if (ARow == 0 || FHL) { PenColor(HS); Line(L, T + 1, R, T + 1); }
    if (lastFixedCol || FVL) { PenColor(S); Line(R, T + 1, R, B); }
    if (lastRow || FHL) { PenColor(S); Line(R, B, L - 1, B); }
    // Each branch below adds the edges for one combination of fixed vertical and horizontal lines;
    // with neither, only the outer edges of the header block get highlight or shadow.
    if (FVL && !FHL) {
        PenColor(HS); Line(L, T - 1, L, B + 1);
        PenColor(S); Line(R, T - 1, R, B + 1);
    }
    if (FHL && !FVL) {
        PenColor(HS); Line(L, T + 1, R + 1, T + 1);
        PenColor(S); Line(L, T, R + 1, T); Line(L, B, R + 1, B);
    }
    if (!FVL && !FHL) {
        if (ACol == 0) { PenColor(HS); Line(L, T, L, B); }
        if (lastFixedCol) { PenColor(S); Line(R, T, R, B); }
        if (ARow == 0) { PenColor(HS); Line(L, T + 1, R + 1, T + 1); }
    }
}

// Mirror of DrawRowHeaderBack. Column 0 lies on the right, so it gets the shadow side, and the
// last fixed column gets the highlight on the left.
void TOrvGrid::DrawRowHeaderBackRTL(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    TRect g = FillRowHeaderBack(ACol, ARow, current, true);
    if (flat_) return;
    int L = g.Left, T = g.Top, R = g.Right, B = g.Bottom;
    const TColor S = FixedShadow, DS = FixedDarkShadow, H = FixedHighlight, HS = FixedHighlightShade;
    bool FVL = HasOption(goFixedVertLine), FHL = HasOption(goFixedHorzLine);
    bool lastFixedCol = ACol == FixedCols() - 1, lastRow = ARow == RowCount() - 1;
    if (current) {
        // Current cell: every fixed column but the last moves its left edge in one pixel, and
        // every column but 0 extends its right edge by one.
        if (ACol < FixedCols() - 1) L += 1;
        if (ACol > 0) R += 1;
        if (ACol == 0) { PenColor(DS); Line(R, T, R, B); }
        PenColor(DS); Line(R, B, L - 1, B);
        PenColor(S); Line(R - 1, T + 1, R - 1, B - 1);
        Line(R - 1, B - 1, L + 1, B - 1);
        PenColor(H); Line(L, B - 1, L, T);
        Line(L, T, R - 1, T);
        cv.SetPixel(R - 1, T, fixedColor_);
        return;
    }
    if (ACol == 0) R -= 1;
    if (ACol < FixedCols() - 1) L += 1;
    if (!HasOption(goHorzLine) && !FHL) {
        if (lastRow) B -= 1;
        T += ARow > 0 ? 1 : -1;
    }
    if (ARow == 0) T -= 1;
    if (ARow > 0 && FHL) { PenColor(DS); Line(L, T, R, T); }
    if (lastFixedCol || FVL) { PenColor(HS); Line(L, B - 1, L, T + 1); }
    if (ARow == 0 || FHL) { PenColor(HS); Line(L, T + 1, R, T + 1); }
    if (ACol == 0 || FVL) { PenColor(S); Line(R, T + 1, R, B); }
    if (lastRow || FHL) { PenColor(S); Line(R, B, L - 1, B); }
    if (FVL && !FHL) {
        PenColor(HS); Line(L, T - 1, L, B + 1);
        PenColor(S); Line(R, T - 1, R, B + 1);
    }
    if (FHL && !FVL) {
        PenColor(HS); Line(L, T + 1, R + 1, T + 1);
        PenColor(S); Line(L, T, R + 1, T); Line(L, B, R + 1, B);
    }
    if (!FVL && !FHL) {
        if (lastFixedCol) { PenColor(HS); Line(L, T, L, B); }
        if (ACol == 0) { PenColor(S); Line(R, T, R, B); }
        if (ARow == 0) { PenColor(HS); Line(L, T + 1, R + 1, T + 1); }
    }
    // The rightmost header column ends with a line in the parent's background just outside its
    // right edge.
    if (ACol == 0) { PenColor(ParentBackground()); Line(R + 1, T, R + 1, B); }
}

void TOrvGrid::DrawColHeaderBack(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    cv.Pen.Width = 1;  // a data cell's frame may have left a wide pen
    TRect c = CellRect(ACol, ARow);
    cv.Brush.Color = (flat_ && current) ? selectColor_ : fixedColor_;
    // Fills one pixel beyond the cell on every side, so the lines drawn after it are painted over
    // a fresh background.
    cv.FillRect(TRect{c.Left - 1, c.Top - 1, c.Right + 1, c.Bottom + 1});
    int L = c.Left, T = c.Top, R = c.Right, B = c.Bottom;
    if (HasVertLines() && ACol > 0) L -= 1;
    if (ARow == Row() + 1 && !flat_) T += 1;
    if (flat_) {
        // A flat grid gets plain grid lines only; they are drawn over the fill above.
        DrawFixedGridLines(ACol, ARow, current);
        return;
    }
    const TColor S = FixedShadow, DS = FixedDarkShadow, H = FixedHighlight, HS = FixedHighlightShade;
    bool FVL = HasOption(goFixedVertLine), FHL = HasOption(goFixedHorzLine);
    bool lastFixedRow = ARow == FixedRows() - 1, lastCol = ACol == ColCount() - 1;
    if (current) {
        PenColor(DS); Line(R, T, R, B);
        PenColor(S); Line(R - 1, T + 1, R - 1, B - 1);
        PenColor(H); Line(L + 1, B - 1, L + 1, T);
        PenColor(S); Line(L, T - 1, L, B);
        // The current cell's top highlight appears only in row 0 or when fixed horizontal lines
        // are on.
        if (FHL || ARow == 0) { PenColor(H); Line(L + 1, T, R - 1, T); }
        if (lastFixedRow) { PenColor(DS); Line(R, B, L - 1, B); }
        if (FHL) {
            int Y = lastFixedRow ? B - 1 : B;
            PenColor(S); Line(R - 1, Y, L + 1, Y); Line(R - 1, T - 1, L + 1, T - 1);
        }
        cv.SetPixel(R - 1, T, fixedColor_);
        return;
    }
    if (ARow == 0) T += 1;
    // The first data column's left line keeps whatever pen the canvas already has.
    if (ACol == FixedCols() && FVL) Line(L, T, L, B);
    if (FVL) {
        PenColor(HS); Line(L + 1, T, L + 1, B);
        PenColor(S); Line(R, T, R, B); Line(L, T, L, B);
    }
    if (FHL) {
        PenColor(HS); Line(L + 1, T, R, T);
        PenColor(S); Line(L, B, R, B); Line(L - 1, T - 1, R, T - 1);
    }
    if (FVL && !FHL) {
        PenColor(HS); Line(L + 1, T - 1, L + 1, B + 1);
        PenColor(S); Line(L, T - 1, L, B + 1);
    }
    if (FHL && !FVL) {
        PenColor(HS); Line(L, T, R + 1, T);
        PenColor(S); Line(L, B, R + 1, B);
    }
    if (!FVL && lastCol) { PenColor(S); Line(R, T, R, B); }
    // With fixed horizontal lines every row already has its top and bottom edges; without them
    // only row 0's top and the last fixed row's bottom are drawn.
    if (FHL) return;
    if (ARow == 0) { PenColor(HS); Line(L, T, R + 1, T); }
    if (lastFixedRow) { PenColor(S); Line(L, B, R, B); }
}

void TOrvGrid::DrawColHeaderBackRTL(int ACol, int ARow, bool current) {
    TCanvas& cv = Canvas();
    cv.Pen.Width = 1;  // a data cell's frame may have left a wide pen
    TRect c = CellRect(ACol, ARow);
    bool lastFixedRow = ARow == FixedRows() - 1, lastCol = ACol == ColCount() - 1;
    int L = c.Left, T = c.Top, R = c.Right, B = c.Bottom;
    // Narrows the fill. Row 0 keeps its top pixel unless current, the last fixed row keeps its
    // bottom unless flat, and the last column, leftmost here, reaches one pixel further left.
    if (ARow == 0 && !current) T += 1;
    if (lastFixedRow && !flat_) B -= 1;
    if (lastCol) L -= 1;
    cv.Brush.Color = (flat_ && current) ? selectColor_ : fixedColor_;
    cv.FillRect(TRect{L, T, R, B});
    if (flat_) {
        DrawFixedGridLines(ACol, ARow, current);
        return;
    }
    const TColor S = FixedShadow, DS = FixedDarkShadow, HS = FixedHighlightShade;
    bool FVL = HasOption(goFixedVertLine), FHL = HasOption(goFixedHorzLine);
    if (FHL) { PenColor(HS); Line(L - 1, T, R + 1, T); }
    else { PenColor(fixedColor_); Line(L + 1, B, R, B); }
    if (FVL || current) {
        PenColor(HS); Line(L, T, L, B);
        PenColor(S); Line(R, T, R, B + 1);
    } else {
        PenColor(fixedColor_); Line(R, T + 1, R, B);
    }
    // The current cell draws its inner lines one pixel inside the right and bottom edges. Those
    // edges are restored afterwards for its dark shadow.
    if (current) { R -= 1; B -= 1; }
    if (FHL) {
        PenColor(HS); Line(L, T, R, T);
        PenColor(S); Line(L, B, R + 1, B);
    }
    if (FVL) {
        PenColor(HS); Line(L, T + 1, L, B);
        PenColor(S); Line(R, T, R, B);
    }
    if (ARow == 0) { PenColor(HS); Line(L, T, R + 1, T); }
    if (lastFixedRow) { PenColor(S); Line(L, B, R + 1, B); }
    if (lastCol) { PenColor(HS); Line(L, T - 1, L, B); }
    // With neither kind of fixed line, three pixels at the top-left corner are reset to the fixed
    // colour.
    if (!FVL && !FHL) {
        cv.SetPixel(L - 1, T - 1, fixedColor_);
        cv.SetPixel(L, T - 1, fixedColor_);
        cv.SetPixel(L - 1, T, fixedColor_);
    }
    if (current) {
        PenColor(DS);
        R += 1;
        B += 1;
        Line(L, B, R + 1, B);
        Line(R, T, R, B);
        return;
    }
    // A non-current header paints the canvas's top pixel row (y = 0) across its width in the
    // parent's background.
    PenColor(ParentBackground());
    Line(L, 0, R + 1, 0);
}
