// Every script a memory holds reads whole at the default row height: letters drawn in a
// fallback font (CJK, Hangul, Arabic, Hebrew, Thai, Devanagari) lose no ink to the row
// and sit on the line Latin text sits on, whatever that font's own line metrics say.
#include "tests/grid/GridTestSupport.h"
#include "tests/grid/InkSupport.h"

#include <QFontDatabase>
#include <gtest/gtest.h>

namespace {

struct ScriptCase {
    const char* name;
    const char* text;
    QFontDatabase::WritingSystem script;
    bool onTheBaseline;  // its letters stand on the baseline as Latin capitals do
};

void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class ScriptRows : public ::testing::TestWithParam<ScriptCase> {};

TEST_P(ScriptRows, ReadWholeAtTheDefaultRowHeight) {
    const ScriptCase& c = GetParam();
    if (QFontDatabase::families(c.script).isEmpty())
        GTEST_SKIP() << "no font for " << c.name << " is installed (Debian: fonts-noto-cjk, fonts-noto-core)";
    auto g = MakeGrid(4, 4, 700, 300);
    g->SetBackColor(clWhite);
    g->SetAlternatingBackColor(clWhite);
    g->SetColWidths(2, 400);
    ASSERT_EQ(g->RowHeights(1), g->DefaultRowHeight());
    const QString text = QString::fromUtf8(c.text);
    g->SetCells(2, 1, text);
    g->SetCells(2, 2, QStringLiteral("HIME"));
    const QImage img = Render(*g);
    const auto inside = [&](int row) {
        const TRect rc = g->CellRect(2, row);
        return QRect(QPoint(rc.Left + 2, rc.Top), QPoint(rc.Right - 3, rc.Bottom - 1));
    };
    const TInk ink = InkOf(img, inside(1));
    const TInk latin = InkOf(img, inside(2));
    const TRect cell = g->CellRect(2, 1);
    EXPECT_EQ(ink.Height(), FreeInkHeight(g->Font(), text)) << "ink cut by the row";
    EXPECT_GT(ink.Top, cell.Top);
    EXPECT_LT(ink.Bottom, cell.Bottom);
    if (c.onTheBaseline) {
        // Row 2 lies one row lower: its capitals' centre, moved up a row, is where these sit.
        const double latinCentre = latin.Centre() - (g->CellRect(2, 2).Top - cell.Top);
        EXPECT_NEAR(ink.Centre(), latinCentre, 1.0) << "sits apart from the Latin line";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, ScriptRows,
    ::testing::Values(ScriptCase{"Chinese", "这是一个测试。", QFontDatabase::SimplifiedChinese, true},
                      ScriptCase{"Japanese", "「設定」を選択", QFontDatabase::Japanese, true},
                      ScriptCase{"Korean", "설정을 선택하십시오", QFontDatabase::Korean, true},
                      ScriptCase{"Arabic", "افتح الملف", QFontDatabase::Arabic, false},
                      ScriptCase{"Hebrew", "בחר שם", QFontDatabase::Hebrew, true},
                      ScriptCase{"Thai", "เปิดไฟล์ที่เลือก", QFontDatabase::Thai, false},
                      ScriptCase{"Devanagari", "फ़ाइल खोलें", QFontDatabase::Devanagari, false}),
    [](const ::testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

}  // namespace
