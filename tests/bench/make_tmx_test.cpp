// The benchmarks' TMX generator: the same seed gives the same bytes, and what it writes
// is a memory the reader takes in full, with the markup the benchmarks are meant to meet.
#include "util/Utf8.h"
#include "tmx/uTMX.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

// Fixture: SetUp creates a temporary directory named after the process id, and TearDown removes it
// with everything the generator wrote there.
class MakeTmx : public ::testing::Test {
protected:
    fs::path Dir;

    void SetUp() override {
        Dir = fs::temp_directory_path() / ("quenlo_make_tmx_" + std::to_string(::getpid()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs the generator; returns its exit code.
    int Run(const std::string& args) {
        // The generator's path comes from the QUENLO_MAKE_TMX macro, pasted in as a string literal
        // between single quotes. The arguments are pasted unquoted, so the shell splits them at
        // spaces. Stderr is discarded.
        const std::string cmd = "python3 '" QUENLO_MAKE_TMX "' " + args + " 2>/dev/null";
        const int status = std::system(cmd.c_str());
        // A generator that does not exit normally gives -1, which matches none of the codes the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // The output path is passed as the last argument, after every option. The generator must exit
    // 0; the arguments are shown on failure. The written file is then returned byte for byte, and
    // the result is empty if no file was written.
    std::string Make(const std::string& name, const std::string& args) {
        const fs::path out = Dir / name;
        EXPECT_EQ(Run(args + " '" + out.string() + "'"), 0) << args;
        std::ifstream in(out, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
};

TEST_F(MakeTmx, SameSeedSameBytesOtherSeedOtherBytes) {
    for (const char* encoding : {"utf-8", "utf-16le"}) {
        const std::string enc = std::string(" --encoding ") + encoding;
        const std::string a = Make("a.tmx", "300 6 --seed 5" + enc);
        const std::string b = Make("b.tmx", "300 6 --seed 5" + enc);
        const std::string c = Make("c.tmx", "300 6 --seed 6" + enc);
        // The size check keeps two empty outputs from passing the equality check below.
        ASSERT_GT(a.size(), 50000u) << encoding;
        EXPECT_TRUE(a == b) << encoding;
        EXPECT_FALSE(a == c) << encoding;
    }
}

TEST_F(MakeTmx, EveryUnitAndLanguageReadsBack) {
    struct Case { const char* langs; size_t units; const char* expected; };
    // The languages argument is either a count ("2", "6", "1") or a comma list of codes. The
    // expected string gives the languages the reader finds, upper-cased, in that order, each
    // followed by a comma. Zero units gives no languages at all.
    const Case cases[] = {
        {"2", 1000, "EN-US,DE-DE,"},
        {"6", 250, "EN-US,DE-DE,AR-SA,FR-FR,JA-JP,RU-RU,"},
        {"AR-SA,en-us", 120, "AR-SA,EN-US,"},
        {"1", 0, ""},
    };
    for (const auto& c : cases) {
        // Big-endian UTF-16 for one case: the reader sees the same memory in either form.
        const char* encoding = &c == &cases[1] ? "utf-16be" : "utf-8";
        const std::string args = std::to_string(c.units) + " " + c.langs + " --encoding " + encoding;
        Make("r.tmx", args);
        TTMX doc;
        doc.LoadFromFile((Dir / "r.tmx").string());
        EXPECT_EQ(doc.Units.size(), c.units) << args;
        EXPECT_EQ(Utf16ToUtf8(doc.Languages), c.expected) << args;
    }
}

TEST_F(MakeTmx, HoldsRightToLeftTextInlineCodesReferencesDatesAndProperties) {
    const std::string bytes = Make("m.tmx", "400 6");
    for (const char* piece : {"\xD8\xA7\xD9\x84", // Arabic letters (alef lam)
                              "<bpt i=\"1\">&lt;b&gt;</bpt>", "<ept i=\"1\">&lt;/b&gt;</ept>",
                              "<ph x=\"1\">{0}</ph>", "<it pos=\"begin\"", "&amp;", "&quot;", "&#x20AC;",
                              "&#8230;", "creationdate=\"20", "changedate=\"20", "lastusagedate=\"",
                              "creationid=\"", "<prop type=\"x-Domain\">", "<note>"})
        EXPECT_NE(bytes.find(piece), std::string::npos) << piece;
}

TEST_F(MakeTmx, WrongArgumentsAreAUsageError) {
    // Each of these argument lists must give exit code 2: a single argument, a count that is not a
    // number, a count of 7 languages, an unknown code, and an unknown encoding.
    for (const char* args : {"10", "ten 2 -", "10 7 -", "10 XX-YY -", "10 2 - --encoding latin1"})
        EXPECT_EQ(Run(args), 2) << '"' << args << '"';
}

} // namespace
