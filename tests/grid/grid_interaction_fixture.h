/*
 * Provides a Google Test fixture that puts a TOrvGrid into a shown 640x480 window and drives it
 * with real mouse and key events. The grid starts with four columns and six rows, and row 0 holds
 * the header texts H0 to H3. Click points are worked out from CellRect, so each event lands inside
 * the intended cell. Mouse events go to the grid's viewport, while key events go to the grid or to
 * a given widget. The column helpers write and read data rows from row 1 downward.
 */
#pragma once
// A shown grid in a window, driven by real mouse and key events on the offscreen platform.
#include "grid/GridEditor.h"
#include "grid/orvGrid.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

class GridFixture : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(640, 480);
        grid = new TOrvGrid(window.get());
        grid->setGeometry(0, 0, 640, 480);
        grid->SetColCount(4);
        grid->SetRowCount(6);
        // Column 0 keeps its default width, and columns 1 to 3 get 100 pixels each.
        for (int c = 1; c < 4; ++c) grid->SetColWidths(c, 100);
        for (int c = 0; c < 4; ++c) grid->SetCells(c, 0, QStringLiteral("H%1").arg(c));
        window->show();
        // The test stops here if the window is never exposed, because events sent before that
        // would not reach the grid.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        SortDescending = false;
    }
    // The grid is a Qt child of the window, so resetting the window deletes the grid too.
    void TearDown() override { window.reset(); }

    QWidget* Surface() const { return grid->viewport(); }
    // A point in cell (c, r), dx pixels from its left edge (-1: the middle).
    QPoint At(int c, int r, int dx = -1) const {
        const TRect rc = grid->CellRect(c, r);
        // For example, a cell spanning Left 0 to Right 100 gives x 50 when dx is -1, and x 5 when
        // dx is 5.
        return {dx < 0 ? (rc.Left + rc.Right) / 2 : rc.Left + dx, (rc.Top + rc.Bottom) / 2};
    }
    // A point dx pixels left of the right edge of cell (c, r).
    QPoint FromRight(int c, int r, int dx) const {
        const TRect rc = grid->CellRect(c, r);
        return {rc.Right - dx, (rc.Top + rc.Bottom) / 2};
    }
    void Click(const QPoint& p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {}) {
        // The global cursor is placed at the event's point, so code that reads QCursor::pos sees
        // the same position as the event.
        QCursor::setPos(Surface()->mapToGlobal(p));
        QTest::mouseClick(Surface(), b, m, p);
    }
    void DoubleClick(const QPoint& p) {
        QCursor::setPos(Surface()->mapToGlobal(p));
        QTest::mouseDClick(Surface(), Qt::LeftButton, {}, p);
    }
    void Key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(w, k, m); }
    void Key(Qt::Key k, Qt::KeyboardModifiers m = {}) { Key(grid, k, m); }
    void FillColumn(int c, const std::vector<QString>& texts) {
        for (size_t i = 0; i < texts.size(); ++i) grid->SetCells(c, int(i) + 1, texts[i]);
    }
    std::vector<QString> Column(int c) const {
        std::vector<QString> out;
        // Starting at row 1 skips the header, so a six-row grid yields five texts.
        for (int r = 1; r < grid->RowCount(); ++r) out.push_back(grid->Cells(c, r));
        return out;
    }
    static QString ClipboardText() { return QApplication::clipboard()->text(); }

    std::unique_ptr<QWidget> window;
    TOrvGrid* grid = nullptr;
};
