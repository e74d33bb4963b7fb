// Files that must neither hang the window nor pass a failure off as success: what is
// not a regular file, one endless line, a file that shrinks while read, files without
// units, and names that are not valid UTF-8.
#include "app/FileNames.h"
#include "platform/QtText.h"
#include "tests/app/ViewerFixture.h"

#include <QDropEvent>
#include <QMimeData>
#include <QProgressBar>
#include <QUrl>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>

using namespace viewertest;

namespace {

// Fixture for files that must fail without harm; OpenFirstTable puts a known three-unit table on
// screen, so each test can check that a refused file leaves it as it was.
class ViewerHostile : public ViewerTest {
protected:
    // Opens the fixture so that a table and its caption are on screen.
    void OpenFirstTable() {
        Show();
        OpenAndWait(Fixture("three.tmx"));
        ASSERT_TRUE(Grid());
        // Cleared so that the checks that follow count only messages from the open under test.
        Messages.clear();
    }
    // Turns the name into file-system bytes with FileNameBytes before writing, so names holding
    // any characters reach the same file the viewer opens.
    static void WriteBytes(const QString& path, const std::string& bytes) {
        std::ofstream(FileNameBytes(QStringViewU16(path)), std::ios::binary) << bytes;
    }
};

// One complete unit with one English variant; tests repeat it to build large or late files.
const std::string kUnit = "<tu><tuv xml:lang=\"en\"><seg>one unit of text</seg></tuv></tu>";

// A named pipe and /dev/zero are both things a read could wait on or never finish; each must be
// refused at once with a single message, leaving the caption and the count of the table already
// open untouched.
TEST_F(ViewerHostile, WhatIsNotARegularFileIsRefusedWithoutWaiting) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.tmx");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    OpenFirstTable();
    const QString caption = Main->windowTitle();
    for (const QString& name : {fifo, QStringLiteral("/dev/zero")}) {
        Messages.clear();
        OpenAndWait(name);
        ASSERT_EQ(Messages.size(), 1u);
        EXPECT_EQ(Messages[0].Text, "Cannot open file: '" + name + "'|not a regular file");
        EXPECT_EQ(Main->windowTitle(), caption);
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
    }
}

TEST_F(ViewerHostile, OneEndlessLineKeepsTheWindowServedAndCanBeCancelled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("oneline.tmx");
    std::string line;
    while (line.size() < (24u << 20)) line += kUnit;
    WriteBytes(path, line);
    const size_t total = line.size() / kUnit.size();
    Show();
    int turns = 0;
    size_t unitsAtEscape = 0;
    // The hook counts only turns taken while a read is under way and has produced a unit; on the
    // third it records how many units were read and presses Escape.
    Main->OnProcessMessages = [&] {
        if (!Main->Session->Reading() || Main->Session->UnitsRead() == 0) return;
        if (++turns == 3) {
            unitsAtEscape = Main->Session->UnitsRead();
            QTest::keyClick(Main, Qt::Key_Escape);
        }
    };
    OpenAndWait(path);
    EXPECT_GE(turns, 3);
    ASSERT_TRUE(Grid());
    // RowCount includes the header row, hence the minus one; the cancelled table must hold exactly
    // the units read when Escape went down, and fewer than the file has.
    EXPECT_EQ(size_t(Grid()->RowCount() - 1), unitsAtEscape);
    EXPECT_LT(unitsAtEscape, total);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Process Canceled.");
}

TEST_F(ViewerHostile, AFileThatShrinksWhileReadShowsTheUnitsReadAndSaysWhy) {
    QTemporaryDir dir;
    const QString path = WriteLargeTmx(dir, 30000);
    Show();
    bool cut = false;
    // After 1,000 units the file is cut to half its length, so the read runs into an end it had
    // not expected; the table must keep between 1,000 and 30,000 rows and name the cause.
    Main->OnProcessMessages = [&] {
        if (cut || !Main->Session->Reading() || Main->Session->UnitsRead() < 1000) return;
        cut = true;
        std::filesystem::resize_file(path.toStdString(), std::filesystem::file_size(path.toStdString()) / 2);
    };
    OpenAndWait(path);
    ASSERT_TRUE(cut);
    ASSERT_TRUE(Grid());
    const int rows = Grid()->RowCount() - 1;
    EXPECT_GE(rows, 1000);
    EXPECT_LT(rows, 30000);
    EXPECT_EQ(Main->windowTitle(), Caption(path));
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Cannot read file to the end: '" + path +
                                    "'|the file changed while it was read. The table shows the " +
                                    QString::number(rows) + " units read.");
}

TEST_F(ViewerHostile, AFileWithoutUnitsIsReportedAndTheTableKeepsItsCaption) {
    QTemporaryDir dir;
    std::string utf32 = "\xFF\xFE\x00\x00";
    // A UTF-32 little-endian text: its byte order mark, then every byte of kUnit followed by three
    // zero bytes.
    for (char c : kUnit) utf32 += std::string{c, 0, 0, 0};
    struct Case { const char* name; std::string bytes; bool memory; };
    const Case cases[] = {
        {"empty.tmx", "", false},
        {"words.tmx", "just some words, no markup at all\n", false},
        {"utf32.tmx", utf32, false},
        // gzip whose inflated text, "<tu>", holds no whole unit.
        {"packed.tmx.gz", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03\xB3\x29\x29\xB5\x03\x00"
                                      "\x91\xC8\x68\x5B\x04\x00\x00\x00", 24), false},
        {"no_body.tmx", "<?xml version=\"1.0\"?><tmx version=\"1.4\"><header/><body/></tmx>", true},
    };
    OpenFirstTable();
    const QString caption = Main->windowTitle();
    // Kept to check that no failed open replaces the table object.
    TOrvGrid* table = Grid();
    for (const Case& c : cases) {
        const QString path = dir.filePath(c.name);
        WriteBytes(path, c.bytes);
        Messages.clear();
        OpenAndWait(path);
        ASSERT_EQ(Messages.size(), 1u) << c.name;
        // A memory with no units is empty; anything else is not a memory at all.
        EXPECT_EQ(Messages[0].Text, c.memory ? "No translation units found in '" + path + "'"
                                             : "'" + path + "' is not a TMX file.") << c.name;
        EXPECT_EQ(Main->windowTitle(), caption) << c.name;
        EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
        EXPECT_EQ(Grid(), table);
    }
}

TEST_F(ViewerHostile, ACancelBeforeTheFirstUnitIsNoFailure) {
    QTemporaryDir dir;
    const QString path = dir.filePath("late.tmx");
    // Thirty thousand newlines ahead of the only unit give the read time to be cancelled before
    // any unit exists.
    WriteBytes(path, std::string(30000, '\n') + kUnit);
    OpenFirstTable();
    bool sent = false;
    int calls = 0;
    Main->OnProcessMessages = [&] {
        // The first pass comes before the read begins, which clears any earlier cancel.
        if (sent || !Main->Session->Reading() || ++calls < 2) return;
        sent = true;
        QTest::keyClick(Main, Qt::Key_Escape);
    };
    OpenAndWait(path);
    ASSERT_TRUE(sent);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_EQ(Messages[0].Text, "Process Canceled.");
    // The caption follows the new file while the count still shows the three earlier units.
    EXPECT_EQ(Main->windowTitle(), Caption(path));
    EXPECT_EQ(Main->lbl_Count->text(), "Count: 3");
}

TEST_F(ViewerHostile, ANameThatIsNotUtf8OpensFromEveryEntryAndReadsAsLatin1) {
    QTemporaryDir dir;
    // The byte E9 makes the name invalid UTF-8; the caption is expected to show that byte read as
    // Latin-1, written in UTF-8 on the next lines.
    const std::string bytes = dir.path().toStdString() + "/caf\xE9.tmx";
    std::ofstream(bytes, std::ios::binary) << kUnit << kUnit;
    const QString name = U16ToQString(FileNameText(bytes));
    const QString shown = dir.path() + QString::fromUtf8("/caf\xC3\xA9.tmx");

    // The command line, as the program entry passes argv[1].
    Main->StartArgument = name;
    Show();
    ASSERT_TRUE(WaitLoaded(5000)) << (Messages.empty() ? std::string() : Messages[0].Text.toStdString());
    EXPECT_EQ(Grid()->RowCount(), 3);
    EXPECT_EQ(Main->windowTitle(), Caption(shown));

    // A drop from a file manager, which writes the byte percent-encoded.
    Main->CloseDocument();
    QMimeData data;
    QByteArray uri = "file://";
    // Letters, digits and "/-._~" pass as they are; every other byte becomes a percent sign and
    // uppercase hex, so 0xE9 becomes "%E9".
    for (unsigned char c : bytes) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) uri += char(c);
        else uri += '%' + QByteArray::number(c, 16).toUpper();
    }
    data.setData("text/uri-list", uri + "\r\n");
    // The drop lands at the centre of OrvLabel1, in the window's coordinates; the enter event goes
    // first so the window can accept the drag before the drop.
    const QPoint at = Main->OrvLabel1->mapTo(Main, Main->OrvLabel1->rect().center());
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Main, &drop);
    ASSERT_TRUE(WaitLoaded(5000)) << (Messages.empty() ? std::string() : Messages[0].Text.toStdString());
    EXPECT_EQ(Grid()->RowCount(), 3);
    EXPECT_EQ(Main->windowTitle(), Caption(shown));
    EXPECT_TRUE(Messages.empty()) << Messages[0].Text.toStdString();
}

} // namespace
