// View > Languages...: hiding and showing language columns, and what the table does with
// columns hidden: drawing, copying, finding, moving the cursor, moving columns, sorting.
#include "tests/app/ViewerFixture.h"
#include "controls/OrvEdit.h"
#include "app/FilterBar.h"
#include "app/fLanguages.h"
#include "tests/support/shared_samples.h"
#include "tests/support/wide_tmx.h"

#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyle>
#include <QWheelEvent>

#include <functional>

#include <QFile>
#include <QTemporaryDir>

using namespace viewertest;

namespace {

// Three units in EN, DE, FR (or without DE): columns Id, Creation Date, Change Date, then
// the languages in that order.
//   1: apple  | Apfel   | pomme
//   2: cherry | Kirsche | cerise
//   3: banana | Banane  | banane
QString WriteFruits(const QTemporaryDir& dir, bool withGerman) {
    const QString path = dir.filePath(withGerman ? "fruits.tmx" : "fruits_en_fr.tmx");
    std::ofstream out(path.toStdString(), std::ios::binary);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"EN\"/><body>\n";
    const char* units[][3] = {{"apple", "Apfel", "pomme"}, {"cherry", "Kirsche", "cerise"}, {"banana", "Banane", "banane"}};
    int id = 0;
    for (const auto& u : units) {
        out << "<tu tuid=\"" << ++id << "\" creationdate=\"20200101T000000Z\">"
            << "<tuv xml:lang=\"EN\"><seg>" << u[0] << "</seg></tuv>";
        if (withGerman) out << "<tuv xml:lang=\"DE\"><seg>" << u[1] << "</seg></tuv>";
        out << "<tuv xml:lang=\"FR\"><seg>" << u[2] << "</seg></tuv></tu>\n";
    }
    out << "</body></tmx>\n";
    return path;
}

constexpr int EN = 4, DE = 5, FR = 6;  // logical columns of the fruits

class ViewerLanguages : public ViewerTest {
protected:
    // Opens View > Languages..., lets act work the dialog as a user (it ends with OK or
    // Cancel), and waits until the dialog has gone.
    void Languages(const std::function<void(TfrmLanguages&)>& act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<TfrmLanguages*>(QApplication::activeModalWidget());
            if (!dialog) return;
            QPointer<TfrmLanguages> guard = dialog;
            act(*dialog);
            ran = true;
            if (guard && guard->isVisible()) guard->reject();  // a test that forgot to close it
        });
        ASSERT_TRUE(Main->mnu_Languages->isEnabled());
        Main->mnu_Languages->trigger();
        EXPECT_TRUE(ran);
        Main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(Main));
    }
    // Ticks or unticks the listed language in row `row` of the dialog's list with the mouse.
    static void ClickCheck(TfrmLanguages& d, int row) {
        QListView* list = d.lst_Languages;
        const QRect item = list->visualRect(list->model()->index(row, 0));
        const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
        const int box = list->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, list);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(item.left() + margin + box / 2, item.center().y()));
    }
    static QStringList Listed(TfrmLanguages& d) {
        QStringList out;
        for (int r = 0; r < d.lst_Languages->model()->rowCount(); ++r)
            out << d.lst_Languages->model()->index(r, 0).data().toString();
        return out;
    }
    static bool Checked(TfrmLanguages& d, int row) {
        return d.lst_Languages->model()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
    }
    // Hides exactly the languages named (by their codes), with Space on each, then OK.
    void Hide(const QStringList& codes) {
        Languages([&](TfrmLanguages& d) {
            for (int r = 0; r < d.lst_Languages->model()->rowCount(); ++r) {
                if (Checked(d, r) == !codes.contains(Listed(d)[r])) continue;
                d.lst_Languages->setCurrentIndex(d.lst_Languages->model()->index(r, 0));
                QTest::keyClick(d.lst_Languages, Qt::Key_Space);
            }
            QTest::mouseClick(d.bt_OK, Qt::LeftButton);
        });
    }
    QStringList Header() const { return Grid()->Rows(0).mid(1); }
    QString CopyAll() {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        Main->activateWindow();
        Grid()->setFocus();
        QTest::keyClick(Main, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(Main, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    }
    QImage GrabTable() {
        Grid()->viewport()->repaint();
        return Grid()->viewport()->grab().toImage();
    }

    QTemporaryDir Dir;
};

TEST_F(ViewerLanguages, ItemFollowsTheTable) {
    Show();
    EXPECT_FALSE(Main->mnu_Languages->isEnabled());
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    EXPECT_TRUE(Main->mnu_Languages->isEnabled());
    Main->CloseDocument();
    EXPECT_FALSE(Main->mnu_Languages->isEnabled());
}

TEST_F(ViewerLanguages, DialogListsTheLanguagesAndHidesWhatIsUnticked) {
    Show();
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    ASSERT_EQ(Header(), (QStringList{"Id", "Creation Date", "Change Date", "EN", "DE", "FR"}));
    // Cancel changes nothing, whatever was ticked.
    Languages([&](TfrmLanguages& d) {
        EXPECT_EQ(Listed(d), (QStringList{"EN", "DE", "FR"}));
        EXPECT_FALSE(d.txt_Filter);  // three languages need no filter
        EXPECT_EQ(d.lbl_Count->text(), "3 of 3 languages shown");
        ClickCheck(d, 1);
        EXPECT_FALSE(Checked(d, 1));
        EXPECT_EQ(d.lbl_Count->text(), "2 of 3 languages shown");
        QTest::mouseClick(d.bt_Cancel, Qt::LeftButton);
    });
    EXPECT_EQ(Header(), (QStringList{"Id", "Creation Date", "Change Date", "EN", "DE", "FR"}));
    // A click on DE's box, OK: DE goes.
    Languages([&](TfrmLanguages& d) {
        ClickCheck(d, 1);
        QTest::mouseClick(d.bt_OK, Qt::LeftButton);
    });
    EXPECT_EQ(Header(), (QStringList{"Id", "Creation Date", "Change Date", "EN", "FR"}));
    EXPECT_TRUE(Grid()->ColumnHidden(DE));
    bool releaseOwed = false;
    // The dialog shows it unticked; "Hide all" then Return (OK is the default): every
    // language hidden, Id and dates stay.
    Languages([&](TfrmLanguages& d) {
        EXPECT_TRUE(Checked(d, 0));
        EXPECT_FALSE(Checked(d, 1));
        QTest::mouseClick(d.bt_HideAll, Qt::LeftButton);
        EXPECT_EQ(d.lbl_Count->text(), "0 of 3 languages shown");
        // Return: the release goes to whichever window has the keyboard by then, and the
        // table would take it for a request to open its editor.
        QTest::keyPress(d.lst_Languages, Qt::Key_Return);
        if (d.isVisible()) QTest::keyRelease(d.lst_Languages, Qt::Key_Return);
        else releaseOwed = true;
    });
    if (releaseOwed) QTest::keyRelease(Grid(), Qt::Key_Return);
    EXPECT_EQ(Header(), (QStringList{"Id", "Creation Date", "Change Date"}));
    EXPECT_TRUE(Grid()->Editor()->isHidden());
    EXPECT_EQ(CopyAll(), "Id\tCreation Date\tChange Date\r\n1\t2020-01-01\t\r\n2\t2020-01-01\t\r\n3\t2020-01-01\t");
    // "Show all" brings every one back in its place.
    Languages([&](TfrmLanguages& d) {
        QTest::mouseClick(d.bt_ShowAll, Qt::LeftButton);
        QTest::mouseClick(d.bt_OK, Qt::LeftButton);
    });
    EXPECT_EQ(Header(), (QStringList{"Id", "Creation Date", "Change Date", "EN", "DE", "FR"}));
    EXPECT_TRUE(Grid()->HiddenColumns().empty());
}

// With DE hidden the table is, pixel for pixel and on the clipboard, the table of the same
// file written without DE.
TEST_F(ViewerLanguages, HiddenColumnIsNeitherDrawnNorCopied) {
    Show();
    OpenAndWait(WriteFruits(Dir, false));
    ASSERT_TRUE(Grid());
    const QImage without = GrabTable();
    const QString copiedWithout = CopyAll();
    ASSERT_TRUE(copiedWithout.contains("pomme"));

    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    EXPECT_NE(GrabTable(), without);
    Hide({"DE"});
    std::vector<int> drawn;
    Grid()->OnDrawCell = [&drawn](TStringGrid* g, int c, int, const TRect&, TGridDrawState) {
        drawn.push_back(g->LogicalCol(c));
    };
    Grid()->SetSelection({1, 1, 1, 1});
    EXPECT_EQ(GrabTable(), without);
    Grid()->OnDrawCell = nullptr;
    EXPECT_FALSE(drawn.empty());
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), DE), 0);
    EXPECT_EQ(Grid()->CellRect(4, 0).Right + 1, Grid()->CellRect(5, 0).Left);  // FR right after EN
    const QString copied = CopyAll();
    EXPECT_EQ(copied, copiedWithout);
    EXPECT_FALSE(copied.contains("Apfel"));
}

TEST_F(ViewerLanguages, FindAndTheCursorPassHiddenColumnsBy) {
    Show();
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    Hide({"DE"});
    ClickCell(4, 1);  // EN of unit 1
    QTest::keyClick(Grid(), Qt::Key_Right);
    EXPECT_EQ(Grid()->LogicalCol(Grid()->Col()), FR);
    QTest::keyClick(Grid(), Qt::Key_Left);
    EXPECT_EQ(Grid()->LogicalCol(Grid()->Col()), EN);
    QTest::keyClick(Grid(), Qt::Key_End);
    EXPECT_EQ(Grid()->LogicalCol(Grid()->Col()), FR);

    // "Kirsche" is only in DE: not found, and the answer No to starting again ends it.
    ClickCell(4, 1);
    Answers.push_back({Qt::Key_N, Qt::AltModifier});
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(Main->frm_Find->txt_Find, "kirsche");
    QTest::keyClick(Main->frm_Find->txt_Find, Qt::Key_Return);
    ASSERT_EQ(Messages.size(), 1u);
    EXPECT_TRUE(Messages[0].Text.startsWith("Cannot find text: 'kirsche'")) << Messages[0].Text.toStdString();
    EXPECT_EQ(QPoint(Grid()->Col(), Grid()->Row()), QPoint(4, 1));
    // "banan" is in EN, DE and FR of unit 3: the next find lands on FR, passing DE by.
    Main->frm_Find->txt_Find->clear();
    QTest::keyClicks(Main->frm_Find->txt_Find, "banan");
    QTest::keyClick(Main->frm_Find->txt_Find, Qt::Key_Return);
    EXPECT_EQ(QPoint(Grid()->LogicalCol(Grid()->Col()), Grid()->Row()), QPoint(EN, 3));
    QTest::keyClick(Main->frm_Find->txt_Find, Qt::Key_Return);
    EXPECT_EQ(QPoint(Grid()->LogicalCol(Grid()->Col()), Grid()->Row()), QPoint(FR, 3));
    EXPECT_EQ(Messages.size(), 1u);
}

// Widths and moves made with the mouse survive hiding and showing.
TEST_F(ViewerLanguages, ShownAgainInItsPlaceAtItsWidth) {
    Show();
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    QWidget* vp = Grid()->viewport();
    const auto centre = [&](int c) {
        const TRect r = Grid()->CellRect(c, 0);
        return QPoint((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    };
    // DE made narrower by dragging its right border from 180 to 120.
    const TRect de = Grid()->CellRect(5, 0);
    QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(de.Right, 5));
    QTest::mouseMove(vp, QPoint(de.Right - 60, 5));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(de.Right - 60, 5));
    ASSERT_EQ(Grid()->ColWidths(5), 120);
    // FR dragged onto EN: FR EN DE.
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(6));
    QTest::mouseMove(vp, centre(4));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(4));
    ASSERT_EQ(Header().mid(3), (QStringList{"FR", "EN", "DE"}));

    Hide({"DE"});
    EXPECT_EQ(Header().mid(3), (QStringList{"FR", "EN"}));
    Hide({});
    EXPECT_EQ(Header().mid(3), (QStringList{"FR", "EN", "DE"}));
    EXPECT_EQ(Grid()->ColWidths(6), 120);
    EXPECT_EQ(Grid()->ColWidths(4), 180);
    EXPECT_EQ(Grid()->Cells(6, 2), "Kirsche");  // cells under their header

    // EN hidden, DE dragged onto FR: DE FR, and EN comes back after FR, its left neighbour.
    Hide({"EN"});
    QTest::mousePress(vp, Qt::LeftButton, {}, centre(5));
    QTest::mouseMove(vp, centre(4));
    QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(4));
    ASSERT_EQ(Header().mid(3), (QStringList{"DE", "FR"}));
    Hide({});
    EXPECT_EQ(Header().mid(3), (QStringList{"DE", "FR", "EN"}));
    EXPECT_EQ(Grid()->Rows(1).mid(4), (QStringList{"Apfel", "pomme", "apple"}));
}

TEST_F(ViewerLanguages, SortingWithAColumnHiddenMovesItsCellsWithTheRows) {
    Show();
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    Hide({"DE"});
    // A click at the right end of FR's header sorts by FR: banane, cerise, pomme.
    const TRect fr = Grid()->CellRect(5, 0);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, QPoint(fr.Right - 6, (fr.Top + fr.Bottom) / 2));
    WaitSorted();
    ASSERT_EQ(Grid()->Cols(5).mid(1), (QStringList{"banane", "cerise", "pomme"}));
    EXPECT_EQ(Grid()->SortedCol, 5);
    // Zooming in with Ctrl and the wheel keeps DE hidden.
    const int size = Grid()->Font().Size();
    const QPoint p = CellCentre(4, 1);
    QWheelEvent wheel(p, Grid()->viewport()->mapToGlobal(p), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Grid()->viewport(), &wheel);
    EXPECT_EQ(Grid()->Font().Size(), size + 1);
    EXPECT_EQ(Header().mid(3), (QStringList{"EN", "FR"}));
    Hide({});
    EXPECT_EQ(Grid()->Cols(5).mid(1), (QStringList{"Banane", "Kirsche", "Apfel"}));
    EXPECT_EQ(Grid()->Cols(1).mid(1), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(Grid()->SortedCol, 6);  // the mark stays on FR
    Hide({"FR"});
    EXPECT_EQ(Grid()->SortedCol, -1);
    Hide({"EN"});
    EXPECT_EQ(Grid()->SortedCol, 5);  // and comes back with it
    // Sorting by EN while DE and FR are hidden, then both shown: rows whole.
    Hide({"DE", "FR"});
    const TRect en = Grid()->CellRect(4, 0);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, QPoint(en.Right - 6, (en.Top + en.Bottom) / 2));
    WaitSorted();
    Hide({});
    EXPECT_EQ(Grid()->Rows(1).mid(4), (QStringList{"apple", "Apfel", "pomme"}));
    EXPECT_EQ(Grid()->Rows(3).mid(4), (QStringList{"cherry", "Kirsche", "cerise"}));
}

// 20,000 languages: the filter narrows the list as one types; "Hide all" acts on the
// languages listed only.
TEST_F(ViewerLanguages, ManyLanguagesAreFilteredAsOneTypes) {
    const QString path = Dir.filePath("wide.tmx");
    {
        std::ofstream out(path.toStdString(), std::ios::binary);
        out << WideTmx();
    }
    Show();
    OpenAndWait(path);
    ASSERT_TRUE(Grid());
    ASSERT_EQ(Grid()->ColCount(), 20004);
    Languages([&](TfrmLanguages& d) {
        ASSERT_TRUE(d.txt_Filter);
        EXPECT_EQ(d.focusWidget(), d.txt_Filter);  // typing goes straight into the filter
        EXPECT_EQ(d.lst_Languages->model()->rowCount(), 20000);
        QTest::keyClicks(d.txt_Filter, "l1999");
        EXPECT_EQ(Listed(d), (QStringList{"L1999", "L19990", "L19991", "L19992", "L19993", "L19994", "L19995",
                                          "L19996", "L19997", "L19998", "L19999"}));
        QTest::mouseClick(d.bt_HideAll, Qt::LeftButton);
        // Down from the filter into the list: Space ticks L1999 again, Down, Space: L19990.
        QTest::keyClick(d.txt_Filter, Qt::Key_Down);
        EXPECT_EQ(d.focusWidget(), d.lst_Languages);
        QTest::keyClick(d.lst_Languages, Qt::Key_Space);
        QTest::keyClick(d.lst_Languages, Qt::Key_Down);
        QTest::keyClick(d.lst_Languages, Qt::Key_Space);
        EXPECT_TRUE(Checked(d, 0));
        EXPECT_TRUE(Checked(d, 1));
        EXPECT_FALSE(Checked(d, 2));
        QTest::mouseClick(d.bt_HideAll, Qt::LeftButton);
        d.txt_Filter->setFocus();
        QTest::keyClick(d.txt_Filter, Qt::Key_End);
        QTest::keyClick(d.txt_Filter, Qt::Key_Backspace);  // "l199": more listed, those still ticked
        EXPECT_EQ(d.lst_Languages->model()->rowCount(), 111);
        EXPECT_TRUE(Checked(d, 0));  // L199
        EXPECT_EQ(d.lbl_Count->text(), QStringLiteral("%1 of %2 languages shown")
                                           .arg(QLocale().toString(19989), QLocale().toString(20000)));
        QTest::mouseClick(d.bt_OK, Qt::LeftButton);
    });
    EXPECT_EQ(Grid()->ColCount(), 20004 - 11);
    EXPECT_EQ(Grid()->Cells(Grid()->ColCount() - 1, 0), "L19989");
    QTest::keyClick(Grid(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(Grid()->Cells(Grid()->Col(), 0), "L19989");
}

// A real memory of 64 languages: the filter finds a language and its regional variants.
TEST_F(ViewerLanguages, SampleWithSixtyFourLanguages) {
    QUENLO_SKIP_WITHOUT_SAMPLES();
    Show();
    OpenAndWait(QStringLiteral(QUENLO_SAMPLES_DIR "/zanata_zanata-platform/default-valid-tm.tmx"));
    ASSERT_TRUE(Grid());
    ASSERT_EQ(Grid()->ColCount(), 4 + 64);
    Languages([&](TfrmLanguages& d) {
        ASSERT_TRUE(d.txt_Filter);
        QTest::keyClicks(d.txt_Filter, "FR");
        EXPECT_EQ(Listed(d), (QStringList{"FR", "FR-FR"}));  // the table writes codes in capitals
        QTest::mouseClick(d.bt_HideAll, Qt::LeftButton);
        QTest::mouseClick(d.bt_OK, Qt::LeftButton);
    });
    EXPECT_EQ(Grid()->ColCount(), 4 + 62);
    const QStringList header = CopyAll().section(QStringLiteral("\r\n"), 0, 0).split(u'\t');
    EXPECT_EQ(header.size(), 3 + 62);
    EXPECT_FALSE(header.contains("FR"));
    EXPECT_FALSE(header.contains("FR-FR"));
    EXPECT_TRUE(header.contains("FI-FI"));
}

}  // namespace

// The filter over all columns searches the columns shown: hiding a language drops the rows
// only it matched, and showing it again brings them back.
TEST_F(ViewerLanguages, FilterOverAllColumnsSearchesTheColumnsShown) {
    Show();
    OpenAndWait(WriteFruits(Dir, true));
    ASSERT_TRUE(Grid());
    QTest::keyClick(Main, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(Main->FilterBar && Main->FilterBar->isVisible());
    const auto settle = [this] { return QTest::qWaitFor([this] { return !Main->FilterBar->Running(); }, 10000); };
    QTest::keyClicks(Main->FilterBar->edt_Filter, QStringLiteral("ki"));   // Kirsche (DE) only
    ASSERT_TRUE(settle());
    EXPECT_EQ(Grid()->RowCount(), 2);
    Hide({"DE"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(Grid()->RowCount(), 1);   // the header row alone
    Hide({"DE", "EN", "FR"});
    ASSERT_TRUE(settle());
    EXPECT_EQ(Grid()->RowCount(), 1);
    Hide({});
    ASSERT_TRUE(settle());
    EXPECT_EQ(Grid()->RowCount(), 2);
    EXPECT_EQ(Grid()->Cells(1, 1), "2");
}

namespace {
class ViewerLanguagesRtl : public ViewerTest {};

TEST_F(ViewerLanguagesRtl, RightToLeftColumnsAreThoseOfLanguagesWrittenSo) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.tmx");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<tmx><body><tu><tuv xml:lang=\"en\"><seg>Open</seg></tuv>"
            "<tuv xml:lang=\"ar-SA\"><seg>\xD8\xA7\xD9\x81\xD8\xAA\xD8\xAD</seg></tuv>"
            "<tuv xml:lang=\"he\"><seg>\xD7\xA4\xD7\xAA\xD7\x97</seg></tuv></tu></body></tmx>");
    f.close();
    Show();
    OpenAndWait(path);
    TOrvGrid* g = Grid();
    ASSERT_TRUE(g);
    ASSERT_EQ(g->Cells(4, 0), "EN");
    ASSERT_EQ(g->Cells(5, 0), "AR-SA");
    // Off until asked for: every column reads left to right.
    EXPECT_FALSE(Main->mnu_RightToLeftColumns->isChecked());
    for (int c = 1; c < g->ColCount(); ++c) EXPECT_FALSE(g->ColumnRightToLeft(c)) << c;
    Main->mnu_RightToLeftColumns->trigger();
    EXPECT_FALSE(g->ColumnRightToLeft(4));
    EXPECT_TRUE(g->ColumnRightToLeft(5));
    EXPECT_TRUE(g->ColumnRightToLeft(6));
    EXPECT_FALSE(g->RightToLeft());  // the table itself is not mirrored
    Main->mnu_RightToLeftColumns->trigger();
    EXPECT_FALSE(g->ColumnRightToLeft(5));
}
} // namespace
