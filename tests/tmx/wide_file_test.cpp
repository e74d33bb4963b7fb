// A file with very many languages costs memory for the cells that hold text, not for
// every row times every column.
#include "tmx/TmxCellSource.h"
#include "tmx/TmxStore.h"
#include "tests/tmx/TmxTestUtil.h"
#include "tests/support/wide_tmx.h"
#include <gtest/gtest.h>

namespace {

TEST(WideFile, TwentyThousandLanguagesStoreOnlyTheirTexts) {
    const std::string bytes = WideTmx();
    ASSERT_GT(bytes.size(), 900u * 1000);
    TTMX doc;
    doc.LoadFromBytes(bytes);
    ASSERT_EQ(doc.Units.size(), 2000u);
    ASSERT_EQ(doc.Store()->LanguageCount(), 20000u);
    const TTmxStore& store = *doc.Store();
    // 2,000 rows by 20,004 columns are 40 million cells; 20,000 of them hold text.
    EXPECT_LT(store.RecordBytes(), 1000u * 1000);
    EXPECT_LT(store.MemoryBytes(), 8u << 20);
    TTmxCellSource source(doc.Store());
    EXPECT_EQ(source.ColCount(), 20004);
    EXPECT_EQ(source.RowCount(), 2001);
    std::u16string scratch;
    EXPECT_EQ(S(source.Text(4, 0, scratch)), "L0");
    EXPECT_EQ(S(source.Text(20003, 0, scratch)), "L19999");
    EXPECT_EQ(S(source.Text(20003, 2000, scratch)), "t19999");
    EXPECT_EQ(S(source.Text(20003, 1999, scratch)), "");
    EXPECT_EQ(S(source.Text(4 + 12345, 1235, scratch)), "t12345");
}

} // namespace
