// The built program's export under an address-space limit (ulimit -v), over a file with one
// very large cell: at every limit it either writes the whole export and exits 0, or prints one
// line saying memory ran out and exits 1. It never aborts, dumps core or dies by a signal.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TOutcome {
    bool Exited = false;
    int Code = -1;    // exit status, or the signal when !Exited
    uintmax_t OutBytes = 0;
    std::string Err;
};

class CliMemoryLimit : public ::testing::Test {
protected:
    fs::path Dir = fs::temp_directory_path() / ("quenlo_cli_mem_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Dir); }
    void TearDown() override { fs::remove_all(Dir); }

    // Runs the export under `limitMb` MB of address space (0: none); no core file is written.
    TOutcome Export(const std::string& format, const fs::path& file, int limitMb) {
        const fs::path out = Dir / "out", err = Dir / "err";
        std::string cmd = "ulimit -c 0; ";
        if (limitMb) cmd += "ulimit -v " + std::to_string(limitMb * 1024) + "; ";
        cmd += "exec timeout -s KILL 60 '" QUENLO_BINARY "' --export " + format + " '" + file.string() + "' >'" +
               out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(("sh -c \"" + cmd + "\"").c_str());
        TOutcome r;
        // sh reports a child killed by a signal as 128 + the signal.
        r.Exited = WIFEXITED(status) && WEXITSTATUS(status) < 128;
        r.Code = WIFEXITED(status) ? (r.Exited ? WEXITSTATUS(status) : WEXITSTATUS(status) - 128) : WTERMSIG(status);
        r.OutBytes = fs::exists(out) ? fs::file_size(out) : 0;
        std::stringstream e;
        e << std::ifstream(err).rdbuf();
        r.Err = e.str();
        return r;
    }

    // The smallest limit, in steps of 16 MB, under which the program exports a tiny file.
    int StartingLimitMb() {
        const fs::path tiny = Dir / "tiny.tmx";
        std::ofstream(tiny) << "<tmx><body><tu><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu></body></tmx>\n";
        for (int mb = 32; mb <= 1024; mb += 16)
            if (TOutcome r = Export("csv", tiny, mb); r.Exited && r.Code == 0) return mb;
        return 0;
    }
};

TEST_F(CliMemoryLimit, AHugeCellEitherExportsWholeOrSaysMemoryRanOut) {
    const int base = StartingLimitMb();
    ASSERT_GT(base, 0) << "the program does not start under 1 GB";
    // One cell of 16 M characters among small units: its unit alone needs over 100 MB.
    struct TFile {
        const char* Name;
        int Before; // small units ahead of the huge one
    } const files[] = {{"huge_first.tmx", 0}, {"huge_after_others.tmx", 3}};
    const int extraMb[] = {8, 96, 1024};
    for (const TFile& f : files) {
        const fs::path path = Dir / f.Name;
        {
            std::ofstream o(path, std::ios::binary);
            o << "<tmx><body>\n";
            for (int i = 0; i < f.Before; ++i) o << "<tu><tuv xml:lang=\"en\"><seg>small " << i << "</seg></tuv></tu>\n";
            o << "<tu tuid=\"huge\"><tuv xml:lang=\"en\"><seg>" << std::string(size_t(16) << 20, 'w')
              << "</seg></tuv><tuv xml:lang=\"de\"><seg>klein</seg></tuv></tu>\n</body></tmx>\n";
        }
        for (const char* format : {"csv", "jsonl"}) {
            const TOutcome whole = Export(format, path, 0);
            ASSERT_TRUE(whole.Exited && whole.Code == 0) << whole.Err;
            bool worked = false, ranOut = false;
            for (int extra : extraMb) {
                SCOPED_TRACE(std::string(f.Name) + " " + format + " under " + std::to_string(base + extra) + " MB");
                const TOutcome r = Export(format, path, base + extra);
                ASSERT_TRUE(r.Exited) << "killed by signal " << r.Code << "\n" << r.Err;
                EXPECT_EQ(r.Err.find("terminate called"), std::string::npos) << r.Err;
                if (r.Code == 0) {
                    worked = true;
                    EXPECT_EQ(r.OutBytes, whole.OutBytes);
                    EXPECT_EQ(r.Err, "");
                } else {
                    ranOut = true;
                    EXPECT_EQ(r.Code, 1);
                    // One line, naming the file and the cause.
                    EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << r.Err;
                    EXPECT_NE(r.Err.find(path.string()), std::string::npos) << r.Err;
                    EXPECT_NE(r.Err.find("not enough memory"), std::string::npos) << r.Err;
                }
            }
            // The limits span both sides of what the file needs.
            EXPECT_TRUE(worked);
            EXPECT_TRUE(ranOut);
        }
    }
}

} // namespace
