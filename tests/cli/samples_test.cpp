// The built program exports every sample file in both formats.
#include "util/MirelUtil.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"
#include "tests/support/shared_samples.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {
struct TResult {
    int code;
    std::string out;
};

// Runs the built program through the shell with standard error discarded and returns its standard
// output together with its exit code.
TResult RunProgram(const std::string& args) {
    std::string cmd = std::string("'") + QUENLO_BINARY + "' " + args + " 2>/dev/null";
    TResult r{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    // The code stays -1 when the pipe cannot be opened.
    if (!p) return r;
    char buf[65536];
    // Reads 64 KB at a time until fread returns 0.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    int status = ::pclose(p);
    // A program that did not exit normally, for example one killed by a signal, gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Counts non-overlapping occurrences of eol: "a\r\nb\r\n" with "\r\n" gives 2.
size_t CountLines(const std::string& s, const char* eol) {
    size_t n = 0;
    for (size_t p = 0; (p = s.find(eol, p)) != std::string::npos; p += std::strlen(eol)) ++n;
    return n;
}

TEST(CliSamples, EveryFileExportsInBothFormats) {
    QUENLO_SKIP_WITHOUT_SAMPLES();
    const fs::path dir = QUENLO_SAMPLES_DIR;
    int files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        std::string ext = e.path().extension().string();
        // Only .tmx and .TMX files are exported; other files in the samples tree are skipped.
        if (ext != ".tmx" && ext != ".TMX") continue;
        ++files;
        const std::string path = e.path().string();
        // The library's own parse supplies the unit count that both exports are checked against.
        TTMX doc;
        doc.LoadFromFile(path);
        const std::string quoted = "'" + path + "'";

        TResult jsonl = RunProgram("--export jsonl " + quoted);
        EXPECT_EQ(jsonl.code, 0) << path;
        // One line per unit: no newline escapes into a line.
        EXPECT_EQ(CountLines(jsonl.out, "\n"), doc.Units.size()) << path;
        if (!doc.Units.empty()) {
            // A nonempty memory's first line is unit number 1.
            EXPECT_EQ(jsonl.out.rfind("{\"number\":1,", 0), 0u) << path;
        }

        TResult csv = RunProgram("--export csv " + quoted);
        EXPECT_EQ(csv.code, 0) << path;
        EXPECT_EQ(csv.out.rfind("Id,Creation Date,Change Date", 0), 0u) << path;
        // At least the header row plus one row per unit.
        EXPECT_GE(CountLines(csv.out, "\r\n"), doc.Units.size() + 1) << path;
        // A round trip through UTF-16 must give back exactly the bytes the export wrote.
        EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(csv.out)), csv.out) << path << ": not valid UTF-8";
    }
    // Guards against an empty or wrong samples directory passing with no files checked.
    EXPECT_GE(files, 30);
}

// 0 for --version, 2 for an unknown option, 1 for a file that cannot be opened.
TEST(CliSamples, ProgramExitCodes) {
    EXPECT_EQ(RunProgram("--version").out, "quenlo 1.0.1\n");
    EXPECT_EQ(RunProgram("--nope").code, 2);
    EXPECT_EQ(RunProgram("--export csv /nonexistent/file.tmx").code, 1);
}
} // namespace
