// gzip-compressed memories in the window: they open from every entry like plain ones,
// show progress by the compressed bytes read, cancel with Escape, and a damaged or
// cut-short one shows the units read with a message naming the file.
#include "app/PropertiesDialog.h"
#include "app/DetailsView.h"
#include "tests/app/ViewerFixture.h"
#include "tests/support/gzip_bytes.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

#include <fstream>
#include <iterator>

using namespace viewertest;

namespace {

// Fixture with raw-byte file helpers and a snapshot of the whole table, so a compressed memory can
// be compared cell for cell with the plain file it was made from.
class ViewerCompressed : public ViewerTest {
protected:
    // Binary mode keeps the bytes exactly as stored, with no line-end translation, so the gzip
    // input is the fixture itself; a file that cannot be opened gives an empty string.
    static std::string ReadBytes(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the returned path is opened.
    static QString WriteBytes(const QTemporaryDir& dir, const char* name, const std::string& bytes) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        std::ofstream(path.toStdString(), std::ios::binary) << bytes;
        return path;
    }
    // Every cell of the table, row by row.
    QStringList Table() const {
        QStringList cells;
        // Row 0, the header, is included; each row is read from column 1, so column 0 is left out
        // of the comparison.
        for (int r = 0; r < Grid()->RowCount(); ++r)
            for (int c = 1; c < Grid()->ColCount(); ++c) cells << Grid()->Cells(c, r);
        return cells;
    }
};

// One compressed copy of a fixture is opened three ways, and each way must give the same cells as
// the plain file read first.
TEST_F(ViewerCompressed, OpensFromTheCommandLineTheDialogAndADropLikeThePlainFile) {
    QTemporaryDir dir;
    const QString plain = Fixture("five_languages.tmx");
    const QString packed = WriteBytes(dir, "five.tmx.gz", GzipBytes(ReadBytes(plain)));
    Show();
    OpenAndWait(plain);
    // The plain file's table is the reference for all three cases.
    const QStringList expected = Table();

    {
        SCOPED_TRACE("command line");
        // TearDown then SetUp gives a fresh window, so the start argument is taken up the way a
        // command-line argument would be.
        TearDown();
        SetUp();
        Main->StartArgument = packed;
        Show();
        ASSERT_TRUE(WaitLoaded());
        EXPECT_EQ(Table(), expected);
        EXPECT_EQ(Main->windowTitle(), Caption(packed));
    }
    {
        SCOPED_TRACE("File > Open..");
        // The previous case's table is closed first, so the table compared below comes only from
        // this open.
        Main->Close1->trigger();
        QStringList filters;
        // The answer is armed before Ctrl+O because the modal dialog blocks until the handler
        // types the path and presses Return; the name filters are captured while the dialog is up.
        testsupport::AnswerWhenShown<QFileDialog>(testsupport::ActiveModal<QFileDialog>, [&](QFileDialog& dlg) {
            filters = dlg.nameFilters();
            auto* nameEdit = dlg.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_TRUE(nameEdit);
            nameEdit->setFocus();
            QTest::keyClicks(nameEdit, packed);
            QTest::keyClick(nameEdit, Qt::Key_Return);
        });
        QTest::keyClick(Main, Qt::Key_O, Qt::ControlModifier);
        ASSERT_TRUE(WaitLoaded());
        // A single filter covers plain and gzip names, in lower and upper case.
        EXPECT_EQ(filters, QStringList{"(*.tmx *.tmx.gz *.TMX *.TMX.GZ)"});
        EXPECT_EQ(Table(), expected);
    }
    {
        SCOPED_TRACE("drop");
        Main->Close1->trigger();
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(packed)});
        // The drag-enter goes before the drop, in the order a real drag delivers them, and both
        // carry the compressed file's URL.
        QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Main, &enter);
        QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Main, &drop);
        ASSERT_TRUE(WaitLoaded());
        EXPECT_EQ(Table(), expected);
    }
    // None of the three opens raised a message.
    EXPECT_TRUE(Messages.empty());
}

// The same ISO-8859-15 document, compressed and plain, must decode to the same text, and only the
// compressed one adds "gzip-compressed" to the Encoding line.
TEST_F(ViewerCompressed, PropertiesSayTheFileWasCompressedAndHowItWasEncoded) {
    QTemporaryDir dir;
    const std::string latin = "<?xml version='1.0' encoding='ISO-8859-15'?>\n<tmx><body><tu><tuv xml:lang=\"fr\">"
                              "<seg>\xBDuvre \xA4</seg></tuv></tu></body></tmx>\n";
    struct Case { const char* name; std::string bytes; QStringList has; };
    const Case cases[] = {
        {"latin9.tmx.gz", GzipBytes(latin), {"Encoding: ISO-8859-15, gzip-compressed", "Units: 1"}},
        {"latin9.tmx", latin, {"Encoding: ISO-8859-15", "Units: 1"}},
    };
    Show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAndWait(WriteBytes(dir, c.name, c.bytes));
        ASSERT_TRUE(Grid());
        // Row 1, column 4 holds the document's only segment, so matching it shows that the
        // declared encoding was honoured after decompression.
        EXPECT_EQ(Grid()->Cells(4, 1), QStringLiteral("\u0153uvre \u20AC"));
        QString text;
        // The zero-delay timer fires inside the modal loop that the trigger below starts; reject()
        // covers the case where Escape left the dialog open, so trigger() can return.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TPropertiesDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            text = dialog->View()->toPlainText();
            QTest::keyClick(dialog->View(), Qt::Key_Escape);
            if (dialog->isVisible()) dialog->reject();
        });
        Main->mnu_Properties->trigger();
        // Lines are compared whole, so in the plain case "Encoding: ISO-8859-15" matches only a
        // line without the gzip suffix.
        const QStringList lines = text.split(u'\n');
        for (const QString& line : c.has) EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(ViewerCompressed, ProgressFollowsTheCompressedBytesAndEscapeCancels) {
    QTemporaryDir dir;
    const int total = 60000;
    const QString packed =
        WriteBytes(dir, "large.tmx.gz", GzipBytes(ReadBytes(WriteLargeTmx(dir, total)), 1));
    Show();
    // A whole read: the bar moves, and is not full while a good part of the units is still to come.
    int valueAtAQuarter = -1, last = 0;
    bool backwards = false;
    // Runs while the window processes events during the load, and records whether the bar ever
    // went backwards and its value once a quarter of the units are in.
    Main->OnProcessMessages = [&] {
        if (!Main->Session->Reading() || !Main->LoadProgress) return;
        const int value = Main->LoadProgress->value();
        backwards = backwards || value < last;
        last = value;
        if (valueAtAQuarter < 0 && Main->Session->UnitsRead() >= total / 4) valueAtAQuarter = value;
    };
    OpenAndWait(packed);
    ASSERT_TRUE(Grid());
    // One header row plus one row per unit: 60000 units give 60001 rows.
    EXPECT_EQ(Grid()->RowCount(), total + 1);
    EXPECT_FALSE(backwards);
    EXPECT_GT(last, 0);
    EXPECT_LT(valueAtAQuarter, 900);
    EXPECT_TRUE(Messages.empty());

    // Escape part-way keeps the units read and says so once.
    bool sent = false;
    // Escape is pressed once, from inside the load's own event processing and after 2000 units, so
    // it arrives while reading is still going on.
    Main->OnProcessMessages = [&] {
        if (!Main->Session->Reading() || sent || Main->Session->UnitsRead() < 2000) return;
        sent = true;
        QTest::keyClick(Main, Qt::Key_Escape);
    };
    OpenAndWait(packed);
    Main->OnProcessMessages = nullptr;
    ASSERT_TRUE(sent);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Process Canceled.");
    // Rows minus the header give the units kept; the last row's Id must equal that count, so the
    // kept rows are the first units read, in order.
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GE(rows, 2000);
    EXPECT_LT(rows, total);
    EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
    // After a cancel, no progress bar is left.
    EXPECT_EQ(Main->LoadProgress, nullptr);
}

TEST_F(ViewerCompressed, ADamagedOrCutShortFileShowsTheUnitsReadAndSaysWhy) {
    QTemporaryDir dir;
    const std::string packed = GzipBytes(ReadBytes(WriteLargeTmx(dir, 20000)));
    std::string flipped = packed;
    flipped[12] ^= 0x40;  // inside the first deflate block: nothing readable comes out
    Show();
    {
        SCOPED_TRACE("cut short");
        // Half the compressed bytes cuts the stream part-way, so some units, but not all 20000,
        // must come out.
        const QString cut = WriteBytes(dir, "cut.tmx.gz", packed.substr(0, packed.size() / 2));
        OpenAndWait(cut);
        ASSERT_TRUE(Grid());
        const int rows = Grid()->RowCount() - 1;
        EXPECT_GT(rows, 1000);
        EXPECT_LT(rows, 20000);
        EXPECT_EQ(Grid()->Cells(1, rows), QString::number(rows));
        EXPECT_EQ(Main->windowTitle(), Caption(cut));
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Cannot read file to the end: '" + cut +
                                        "'|the compressed data ends too early. The table shows the " +
                                        QString::number(rows) + " units read.");
    }
    {
        // The damage stops the read before any unit, so the message is "Cannot open" and carries
        // no unit count.
        SCOPED_TRACE("damaged before the first unit");
        Messages.clear();
        const QString bad = WriteBytes(dir, "bad.tmx.gz", flipped);
        OpenAndWait(bad);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Cannot open file: '" + bad + "'|the compressed data is damaged");
    }
    {
        SCOPED_TRACE("not gzip at all");
        Messages.clear();
        // A .gz name over data that is not gzip gives the plain not-a-TMX message, not a
        // compressed-data error.
        const QString garbage = WriteBytes(dir, "garbage.tmx.gz", "neither gzip nor TMX\n");
        OpenAndWait(garbage);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "'" + garbage + "' is not a TMX file.");
    }
}

} // namespace
