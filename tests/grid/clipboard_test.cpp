// Select All, Copy, Paste and emptying the selection through the grid's keys.
#include "tests/grid/grid_interaction_fixture.h"
#include "platform/TextTableSource.h"

#include <QMimeData>

namespace {

// Rows 1..5 of columns 0..3 hold a letter and row number, from "a1" to "d5". The clipboard starts
// as "before", so a copy that did nothing can be detected.
class Clipboard : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        for (int r = 1; r < 6; ++r)
            for (int c = 0; c < 4; ++c) grid->SetCells(c, r, QStringLiteral("%1%2").arg(QChar('a' + c)).arg(r));
        QApplication::clipboard()->setText(QStringLiteral("before"));
    }
    // The rectangle is inclusive: Select(1, 1, 2, 3) covers columns 1..2 and rows 1..3.
    void Select(int l, int t, int r, int b) { grid->SetSelection(TGridRect{l, t, r, b}); }
};

// Ctrl+C and Ctrl+Insert both copy. Fields are joined by tabs and lines by CR LF, with no break
// after the last line.
TEST_F(Clipboard, CopiesTheSelectionAsTabAndCrLfText) {
    struct Case {
        TGridRect Sel;
        Qt::Key Key;
        QString Expected;
    };
    const std::vector<Case> cases = {
        {{1, 1, 2, 3}, Qt::Key_C, "H1\tH2\r\nb1\tc1\r\nb2\tc2\r\nb3\tc3"},  // from row 1: the header too
        {{1, 2, 2, 3}, Qt::Key_Insert, "b2\tc2\r\nb3\tc3"},
        {{3, 4, 3, 4}, Qt::Key_C, "d4"},
    };
    for (const auto& c : cases) {
        Select(c.Sel.Left, c.Sel.Top, c.Sel.Right, c.Sel.Bottom);
        Key(c.Key, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText(), c.Expected);
    }
}

// Column 2, at width 0, is dropped from the copy, and the markup in column 3 is stripped to its
// text.
TEST_F(Clipboard, ZeroWidthColumnsAndMarkupAreLeftOut) {
    grid->SetColWidths(2, 0);
    grid->SetCells(3, 2, QStringLiteral("<b>bold<f_color clRed>"));
    Select(1, 2, 3, 3);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "b2\tbold\r\nb3\td3");
}

// 200 rows means data rows 1..199; with the header the copy has 200 lines, and row 199, which is
// empty, gives just the two tabs.
TEST_F(Clipboard, SelectAllThenCopyTakesEveryDataColumnWithTheHeader) {
    grid->SetRowCount(200);
    Key(Qt::Key_A, Qt::ControlModifier);
    const TGridRect sel = grid->Selection();
    EXPECT_EQ(sel, (TGridRect{1, 1, 3, 199}));
    EXPECT_EQ(grid->TopRow(), 1);  // the view stays where it was
    EXPECT_EQ(grid->Col(), 3);     // although the current cell is the bottom-right one
    EXPECT_EQ(grid->Row(), 199);
    Key(Qt::Key_C, Qt::ControlModifier);
    const QStringList lines = ClipboardText().split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 200);
    EXPECT_EQ(lines[0], "H1\tH2\tH3");
    EXPECT_EQ(lines[1], "b1\tc1\td1");
    EXPECT_EQ(lines[199], "\t\t");
}

TEST_F(Clipboard, AllowNotCopyLeavesTheClipboardAlone) {
    grid->AllowNotCopy = true;
    Select(1, 1, 2, 2);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(ClipboardText(), "before");
}

// The fields of the pasted text fill cells to the right and its lines fill cells downward from
// (2,3). Every written cell reaches OnSetEditText, but BeforePaste sees only the last field of
// each line ("b" and "c"). (3,4) keeps d4 because the second line has one field.
TEST_F(Clipboard, PastesFieldsAtTheCurrentCellOfferingOnlyEachLinesLastField) {
    grid->AllowPaste = true;
    std::vector<QString> offered, written;
    grid->BeforePaste = [&](QObject* s, int c, int r, const QString& v, bool&) {
        EXPECT_EQ(s, grid);
        offered.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
    };
    grid->OnSetEditText = [&](TStringGrid*, int c, int r, const QString& v) {
        written.push_back(QStringLiteral("%1,%2=%3").arg(c).arg(r).arg(v));
    };
    grid->SetCol(2);
    grid->SetRow(3);
    QApplication::clipboard()->setText(QStringLiteral("a\tb\r\nc"));
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(2, 3), "a");
    EXPECT_EQ(grid->Cells(3, 3), "b");
    EXPECT_EQ(grid->Cells(2, 4), "c");
    EXPECT_EQ(grid->Cells(3, 4), "d4");
    EXPECT_EQ(offered, (std::vector<QString>{"3,3=b", "2,4=c"}));
    EXPECT_EQ(written, (std::vector<QString>{"2,3=a", "3,3=b", "2,4=c"}));
}

// Pasting at the last column drops y and z. The blank between the two "\n" empties (3,5), and the
// lines after it would land below row 5, so they are dropped and the grid does not grow. Both "\n"
// and "\r\n" end a line.
TEST_F(Clipboard, PasteDropsWhatDoesNotFitAndHonoursCancelAndSwitches) {
    grid->AllowPaste = true;
    grid->SetCol(3);
    grid->SetRow(4);
    QApplication::clipboard()->setText(QStringLiteral("x\ty\tz\n\nw\tv\r\nmore\r\n"));
    Key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(grid->Cells(3, 4), "x");  // y and z fall beyond the last column
    EXPECT_EQ(grid->Cells(3, 5), "");   // an empty line empties its cell
    EXPECT_EQ(grid->RowCount(), 6);
    EXPECT_EQ(grid->ColCount(), 4);

    // Cancelling stops only the last field: p is written and (2,4) keeps c4.
    grid->BeforePaste = [](QObject*, int, int, const QString&, bool& cancel) { cancel = true; };
    QApplication::clipboard()->setText(QStringLiteral("p\tq"));
    grid->SetCol(1);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->Cells(1, 4), "p");
    EXPECT_EQ(grid->Cells(2, 4), "c4");  // the cancelled last field

    grid->BeforePaste = nullptr;
    QApplication::clipboard()->setText(QStringLiteral("blocked"));
    // The unary plus turns each capture-free lambda into a plain function pointer, so both have
    // one type in the list. Pasting is then blocked both with AllowPaste off and with the grid
    // read-only.
    for (auto setup : {+[](TOrvGrid* g) { g->AllowPaste = false; },
                       +[](TOrvGrid* g) { g->AllowPaste = true; g->SetReadonly(true); }}) {
        setup(grid);
        Key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(grid->Cells(1, 4), "p");
    }
}

TEST_F(Clipboard, ShiftDeleteEmptiesTheSelectionEvenInAReadOnlyViewer) {
    // The editor is made read-only, yet Shift+Delete still empties the selected cells; column 3,
    // outside the selection, keeps every value.
    grid->Editor()->setReadOnly(true);
    Select(1, 2, 2, 3);
    Key(Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Column(1), (std::vector<QString>{"b1", "", "", "b4", "b5"}));
    EXPECT_EQ(Column(2), (std::vector<QString>{"c1", "", "", "c4", "c5"}));
    EXPECT_EQ(Column(3), (std::vector<QString>{"d1", "d2", "d3", "d4", "d5"}));
}

TEST_F(Clipboard, APastedPictureCoversTheCurrentCellUntilItIsPaintedAgain) {
    grid->AllowPaste = true;
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QApplication::clipboard()->setImage(red);
    grid->SetCol(2);
    grid->SetRow(2);
    Key(Qt::Key_V, Qt::ControlModifier);
    // The pasted image leaves the cell text unchanged; only the screen shows it. The cell centre
    // is mapped from the viewport into the window grab, where it reads red.
    EXPECT_EQ(grid->Cells(2, 2), "c2");  // not stored in the cell
    const TRect r = grid->CellRect(2, 2);
    QImage shot = window->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(grid->viewport()->mapTo(window.get(), QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2)))),
              QColor(Qt::red));
}

// Texts that would break a copied table apart, and texts that would not.
struct TQuoteCase {
    const char* Name;
    QString Text;
    QString Quoted;
};
// A field with a CR, LF or tab, or one that starts with a quote, is wrapped in quotes with its
// inner quotes doubled. A quote in the middle alone changes nothing. Markup is stripped before
// this check, as TagThenBreak shows.
const TQuoteCase kQuoteCases[] = {
    {"Plain", "plain", "plain"},
    {"LineFeed", "two\nlines", "\"two\nlines\""},
    {"CrLf", "two\r\nlines", "\"two\r\nlines\""},
    {"CarriageReturn", "cr\ralone", "\"cr\ralone\""},
    {"Tab", "tab\there", "\"tab\there\""},
    {"LeadingQuote", "\"Save\" button", "\"\"\"Save\"\" button\""},
    {"QuoteInside", "the \"Save\" button", "the \"Save\" button"},
    {"TagThenBreak", "<b>bold\nnext", "\"bold\nnext\""},
};

// Quoting applies only when two or more cells are copied; a single cell is copied as its stripped
// text.
TEST_F(Clipboard, CellsThatWouldBreakTheTableAreQuotedWhenMoreThanOneIsCopied) {
    for (const TQuoteCase& c : kQuoteCases) {
        SCOPED_TRACE(c.Name);
        grid->SetCells(2, 3, c.Text);
        Select(1, 3, 3, 4);
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText(), "b3\t" + c.Quoted + "\td3\r\nb4\tc4\td4");
        Select(2, 2, 2, 3);  // a column of two
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText(), "c2\r\n" + c.Quoted);
        Select(2, 3, 2, 3);  // the cell alone: as it is
        Key(Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(ClipboardText(), StripCellMarkup(c.Text));
    }
}

TEST_F(Clipboard, ALargeCopyOnItsOwnThreadGivesTheSameBytes) {
    // Enough cells for the copy to run on a thread of its own.
    const int rows = 20000;
    // Four columns and rows+1 rows, the first row being the header. Row r gets quote case r % 8 in
    // column 2, so row 1 holds LineFeed and row 20000 holds Plain.
    auto source = std::make_shared<TTextTableSource>(4, rows + 1);
    source->AddRow({u"", u"A", u"B", u"C"});
    std::vector<std::u16string> texts;
    for (const TQuoteCase& c : kQuoteCases) texts.push_back(c.Text.toStdU16String());
    for (int r = 1; r <= rows; ++r) {
        const std::u16string n = QString::number(r).toStdU16String();
        const std::u16string& special = texts[size_t(r) % texts.size()];
        source->AddRow({n, n, special, u"x"});
    }
    grid->SetCellSource(source);
    // SortInBackground also decides whether a large copy runs on its own thread, so Copying must
    // be true right after the key press.
    grid->SortInBackground = true;
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_TRUE(grid->Copying());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !grid->Copying(); }, 60000));
    const QString threaded = ClipboardText();
    grid->SortInBackground = false;  // the same selection, copied at once
    // The clipboard is reset before the synchronous copy, so the comparison cannot pass on the
    // threaded result left behind.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    Key(Qt::Key_C, Qt::ControlModifier);
    ASSERT_FALSE(grid->Copying());
    EXPECT_EQ(threaded, ClipboardText());
    // Column 0 lies outside the Ctrl+A selection, so the copy starts with the header "A\tB\tC" and
    // each row with column 1.
    EXPECT_TRUE(threaded.startsWith("A\tB\tC\r\n1\t" + kQuoteCases[1].Quoted + "\tx\r\n2\t" + kQuoteCases[2].Quoted));
    EXPECT_TRUE(threaded.endsWith("\r\n20000\t" + kQuoteCases[20000 % std::size(kQuoteCases)].Quoted + "\tx"));
}

}  // namespace
