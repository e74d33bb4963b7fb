// Files made to be hard on what shows one unit, one file or its languages (a million
// properties, attributes, notes or variants in one unit, names a megabyte long, 20,000
// languages): each opens, and the details panel, File > Properties, View > Languages,
// the filter bar's list and the hint show a bounded text that says what it left out.
#include "app/DetailsText.h"
#include "app/DetailsView.h"
#include "app/FilterBar.h"
#include "app/PropertiesDialog.h"
#include "app/UnitDetailsPanel.h"
#include "app/ViewerText.h"
#include "app/fLanguages.h"
#include "tests/app/ViewerFixture.h"
#include "tests/support/hostile_tmx.h"

#include <QComboBox>
#include <QListView>

#include <functional>

using namespace viewertest;
using hostile::TShape;

namespace {

constexpr int kIdCol = 1, kLanguageCol = 4;

// A name or a code cut where the views cut them: the first characters and an ellipsis.
QString Cut(size_t limit, char c) { return QString(qsizetype(limit), QChar::fromLatin1(c)) + QChar(0x2026); }
QString More(const char* what) { return QString::fromUtf8("\u2026 and ") + QString::fromUtf8(what); }

struct TExpected {
    TShape Shape;
    int Units;
    QStringList IdColumn, LanguageColumn, Properties;  // lines each shows, among others
    QString FirstLanguage;                             // as the languages dialog lists it
};

std::vector<TExpected> Expectations() {
    const QString longName = Cut(kDetailNameLimit, 'x'), longCode = Cut(kShownCodeLimit, 'X');
    return {
        {TShape::Properties, 2, {More("999,500 more properties")}, {More("999,500 more properties")}, {"EN: 2"}, "EN"},
        {TShape::VariantAttributes, 2, {"a499: v", More("999,500 more attributes")},
         {"a0: v", More("999,500 more attributes")}, {"EN: 2"}, "EN"},
        {TShape::Notes, 2, {"n0", "n499", More("999,500 more notes")}, {More("999,500 more notes")}, {"EN: 2"}, "EN"},
        {TShape::Variants, 2, {"Variant EN", More("999,500 more variants")},
         {"Variant EN (500 of 1,000,000)", More("999,500 more variants")}, {"EN: 1,000,001"}, "EN"},
        {TShape::LongLanguage, 2, {"Variant " + longCode, "Language: " + longCode}, {"Language: " + longCode},
         {longCode + ": 1"}, longCode},
        {TShape::LongAttributeName, 2, {longName + ": v"}, {longName + ": v", "Variant EN"}, {"EN: 2"}, "EN"},
        {TShape::LongPropertyType, 2, {longName + ": v"}, {longName + ": v"}, {"EN: 2"}, "EN"},
        {TShape::LanguagesApart, hostile::kManyLanguages, {"Variant L0"}, {"Variant L0"},
         {"L499: 1", More("19,500 more languages")}, "L0"},
        {TShape::LanguagesTogether, 2, {"Variant L499", More("19,500 more variants")}, {"Variant L0"},
         {"L0: 1", More("19,502 more languages")}, "L0"},
    };
}

// Every line of a view short enough to lay out at once, and not too many of them.
void ExpectBounded(const QString& text, const char* where) {
    const QStringList lines = text.split(u'\n');
    EXPECT_LE(size_t(lines.size()), kDetailLineLimit + 200) << where;
    EXPECT_LE(size_t(text.size()), kDetailCharLimit + 2 * kDetailValueLimit) << where;
    for (const QString& line : lines)
        ASSERT_LE(size_t(line.size()), kDetailNameLimit + kDetailValueLimit + 4) << where;
}

void ExpectLines(const QString& text, const QStringList& wanted, const char* where) {
    const QStringList lines = text.split(u'\n');
    for (const QString& line : wanted)
        EXPECT_TRUE(lines.contains(line)) << where << ": " << line.left(300).toStdString();
}

class ViewerHostileShapes : public ViewerTest, public ::testing::WithParamInterface<TExpected> {
protected:
    void Open() {
        const QString path = Dir.filePath(QStringLiteral("hostile.tmx"));
        {
            std::ofstream out(path.toStdString(), std::ios::binary);
            out << hostile::Tmx(GetParam().Shape);
        }
        Show();
        ASSERT_TRUE(OpenAndWait(path, 120000));
        ASSERT_TRUE(Grid());
        ASSERT_TRUE(Messages.empty()) << Messages[0].Text.toStdString();
    }
    // The panel's text once it shows the unit at the cursor.
    QString PanelAt(int col) {
        Grid()->FocusCell(col, 1);
        if (!Main->UnitDetails || !Main->UnitDetails->isVisible()) QTest::keyClick(Grid(), Qt::Key_F4);
        if (!Main->UnitDetails) return {};
        TDetailsView* view = Main->UnitDetails->View();
        EXPECT_TRUE(QTest::qWaitFor([&] { return view->toPlainText().contains(QStringLiteral("Id: 1")); }, 5000));
        view->viewport()->repaint();
        return view->toPlainText();
    }
    // The modal dialog Item opens, given to Read before it is closed.
    void Modal(QAction* item, const std::function<void(QWidget&)>& read) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog) return;
            dialog->repaint();
            read(*dialog);
            ran = true;
            QMetaObject::invokeMethod(dialog, "reject");
        });
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        EXPECT_TRUE(ran);
    }

    QTemporaryDir Dir;
};

TEST_P(ViewerHostileShapes, EveryViewOfTheUnitAndTheFileIsBounded) {
    const TExpected& e = GetParam();
    Open();
    ASSERT_TRUE(Grid());
    EXPECT_EQ(Grid()->RowCount(), e.Units + 1);
    EXPECT_FALSE(Grid()->grab().isNull());

    // F4 in the Id column (every variant), then in the first language's column.
    const QString id = PanelAt(kIdCol);
    ExpectBounded(id, "details, Id column");
    ExpectLines(id, e.IdColumn, "details, Id column");
    Main->UnitDetails->View()->clear();
    const QString language = PanelAt(kLanguageCol);
    ExpectBounded(language, "details, language column");
    ExpectLines(language, e.LanguageColumn, "details, language column");

    Modal(Main->mnu_Properties, [&](QWidget& dialog) {
        auto* properties = qobject_cast<TPropertiesDialog*>(&dialog);
        ASSERT_TRUE(properties);
        const QString text = properties->View()->toPlainText();
        ExpectBounded(text, "properties");
        ExpectLines(text, e.Properties, "properties");
    });

    Modal(Main->mnu_Languages, [&](QWidget& dialog) {
        auto* languages = qobject_cast<TfrmLanguages*>(&dialog);
        ASSERT_TRUE(languages);
        QAbstractItemModel* model = languages->lst_Languages->model();
        ASSERT_EQ(model->rowCount(), Grid()->ColCount() - kLanguageCol);
        EXPECT_EQ(model->index(0, 0).data().toString(), e.FirstLanguage);
        for (int r = 0; r < model->rowCount(); ++r)
            ASSERT_LE(size_t(model->index(r, 0).data().toString().size()), kShownCodeLimit + 1) << r;
    });

    // The filter bar's list of columns: every language, each cut as a code is cut.
    Main->mnu_Filter->trigger();
    ASSERT_TRUE(Main->FilterBar && Main->FilterBar->isVisible());
    QComboBox* columns = Main->FilterBar->cmb_FilterColumn;
    ASSERT_EQ(columns->count(), Grid()->ColCount() - kLanguageCol + 1);
    EXPECT_EQ(columns->itemText(1), e.FirstLanguage);
    for (int i = 1; i < columns->count(); ++i) ASSERT_LE(size_t(columns->itemText(i).size()), kShownCodeLimit + 1) << i;
    EXPECT_LE(columns->width(), Main->width());
    EXPECT_FALSE(Main->grab().isNull());

    // The hint over the first language's header and its first cell: no more than a screenful.
    for (int r : {0, 1}) {
        const TRect rc = Grid()->CellRect(kLanguageCol, r);
        QTest::mouseMove(Grid()->viewport(), QPoint((rc.Left + rc.Right) / 2, (rc.Top + rc.Bottom) / 2));
        const QString hint = Grid()->toolTip();
        EXPECT_LE(hint.size(), 2500) << r;
        EXPECT_LE(hint.count(QStringLiteral("<br>")), 40) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ViewerHostileShapes, ::testing::ValuesIn(Expectations()),
                         [](const ::testing::TestParamInfo<TExpected>& info) {
                             for (const auto& s : hostile::kShapes)
                                 if (s.Shape == info.param.Shape) return std::string(s.Name);
                             return std::string("unknown");
                         });

} // namespace
