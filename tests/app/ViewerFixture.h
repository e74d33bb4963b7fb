#pragma once
// A main window with its Find dialog and About box, as the program entry makes them, and
// a recorder that answers every message window with a real key press.
#include "grid/GridEditor.h"
#include "controls/OrvEdit.h"
#include "controls/OrvLabel.h"
#include "controls/OrvPanel.h"
#include "app/Viewer.h"
#include "app/fAbout.h"
#include "app/fFind.h"
#include "msgbox/fMsg.h"
#include "app/fTmx_Main.h"
#include "grid/orvGrid.h"
#include "msgbox/uMsgBox.h"
#include "tmx/uTMX.h"
#include "tests/support/modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace viewertest {

inline QString Fixture(const char* name) {
    return QString::fromUtf8(QUENLO_FIXTURES_DIR) + QStringLiteral("/app/") + QString::fromUtf8(name);
}

struct TShownMessage {
    QString Text;
    QString Caption;
    unsigned Style;
    bool OnTop = false;  // kept above every other window of the program
};

struct TKey {
    Qt::Key Key;
    Qt::KeyboardModifiers Mods;
};

class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitViewerResources();
        Main = new Tfrm_Main;
        Main->ReadingPauseMs = 0;   // every pause the reader offers, so tests can act in it
        Main->frm_Find = new Tfrm_Find(Main);
        Main->frmAbout = new TfrmAbout(Main);
        msgbox::BeforeShow = [this](TfrmMsg& w) {
            Messages.push_back({w.MessageText, w.CaptionText, w.Style,
                                bool(w.windowFlags() & Qt::WindowStaysOnTopHint)});
            TKey key{Qt::Key_Return, Qt::NoModifier};
            if (!Answers.empty()) {
                key = Answers.front();
                Answers.pop_front();
            }
            QPointer<TfrmMsg> form = &w;
            QTimer::singleShot(0, [form, key] {
                if (form) QTest::keyClick(form, key.Key, key.Mods);
                // A window a key did not close would hang the test: close it as no choice.
                if (form && form->isVisible()) form->close();
            });
        };
    }

    void TearDown() override {
        msgbox::BeforeShow = nullptr;
        delete Main;
        QApplication::processEvents();
    }

    void Show() {
        Main->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Main));
        Main->activateWindow();
        (void)QTest::qWaitForWindowActive(Main);
    }

    // Waits for the load started by a queued request (command line, drop) to finish.
    bool WaitLoaded(int ms = 20000) {
        return QTest::qWaitFor([this] { return Main->ViewGrid && !Main->Busy(); }, ms);
    }

    QString Caption(const QString& file) const { return QStringLiteral("Quenlo V1.0.1 : ") + file; }

    TOrvGrid* Grid() const { return Main->ViewGrid; }

    // The centre of a visible cell in the table's viewport.
    QPoint CellCentre(int c, int r) const {
        const TRect rc = Grid()->CellRect(c, r);
        return QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2);
    }

    void ClickCell(int c, int r) {
        QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(c, r));
    }

    Tfrm_Main* Main = nullptr;
    std::vector<TShownMessage> Messages;
    std::deque<TKey> Answers;
};

// A TMX file of `units` units in two languages, one element per line as tools write it,
// so that a read passes many times through the pending-message step.
inline QString WriteLargeTmx(const QTemporaryDir& dir, int units, const char* name = "large.tmx") {
    const QString path = dir.filePath(QString::fromLatin1(name));
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\">\n"
           "<header creationtool=\"t\" segtype=\"sentence\" o-tmf=\"t\" adminlang=\"en\" "
           "srclang=\"en\" datatype=\"plaintext\"/>\n<body>\n";
    for (int i = 1; i <= units; ++i) {
        out << "  <tu tuid=\"" << i << "\" creationdate=\"20190311T084512Z\">\n"
            << "    <tuv xml:lang=\"EN-US\">\n      <seg>Source sentence number " << i << "</seg>\n    </tuv>\n"
            << "    <tuv xml:lang=\"DE-DE\">\n      <seg>Quellsatz Nummer " << i << "</seg>\n    </tuv>\n"
            << "  </tu>\n";
    }
    out << "</body>\n</tmx>\n";
    return path;
}

} // namespace viewertest
