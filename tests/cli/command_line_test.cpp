#include "app/Cli.h"
#include "app/Export.h"
#include "util/MirelUtil.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
struct TRun {
    int code;
    std::string out, err;
};

TRun RunArgs(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    int code = RunCli(args, out, err);
    return {code, out.str(), err.str()};
}

class Cli : public TempDirTest {
protected:
    Cli() : TempDirTest("quenlo_cli_") {}
};

TEST(CliInvocation, AnyDoubleDashArgumentIsForTheCommandLine) {
    struct Case { std::vector<const char*> args; bool cli; };
    const Case cases[] = {
        {{"quenlo"}, false},
        {{"quenlo", "file.tmx"}, false},
        {{"quenlo", "-x"}, false},
        {{"quenlo", "--help"}, true},
        {{"quenlo", "file.tmx", "--bogus"}, true},
        {{"quenlo", "--"}, true},
    };
    for (const auto& c : cases) {
        std::vector<char*> argv;
        for (const char* a : c.args) argv.push_back(const_cast<char*>(a));
        EXPECT_EQ(IsCliInvocation(static_cast<int>(argv.size()), argv.data()), c.cli) << argv.size();
    }
}

TEST(CliUsage, HelpVersionAndUsageErrors) {
    TRun help = RunArgs({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--export csv|jsonl FILE"), std::string::npos);
    EXPECT_TRUE(help.err.empty());
    TRun version = RunArgs({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "quenlo 1.0.1\n");

    const std::vector<std::vector<std::string>> errors = {
        {"--bogus"}, {"--export"}, {"--export", "xml", "f.tmx"}, {"--export", "csv"},
        {"--export", "csv", "a.tmx", "b.tmx"}, {"--export=tsv", "f.tmx"}, {"--export", "csv", "--export", "jsonl", "f"},
        {"f.tmx", "--"},
    };
    for (const auto& args : errors) {
        TRun r = RunArgs(args);
        EXPECT_EQ(r.code, 2) << args[0];
        EXPECT_TRUE(r.out.empty()) << args[0];
        EXPECT_NE(r.err.find("Usage:"), std::string::npos) << args[0];
    }
}

TEST_F(Cli, UnreadableFileIsExitOneWithOneLineNamingTheFileAndReason) {
    const std::string missing = (Dir / "missing.tmx").string();
    struct Case { std::string file; const char* reason; };
    for (const Case& c : {Case{missing, "No such file or directory"}, Case{Dir.string(), "Is a directory"}}) {
        for (const char* format : {"csv", "jsonl"}) {
            TRun r = RunArgs({"--export", format, c.file});
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.out.empty());
            EXPECT_EQ(r.err, "quenlo: cannot read '" + c.file + "': " + c.reason + "\n");
        }
    }
}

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
    TRun r = RunArgs({"--export", "csv", Write("doc.tmx", kDoc)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "Id,Creation Date,Change Date,EN,AR\r\n"
              "1,2022-03-15,2023-01-02,\"Hello, \"\"world\"\"\",\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\r\n"
              "2,,2021-07-04,\"line\nbreak\ttab \\ back\",\r\n"
              ",,,,\r\n");
    EXPECT_TRUE(r.err.empty());
}

TEST_F(Cli, JsonlIsTheDocument) {
    TRun r = RunArgs({"--export=jsonl", Write("doc.tmx", kDoc)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out,
              "{\"languages\":[\"EN\",\"AR\"],\"units\":3}\n"
              "{\"number\":1,\"attributes\":[[\"tuid\",\"1\"],[\"creationdate\",\"20220315T101010Z\"],"
              "[\"changedate\",\"20230102T080000Z\"]],\"properties\":[[\"x-Note\",\"a \\\"quoted\\\" note\"]],"
              "\"segments\":[[\"EN\",\"Hello, \\\"world\\\"\"],[\"AR\",\"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7\"]]}\n"
              "{\"number\":2,\"attributes\":[[\"lastusagedate\",\"20210704T000000Z\"]],\"properties\":[],"
              "\"segments\":[[\"EN\",\"line\\nbreak\\ttab \\\\ back\"]]}\n"
              "{\"number\":3,\"attributes\":[],\"properties\":[],\"segments\":[]}\n");
}

TEST_F(Cli, LoneSurrogatesAndControlCharacters) {
    // UTF-16 little-endian: a lone high surrogate and a U+0001 inside the text.
    std::u16string text = u"<tu><tuv xml:lang=\"en\"><seg>a";
    text += char16_t(0xD800);
    text += u"b\u0001,</seg></tuv></tu>";
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) bytes += std::string{static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
    const std::string file = Write("lone.tmx", bytes);
    TRun csv = RunArgs({"--export", "csv", file});
    EXPECT_EQ(csv.out, "Id,Creation Date,Change Date,EN\r\n1,,,\"a\xEF\xBF\xBD" "b\x01,\"\r\n");
    TRun json = RunArgs({"--export", "jsonl", file});
    EXPECT_NE(json.out.find("[\"EN\",\"a\\ud800b\\u0001,\"]"), std::string::npos) << json.out;
}

// Long texts go through the writers eight code units at a time: a character that needs
// quoting, escaping or more than one byte is handled wherever it falls in such a run.
TEST_F(Cli, EscapesAnywhereInALongText) {
    struct Special {
        const char* Name;
        std::string InFile, Csv, Json; // as written in the file, in CSV (field quoted?), in JSON
        bool Quoted;
    };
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
        for (size_t at = 0; at <= 18; ++at) {
            SCOPED_TRACE(std::string(c.Name) + " at " + std::to_string(at));
            const std::string before = letters.substr(0, at), after = letters.substr(at);
            const std::string file =
                Write("long.tmx", "<tu><tuv xml:lang=\"en\"><seg>" + before + c.InFile + after + "</seg></tuv></tu>");
            const std::string csvText = before + c.Csv + after;
            EXPECT_EQ(RunArgs({"--export", "csv", file}).out,
                      "Id,Creation Date,Change Date,EN\r\n1,,," + (c.Quoted ? "\"" + csvText + "\"" : csvText) + "\r\n");
            const std::string json = RunArgs({"--export", "jsonl", file}).out;
            EXPECT_NE(json.find("[\"EN\",\"" + before + c.Json + after + "\"]"), std::string::npos) << json;
        }
    }
}

TEST_F(Cli, EmptyFileExportsHeaderOnly) {
    const std::string file = Write("empty.tmx", "");
    EXPECT_EQ(RunArgs({"--export", "csv", file}).out, "Id,Creation Date,Change Date\r\n");
    EXPECT_EQ(RunArgs({"--export", "jsonl", file}).out, "{\"languages\":[],\"units\":0}\n");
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
    for (size_t before = 65530; before <= 65537; ++before) {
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
    out.setstate(std::ios::badbit);
    EXPECT_EQ(RunCli({"--export", "csv", Write("doc.tmx", kDoc)}, out, err), 1);
    EXPECT_NE(err.str().find("cannot write"), std::string::npos);
}
} // namespace
