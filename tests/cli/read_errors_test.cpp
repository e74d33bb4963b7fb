// The built program when the file fails part-way (a read error injected by a preloaded
// shim): what was read is written, one line names the failure, and the exit code is 1.
#include "tests/support/cli_run.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
class CliReadErrors : public ::testing::Test {
protected:
    fs::path Dir = fs::temp_directory_path() / ("quenlo_cli_io_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Dir); }
    void TearDown() override { fs::remove_all(Dir); }

    TCliRun Run(const std::string& env, const std::string& args) {
        // timeout: a program that blocks on its input must fail the test, not hang it.
        return RunShell(env + " timeout 20 '" + QUENLO_BINARY + "' " + args, (Dir / "stderr.txt").string());
    }
};

TEST_F(CliReadErrors, AnErrorPartWayExportsWhatWasReadAndExitsOne) {
    const std::string path = (Dir / "big.tmx").string();
    {
        std::ofstream f(path, std::ios::binary);
        f << "<tmx><body>\n";
        for (int i = 1; i <= 100000; ++i)
            f << "<tu tuid=\"" << i << "\"><tuv xml:lang=\"en\"><seg>unit number " << i << "</seg></tuv></tu>\n";
        f << "</body></tmx>\n";
    }
    const std::string env = std::string("LD_PRELOAD='") + QUENLO_FAIL_READ_SHIM + "' QUENLO_FAIL_READ_PATH='" + path +
                            "' QUENLO_FAIL_READ_AT=10";
    TCliRun r = Run(env, "--export csv '" + path + "'");
    EXPECT_EQ(r.code, 1);
    size_t rows = 0;
    for (size_t p = 0; (p = r.out.find("\r\n", p)) != std::string::npos; p += 2) ++rows;
    ASSERT_GT(rows, 1u);
    EXPECT_LT(rows, 100001u);
    const std::string units = std::to_string(rows - 1);
    EXPECT_EQ(r.err, "quenlo: error reading '" + path + "': Input/output error; " + units + " units written\n");

    // Without the injected failure the same file exports whole.
    TCliRun whole = Run("", "--export csv '" + path + "'");
    EXPECT_EQ(whole.code, 0) << whole.err;
    EXPECT_EQ(whole.out.substr(0, r.out.size()), r.out);
}

TEST_F(CliReadErrors, AFifoIsRefusedAtOnce) {
    const std::string fifo = (Dir / "pipe.tmx").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        TCliRun r = Run("", "--export jsonl '" + path + "'");
        EXPECT_EQ(r.code, 1) << path;
        EXPECT_TRUE(r.out.empty()) << path;
        EXPECT_EQ(r.err, "quenlo: cannot read '" + path + "': not a regular file\n");
    }
}
} // namespace
