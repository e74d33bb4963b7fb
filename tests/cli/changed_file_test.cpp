// A file that changes while it is exported: between the two readings or during one. The
// export notices, writes nothing that disagrees with what it wrote before, names the file
// and the change in one line and exits 1. The changes are made through the export's hooks,
// at a known point.
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir_test.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Larger than one read of the reader, so that a change during a reading is met.
std::string Memory(int units, const char* second = "de") {
    // The 40 'x' in each English segment make 6000 units larger than one read of the reader. The
    // tuids run from 1 to units. The second language can be changed, so that an appended memory
    // can bring in a language the first reading never saw.
    std::string r = "<tmx version=\"1.4\"><body>\n";
    for (int i = 1; i <= units; ++i) {
        const std::string n = std::to_string(i);
        r += "<tu tuid=\"" + n + "\"><tuv xml:lang=\"en\"><seg>unit " + n + " " + std::string(40, 'x') +
             "</seg></tuv><tuv xml:lang=\"" + second + "\"><seg>Einheit " + n + "</seg></tuv></tu>\n";
    }
    return r + "</body></tmx>\n";
}

std::string Read(const fs::path& p) {
    std::stringstream s;
    s << std::ifstream(p, std::ios::binary).rdbuf();
    return s.str();
}

// Rewrites the file in place with Edit applied, keeping its modification time when asked.
void Rewrite(const fs::path& p, const std::function<void(std::string&)>& edit, bool keepTime) {
    // The time is taken before the write so that it can be put back. The in|out fstream overwrites
    // the bytes in place without truncating, so an edit that keeps the length also keeps the size.
    // Every edit used here replaces text of equal length.
    const auto time = fs::last_write_time(p);
    std::string text = Read(p);
    edit(text);
    {
        std::fstream f(p, std::ios::in | std::ios::out | std::ios::binary);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    // Without keepTime the modification time moves 10 seconds away from the old one, so only the
    // time tells the change apart.
    fs::last_write_time(p, keepTime ? time : time + std::chrono::seconds(10));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a replacement that contains from is not
    // replaced again.
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) text.replace(at, from.size(), to);
}

// Only BetweenPasses is set. The last test shows that it runs exactly once, between the export's
// two readings.
TExportHooks Between(std::function<void()> change) {
    TExportHooks hooks;
    hooks.BetweenPasses = std::move(change);
    return hooks;
}

class ChangedFile : public TempDirTest {
protected:
    ChangedFile() : TempDirTest("quenlo_changed_") {}
    static constexpr int kUnits = 6000;
    TCliRun Export(std::vector<std::string> args, const TExportHooks& hooks) {
        args.push_back(File);
        return RunCliArgs(args, hooks);
    }
    // One line on stderr that names the file and the change.
    void ExpectChangeLine(const TCliRun& r, const std::string& change) {
        EXPECT_EQ(r.code, 1);
        // The pattern must match the whole of stderr: one line that ends with the count of units
        // written.
        EXPECT_TRUE(std::regex_match(r.err, std::regex("quenlo: '" + File + "' changed while it was exported: " + change +
                                                       "; [0-9]+ units written\n")))
            << r.err;
    }
    std::string File;
    void SetUp() override {
        TempDirTest::SetUp();
        // The memory is written once here. Tests that change the file write it again for each
        // case.
        File = Write("memory.tmx", Memory(kUnits));
    }
};

TEST_F(ChangedFile, BetweenTheReadingsNothingIsWritten) {
    const fs::path path = File;
    const uintmax_t size = fs::file_size(path);
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string message;
    };
    // Size is measured from the file SetUp wrote. Every case rewrites the same content, so the
    // size in the expected messages stays right.
    const Case cases[] = {
        {"shrinks", [&] { fs::resize_file(path, size / 2); },
         "its size went from " + std::to_string(size) + " to " + std::to_string(size / 2) + " bytes"},
        {"grows", [&] { std::ofstream(path, std::ios::app) << Memory(10); },
         "its size went from " + std::to_string(size) + " to [0-9]+ bytes"},
        {"rewritten at the same size",
         [&] { Rewrite(path, [](std::string& t) { ReplaceAll(t, "Einheit", "Unidade"); }, false); },
         "its modification time changed"},
        {"replaced by another file",
         [&] {
             // The copy gets the same size and modification time and is renamed over the original.
             // Only the file's identity changes, so the message must speak of a replacement and
             // not of size or time.
             const fs::path other = path.string() + ".new";
             fs::copy_file(path, other);
             fs::last_write_time(other, fs::last_write_time(path));
             fs::rename(other, path);
         },
         "it was replaced by another file"},
    };
    for (const char* format : {"csv", "jsonl"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(format) + ": " + c.name);
            // Each case starts from a fresh file, because the previous case changed it.
            File = Write("memory.tmx", Memory(kUnits));
            // JSON Lines reads a file twice only to check the languages asked for.
            const TCliRun r = Export({"--export", format, "--languages", "en,de"}, Between(c.change));
            ExpectChangeLine(r, c.message);
            // The change is met before anything is written, not even the CSV header.
            EXPECT_EQ(r.out, "");
        }
    }
}

TEST_F(ChangedFile, SameSizeAndTimeWithOtherUnitsOrLanguagesIsNoticedAtTheEnd) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> edit;
        std::string message;
    };
    const Case cases[] = {
        // An end tag made into another element: two units become one, the file as long as before.
        {"a unit less", [](std::string& t) { t.replace(t.find("</tu>", t.find("<tu tuid=\"7\"")), 5, "</tx>"); },
         "the first reading found " + std::to_string(kUnits) + " units, the second " + std::to_string(kUnits - 1)},
        {"other languages", [](std::string& t) { ReplaceAll(t, "xml:lang=\"de\"", "xml:lang=\"fr\""); },
         "the second reading found other languages than the first"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File = Write("memory.tmx", Memory(kUnits));
        // keepTime is true, so the size and the modification time are both unchanged. Only what
        // the second reading counts or finds shows the change, and it is noticed after rows were
        // already written.
        const TCliRun r = Export({"--export", "csv"}, Between([&] { Rewrite(File, c.edit, true); }));
        ExpectChangeLine(r, c.message);
        // Every row written has the header's columns; none is past the first reading's count.
        const size_t rows = static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n'));
        // At most the header line plus one line for each unit the first reading counted.
        EXPECT_LE(rows, size_t(kUnits) + 1);
        // rfind at position 0 checks that the output begins with this header, so the rows follow
        // the first reading's columns.
        EXPECT_EQ(r.out.rfind("Id,Creation Date,Change Date,EN,DE\r\n", 0), 0u);
    }
}

TEST_F(ChangedFile, DuringTheWritingReadingStopsWhereTheFirstReadingEnded) {
    const fs::path path = File;
    const uintmax_t size = fs::file_size(path);
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::function<void()> change;
        std::string message;
    };
    const Case cases[] = {
        {"csv, shrinks", {"--export", "csv"}, [&] { fs::resize_file(path, size / 3); },
         "its size went from " + std::to_string(size) + " to " + std::to_string(size / 3) + " bytes"},
        {"csv, grows with a new language", {"--export", "csv"},
         [&] { std::ofstream(path, std::ios::app) << Memory(kUnits, "fr"); },
         "its size went from " + std::to_string(size) + " to [0-9]+ bytes"},
        {"jsonl in one reading, grows", {"--export", "jsonl"},
         [&] { std::ofstream(path, std::ios::app) << Memory(10); },
         "its size went from " + std::to_string(size) + " to [0-9]+ bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        File = Write("memory.tmx", Memory(kUnits));
        TExportHooks hooks;
        // The change happens right after the first unit is written, while the writing reading
        // still has most of the file ahead of it.
        hooks.AfterUnitWritten = [&](size_t written) {
            if (written == 1) c.change();
        };
        const TCliRun r = Export(c.args, hooks);
        ExpectChangeLine(r, c.message);
        // Neither the appended FR variants nor a unit numbered past kUnits may appear. The tuid
        // pattern is the attribute pair as JSON Lines writes it.
        EXPECT_EQ(r.out.find("FR"), std::string::npos);
        EXPECT_EQ(r.out.find("tuid\",\"" + std::to_string(kUnits + 1) + "\""), std::string::npos);
        EXPECT_LE(static_cast<size_t>(std::count(r.out.begin(), r.out.end(), '\n')), size_t(kUnits) + 1);
    }
}

TEST_F(ChangedFile, AnUnchangedFileExportsWholeWithTheHooksCalled) {
    size_t calls = 0, between = 0;
    TExportHooks hooks = Between([&] { ++between; });
    hooks.AfterUnitWritten = [&](size_t) { ++calls; };
    const TCliRun r = Export({"--export", "csv"}, hooks);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // An unchanged CSV export calls BetweenPasses once and AfterUnitWritten once for each of the
    // 6000 units.
    EXPECT_EQ(between, 1u);
    EXPECT_EQ(calls, size_t(kUnits));
}
} // namespace
