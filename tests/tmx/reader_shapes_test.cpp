// Line ends, encodings, cancelling and shapes that must stay linear.
#include "tests/tmx/TmxTestUtil.h"
#include <gtest/gtest.h>

namespace {
const char* const kPretty =
    "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
    "<tmx version=\"1.4\">\n"
    "  <header srclang=\"en\" creationtool=\"t\"/>\n"
    "  <body>\n"
    "    <tu tuid=\"1\" creationdate=\"20220315T101010Z\">\n"
    "      <prop type=\"x-Domain\">Fin</prop>\n"
    "      <tuv xml:lang=\"en\">\n"
    "        <seg>Caf\xC3\xA9 &amp; more \xF0\x9D\x90\x80</seg>\n"
    "      </tuv>\n"
    "      <tuv xml:lang=\"ar\">\n"
    "        <seg>\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7</seg>\n"
    "      </tuv>\n"
    "    </tu>\n"
    "    <tu tuid=\"2\">\n"
    "      <tuv xml:lang=\"en\"><seg>second</seg></tuv>\n"
    "    </tu>\n"
    "  </body>\n"
    "</tmx>\n";

TEST(ReaderShapes, EncodingsAndLineEndsReadTheSame) {
    const std::string expected = LoadDump(kPretty);
    ASSERT_NE(expected.find("EN=Caf\xC3\xA9 & more \xF0\x9D\x90\x80;AR="), std::string::npos) << expected;
    for (const char* eol : {"\n", "\r\n", "\r"}) {
        const std::string text = Replace(kPretty, "\n", eol);
        const std::pair<const char*, std::string> forms[] = {
            {"utf-8", text},
            {"utf-8 bom", "\xEF\xBB\xBF" + text},
            {"utf-16le", Utf16Bytes(text, false, true)},
            {"utf-16be", Utf16Bytes(text, true, true)},
        };
        for (const auto& [name, bytes] : forms) EXPECT_EQ(LoadDump(bytes), expected) << name << " eol " << int(eol[0]);
    }
}

// Bytes that are not UTF-8 read as one U+FFFD per maximal invalid subpart, exactly as if
// the file were decoded first and its line ends made one LF each after, however the bytes arrive.
TEST(ReaderShapes, InvalidUtf8BesideLineEndsReadsAsDecodedWhateverThePieces) {
    const char* const cases[] = {
        "a\xC3\n\xA9z",           // a cut sequence, the line end, a stray continuation
        "a\xC3\r\n\xA9z",
        "a\xE2\x82\r\xACz",
        "a\xF0\x9F\x98\n\x80z",
        "a\xE0\x80\x80\nz",      // overlong
        "a\xED\xA0\x80z",         // an encoded surrogate
        "a\xF4\x90\x80\x80z",    // above U+10FFFF
        "a\xF5\xFF\xC0\xAFz",
        "a\xC3\xA9\n\xF0\x9F\x98\x80\r\xE2\x82\xACz",
        "a\xC3",                    // cut by the end of the segment
        "a\xC2\x80\xDF\xBF\xE0\xA0\x80\xED\x9F\xBF\xEF\xBF\xBFz", // the edges of valid sequences
        "\xD8\xA7\xD9\x84\xE3\x81\x82\xC3\xA9\xE2\x82",              // whole ones, then one cut short
    };
    for (const char* c : cases) {
        const std::string text = c;
        const std::string file = "<tu><tuv xml:lang=\"en\"><seg>" + text + "</seg></tuv></tu>\n";
        std::u16string expected;
        const std::u16string decoded = U(text);
        for (size_t k = 0; k < decoded.size(); ++k) {
            expected += decoded[k] == u'\r' ? u'\n' : decoded[k];
            if (decoded[k] == u'\r' && k + 1 < decoded.size() && decoded[k + 1] == u'\n') ++k;
        }
        for (size_t piece : {size_t(1), size_t(2), size_t(3), size_t(5), file.size()}) {
            SCOPED_TRACE(testing::PrintToString(text) + " in pieces of " + std::to_string(piece));
            TTMX doc;
            LoadInPieces(doc, file, piece);
            ASSERT_EQ(doc.Units.size(), 1u);
            EXPECT_EQ(doc.Units[0].Segments[0].Text, expected);
        }
    }
}

// Runs of two-byte characters are copied sixteen bytes at a time: whatever falls where in
// such a run (a character cut by the run's end, anything invalid or longer) reads as decoded.
TEST(ReaderShapes, TwoByteCharactersAndInvalidBytesAnywhereInALongRun) {
    const char* const shapes[] = {
        "\xC3\xA9",                  // one accent
        "\xD8\xA7\xD9\x84\xC3\xA9\xC2\x80\xDF\xBF", // Arabic, an accent, the edges of two-byte ones
        "\xC3z",                      // cut short
        "\xA9",                       // a stray continuation
        "\xC0\xAF\xC1\xBF",            // overlong
        "\xC3\xC3\xA9",                 // a lead where a continuation belongs
        "\xE2\x82\xAC\xF0\x9F\x98\x80",     // three and four bytes
        "\xED\xA0\x80",                 // an encoded surrogate
        "\xFF\xFE",
    };
    for (const char* shape : shapes) {
        for (size_t at = 0; at <= 17; ++at) {
            const std::string text = std::string(at, 'a') + "\xC3\xA9" + shape + "\xD0\x96" + std::string(20, 'b');
            SCOPED_TRACE(testing::PrintToString(text));
            const std::string file = "<tu><tuv xml:lang=\"en\"><seg>" + text + "</seg></tuv></tu>\n";
            for (size_t piece : {size_t(7), file.size()}) {
                TTMX doc;
                LoadInPieces(doc, file, piece);
                ASSERT_EQ(doc.Units.size(), 1u);
                EXPECT_EQ(doc.Units[0].Segments[0].Text, U(text)) << "pieces of " << piece;
            }
        }
    }
}

// Variants end at "</tuv>", however the file's lines and the pieces it arrives in cut the
// tag, and whatever stands near it ("</tuvx>", "</tu>" alone, a stray end before the unit).
TEST(ReaderShapes, VariantEndsSplitByLinesAndPiecesReadTheSame) {
    const std::string file =
        "</tuv><tu><tuv xml:lang=\"en\"><seg>one</seg></t\nuv>"
        "<tuv xml:lang=\"de\"><seg>zwei</seg></tuvx><prop/></tuv\n>"
        "<tuv xml:lang=\"fr\"><seg>trois</seg></tu\r\nv></tu>\n"
        "<tu><tuv xml:lang=\"en\"><seg>four</seg></tu>\n";
    const std::string whole = LoadDump(file);
    EXPECT_NE(whole.find("1|||EN=one;DE=zwei;FR=trois;"), std::string::npos) << whole;
    EXPECT_NE(whole.find("2|||\n"), std::string::npos) << whole; // a variant never ended has no segment
    for (size_t piece = 1; piece <= 7; ++piece) {
        TTMX doc;
        LoadInPieces(doc, file, piece);
        EXPECT_EQ(Dump(doc), whole) << "pieces of " << piece;
    }
}

// The text before the first unit is kept up to a count of UTF-16 units, not of bytes: a
// header after 4.5 million two-byte characters (9 MB) is still read.
TEST(ReaderShapes, HeaderAfterMillionsOfTwoByteCharactersIsRead) {
    std::string file = "<?xml version=\"1.0\"?><!--";
    for (int i = 0; i < 4500000; ++i) file += "\xC3\xA9";
    file += "--><tmx><header srclang=\"en\"/><body><tu><tuv xml:lang=\"en\"><seg>s</seg></tuv></tu></body></tmx>";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 1u);
    ASSERT_TRUE(doc.Facts().Header.Present);
    ASSERT_EQ(doc.Facts().Header.Attributes.size(), 1u);
    EXPECT_EQ(doc.Facts().Header.Attributes[0].Value, u"en");
}

TEST(ReaderShapes, OneLinePerUnitAndOneLineInAllReadTheSame) {
    const std::string pretty = kPretty;
    std::string oneLine = Replace(Replace(pretty, "\n", ""), "  ", "");
    std::string perUnit = Replace(Replace(oneLine, "<tu ", "\n<tu "), "</tu>", "</tu>\n");
    EXPECT_EQ(LoadDump(oneLine), LoadDump(perUnit));
    EXPECT_EQ(LoadDump(oneLine), LoadDump(pretty));
}

TEST(ReaderShapes, LineBreakInsideTextStaysAsOneLfIndentationToo) {
    for (const char* eol : {"\n", "\r\n", "\r"})
        EXPECT_EQ(Segments(std::string("<tu><tuv xml:lang=\"en\"><seg>Hello") + eol + "  world</seg></tuv></tu>"),
                  "EN=Hello\n  world;");
    // A tag cut by a line break joins up again.
    EXPECT_EQ(Segments("<tu\n><tuv\n xml:lang=\"en\"><seg\n>x</seg\n></tuv></t\nu>"), "EN=x;");
}

TEST(ReaderShapes, ProcessMessagesBeforeEvery1001stLine) {
    std::string file;
    for (int i = 0; i < 5000; ++i) file += "<tu><tuv><seg>" + std::to_string(i) + "</seg></tuv></tu>\n";
    TTMX doc;
    int calls = 0;
    doc.LoadFromBytes(file, [&] { ++calls; });
    EXPECT_EQ(calls, 4); // before lines 1001, 2002, 3003, 4004
    EXPECT_EQ(doc.Units.size(), 5000u);
}

TEST(ReaderShapes, CancelKeepsTheUnitsCompletedAndNumbersThem) {
    std::string file;
    for (int i = 1; i <= 5000; ++i) file += "<tu><tuv xml:lang=\"en\"><seg>" + std::to_string(i) + "</seg></tuv></tu>\n";
    struct Case { int cancelAtCall; size_t units; };
    // A key seen during the call before line 1001 stops the read after that line.
    for (const Case c : {Case{1, 1001}, Case{2, 2002}, Case{4, 4004}}) {
        TTMX doc;
        doc.CancelRequested = true; // cleared at the start of a read
        int calls = 0;
        doc.LoadFromBytes(file, [&] { if (++calls == c.cancelAtCall) doc.CancelRequested = true; });
        ASSERT_EQ(doc.Units.size(), c.units);
        EXPECT_FALSE(doc.CancelRequested);
        for (size_t i = 0; i < doc.Units.size(); ++i) {
            EXPECT_EQ(doc.Units[i].Number, static_cast<int64_t>(i) + 1);
            EXPECT_EQ(S(doc.Units[i].Segments[0].Text), std::to_string(i + 1));
        }
    }
}

TEST(ReaderShapes, CancelDuringAUnitSpanningManyLinesStoresNothingOfIt) {
    std::string file = "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>\n<tu><tuv xml:lang=\"en\"><seg>";
    for (int i = 0; i < 3000; ++i) file += "line\n";
    file += "</seg></tuv></tu>\n";
    TTMX doc;
    doc.LoadFromBytes(file, [&] { doc.CancelRequested = true; });
    EXPECT_EQ(doc.Units.size(), 1u);
}

// Shapes that turn quadratic when the buffer is copied or searched from its start
// after every line; each runs in well under a second when the work is linear.
TEST(ReaderShapes, ManyUnitsOnOneLine) {
    std::string file = "<tmx><body>";
    const int n = 200000;
    for (int i = 1; i <= n; ++i) file += "<tu tuid=\"" + std::to_string(i) + "\"><tuv xml:lang=\"en\"><seg>t</seg></tuv></tu>";
    file += "</body></tmx>";
    TTMX doc;
    int calls = 0;
    doc.LoadFromBytes(file, [&] { ++calls; });
    ASSERT_EQ(doc.Units.size(), static_cast<size_t>(n));
    // No line ends: the caller gets its turn by bytes, once per 4 MiB.
    EXPECT_EQ(calls, static_cast<int>((file.size() - 3) / (4u << 20)));
    EXPECT_EQ(S(doc.Units[n - 1].Attributes[0].Value), std::to_string(n));
}

TEST(ReaderShapes, OneUnitOverAMillionLines) {
    std::string file = "<tu tuid=\"1\"><tuv xml:lang=\"en\"><seg>";
    const int lines = 1000000;
    for (int i = 0; i < lines; ++i) file += "ab\n";
    file += "</seg></tuv></tu>";
    TTMX doc;
    int calls = 0;
    doc.LoadFromBytes(file, [&] { ++calls; });
    ASSERT_EQ(doc.Units.size(), 1u);
    EXPECT_EQ(doc.Units[0].Segments[0].Text.size(), size_t(lines) * 3); // "ab" and its line end
    EXPECT_EQ(calls, (lines + 1) / 1001);
}

TEST(ReaderShapes, HugeSegmentAndManyTinyLines) {
    const size_t big = 20u << 20;
    std::string file = "<tu><tuv xml:lang=\"en\"><seg>" + std::string(big, 'x') + "</seg></tuv></tu>";
    for (int i = 0; i < 300000; ++i) file += "\n";
    file += "<tu><tuv xml:lang=\"en\"><seg>after</seg></tuv></tu>";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 2u);
    EXPECT_EQ(doc.Units[0].Segments[0].Text.size(), big);
    EXPECT_EQ(S(doc.Units[1].Segments[0].Text), "after");
}

TEST(ReaderShapes, ManyStartTagsWithoutEndAndManyStrayEnds) {
    std::string starts;
    for (int i = 0; i < 500000; ++i) starts += "<tu";
    TTMX doc;
    doc.LoadFromBytes(starts);
    EXPECT_TRUE(doc.Units.empty());
    // One end at last: everything from the first "<tu" is one unit.
    doc.LoadFromBytes(starts + "</tu>");
    EXPECT_EQ(doc.Units.size(), 1u);
    std::string ends;
    for (int i = 0; i < 500000; ++i) ends += "</tu>\n";
    doc.LoadFromBytes(ends);
    EXPECT_TRUE(doc.Units.empty());
}

TEST(ReaderShapes, ManyVariantsPropertiesAndLanguagesInOneUnit) {
    std::string file = "<tu>";
    const int n = 100000;
    for (int i = 0; i < n; ++i) file += "<prop type=\"p\">" + std::to_string(i) + "</prop>";
    for (int i = 0; i < n; ++i) file += "<tuv xml:lang=\"l" + std::to_string(i) + "\"><seg>s</seg></tuv>";
    file += "</tu>";
    TTMX doc;
    doc.LoadFromBytes(file);
    ASSERT_EQ(doc.Units.size(), 1u);
    EXPECT_EQ(doc.Units[0].Properties.size(), size_t(n));
    EXPECT_EQ(doc.Units[0].Segments.size(), size_t(n));
    TStringArray langs;
    TTMX::SplitCommaList(doc.Languages, langs);
    EXPECT_EQ(langs.size(), size_t(n));
    EXPECT_EQ(S(langs.back()), "L" + std::to_string(n - 1));
}
} // namespace
