// Short inline codes: chips drawn for TMX inline elements, while the cell texts stay whole.
#include "tests/grid/grid_interaction_fixture.h"

#include "platform/GdiCanvasText.h"
#include "grid/GridEditor.h"
#include "platform/SystemColors.h"

#include <QImage>

namespace {

const TColor kFill = RGB((kChipFillRgb >> 16) & 0xFF, (kChipFillRgb >> 8) & 0xFF, kChipFillRgb & 0xFF);
const QString kSave = QStringLiteral("<bpt i=\"1\"><b></bpt>Save<ept i=\"1\"></b></ept>");

class InlineChips : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid->AllowEdit = true;
        for (int c = 1; c < 4; ++c) grid->SetColWidths(c, 190);
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    QImage Shot() {
        QApplication::processEvents();
        return grid->viewport()->grab().toImage();
    }
    QImage CellShot(const QImage& img, int c, int r) const {
        const TRect rc = grid->CellRect(c, r);
        return img.copy(rc.Left, rc.Top, rc.Width(), rc.Height());
    }
    // Runs of columns holding the chip colour: one run per chip on a one-line cell (a column
    // or two that a label's stroke fills top to bottom does not split a chip).
    static int ChipRuns(const QImage& cell) {
        int runs = 0, last = -10;
        for (int x = 0; x < cell.width(); ++x) {
            bool any = false;
            for (int y = 0; y < cell.height() && !any; ++y) any = FromQColor(cell.pixelColor(x, y)) == kFill;
            if (!any) continue;
            if (x - last > 3) ++runs;
            last = x;
        }
        return runs;
    }
    // The rightmost column with dark ink (text or a chip's label), -1 for none.
    static int InkRight(const QImage& cell) {
        for (int x = cell.width() - 1; x >= 0; --x)
            for (int y = 0; y < cell.height(); ++y)
                if (qGray(cell.pixel(x, y)) < 120) return x;
        return -1;
    }
};

TEST_F(InlineChips, ElementsShowAsChipsOnlyWhenSwitchedOn) {
    struct Case { QString Text; int Chips; } cases[] = {
        {kSave, 2},
        {QStringLiteral("Press <ph x=\"2\"/> now"), 1},
        {QStringLiteral("<hi x=\"3\">Bold</hi> text <it pos=\"begin\" x=\"4\"><i></it>"), 3},
        {QStringLiteral("a < b and c > d"), 0},
        {QStringLiteral("<b>cell tag only"), 0},
    };
    for (int i = 0; i < 5; ++i) grid->SetCells(2, i + 1, cases[i].Text);
    const QImage off = Shot();
    grid->SetShortInlineCodes(true);
    const QImage on = Shot();
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(cases[i].Text.toStdString());
        const QImage cellOff = CellShot(off, 2, i + 1), cellOn = CellShot(on, 2, i + 1);
        EXPECT_EQ(ChipRuns(cellOff), 0);
        EXPECT_EQ(ChipRuns(cellOn), cases[i].Chips);
        if (cases[i].Chips == 0) {
            EXPECT_EQ(cellOn, cellOff);  // nothing to shorten: drawn as before
        } else {
            // The raw tags reach far to the right; the chips take a fraction of that.
            EXPECT_LT(InkRight(cellOn), InkRight(cellOff) * 2 / 3);
        }
    }
}

TEST_F(InlineChips, WhatCodesWrapIsNotReadAsCellMarkup) {
    grid->SetShortInlineCodes(true);
    grid->SetCells(2, 1, kSave);                                                       // <b> inside codes
    grid->SetCells(2, 3, QStringLiteral("<bpt i=\"1\"></bpt>Save<ept i=\"1\"></ept>"));  // no tag at all
    grid->SetCells(2, 5, QStringLiteral("<b><bpt i=\"1\"></bpt>Save<ept i=\"1\"></ept>"));  // <b> outside
    const QImage img = Shot();
    EXPECT_EQ(CellShot(img, 2, 1), CellShot(img, 2, 3));  // "Save" in the normal font
    EXPECT_NE(CellShot(img, 2, 5), CellShot(img, 2, 3));  // a tag outside them still acts
    EXPECT_EQ(ChipRuns(CellShot(img, 2, 5)), 2);
}

TEST_F(InlineChips, SwitchedOffTheCellsDrawExactlyAsBefore) {
    grid->SetColWidths(3, 80);
    const QString texts[] = {kSave, QStringLiteral("<ph x=\"1\"/><f_color clRed>red"),
                             QStringLiteral("<bpt i=\"9\"><span style=\"color:#f00\"></bpt>a long text that wraps<ept i=\"9\"></span></ept>"),
                             QStringLiteral("plain"), QStringLiteral("x <hi>y</hi>")};
    for (int r = 1; r <= 5; ++r) {
        grid->SetCells(2, r, texts[r - 1]);
        grid->SetCells(3, r, texts[5 - r]);
    }
    for (bool autoHeight : {false, true}) {
        SCOPED_TRACE(autoHeight ? "automatic row heights" : "fixed row heights");
        grid->SetAutoRowHeight(autoHeight);
        const QImage before = Shot();
        grid->SetShortInlineCodes(true);
        EXPECT_NE(Shot(), before);  // toggling repaints
        grid->SetShortInlineCodes(false);
        EXPECT_EQ(Shot(), before);
    }
}

TEST_F(InlineChips, CopyAndTheEditorKeepTheWholeText) {
    grid->SetCells(2, 2, kSave);
    grid->SetCol(2);
    grid->SetRow(2);
    grid->setFocus();
    Key(Qt::Key_C, Qt::ControlModifier);
    const QString copiedOff = ClipboardText();
    ASSERT_TRUE(copiedOff.contains(QStringLiteral("<bpt i=\"1\">")));
    QApplication::clipboard()->setText(QStringLiteral("before"));
    grid->SetShortInlineCodes(true);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), copiedOff);

    grid->Editor()->setReadOnly(true);
    Key(Qt::Key_F2);
    ASSERT_FALSE(grid->Editor()->isHidden());
    EXPECT_EQ(grid->Editor()->Text(), kSave);
    Key(grid->Editor(), Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(2, 2), kSave);
}

TEST_F(InlineChips, RightToLeftCellsShowTheirChipsToo) {
    grid->SetRightToLeft(true);
    grid->SetShortInlineCodes(true);
    grid->SetCells(2, 1, QString::fromUtf8("<bpt i=\"1\"><b></bpt>שמור<ept i=\"1\"></b></ept> את הקובץ"));
    grid->SetCells(2, 3, QString::fromUtf8("احفظ <ph x=\"2\"/> الملف"));
    const QImage img = Shot();
    EXPECT_EQ(ChipRuns(CellShot(img, 2, 1)), 2);
    EXPECT_EQ(ChipRuns(CellShot(img, 2, 3)), 1);
}

TEST_F(InlineChips, AutomaticRowHeightsFitTheChips) {
    grid->SetColWidths(2, 90);
    grid->SetCells(2, 1, QStringLiteral("<bpt i=\"1\"><span style=\"font-weight:bold\"></bpt>Save<ept i=\"1\"></span></ept>"));
    grid->SetAutoRowHeight(true);
    Shot();
    const int rawHeight = grid->RowHeights(1);
    EXPECT_GT(rawHeight, grid->DefaultRowHeight());  // the raw tags wrap
    grid->SetShortInlineCodes(true);
    Shot();
    EXPECT_EQ(grid->RowHeights(1), grid->DefaultRowHeight());  // "Save" and two chips fit one line
    grid->SetShortInlineCodes(false);
    Shot();
    EXPECT_EQ(grid->RowHeights(1), rawHeight);
}

}  // namespace
