// The in-place editor: opening, committing, discarding, growing and following the cell.
#include "tests/grid/grid_interaction_fixture.h"

#include <QTextCursor>

namespace {

// Editing is allowed, columns 1–3 of rows 1–5 hold "cell c r", and cell (2,2) holds tagged text.
// Cell (2,2) is current and the grid has focus. BeforeEdit and AfterEdit log "c,r=value" and check
// that the sender is the grid's editor.
class Editor : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        grid->AllowEdit = true;
        for (int r = 1; r < 6; ++r)
            for (int c = 1; c < 4; ++c) grid->SetCells(c, r, QStringLiteral("cell %1 %2").arg(c).arg(r));
        grid->SetCells(2, 2, QStringLiteral("<b>tagged text"));
        grid->BeforeEdit = [this](QObject* s, int c, int r, const QString& v) {
            EXPECT_EQ(s, grid->Editor());
            before.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
        };
        grid->AfterEdit = [this](QObject* s, int c, int r, const QString& v) {
            EXPECT_EQ(s, grid->Editor());
            after.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
        };
        grid->SetCol(2);
        grid->SetRow(2);
        grid->setFocus();
    }
    TGridEditor* Ed() const { return grid->Editor(); }
    // Key clicks go to the editor itself, not to the grid.
    void Type(const QString& s) { QTest::keyClicks(Ed(), s); }

    std::vector<QString> before, after;
};

TEST_F(Editor, OpensOnEnterF2AndDoubleClickButNotOnALetter) {
    Ed()->setReadOnly(true);
    // A letter key on the grid does not open the editor.
    Key(Qt::Key_X);
    EXPECT_TRUE(Ed()->isHidden());
    // Each key opens the editor on the current cell, then Escape hides it and gives focus back to
    // the grid. BeforeEdit fires once per opening, which gives the two entries checked below.
    for (Qt::Key k : {Qt::Key_Return, Qt::Key_F2}) {
        Key(k);
        ASSERT_FALSE(Ed()->isHidden());
        EXPECT_EQ(Ed()->Text(), "<b>tagged text");  // the stored text, tags included
        // 14 is the length of "<b>tagged text", so the caret sits at its end.
        EXPECT_EQ(Ed()->CaretPos(), 14);            // after the last character
        EXPECT_TRUE(Ed()->hasFocus());
        const TRect r = grid->CellRect(2, 2);
        EXPECT_EQ(Ed()->geometry(), QRect(r.Left, r.Top, r.Width(), r.Height()));
        Key(Ed(), Qt::Key_Escape);
        EXPECT_TRUE(Ed()->isHidden());
        EXPECT_TRUE(grid->hasFocus());
    }
    EXPECT_EQ(before, (std::vector<QString>{"2,2=<b>tagged text", "2,2=<b>tagged text"}));
    grid->AllowEdit = false;
    // With AllowEdit off, F2 opens nothing.
    Key(Qt::Key_F2);
    EXPECT_TRUE(Ed()->isHidden());
}

TEST_F(Editor, ReadOnlyEditorShowsTheTextAndWritesNothing) {
    Ed()->setReadOnly(true);
    Key(Qt::Key_Return);
    // Typed letters insert nothing in a read-only editor, although Alt+Enter still adds CR LF to
    // the shown text.
    Type(QStringLiteral("zz"));
    Key(Ed(), Qt::Key_Return, Qt::AltModifier);  // Alt+Enter still breaks the shown line
    EXPECT_EQ(Ed()->Text(), "<b>tagged text\r\n");
    Key(Ed(), Qt::Key_Return);
    // Closing a read-only editor writes nothing to the cell and fires no AfterEdit.
    EXPECT_TRUE(Ed()->isHidden());
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text");
    EXPECT_TRUE(after.empty());
}

TEST_F(Editor, WritableEditorCommitsAChangeOnEnterAndDiscardsOnEscape) {
    Key(Qt::Key_F2);
    Type(QStringLiteral("!"));
    Key(Ed(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text!");
    EXPECT_EQ(after, (std::vector<QString>{"2,2=<b>tagged text!"}));
    EXPECT_TRUE(Ed()->Modified);

    // Modified reflects only the most recent commit, so an unchanged commit clears it.
    Key(Qt::Key_F2);  // no change: nothing written, no event
    Key(Ed(), Qt::Key_Return);
    EXPECT_EQ(after.size(), 1u);
    EXPECT_FALSE(Ed()->Modified);

    Key(Qt::Key_F2);
    Type(QStringLiteral("lost"));
    // Escape discards the typed text and fires no AfterEdit.
    Key(Ed(), Qt::Key_Escape);
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text!");
    EXPECT_EQ(after.size(), 1u);

    Key(Qt::Key_F2);  // a line break typed with Alt+Enter is stored as CR LF
    Key(Ed(), Qt::Key_Return, Qt::AltModifier);
    Type(QStringLiteral("2nd"));
    Key(Ed(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text!\r\n2nd");
}

TEST_F(Editor, CellTextWithLineBreaksRoundTripsUnchanged) {
    // Mixed CR LF and LF breaks come back exactly as stored. An unchanged commit fires no
    // AfterEdit.
    grid->SetCells(2, 2, QStringLiteral("one\r\ntwo\nthree"));
    Key(Qt::Key_F2);
    Key(Ed(), Qt::Key_Return);
    EXPECT_EQ(grid->Cells(2, 2), "one\r\ntwo\nthree");
    EXPECT_TRUE(after.empty());
}

TEST_F(Editor, AMegabyteParagraphOpensInBlocksAndRoundTrips) {
    // The text is over two million characters with a single CR LF near its end.
    QString big;
    while (big.size() < 2000000) big += QStringLiteral("lorem ipsum dolor sit amet ");
    big += QStringLiteral("\r\nend");
    grid->SetCells(2, 2, big);
    Key(Qt::Key_F2);
    // Although there is one break, the document has more than 100 blocks, so the long paragraph is
    // split for display while Text still returns it whole.
    EXPECT_GT(Ed()->document()->blockCount(), 100);  // never one paragraph of megabytes to lay out
    EXPECT_EQ(Ed()->Text(), big);
    Ed()->selectAll();
    Key(Ed(), Qt::Key_C, Qt::ControlModifier);  // the memo's copy carries no display breaks
    // The clipboard holds the text with CR LF turned into LF, so display-only splits never reach
    // it.
    EXPECT_EQ(ClipboardText(), QString(big).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Key(Ed(), Qt::Key_Return);
    EXPECT_TRUE(after.empty());

    Key(Qt::Key_F2);
    Type(QStringLiteral("!"));
    Key(Ed(), Qt::Key_Return);
    // After one '!' the stored text is exactly the original plus '!', so the display splits add
    // nothing to it.
    EXPECT_EQ(grid->Cells(2, 2), big + QLatin1Char('!'));
}

TEST_F(Editor, DoubleClickOpensWithTheCaretUnderThePointerAndHeadersOpenNothing) {
    Ed()->setReadOnly(true);
    // Double-clicks on fixed column 0 and on fixed row 0 open nothing.
    DoubleClick(At(0, 2));
    DoubleClick(At(2, 0));
    EXPECT_TRUE(Ed()->isHidden());

    grid->SetCells(3, 3, QStringLiteral("abcdefghij"));
    const QPoint p = At(3, 3, 4);
    DoubleClick(p);
    ASSERT_FALSE(Ed()->isHidden());
    EXPECT_TRUE(Ed()->hasFocus());
    const QPoint inEditor = Ed()->viewport()->mapFrom(Surface(), p);
    // The caret lands where the editor's own cursorForPosition maps the click point, near the
    // start of "abcdefghij".
    EXPECT_EQ(Ed()->CaretPos(), Ed()->cursorForPosition(inEditor).position());
    EXPECT_LT(Ed()->CaretPos(), 3);
    Key(Ed(), Qt::Key_Escape);

    const QPoint mid = At(3, 3, 40);
    // A point further right puts the caret inside the word, between the third and ninth
    // characters.
    DoubleClick(mid);
    EXPECT_GT(Ed()->CaretPos(), 2);
    EXPECT_LT(Ed()->CaretPos(), 10);
}

TEST_F(Editor, ClickingAnotherCellCommitsIntoThePreviousCell) {
    Key(Qt::Key_F2);
    Type(QStringLiteral("+"));
    // Clicking another cell commits into (2,2), leaves (1,4) unchanged and makes it current.
    Click(At(1, 4));
    EXPECT_TRUE(Ed()->isHidden());
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text+");
    EXPECT_EQ(grid->Cells(1, 4), "cell 1 4");
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 4);
}

TEST_F(Editor, APressClosesByItselfOnlyInAnotherRowAndColumn) {
    Key(Qt::Key_F2);
    Type(QStringLiteral("+"));
    Click(At(0, 2));  // same row, a fixed cell: no new current cell, the editor stays
    EXPECT_FALSE(Ed()->isHidden());
    // The handler refuses every move to a new cell.
    grid->OnSelectCell = [](TStringGrid*, int, int, bool& can) { can = false; };
    Click(At(1, 4));  // another row and column: closed by the press although the move is refused
    EXPECT_TRUE(Ed()->isHidden());
    EXPECT_EQ(grid->Cells(2, 2), "<b>tagged text+");
    // The edit was still committed into (2,2), but the refused move keeps row 2 current.
    EXPECT_EQ(grid->Row(), 2);
}

TEST_F(Editor, FollowsAResizedCellInsetAndGrowsWhileTyping) {
    Key(Qt::Key_F2);
    const int startHeight = Ed()->height();
    // Widening the column while the editor is open moves it to the cell inset by 1 px on each side
    // and 2 px at top and bottom. On opening it matched the cell exactly.
    grid->SetColWidths(2, 160);
    const TRect r = grid->CellRect(2, 2);
    EXPECT_EQ(Ed()->geometry(), QRect(r.Left + 1, r.Top + 2, r.Width() - 2, r.Height() - 4));

    // Twelve copies of "word word " make 120 characters, more than one line holds, so the editor
    // grows.
    for (int i = 0; i < 12; ++i) Type(QStringLiteral("word word "));
    EXPECT_GT(Ed()->height(), startHeight);
    const int grown = Ed()->height();
    Ed()->selectAll();
    Key(Ed(), Qt::Key_Delete);
    EXPECT_EQ(Ed()->height(), grown);  // it never shrinks while open
    Key(Ed(), Qt::Key_Escape);
    // Reopening starts again at the cell's height.
    Key(Qt::Key_F2);
    EXPECT_EQ(Ed()->height(), grid->CellRect(2, 2).Height());
}

TEST_F(Editor, CtrlCInTheEditorCopiesTheMemoSelection) {
    Ed()->setReadOnly(true);
    // A 3×3 selection exists, yet Ctrl+C in the editor copies the editor's own selection.
    // Positions 3 to 9 of "<b>tagged text" are "tagged".
    grid->SetSelection(TGridRect{1, 1, 3, 3});
    grid->SetCol(2);
    grid->SetRow(2);
    Key(Qt::Key_F2);
    QTextCursor c = Ed()->textCursor();
    c.setPosition(3);
    c.setPosition(9, QTextCursor::KeepAnchor);
    Ed()->setTextCursor(c);
    Key(Ed(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "tagged");
}

}  // namespace
