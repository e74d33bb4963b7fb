// How a file ends (complete, cut short, not a memory at all) and the problems met on the way.
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
// Three units: the second has a line break inside its segment and the third sits on one line. The
// strings "three", "</tu>\n</body>" and "</body>" each occur once, so the cuts taken below land at
// known places.
const std::string kFile =
    "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">\n<header srclang=\"en\"/>\n<body>\n"
    "<tu tuid=\"1\">\n  <tuv xml:lang=\"en\"><seg>one</seg></tuv>\n</tu>\n"
    "<tu tuid=\"2\">\n  <tuv xml:lang=\"en\"><seg>two\nlines</seg></tuv>\n</tu>\n"
    "<tu tuid=\"3\"><tuv xml:lang=\"en\"><seg>three</seg></tuv></tu>\n"
    "</body>\n</tmx>\n";

// Loads the bytes into a fresh document and returns its facts. units may be null; when it is
// given, it receives the number of units the load kept.
TTmxFileFacts Read(const std::string& bytes, size_t* units = nullptr) {
    TTMX doc;
    doc.LoadFromBytes(bytes);
    if (units) *units = doc.Units.size();
    return doc.Facts();
}

TEST(FileEnding, HowTheTextEnds) {
    // Each row gives a name, the bytes, and the ending and unit count expected. In "cut inside the
    // unit's end tag" the +4 keeps "</tu" of the last unit without its ">", so only two units
    // count. "cut inside </tmx>" drops the final "x>\n" and leaves "</tm", which does not end the
    // memory.
    const struct {
        const char* Name;
        std::string Bytes;
        TTmxEnding Ending;
        size_t Units;
    } cases[] = {
        {"a whole memory", kFile, TTmxEnding::Complete, 3},
        {"a memory without units", "<tmx version=\"1.4\"><header/><body></body></tmx>", TTmxEnding::Complete, 0},
        {"units without a tmx element", "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>", TTmxEnding::Complete, 1},
        {"cut inside a unit", kFile.substr(0, kFile.find("three")), TTmxEnding::InsideUnit, 2},
        {"cut inside the unit's end tag", kFile.substr(0, kFile.find("</tu>\n</body>") + 4), TTmxEnding::InsideUnit, 2},
        {"cut after the last unit", kFile.substr(0, kFile.find("</body>")), TTmxEnding::WithoutTmxEnd, 3},
        {"cut inside </tmx>", kFile.substr(0, kFile.size() - 3), TTmxEnding::WithoutTmxEnd, 3},
        {"a tmx element with no end and no units", "<tmx version=\"1.4\"><header/><body>", TTmxEnding::WithoutTmxEnd, 0},
        {"</tmx> before more units does not end it", "<tmx></tmx><tu><tuv><seg>a</seg></tuv></tu>",
         TTmxEnding::WithoutTmxEnd, 1},
        {"an empty file", "", TTmxEnding::NotTmx, 0},
        {"another XML", "<?xml version=\"1.0\"?>\n<map version=\"1.0\" tiledversion=\"1.2\">\n<tileset/>\n</map>\n",
         TTmxEnding::NotTmx, 0},
        {"an HTML page", "<!DOCTYPE html>\n<html><body><p>tutorial</p><table><tr><td>x</td></tr></table></body></html>",
         TTmxEnding::NotTmx, 0},
        {"an HTML page with a <tu... tag", "<html><tutorial>x</tutorial>", TTmxEnding::NotTmx, 0},
        {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18), TTmxEnding::NotTmx, 0},
        {"<tmx split across lines", "<t\nmx>\n<body>\n</body>\n</tm\nx>", TTmxEnding::Complete, 0},
    };
    for (const auto& c : cases) {
        size_t units = 0;
        const TTmxFileFacts facts = Read(c.Bytes, &units);
        EXPECT_EQ(facts.Ending, c.Ending) << c.Name;
        EXPECT_EQ(units, c.Units) << c.Name;
    }
}

// Every prefix is read, from the empty one (cut 0) to the whole file (cut equal to its size), and
// the expected ending is worked out from the prefix text alone.
TEST(FileEnding, CutAtEveryByteKeepsTheCompleteUnitsAndSaysSo) {
    for (size_t cut = 0; cut <= kFile.size(); ++cut) {
        const std::string prefix = kFile.substr(0, cut);
        size_t units = 0;
        const TTmxFileFacts facts = Read(prefix, &units);
        // A unit counts once its end tag's ">" is in.
        size_t complete = 0;
        // Counts each "</tu>" in the prefix; ++p steps past a match, which is enough because
        // "</tu>" cannot overlap itself.
        for (size_t p = 0; (p = prefix.find("</tu>", p)) != std::string::npos; ++p) ++complete;
        ASSERT_EQ(units, complete) << "cut at " << cut;
        // A unit is open when the last "<tu" comes after the last complete "</tu>". rfind("<tu")
        // also meets "<tuv", but those stand only inside a unit, and a prefix ending in "</tu"
        // without ">" leaves the unit open.
        const bool openUnit = prefix.rfind("<tu") != std::string::npos &&
                              (prefix.rfind("</tu>") == std::string::npos || prefix.rfind("<tu") > prefix.rfind("</tu>"));
        // NotTmx is decided first, then an open unit, then a missing "</tmx>". A cut inside the
        // XML declaration, for instance, gives NotTmx, and a prefix ending in "</tmx" gives
        // WithoutTmxEnd.
        TTmxEnding expected = TTmxEnding::Complete;
        if (prefix.find("<tmx") == std::string::npos && complete == 0)
            expected = TTmxEnding::NotTmx;
        else if (openUnit)
            expected = TTmxEnding::InsideUnit;
        else if (prefix.find("</tmx>") == std::string::npos)
            expected = TTmxEnding::WithoutTmxEnd;
        EXPECT_EQ(facts.Ending, expected) << "cut at " << cut;
    }
}

// Each problem keeps a count and the numbers of the first units it was met in. These are counted
// from 1 in reading order, and 0 stands for bytes outside any unit.
TEST(FileEnding, ProblemsAreCountedWithTheirFirstUnits) {
    const std::string file =
        "<tmx><body>\n"
        "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>fine</seg></tuv></tu>\n"
        "<tu tuid=\"2\"></tu>\n"                                                                  // no variant
        "<tu tuid=\"3\"><tuv><seg>a</seg></tuv><tuv lang=\"\"><seg>b</seg></tuv></tu>\n"          // two without language
        "<tu tuid=\"4\"><tuv xml:lang=\"en\"><seg/></tuv><tuv xml:lang=\"de\"></tuv></tu>\n"     // two without a seg
        "</tu>\n"                                                                               // stray, after unit 4
        "<tu tuid=\"5\"><tuv xml:lang=\"en\"><seg>bad \xFF byte\xC3</seg></tuv></tu>\n"          // two invalid
        "</body></tmx>\xFE\n";                                                                  // one outside units
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 5u);
    const TTmxReadProblems& p = doc.Facts().Problems;
    EXPECT_EQ(p.UnitsWithoutSegments.Count, 1u);
    EXPECT_EQ(p.UnitsWithoutSegments.FirstUnits, std::vector<uint64_t>{2});
    EXPECT_EQ(p.VariantsWithoutLanguage.Count, 2u);
    EXPECT_EQ(p.VariantsWithoutLanguage.FirstUnits, std::vector<uint64_t>{3});
    EXPECT_EQ(p.VariantsWithoutSegment.Count, 2u);
    EXPECT_EQ(p.VariantsWithoutSegment.FirstUnits, std::vector<uint64_t>{4});
    EXPECT_EQ(p.StrayUnitEnds.Count, 1u);
    EXPECT_EQ(p.StrayUnitEnds.FirstUnits, std::vector<uint64_t>{4});
    EXPECT_EQ(p.InvalidBytes.Count, 3u);
    // There are three invalid bytes but two entries: unit 5 holds two of them and is listed once,
    // and the byte after "</tmx>" gives 0.
    EXPECT_EQ(p.InvalidBytes.FirstUnits, (std::vector<uint64_t>{5, 0}));
    EXPECT_FALSE(p.VariantsWithoutLanguage.More || p.InvalidBytes.More);
    // An invalid byte after "</tmx>" does not change how the file ends.
    EXPECT_EQ(doc.Facts().Ending, TTmxEnding::Complete);

    // The same counts whatever the pieces the bytes come in.
    for (size_t piece : {1u, 5u}) {
        TTMX again;
        LoadInPieces(again, file, piece);
        const TTmxReadProblems& q = again.Facts().Problems;
        EXPECT_EQ(q.InvalidBytes.Count, 3u) << piece;
        EXPECT_EQ(q.InvalidBytes.FirstUnits, (std::vector<uint64_t>{5, 0})) << piece;
        EXPECT_EQ(q.VariantsWithoutSegment.Count, 2u) << piece;
        EXPECT_EQ(again.Facts().Ending, TTmxEnding::Complete) << piece;
    }
}

// A thousand units, each with one variant that has no language. The count covers all of them,
// while the unit list stops at five and More marks the rest.
TEST(FileEnding, OnlyTheFirstUnitsOfAFrequentProblemAreKept) {
    std::string file = "<tmx>";
    for (int i = 0; i < 1000; ++i) file += "<tu><tuv><seg>x</seg></tuv></tu>\n";
    file += "</tmx>";
    TTMX doc;
    doc.LoadFromBytes(file);
    const TReadProblem& p = doc.Facts().Problems.VariantsWithoutLanguage;
    EXPECT_EQ(p.Count, 1000u);
    EXPECT_EQ(p.FirstUnits, (std::vector<uint64_t>{1, 2, 3, 4, 5}));
    EXPECT_TRUE(p.More);
    EXPECT_FALSE(doc.Facts().Problems.UnitsWithoutSegments.Count);
}
} // namespace
