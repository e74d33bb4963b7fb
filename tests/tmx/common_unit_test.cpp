// The reader's path for units of the usual shape against its general path: for each shape,
// whether the usual path takes the unit, and that both leave the same unit behind.
#include "tmx/TmxReader.h"
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
struct TShape {
    const char* Name;
    const char* Unit; // the text of one unit
    bool Common;      // read by the path for the usual shape
};

const TShape kShapes[] = {
    {"plain", "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>a</seg></tuv><tuv xml:lang=\"de\"><seg>b</seg></tuv></tu>", true},
    {"pretty, properties and a note",
     "<tu tuid=\"2\" creationdate=\"20200101T000000Z\" creationid=\"ann\">\n  <prop type=\"x-A\">Legal &lt;c&gt;</prop>\n"
     "  <prop type='x-B' other=\"o\">beta</prop>\n  <note>Checked &amp; ok</note>\n"
     "  <tuv xml:lang=\"en\" o-tmf=\"t\">\n    <seg> Caf\xC3\xA9 &amp; <bpt i=\"1\">&lt;b&gt;</bpt>x<ept i=\"1\"/> </seg>\n"
     "  </tuv>\n  <tuv lang=\"de\">\n    <seg></seg>\n  </tuv>\n</tu>",
     true},
    {"variant start tag without attributes", "<tu><tuv><seg>a</seg></tuv></tu>", true},
    {"property without type, unknown unit attribute",
     "<tu x-mine=\"1\" tuid=\"\"><prop>v</prop><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", true},
    {"note with an attribute", "<tu><note xml:lang=\"en\">n</note><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", false},
    {"segment with an attribute", "<tu><tuv xml:lang=\"en\"><seg id=\"1\">a</seg></tuv></tu>", false},
    {"note inside the variant, before the segment",
     "<tu><tuv xml:lang=\"en\"><note>n</note><seg>a</seg></tuv></tu>", false},
    {"property after the segment", "<tu><tuv xml:lang=\"en\"><seg>a</seg><prop type=\"t\">p</prop></tuv></tu>", false},
    {"a longer element name", "<tu><tuvx/><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", false},
    {"markup inside a unit attribute", "<tu tuid=\"a<tuv \"><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", false},
    {"markup inside a property", "<tu><prop type=\"t\">a<note>n</note></prop><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>",
     false},
    {"note after the variants", "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv><note>n</note></tu>", false},
    {"segment never closed", "<tu><tuv xml:lang=\"en\"><seg>a</tuv><tuv xml:lang=\"de\"><seg>b</seg></tuv></tu>", false},
    {"self-closing property", "<tu><prop type=\"t\"/><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", false},
    {"no variant", "<tu tuid=\"9\"><prop type=\"t\">p</prop></tu>", false},
    {"language without its closing quote", "<tu><tuv xml:lang=\"en><seg>a</seg></tuv></tu>", true},
    // The variant's start tag as it usually is, and near misses that take the longer way.
    {"languages in every form",
     "<tu><tuv xml:lang=\"en-GB\"><seg>a</seg></tuv><tuv xml:lang='fr'><seg>b</seg></tuv>"
     "<tuv  xml:lang=\"de\"><seg>c</seg></tuv><tuv xml:lang=\"\"><seg>d</seg></tuv>"
     "<tuv xml:lang=\"a>b\"><seg>e</seg></tuv><tuv xml:lang=\"it\" x=\"1\"><seg>f</seg></tuv>"
     "<tuv x-lang=\"es\" xml:lang=\"pt\"><seg>g</seg></tuv><tuv lang=\"nl\"><seg>h</seg></tuv>"
     "<tuv xml:lang=\"en-GB\">\n<seg>i</seg></tuv></tu>",
     true},
    {"end tag of the variant inside the segment",
     "<tu><tuv xml:lang=\"en\"><seg>a</tuv>b</seg></tuv><tuv xml:lang=\"de\"><seg>c</seg></tuv></tu>", false},
};

void PrintTo(const TShape& shape, std::ostream* out) { *out << shape.Name; }

class CommonUnit : public ::testing::TestWithParam<TShape> {
protected:
    // Turns the shared check on with both counters at zero for each shape. TearDown turns it off
    // again, since CommonUnitCheck is static and other tests would otherwise keep counting.
    void SetUp() override { TTmxReader::CommonUnitCheck = {true, 0, 0}; }
    void TearDown() override { TTmxReader::CommonUnitCheck = {false, 0, 0}; }
};

// The file holds exactly one unit, so the usual path can count at most one read per load.
TEST_P(CommonUnit, TakesTheUsualShapeAndReadsItAsTheGeneralPathDoes) {
    const TShape& shape = GetParam();
    const std::string file = std::string("<tmx><header/><body>") + shape.Unit + "</body></tmx>";
    // Whole, and in pieces of 3 bytes, so that the unit also arrives cut anywhere.
    TTMX whole;
    whole.LoadFromBytes(file);
    // Read counts the units the usual path took. Differed counts the units where that result did
    // not match the general path's, so it must stay zero in every case.
    const size_t read = TTmxReader::CommonUnitCheck.Read;
    EXPECT_EQ(read, shape.Common ? 1u : 0u);
    EXPECT_EQ(TTmxReader::CommonUnitCheck.Differed, 0u);
    TTMX pieces;
    LoadInPieces(pieces, file, 3);
    // The counters are not reset between the two loads, so the piecewise load must add the same
    // number again. For example, a Common shape gives 1 after the whole load and 2 after the
    // pieces.
    EXPECT_EQ(TTmxReader::CommonUnitCheck.Read, 2 * read);
    EXPECT_EQ(TTmxReader::CommonUnitCheck.Differed, 0u);
}

// gtest test names may hold only letters, digits and underscores, so every other character of Name
// becomes '_'; "pretty, properties and a note" turns into "pretty__properties_and_a_note".
INSTANTIATE_TEST_SUITE_P(Shapes, CommonUnit, ::testing::ValuesIn(kShapes), [](const auto& info) {
    std::string name;
    // The cast to unsigned char keeps bytes above 0x7F from reaching isalnum as negative values,
    // which is undefined behaviour.
    for (const char* c = info.param.Name; *c; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return name;
});
} // namespace
