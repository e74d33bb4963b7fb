// Line ends inside a segment are part of its text; everywhere else they vanish.
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace {
// Every way of reading the same file: whole, in small pieces, as UTF-16, and with both parse
// paths compared unit by unit.
std::string ReadEveryWay(const std::string& file) {
    // Turns on the unit-by-unit comparison of both parse paths with its counters cleared, so
    // Differed counts only disagreements from this one whole read. The comparison is switched off
    // again before the piece reads, which are only checked against the result of the whole read.
    TTmxReader::CommonUnitCheck = {true, 0, 0};
    const std::string whole = Segments(file);
    EXPECT_EQ(TTmxReader::CommonUnitCheck.Differed, 0u) << file;
    TTmxReader::CommonUnitCheck.Enabled = false;
    // A piece size of 1 puts a boundary between every pair of bytes, including between a CR and
    // its LF. Sizes 2, 3 and 7 move the boundaries to other offsets inside tags, references and
    // line ends.
    for (size_t piece : {1u, 2u, 3u, 7u}) {
        TTMX doc;
        LoadInPieces(doc, file, piece);
        std::string r;
        // Builds the same "LANG=text;" form that Segments gives, so a piece read and the whole
        // read compare as plain strings.
        for (const auto& u : doc.Units)
            for (const auto& s : u.Segments) r += S(s.Lang) + "=" + S(s.Text) + ";";
        EXPECT_EQ(r, whole) << "pieces of " << piece << ": " << file;
    }
    // The same file converted to UTF-16 bytes must read exactly like the UTF-8 one.
    EXPECT_EQ(Segments(Utf16Bytes(file, false, true)), whole) << "utf-16: " << file;
    return whole;
}

// One unit with a single en variant; the reader reports that language as "EN", as the expected
// strings show.
std::string Unit(const std::string& segment) {
    return "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>" + segment + "</seg></tuv></tu>";
}

TEST(SegmentLines, LineEndsInsideASegmentAreKeptAsOneLf) {
    struct Case {
        const char* Name;
        std::string Segment; // "~" stands for the line end under test
        std::string Expected;
    };
    // Where the segment starts or ends with a space, it is trimmed at both ends of everything up
    // to U+0020, and line ends go with it. Without such a space, line ends at either end are kept.
    const Case cases[] = {
        {"inside the text, indentation kept", "Hello~  world", "Hello\n  world"},
        {"at the very start", "~Hello", "\nHello"},
        {"at the very end", "Hello~", "Hello\n"},
        {"empty lines are lines", "a~~b", "a\n\nb"},
        {"a text of line ends only", "~~", "\n\n"},
        {"a leading space trims up to U+0020 at both ends, line ends too", " Hello~", "Hello"},
        {"a trailing space trims the leading line end", "~Hello world ", "Hello world"},
        {"a line end that stands between words and a space", "one ~two", "one \ntwo"},
        {"references around a line end decode", "&amp;~&lt;b&gt;", "&\n<b>"},
        {"a reference cut by a line end stays as written", "&am~p;", "&am\np;"},
        {"inside an inline tag, as written", "a <ph~x=\"1\"/> b", "a <ph\nx=\"1\"/> b"},
        {"beside a two-byte character", "Caf\xC3\xA9~\xC3\xA9t\xC3\xA9", "Caf\xC3\xA9\n\xC3\xA9t\xC3\xA9"},
    };
    // Each case runs with LF, CRLF and CR, and each expected text has a single LF, so a CRLF
    // counts as one line end.
    for (const auto& c : cases)
        for (const char* eol : {"\n", "\r\n", "\r"}) {
            const std::string file = Unit(Replace(c.Segment, "~", eol));
            // int(eol[0]) prints 10 for LF and 13 for both CR forms.
            EXPECT_EQ(ReadEveryWay(file), "EN=" + c.Expected + ";") << c.Name << ", eol " << int(eol[0]);
        }
}

TEST(SegmentLines, LineEndsOutsideASegmentStillVanish) {
    const struct {
        const char* Name;
        std::string File;
        std::string Expected;
    } cases[] = {
        {"inside the segment's start and end tags", "<tu><tuv xml:lang=\"en\"><seg\n>x</seg\n></tuv></tu>", "EN=x;"},
        {"a tag cut in two joins up", "<tu\n><tuv\n xml:lang=\"en\"><se\ng>x</se\ng></tuv></t\nu>", "EN=x;"},
        {"between elements", "<tu>\n  <tuv xml:lang=\"en\">\n    <seg>x</seg>\n  </tuv>\n</tu>\n", "EN=x;"},
        {"pretty-printed segment", "<tu><tuv xml:lang=\"en\"><seg>\n    Some text\n  </seg></tuv></tu>",
         "EN=Some text;"},
        {"a second segment of a variant is not read", "<tu><tuv xml:lang=\"en\"><seg>a</seg><seg>b\nc</seg></tuv></tu>",
         "EN=a;"},
    };
    // Line ends here lie in tags, between elements, inside a trimmed segment, or in a second
    // segment that is dropped, so none reaches the result.
    for (const auto& c : cases) EXPECT_EQ(ReadEveryWay(c.File), c.Expected) << c.Name;
    // Properties and notes keep the rule they always had.
    TTMX doc;
    doc.LoadFromBytes("<tu><prop type=\"x\">a\nb</prop><note>c\nd</note><tuv xml:lang=\"en\"><seg>e\nf</seg></tuv></tu>");
    ASSERT_EQ(doc.Units.size(), 1u);
    // The property's line end is dropped, while the segment beside it keeps its own.
    EXPECT_EQ(S(doc.Units[0].Properties[0].Value), "ab");
    EXPECT_EQ(S(doc.Units[0].Segments[0].Text), "e\nf");
}

TEST(SegmentLines, ManyLineEndsAndLongRunsOfEmptyLines) {
    // Runs longer than one entry holds, and lines that cross every piece boundary.
    std::string segment = "a";
    for (int i = 0; i < 700; ++i) segment += "\n";
    // Two CRLFs in a row become two LFs: "b\n\nc".
    segment += "b\r\n\r\nc";
    std::string expected = "a" + std::string(700, '\n') + "b\n\nc";
    EXPECT_EQ(ReadEveryWay(Unit(segment)), "EN=" + expected + ";");

    // A unit over many lines, and units after it read as before.
    std::string file = "<tu><tuv xml:lang=\"en\"><seg>";
    for (int i = 0; i < 200000; ++i) file += "ab\n";
    file += "</seg></tuv></tu>\n<tu><tuv xml:lang=\"de\"><seg>x\ny</seg></tuv></tu>";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 2u);
    // Each of the 200000 lines is "ab" plus one LF, so 3 units per line and 600000 in all.
    EXPECT_EQ(doc.Units[0].Segments[0].Text.size(), size_t(200000) * 3);
    // The next unit's line end is still in its own place after the long unit.
    EXPECT_EQ(S(doc.Units[1].Segments[0].Text), "x\ny");
}

TEST(SegmentLines, UnitsAfterAUnitOfMillionsOfLineEndsKeepTheirOwn) {
    // More line ends than the reader keeps room for once the unit is gone, at distinct
    // places and in runs of empty lines, then units whose lines are short.
    std::string file = "<tu><tuv xml:lang=\"en\"><seg>";
    // Iterations where i % 4 == 0 write three LFs (275000 of them), and the other 825000 write
    // "a\n". That gives 275000 * 3 + 825000 = 1650000 LFs.
    for (int i = 0; i < 1100000; ++i) file += i % 4 ? "a\n" : "\n\n\n";
    file += "</seg></tuv></tu>\n";
    // These units have LFs between elements, which vanish, and a CRLF inside the segment, which
    // stays as one LF.
    for (int i = 0; i < 3; ++i) file += "<tu>\n<tuv xml:lang=\"de\">\n<seg>x\r\ny</seg>\n</tuv>\n</tu>\n";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 4u);
    const std::u16string big(doc.Units[0].Segments[0].Text);
    EXPECT_EQ(std::count(big.begin(), big.end(), u'\n'), 275000 * 3 + 825000);
    for (size_t k = 1; k < 4; ++k) EXPECT_EQ(S(doc.Units[k].Segments[0].Text), "x\ny") << k;
}

TEST(SegmentLines, SeveralVariantsEachKeepTheirOwnLines) {
    const std::string file = "<tu>\n<tuv xml:lang=\"en\">\n<seg>one\ntwo</seg>\n</tuv>\n<tuv xml:lang=\"de\">\n"
                             "<seg>eins</seg>\n</tuv>\n<tuv xml:lang=\"fr\"><seg>\nun\n</seg></tuv>\n</tu>\n";
    // FR keeps its leading and trailing LF because its segment has no space at either end, so no
    // trimming applies.
    EXPECT_EQ(ReadEveryWay(file), "EN=one\ntwo;DE=eins;FR=\nun\n;");
}

TEST(SegmentLines, AVariantWithoutASegmentTakesNoLinesFromTheNext) {
    const struct {
        const char* Name;
        std::string First;
        std::string Expected;
    } cases[] = {
        {"no segment", "<tuv xml:lang=\"en\"></tuv>", "<>=;DE=a\nb;"},
        {"a segment never closed", "<tuv xml:lang=\"en\"><seg>x</tuv>", "EN=;DE=a\nb;"},
        {"a line end in a segment never closed", "<tuv xml:lang=\"en\"><seg>x\ny</tuv>", "EN=;DE=a\nb;"},
    };
    // Whatever the first variant lacks, the DE variant after it must still give exactly "a\nb". A
    // variant with no segment shows as "<>" with empty text, and an unclosed segment gives empty
    // text.
    for (const auto& c : cases)
        EXPECT_EQ(ReadEveryWay("<tu>" + c.First + "<tuv xml:lang=\"de\"><seg>a\nb</seg></tuv></tu>"), c.Expected)
            << c.Name;
}
} // namespace
