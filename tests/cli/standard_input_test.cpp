// The built program with "-" as FILE: standard input, plain or gzip, from a pipe. Every
// format writes what the export of the same file writes; a cut-short stream ends with the
// units read written and one line saying why.
#include "tests/support/cli_run.h"
#include "tests/support/gzip_bytes.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace {
class StandardInput : public TempDirTest {
protected:
    StandardInput() : TempDirTest("quenlo_cli_stdin_") {}

    // Runs the program with Args; Input, when given, is piped in by cat (so standard input is a pipe).
    TCliRun Run(const std::string& args, const std::string& input = {}) {
        std::string cmd = "timeout 60 '" QUENLO_BINARY "' " + args;
        if (!input.empty()) cmd = "cat '" + input + "' | " + cmd;
        return RunShell(cmd, (Dir / "stderr.txt").string());
    }
};

// More than one read, notes and a variant's own values (JSON Lines), a language met late.
std::string Memory() {
    std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header creationtool=\"t\">"
                    "<note>made for a test</note></header><body>\n";
    for (int i = 1; i <= 8000; ++i) {
        const std::string n = std::to_string(i);
        r += "<tu tuid=\"" + n + "\" creationdate=\"20240102T030405Z\"><note>n " + n +
             "</note><tuv xml:lang=\"en\"><prop type=\"x\">p</prop><seg>Unit " + n +
             ", \"quoted\"</seg></tuv><tuv xml:lang=\"" + (i == 7990 ? "ar" : "de") + "\"><seg>Einheit \xC3\xBC " + n +
             "</seg></tuv></tu>\n";
    }
    return r + "</body></tmx>\n";
}

// Info names its file and the bytes read: those differ between a file and a pipe.
std::string WithoutFileAndBytes(const std::string& info) {
    return std::regex_replace(info, std::regex("^\\{\"file\":\"[^\"]*\",\"bytes\":[0-9]+,"), "{");
}

TEST_F(StandardInput, EveryFormatWritesWhatTheFileExportWrites) {
    const std::string plain = Memory();
    const std::string file = Write("memory.tmx", plain);
    const std::string half = plain.substr(0, plain.size() / 2), rest = plain.substr(plain.size() / 2);
    struct Input { const char* name; std::string bytes; };
    const Input inputs[] = {
        {"plain", plain},
        {"gzip", GzipBytes(plain)},
        {"two gzip members", GzipBytes(half) + GzipBytes(rest)},
    };
    // CSV and a choice of languages read standard input into a store; the others stream it.
    const char* const exports[] = {"--export csv", "--export jsonl", "--export jsonl --languages ar,de",
                                   "--export csv --filter 799 --languages en", "--export info"};
    for (const char* args : exports) {
        const TCliRun expected = Run(std::string(args) + " '" + file + "'");
        ASSERT_EQ(expected.code, 0) << args << expected.err;
        ASSERT_GT(expected.out.size(), 40u) << args;
        for (const Input& in : inputs) {
            SCOPED_TRACE(std::string(args) + " from " + in.name);
            const TCliRun r = Run(std::string(args) + " -", Write("input", in.bytes));
            EXPECT_EQ(r.code, 0) << r.err;
            EXPECT_EQ(r.err, "");
            if (std::string(args) == "--export info") {
                EXPECT_EQ(r.out.rfind("{\"file\":\"-\",\"bytes\":" + std::to_string(in.bytes.size()) + ",", 0), 0u) << r.out;
                const std::string compressed = in.bytes == plain ? "false" : "true";
                EXPECT_EQ(WithoutFileAndBytes(r.out),
                          std::regex_replace(WithoutFileAndBytes(expected.out), std::regex("\"compressed\":false"),
                                             "\"compressed\":" + compressed));
            } else {
                EXPECT_TRUE(r.out == expected.out) << "the export differs";
            }
        }
    }
}

TEST_F(StandardInput, ChecksFindWhatTheyFindInTheFile) {
    const std::string plain = Memory();
    const TCliRun expected = Run("--check '" + Write("memory.tmx", plain) + "'");
    ASSERT_EQ(expected.code, 3) << expected.err;
    // Every unit but one lacks Arabic; that one lacks German.
    EXPECT_EQ(std::count(expected.out.begin(), expected.out.end(), '\n'), 8000);
    EXPECT_NE(expected.out.find("7990\t7990\tDE\tmissing\n"), std::string::npos);
    for (const std::string& bytes : {plain, GzipBytes(plain)}) {
        const TCliRun r = Run("--check -", Write("input", bytes));
        EXPECT_EQ(r.code, 3) << r.err;
        EXPECT_TRUE(r.out == expected.out) << "the findings differ";
    }
}

TEST_F(StandardInput, ACutShortStreamWritesTheUnitsReadAndExitsOne) {
    const std::string packed = GzipBytes(Memory());
    const std::string input = Write("cut.gz", packed.substr(0, packed.size() * 2 / 3));
    for (const char* format : {"csv", "jsonl"}) {
        const TCliRun r = Run(std::string("--export ") + format + " -", input);
        EXPECT_EQ(r.code, 1) << format;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(r.err, m,
                                     std::regex("quenlo: error reading standard input: the compressed data ends too "
                                                "early; ([0-9]+) units written\n")))
            << r.err;
        const size_t lines = static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        EXPECT_EQ(lines, (std::string(format) == "csv" ? 1 : 0) + std::stoul(m[1])) << format;
        EXPECT_GT(std::stoul(m[1]), 1000u) << format;
    }
}

TEST_F(StandardInput, AnEmptyStreamIsNoMemory) {
    const std::string empty = Write("empty", "");
    const TCliRun csv = Run("--export csv -", empty);
    EXPECT_EQ(csv.out, "Id,Creation Date,Change Date\r\n");
    EXPECT_EQ(csv.code, 1);
    EXPECT_EQ(csv.err, "quenlo: '-' is not a TMX file.\n");
    const TCliRun jsonl = Run("--export jsonl -", empty);
    EXPECT_EQ(jsonl.code, 1);
    EXPECT_EQ(jsonl.out, "");
    // A memory with no units is a memory.
    const TCliRun memory = Run("--export jsonl -", Write("memory", "<tmx version=\"1.4\"><body/></tmx>"));
    EXPECT_EQ(memory.code, 0);
    EXPECT_EQ(memory.err, "");
}
} // namespace
