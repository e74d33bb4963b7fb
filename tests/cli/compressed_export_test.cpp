// --export of gzip-compressed memories: the same bytes as the export of the plain file,
// and a cut-short or damaged file ends with the units read written and one line saying why.
#include "app/Cli.h"
#include "tests/support/gzip_bytes.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Exit code and both captured streams of one in-process run; the tests compare them as whole
// strings.
struct TRun {
    int code;
    std::string out, err;
};

// Runs the CLI in-process with exactly the three arguments --export FORMAT FILE, keeping standard
// output and standard error apart.
TRun Export(const char* format, const std::string& file) {
    std::ostringstream out, err;
    const int code = RunCli({"--export", format, file}, out, err);
    return {code, out.str(), err.str()};
}

// Larger than one read, with a language met only near the end (the header's first pass).
std::string Memory() {
    std::string r = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><body>\n";
    // 6000 units, all with EN and DE except unit 5990, which has AR in place of DE.
    for (int i = 1; i <= 6000; ++i) {
        const std::string n = std::to_string(i);
        r += "<tu tuid=\"" + n + "\" creationdate=\"20240102T030405Z\"><prop type=\"x-n\">" + n +
             "</prop><tuv xml:lang=\"en\"><seg>Unit " + n + ", \"quoted\"</seg></tuv><tuv xml:lang=\"" +
             (i == 5990 ? "ar" : "de") + "\"><seg>Einheit \xC3\xBC " + n + "</seg></tuv></tu>\n";
    }
    return r + "</body></tmx>\n";
}

class CompressedExport : public TempDirTest {
protected:
    CompressedExport() : TempDirTest("quenlo_cli_gz_") {}
};

TEST_F(CompressedExport, EqualsTheExportOfThePlainFileByteForByte) {
    const std::string plain = Memory();
    const std::string plainFile = Write("memory.tmx", plain);
    // The split is at the middle byte, which can fall inside a tag, so the two gzip members only
    // form a memory when the reader carries on from the first member into the second.
    const std::string half = plain.substr(0, plain.size() / 2), rest = plain.substr(plain.size() / 2);
    struct Case { const char* name; std::string bytes; };
    const Case cases[] = {
        {"memory.tmx.gz", GzipBytes(plain)},
        {"two-members.tmx.gz", GzipBytes(half) + GzipBytes(rest)},
        {"gzip-named-plainly.tmx", GzipBytes(plain, 1)},
    };
    // Each format's export of the uncompressed file is the reference that all three gzip inputs
    // must reproduce exactly.
    for (const char* format : {"csv", "jsonl"}) {
        const TRun expected = Export(format, plainFile);
        ASSERT_EQ(expected.code, 0);
        for (const Case& c : cases) {
            const TRun r = Export(format, Write(c.name, c.bytes));
            EXPECT_EQ(r.code, 0) << c.name << " " << r.err;
            EXPECT_EQ(r.err, "") << c.name;
            // EXPECT_TRUE on the comparison keeps gtest from printing both multi-megabyte outputs
            // when they differ.
            EXPECT_TRUE(r.out == expected.out) << c.name << " " << format << ": the export differs";
        }
    }
}

TEST_F(CompressedExport, ACutShortOrDamagedFileWritesTheUnitsReadAndExitsOne) {
    const std::string packed = GzipBytes(Memory());
    std::string damaged = packed;
    // A gzip stream ends with a four-byte CRC-32 followed by a four-byte length, so size-7 falls
    // inside the CRC of the only member.
    damaged[damaged.size() - 7] ^= 0x10;  // the CRC
    struct Case { const char* name; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"cut.tmx.gz", packed.substr(0, packed.size() * 2 / 3), "the compressed data ends too early"},
        {"crc.tmx.gz", damaged, "the compressed data is damaged"},
    };
    for (const Case& c : cases) {
        const std::string file = Write(c.name, c.bytes);
        for (const char* format : {"csv", "jsonl"}) {
            const TRun r = Export(format, file);
            EXPECT_EQ(r.code, 1) << c.name;
            std::smatch m;
            // All of standard error must be this one line, and the group captures the number of
            // units written.
            ASSERT_TRUE(std::regex_match(r.err, m,
                                         std::regex("quenlo: error reading '" + file + "': " + c.reason +
                                                    "; ([0-9]+) units written\n")))
                << r.err;
            // CSV has a header row; JSON Lines has one line per unit written and nothing else.
            const size_t lines = static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
            // The count in the message must match what reached standard output: for example, 2500
            // units gives 2501 CSV lines or 2500 JSON Lines.
            EXPECT_EQ(lines, (std::string(format) == "csv" ? 1 : 0) + std::stoul(m[1])) << c.name << " " << format;
            // Units read before the break are still written, so the count is above zero.
            EXPECT_GT(std::stoul(m[1]), 0u) << c.name;
        }
    }
}

} // namespace
