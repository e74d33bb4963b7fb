// The message log that scripts driving the program from outside read: with
// QUENLO_MESSAGE_LOG set, each message window writes a line when it opens and one when
// it closes; without it nothing is written, and a log that cannot be written changes nothing.
#include "tests/msgbox/ModalHelper.h"
#include "msgbox/uMsgBox.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace msgtest;

namespace {

// Reads the whole file as raw bytes, so the non-ASCII case is compared byte for byte against its
// UTF-8 form; a file that cannot be opened gives an empty string.
std::string ReadAll(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh temporary folder, which is removed when the test ends, so log files from
// one test never reach the next.
class MessageLog : public ::testing::Test {
protected:
    // Unsetting the variable after every test keeps later tests in the same process from writing
    // to a log in a folder that no longer exists.
    void TearDown() override { unsetenv("QUENLO_MESSAGE_LOG"); }
    QTemporaryDir Dir;
};

TEST_F(MessageLog, EachWindowLogsItsTextWhenItOpensAndWhenItCloses) {
    struct Case {
        const char* Name;
        QString Text;
        // Line breaks in the message become single spaces, and other characters are written as
        // UTF-8: "Cannot open file\nno such file" is logged as "Cannot open file no such file".
        const char* Line; // the text as logged
    } const cases[] = {
        {"plain", QStringLiteral("Not enough memory to sort the table."), "Not enough memory to sort the table."},
        {"two lines", QStringLiteral("Cannot open file\nno such file"), "Cannot open file no such file"},
        {"not ASCII", QStringLiteral("caf\u00e9 \u65e5\u672c"), "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case logs to its own file named after the case, so the lines of an earlier case
        // cannot appear in a later case's log.
        const QString log = Dir.filePath(QString::fromLatin1(c.Name));
        setenv("QUENLO_MESSAGE_LOG", log.toLocal8Bit().constData(), 1);
        std::string whileOpen;
        const int r = Answer([&] { return MsgInfo(c.Text); }, [&](TfrmMsg& f) {
            // Reading the log before pressing Return checks that the "shown" line is already there
            // while the window is still open.
            whileOpen = ReadAll(log);
            QTest::keyClick(&f, Qt::Key_Return);
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(whileOpen, std::string("shown ") + c.Line + "\n");
        EXPECT_EQ(ReadAll(log), std::string("shown ") + c.Line + "\nclosed " + c.Line + "\n");
    }
}

TEST_F(MessageLog, WithoutTheVariableOrWithAnUnwritableLogTheWindowIsTheSame) {
    const QString inFolder = Dir.filePath(QStringLiteral("log"));
    const QByteArray folder = Dir.path().toLocal8Bit();
    struct Case {
        const char* Name;
        const char* Value; // null: the variable is not set
    } const cases[] = {
        {"unset", nullptr},
        {"empty", ""},
        {"a folder", folder.constData()},
        {"no such folder", "/nonexistent-folder/log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string value = c.Value ? c.Value : "";
        // A null value removes the variable, and an empty string sets it to empty; these are two
        // distinct cases.
        if (c.Value) setenv("QUENLO_MESSAGE_LOG", value.c_str(), 1);
        else unsetenv("QUENLO_MESSAGE_LOG");
        QString title;
        const int r = Answer([] { return MsgInfo(QStringLiteral("Count: 3")); }, [&](TfrmMsg& f) {
            title = f.TitlePart;
            QTest::keyClick(&f, Qt::Key_Return);
        });
        EXPECT_EQ(r, IDOK);
        EXPECT_EQ(title, QStringLiteral("Count: 3"));
        // None of the four values may leave a file named "log" in the temporary folder.
        EXPECT_FALSE(QFile::exists(inFolder));
    }
    // After all four cases the temporary folder must still be empty, so no value caused anything
    // to be written there.
    EXPECT_EQ(QDir(Dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 0);
}

}  // namespace
