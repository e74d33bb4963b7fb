// --export info: one JSON object with what a file holds, read in one pass.
#include "tests/support/cli_run.h"
#include "tests/support/gzip_bytes.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <algorithm>

namespace {
class FileInfo : public TempDirTest {
protected:
    // Each test writes its files under a directory named with this prefix.
    FileInfo() : TempDirTest("quenlo_cli_info_") {}
};

// The header's values with references, a segment left empty, a language twice in one unit.
const char* const kMemory =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<tmx version=\"1.4\"><header creationtool=\"A &amp; B\" srclang=\"en-US\" o-tmf=\"x\">"
    "<prop type=\"x-&quot;p&quot;\">v&#233;</prop><note>first</note><note>second &lt;2&gt;</note></header><body>\n"
    "<tu><tuv xml:lang=\"en-US\"><seg>one</seg></tuv><tuv xml:lang=\"de\"><seg></seg></tuv></tu>\n"
    "<tu><tuv xml:lang=\"en-US\"><seg>two</seg></tuv><tuv xml:lang=\"en-us\"><seg>zwei</seg></tuv></tu>\n"
    "<tu><tuv xml:lang=\"fr\"><seg>trois</seg></tuv></tu>\n"
    "</body></tmx>\n";

// In kMemory, "en-US" and "en-us" merge into EN-US. "two" is replaced by the later "zwei", so
// there are 2 words and 3 + 4 = 7 characters. All three EN-US segments still count as segments
// with text, while DE's empty segment counts as none.
TEST_F(FileInfo, OneObjectWithTheFilesFacts) {
    const std::string file = Write("memory.tmx", kMemory);
    const TCliRun r = RunCliArgs({"--export", "info", file});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // Each problem kind reports a count and its first units, here all zero and empty.
    const std::string problem = "{\"count\":0,\"first_units\":[]}";
    // Header values come out with their references resolved (&amp; becomes &, &#233; becomes é)
    // and are escaped again for JSON. "bytes" is the file's size on disk.
    EXPECT_EQ(r.out,
              "{\"file\":\"" + file + "\",\"bytes\":" + std::to_string(std::string(kMemory).size()) +
                  ",\"encoding\":\"UTF-8\",\"compressed\":false,\"units\":3,"
                  "\"languages\":[{\"language\":\"EN-US\",\"segments_with_text\":3,\"words\":2,\"characters\":7},"
                  "{\"language\":\"DE\",\"segments_with_text\":0,\"words\":0,\"characters\":0},"
                  "{\"language\":\"FR\",\"segments_with_text\":1,\"words\":1,\"characters\":5}],"
                  "\"header\":{\"present\":true,\"attributes\":[[\"creationtool\",\"A & B\"],[\"srclang\",\"en-US\"],"
                  "[\"o-tmf\",\"x\"]],\"properties\":[[\"x-\\\"p\\\"\",\"v\xC3\xA9\"]],"
                  "\"notes\":[\"first\",\"second <2>\"]},"
                  "\"problems\":{\"units_without_segments\":" + problem + ",\"variants_without_language\":" + problem +
                  ",\"variants_without_segment\":" + problem + ",\"stray_unit_ends\":" + problem +
                  ",\"invalid_bytes\":" + problem + "}}\n");
}

// Words per language: inline tags left out, Japanese by character, the later of a language
// written twice in a unit, a segment of tags alone holding no text.
TEST_F(FileInfo, WordsAndCharactersPerLanguage) {
    // EN characters are 28 for the first segment, with the tag content left out, plus 10 for the
    // later "well-known", giving 38; "left out" is replaced but still counts as a segment.
    const std::string file = Write("words.tmx",
        "<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
        "<tu><tuv xml:lang=\"en\"><seg>Click <bpt i=\"1\">&lt;b&gt;</bpt>Save<ept i=\"1\">&lt;/b&gt;</ept>, "
        "it's 1,000.5 MB!</seg></tuv>"
        "<tuv xml:lang=\"ja\"><seg>\u4fdd\u5b58\u3057\u307e\u3059\u3002</seg></tuv></tu>\n"
        "<tu><tuv xml:lang=\"en\"><seg>left out</seg></tuv><tuv xml:lang=\"en\"><seg>well-known</seg></tuv>"
        "<tuv xml:lang=\"ja\"><seg><ph>&lt;br/&gt;</ph></seg></tuv></tu>\n"
        "</body></tmx>\n");
    const TCliRun r = RunCliArgs({"--export", "info", file});
    EXPECT_EQ(r.code, 0) << r.err;
    // The six escapes in the first JA segment give 6 characters, counted by code point rather than
    // by UTF-8 byte.
    EXPECT_NE(r.out.find("\"languages\":[{\"language\":\"EN\",\"segments_with_text\":3,\"words\":7,\"characters\":38},"
                         "{\"language\":\"JA\",\"segments_with_text\":2,\"words\":5,\"characters\":6}]"),
              std::string::npos)
        << r.out;
}

TEST_F(FileInfo, EncodingAndCompressionAsRead) {
    std::string utf16 = "\xFF\xFE";
    // A byte-order mark followed by each ASCII byte and a zero byte is this text in little-endian
    // UTF-16.
    for (char c : std::string("<tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>")) utf16 += std::string{c, '\0'};
    struct Case {
        const char* name;
        std::string bytes, facts;
        int code = 0;
    };
    // In the gzip case "bytes" is the compressed size, since it is compared with c.bytes.size().
    const Case cases[] = {
        // Nothing at all is no memory: the facts are still written, and the export fails.
        {"empty", "", "\"encoding\":\"UTF-8\",\"compressed\":false,\"units\":0,\"languages\":[],\"header\":{\"present\":false,", 1},
        {"utf-16", utf16, "\"encoding\":\"UTF-16LE\",\"compressed\":false,\"units\":1,"},
        {"latin-1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><tu><tuv xml:lang=\"en\"><seg>\xE9</seg></tuv></tu>",
         "\"encoding\":\"ISO-8859-1\",\"compressed\":false,\"units\":1,"},
        {"gzip", GzipBytes(kMemory), "\"encoding\":\"UTF-8\",\"compressed\":true,\"units\":3,"},
    };
    for (const Case& c : cases) {
        // "--export=info" checks the joined form of the option.
        const TCliRun r = RunCliArgs({"--export=info", Write(c.name, c.bytes)});
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_NE(r.out.find(",\"bytes\":" + std::to_string(c.bytes.size()) + "," + c.facts), std::string::npos)
            << c.name << ": " << r.out;
        // Even the failing empty case writes exactly one line.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.name;
    }
}

// --filter and --languages with info are usage errors: exit 2 and no output.
TEST_F(FileInfo, ChoicesOfUnitsAreForTheTableFormats) {
    const std::string file = Write("memory.tmx", kMemory);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--export", "info", "--filter", "a", file},
          std::vector<std::string>{"--export", "info", "--languages", "fr", file}}) {
        const TCliRun r = RunCliArgs(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        // rfind from 0 is a prefix test, so only the first line of standard error is pinned.
        EXPECT_EQ(r.err.rfind("quenlo: --filter, --ignore-arabic-marks and --languages go with --export csv or jsonl\n", 0),
                  0u);
    }
}
} // namespace
