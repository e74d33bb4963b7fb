/*
 * Runs the quenlo command line through RunCliArgs and RunCli and checks the exit code, stdout and
 * stderr of each run. The tests cover which argument lists go to the command line, help, version
 * and usage errors, and unreadable files. They also cover the CSV and JSON Lines output of sample
 * memories, including quoting and escaping wherever a character falls in a long text, lone
 * surrogates and control characters. Cut, empty and non-TMX files must be written as far as they
 * go and fail. Finally, ExportCsvFile and ExportJsonlFile, which stream the file, must give the
 * same bytes as ExportCsv and ExportJsonl on the loaded TTMX document. Tests that need files use
 * the Cli fixture's temporary directory through Write.
 */
#include "app/Cli.h"
#include "app/Export.h"
#include "util/MirelUtil.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// RunCliArgs with its default hooks.
TCliRun RunArgs(const std::vector<std::string>& args) { return RunCliArgs(args); }

class Cli : public TempDirTest {
protected:
    Cli() : TempDirTest("quenlo_cli_") {}
};

TEST(CliInvocation, AnyDoubleDashArgumentIsForTheCommandLine) {
    struct Case { std::vector<const char*> args; bool cli; };
    // An argument that starts with "--" selects the command line, except a lone "--": it ends the
    // options, so a following "--export" is a file name. A single-dash "-x" does not select it.
    const Case cases[] = {
        {{"quenlo"}, false},
        {{"quenlo", "file.tmx"}, false},
        {{"quenlo", "-x"}, false},
        {{"quenlo", "--help"}, true},
        {{"quenlo", "file.tmx", "--bogus"}, true},
        {{"quenlo", "--"}, false},            // the end of options: a file name follows
        {{"quenlo", "--", "--export"}, false},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        // argv is built as main receives it, from mutable char pointers.
        EXPECT_EQ(IsCliInvocation(static_cast<int>(argv.size()), argv.data()), c.cli) << argv.size();
    }
}

TEST(CliUsage, HelpVersionAndUsageErrors) {
    TCliRun help = RunArgs({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--export csv|jsonl|info FILE"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    TCliRun version = RunArgs({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "quenlo 1.0.1\n");

    // Usage errors: an unknown option, --export without a format or a file, an unknown format, two
    // files, an unknown format given with "=", two --export options, and "--" after the file name.
    const std::vector<std::vector<std::string>> errors = {
        {"--bogus"}, {"--export"}, {"--export", "xml", "f.tmx"}, {"--export", "csv"},
        {"--export", "csv", "a.tmx", "b.tmx"}, {"--export=tsv", "f.tmx"}, {"--export", "csv", "--export", "jsonl", "f"},
        {"f.tmx", "--"},
    };
    for (const auto& args : errors) {
        TCliRun r = RunArgs(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args[0];
    }
}

TEST_F(Cli, UnreadableFileIsExitOneWithOneLineNamingTheFileAndReason) {
    const std::string missing = (Dir / "missing.tmx").string();
    struct Case { std::string file; const char* reason; };
    // The reason is the system's own error text, once for a missing file and once for a directory,
    // checked for both formats.
    for (const Case& c : {Case{missing, "No such file or directory"}, Case{Dir.string(), "Is a directory"}}) {
        for (const char* format : {"csv", "jsonl"}) {
            TCliRun r = RunArgs({"--export", format, c.file});
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.out.empty());
            EXPECT_EQ(r.err, "quenlo: cannot read '" + c.file + "': " + c.reason + "\n");
        }
    }
}

// Unit 1 has tuid, dates, a property and quotes. Unit 2 has only lastusagedate and references for
// a line feed and a tab. Unit 3 is empty.
const char* const kDoc =
    "<tmx><body>\n"
    "<tu tuid=\"1\" creationdate=\"20220315T101010Z\" changedate=\"20230102T080000Z\">\n"
    " <prop type=\"x-Note\">a \"quoted\" note</prop>\n"
    " <tuv xml:lang=\"en\"><seg>Hello, \"world\"</seg></tuv>\n"
    " <tuv xml:lang=\"ar\"><seg>\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7</seg></tuv>\n"
    "</tu>\n"
    "<tu lastusagedate=\"20210704T000000Z\"><tuv xml:lang=\"en\"><seg>line&#10;break&#9;tab \\ back</seg></tuv></tu>\n"
    "<tu></tu>\n"
    "</body></tmx>\n";

TEST_F(Cli, CsvIsTheTableInRfc4180) {
    TCliRun r = RunArgs({"--export", "csv", Write("doc.tmx", kDoc)});
    EXPECT_EQ(r.code, 0) << r.err;
    // Rows end in CRLF and dates are cut to YYYY-MM-DD. Unit 2's lastusagedate fills the Change
    // Date column. Fields with a comma, quote or line feed are quoted, with quotes doubled. Id is
    // 2 for unit 2, which has no tuid, and blank for the empty unit.
    EXPECT_EQ(r.out,
              "Id,Creation Date,Change Date,EN,AR\r\n"
              "1,2022-03-15,2023-01-02,\"Hello, \"\"world\"\"\",\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\r\n"
              "2,,2021-07-04,\"line\nbreak\ttab \\ back\",\r\n"
              ",,,,\r\n");
    // The empty unit is written and told about, without failing the export.
    EXPECT_EQ(r.err, "quenlo: Problems while reading: 1 unit without segments\n");
}

TEST_F(Cli, JsonlIsOneUnitPerLine) {
    TCliRun r = RunArgs({"--export=jsonl", Write("doc.tmx", kDoc)});
    EXPECT_EQ(r.code, 0) << r.err;
    // Attributes and properties are written as name/value pairs in file order, languages
    // upper-cased, with empty arrays where a unit has nothing. The empty unit still gets its own
    // line, with no variants.
    EXPECT_EQ(r.out,
              "{\"number\":1,\"attributes\":[[\"tuid\",\"1\"],[\"creationdate\",\"20220315T101010Z\"],"
              "[\"changedate\",\"20230102T080000Z\"]],\"properties\":[[\"x-Note\",\"a \\\"quoted\\\" note\"]],"
              "\"notes\":[],\"variants\":[{\"language\":\"EN\",\"text\":\"Hello, \\\"world\\\"\",\"attributes\":[],"
              "\"properties\":[],\"notes\":[]},{\"language\":\"AR\",\"text\":\"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\","
              "\"attributes\":[],\"properties\":[],\"notes\":[]}]}\n"
              "{\"number\":2,\"attributes\":[[\"lastusagedate\",\"20210704T000000Z\"]],\"properties\":[],\"notes\":[],"
              "\"variants\":[{\"language\":\"EN\",\"text\":\"line\\nbreak\\ttab \\\\ back\",\"attributes\":[],"
              "\"properties\":[],\"notes\":[]}]}\n"
              "{\"number\":3,\"attributes\":[],\"properties\":[],\"notes\":[],\"variants\":[]}\n");
}

// Notes of the unit and of each variant, a variant's own attributes and properties, and
// attributes the table has no column for: each where it belongs, references decoded.
const char* const kNotesDoc =
    "<tmx><header srclang=\"en\"/><body>\n"
    "<tu tuid=\"7\" x-origin=\"A&amp;B\"><prop type=\"x-&lt;t&gt;\">1 &lt; 2</prop><note>unit &amp; note</note>"
    "<note>second</note>\n"
    " <tuv xml:lang=\"en\" o-tmf=\"w\"><prop type=\"x-v\">v&#233;</prop><note>en note</note><seg>Hi</seg></tuv>\n"
    " <tuv xml:lang=\"de\"><seg>Hallo</seg><note>de &quot;note&quot;</note></tuv>\n"
    " <tuv xml:lang=\"fr\" creationid=\"me\"><seg>Salut</seg></tuv>\n"
    "</tu>\n"
    "</body></tmx>\n";

// Character references are decoded everywhere: in attribute values, property types and values, and
// notes.
TEST_F(Cli, JsonlCarriesNotesAndEachVariantsOwnValues) {
    const std::string file = Write("notes.tmx", kNotesDoc);
    const std::string expected =
        "{\"number\":1,\"attributes\":[[\"tuid\",\"7\"],[\"x-origin\",\"A&B\"]],\"properties\":[[\"x-<t>\",\"1 < 2\"]],"
        "\"notes\":[\"unit & note\",\"second\"],\"variants\":["
        "{\"language\":\"EN\",\"text\":\"Hi\",\"attributes\":[[\"o-tmf\",\"w\"]],\"properties\":[[\"x-v\",\"v\xC3\xA9\"]],"
        "\"notes\":[\"en note\"]},"
        "{\"language\":\"DE\",\"text\":\"Hallo\",\"attributes\":[],\"properties\":[],\"notes\":[\"de \\\"note\\\"\"]},"
        "{\"language\":\"FR\",\"text\":\"Salut\",\"attributes\":[[\"creationid\",\"me\"]],\"properties\":[],"
        "\"notes\":[]}]}\n";
    TCliRun r = RunArgs({"--export", "jsonl", file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, expected);
    // With languages chosen, the others' variants and all they carry are left out.
    TCliRun de = RunArgs({"--export", "jsonl", "--languages", "de", file});
    // --languages de drops the EN and FR variants and their notes, but keeps the unit's own notes.
    EXPECT_EQ(de.out.find("en note"), std::string::npos) << de.out;
    EXPECT_NE(de.out.find("\"notes\":[\"unit & note\",\"second\"],\"variants\":[{\"language\":\"DE\""), std::string::npos)
        << de.out;
}

TEST_F(Cli, LoneSurrogatesAndControlCharacters) {
    // UTF-16 little-endian: a lone high surrogate and a U+0001 inside the text.
    std::u16string text = u"<tu><tuv xml:lang=\"en\"><seg>a";
    // The 'b' that follows leaves this high surrogate unpaired.
    text += char16_t(0xD800);
    text += u"b\u0001,</seg></tuv></tu>";
    std::string bytes = "\xFF\xFE";
    // Each UTF-16 code unit is written low byte first, after the FF FE mark.
    for (char16_t c : text) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    const std::string file = Write("lone.tmx", bytes);
    TCliRun csv = RunArgs({"--export", "csv", file});
    EXPECT_EQ(csv.out, "Id,Creation Date,Change Date,EN\r\n1,,,\"a\xEF\xBF\xBD" "b\x01,\"\r\n");
    TCliRun json = RunArgs({"--export", "jsonl", file});
    EXPECT_NE(json.out.find("\"text\":\"a\\ud800b\\u0001,\""), std::string::npos) << json.out;
}

// Long texts go through the writers eight code units at a time: a character that needs
// quoting, escaping or more than one byte is handled wherever it falls in such a run.
TEST_F(Cli, EscapesAnywhereInALongText) {
    struct Special {
        const char* Name;
        std::string InFile, Csv, Json; // as written in the file, in CSV (field quoted?), in JSON
        bool Quoted;
    };
    // Quoted says whether the character alone makes the CSV field quoted: quote, comma, line feed
    // and carriage return do, and the rest do not.
    const Special specials[] = {
        {"quote", "&quot;", "\"\"", "\\\"", true},
        {"comma", ",", ",", ",", true},
        {"line feed", "&#10;", "\n", "\\n", true},
        {"carriage return", "&#13;", "\r", "\\r", true},
        {"backslash", "\\", "\\", "\\\\", false},
        {"tab", "&#9;", "\t", "\\t", false},
        {"control", "&#1;", "\x01", "\\u0001", false},
        {"latin-1", "\xC3\xA9", "\xC3\xA9", "\xC3\xA9", false},
        {"astral", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", false},
    };
    const std::string letters = "abcdefghijklmnopqrstuvwxyz";
    for (const Special& c : specials) {
        // Offsets 0 to 18 put the character at every place within the first two eight-unit runs
        // and into the third.
        for (size_t at = 0; at <= 18; ++at) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(at));
            const std::string before = letters.substr(0, at), after = letters.substr(at);
            const std::string file =
                Write("long.tmx", "<tu><tuv xml:lang=\"en\"><seg>" + before + c.InFile + after + "</seg></tuv></tu>");
            const std::string csvText = before + c.Csv + after;
            EXPECT_EQ(RunArgs({"--export", "csv", file}).out,
                      "Id,Creation Date,Change Date,EN\r\n1,,," + (c.Quoted ? "\"" + csvText + "\"" : csvText) + "\r\n");
            const std::string json = RunArgs({"--export", "jsonl", file}).out;
            EXPECT_NE(json.find("\"text\":\"" + before + c.Json + after + "\""), std::string::npos) << json;
        }
    }
}

// C0 control characters other than tab, CR and LF (NUL included), as bytes in the file or
// as character references: CSV writes each as it is, one byte, in a field quoted only for
// the usual reasons; JSON escapes it.
TEST_F(Cli, ControlCharactersAreWrittenAsTheyAre) {
    for (int c = 0; c < 0x20; ++c) {
        if (c == '\t' || c == '\n' || c == '\r') continue;
        const std::string ch(1, static_cast<char>(c));
        char json[8];
        std::snprintf(json, sizeof json, "\\u%04x", c);
        const std::string jsonText = c == '\b' ? "\\b" : c == '\f' ? "\\f" : json;
        std::vector<std::string> written = {ch};
        if (c != 0) written.push_back("&#" + std::to_string(c) + ";"); // a reference to NUL is not decoded
        for (const std::string& inFile : written) {
            SCOPED_TRACE("character " + std::to_string(c) + (inFile.size() > 1 ? " as a reference" : " as a byte"));
            const std::string file = Write("control.tmx", "<tu><tuv xml:lang=\"en\"><seg>a" + inFile +
                                                              "b</seg></tuv><tuv xml:lang=\"de\"><seg>x," + inFile +
                                                              "</seg></tuv></tu>");
            EXPECT_EQ(RunArgs({"--export", "csv", file}).out,
                      "Id,Creation Date,Change Date,EN,DE\r\n1,,,a" + ch + "b,\"x," + ch + "\"\r\n");
            const std::string jsonl = RunArgs({"--export", "jsonl", file}).out;
            EXPECT_NE(jsonl.find("\"text\":\"a" + jsonText + "b\""), std::string::npos) << jsonl;
        }
    }
}

TEST_F(Cli, AFileCutShortOrNoMemoryIsWrittenAsFarAsItGoesAndFails) {
    const std::string unit = "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>\n";
    const std::string whole = "<tmx version=\"1.4\"><body>\n" + unit + unit + "</body></tmx>\n";
    const struct {
        const char* Name;
        std::string Bytes;
        int Code;
        std::string Csv, Err;
    } cases[] = {
        {"whole.tmx", whole, 0, "Id,Creation Date,Change Date,EN\r\n1,,,a\r\n2,,,a\r\n", ""},
        {"cut.tmx", whole.substr(0, whole.rfind("<seg>")), 1, "Id,Creation Date,Change Date,EN\r\n1,,,a\r\n",
         "quenlo: The file ends before its last translation unit is complete: 1 units read.\n"},
        {"noend.tmx", whole.substr(0, whole.find("</body>")), 1,
         "Id,Creation Date,Change Date,EN\r\n1,,,a\r\n2,,,a\r\n", "quenlo: The file ends without </tmx>: 2 units read.\n"},
        {"empty memory.tmx", "<tmx version=\"1.4\"><header/><body/></tmx>", 0, "Id,Creation Date,Change Date\r\n", ""},
        {"map.tmx", "<?xml version=\"1.0\"?><map version=\"1.2\"><layer/></map>", 1, "Id,Creation Date,Change Date\r\n",
         "quenlo: 'DIR/map.tmx' is not a TMX file.\n"},
        {"problems.tmx", "<tmx><tu></tu>" + unit + "<tu><tuv><seg>b</seg></tuv></tu></tmx>", 0,
         "Id,Creation Date,Change Date,EN,<>\r\n,,,,\r\n2,,,a,\r\n3,,,,b\r\n",
         "quenlo: Problems while reading: 1 unit without segments, 1 variant without a language\n"},
    };
    for (const auto& c : cases) {
        const std::string file = Write(c.Name, c.Bytes);
        std::string err = c.Err;
        // The DIR/ placeholder is replaced with the directory part of the written path, so the
        // expected message names the real file.
        if (const size_t at = err.find("DIR/"); at != std::string::npos) err.replace(at, 4, file.substr(0, file.rfind('/') + 1));
        // Exit code and stderr must be the same for csv, jsonl and info. Stdout is compared only
        // for csv.
        for (const char* format : {"csv", "jsonl", "info"}) {
            const TCliRun r = RunArgs({"--export", format, file});
            EXPECT_EQ(r.code, c.Code) << c.Name << " " << format;
            EXPECT_EQ(r.err, err) << c.Name << " " << format;
            if (std::string(format) == "csv") EXPECT_EQ(r.out, c.Csv) << c.Name;
        }
    }
}

TEST_F(Cli, EmptyFileExportsTheCsvHeaderOnly) {
    const std::string file = Write("empty.tmx", "");
    // An empty file writes the three fixed CSV columns and no JSON Lines at all. The exit code is
    // not checked.
    EXPECT_EQ(RunArgs({"--export", "csv", file}).out, "Id,Creation Date,Change Date\r\n");
    EXPECT_EQ(RunArgs({"--export", "jsonl", file}).out, "");
}

// A UTF-16 little-endian file, byte-order mark first.
std::string Utf16File(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    return bytes;
}

// A text of Length code units whose Special lies across the 65536th: the writers convert
// long texts in pieces, and no piece may end inside a character or a surrogate pair.
std::u16string AcrossPieceEnd(size_t before, std::u16string_view special) {
    // before 'a' characters, then the special characters, then "bcd".
    return std::u16string(before, u'a') + std::u16string(special) + u"bcd";
}

TEST_F(Cli, StreamedExportEqualsTheExportOfTheLoadedDocument) {
    // The loaded document is written from UTF-16; a file streamed without a filter is
    // written from the reader's own text. Both must give the same bytes.
    // The header names every language of the file, also one met only in the last unit.
    struct Case { const char* name; std::string bytes; };
    std::u16string lone = u"<tu creationdate=\"2\xD800" u"0220315\"><prop type=\"t\xDC00\">p\xD800</prop>"
                          u"<tuv xml:lang=\"en\"><seg>a\xD800" u"b\xDFFF" u"c\xDBFF</seg></tuv>"
                          // A lone high and a lone low surrogate that the line end between them joins.
                          u"<tuv xml:lang=\"de\"><seg>x\xD83D\n\xDE00y\xD83D</seg></tuv></tu>";
    std::u16string across = u"<tu>";
    // Lengths from 65530 to 65537 move the special characters across the 65536th code unit one
    // position at a time.
    for (size_t before = 65530; before <= 65537; ++before) {
        // The three languages carry a surrogate pair split by a line feed, a pair followed by two
        // characters from the Basic Multilingual Plane, and a lone high surrogate followed by a
        // quote and a control.
        across += u"<tuv xml:lang=\"en\"><seg>" + AcrossPieceEnd(before, u"\xD83D\n\xDE00") + u"</seg></tuv>";
        across += u"<tuv xml:lang=\"fr\"><seg>" + AcrossPieceEnd(before, u"\U0001F600\u00E9\uD55C") + u"</seg></tuv>";
        across += u"<tuv xml:lang=\"ar\"><seg>" + AcrossPieceEnd(before, u"\xDBFF\"\x01") + u"</seg></tuv>";
    }
    across += u"</tu>";
    const Case cases[] = {
        {"lone surrogates in texts, dates and properties", Utf16File(lone)},
        {"characters across the end of a piece", Utf16File(across)},
        {"dates in characters beyond ASCII",
         "<tu creationdate=\"\xC3\xA9" "2022031\" changedate=\"\xEF\xBC\x92\xEF\xBC\x90-01\">"
         "<tuv xml:lang=\"en\"><seg>\xED\x95\x9C, \\ &#1;&#31;\t&quot;</seg></tuv></tu>"},
        {"a repeated language and one the header lists twice",
         "<tu><tuv xml:lang=\"en\"><seg>first</seg></tuv><tuv lang=\"EN\"><seg>second</seg></tuv>"
         "<tuv xml:lang=\"x,y\"><seg>comma</seg></tuv><tuv><seg>none</seg></tuv></tu>"},
        {"sample document", kDoc},
        {"notes and the variants' own values", kNotesDoc},
        {"language first seen last",
         "<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu><tu/><tu><tuv xml:lang=\"fr\"><seg>b</seg></tuv>"
         "<tuv xml:lang=\"en\"><seg>c</seg></tuv></tu>"},
        {"big unit among small ones",
         "<tu><tuv xml:lang=\"en\"><seg>" + std::string(3 << 20, 'x') + "</seg></tuv></tu>"
         "<tu creationdate=\"20200101\"><tuv xml:lang=\"de\"><seg>\xC3\xA4</seg></tuv></tu>"},
        {"no units", "<tmx><body></body></tmx>"},
    };
    for (const auto& c : cases) {
        const std::string file = Write("stream.tmx", c.bytes);
        TTMX doc;
        doc.LoadFromFile(file);
        std::ostringstream csv, jsonl, csvStreamed, jsonlStreamed;
        ExportCsv(doc, csv);
        ExportJsonl(doc, jsonl);
        std::string failure;
        // The streaming exports return the number of units written and must write as many units as
        // the loaded document holds. failure stays empty when nothing went wrong.
        EXPECT_EQ(ExportCsvFile(file, csvStreamed, failure), doc.Units.size()) << c.name;
        EXPECT_EQ(ExportJsonlFile(file, jsonlStreamed, failure), doc.Units.size()) << c.name;
        EXPECT_EQ(failure, "") << c.name;
        EXPECT_EQ(csvStreamed.str(), csv.str()) << c.name;
        EXPECT_EQ(jsonlStreamed.str(), jsonl.str()) << c.name;
    }
}

TEST_F(Cli, WriteFailureIsReported) {
    std::ostringstream err;
    std::ostringstream out;
    // With badbit set, every write to out fails, so the export must exit 1 and report "cannot
    // write".
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCli({"--export", "csv", Write("doc.tmx", kDoc)}, out, err), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}
} // namespace
