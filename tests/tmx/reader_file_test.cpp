// Reading from disk: failures to open, bad content that must never break the reader.
#include "tests/tmx/TmxTestUtil.h"
#include "tests/support/shared_samples.h"
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <random>
#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// UTF-16 bytes of a text, with its byte-order mark.
std::string Utf16(std::u16string_view t, bool bigEndian) {
    // The mark comes first, then each UTF-16 unit as two bytes, high byte first when big-endian:
    // u'A' (0x0041) gives 00 41 big-endian and 41 00 little-endian.
    std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t c : t) {
        char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
        out += bigEndian ? std::string{hi, lo} : std::string{lo, hi};
    }
    return out;
}

class ReaderFile : public ::testing::Test {
protected:
    // The directory is named by process id, so runs in separate processes use separate
    // directories.
    fs::path Dir = fs::temp_directory_path() / ("quenlo_tmx_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(Dir); }
    void TearDown() override {
        std::error_code ec;
        // NoPermission leaves locked.tmx without any permission bits, so owner rights are restored
        // before removal; the error_code overloads report a missing file or directory instead of
        // throwing.
        fs::permissions(Dir / "locked.tmx", fs::perms::owner_all, ec);
        fs::remove_all(Dir, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(Dir / name, std::ios::binary) << bytes;
        return (Dir / name).string();
    }
};

TEST_F(ReaderFile, ReadsTheSameAsFromMemory) {
    const std::string text = "\xEF\xBB\xBF<tmx><body>\r\n<tu tuid=\"9\"><tuv xml:lang=\"en\"><seg>a</seg></tuv></tu>\r\n</body></tmx>";
    TTMX doc;
    doc.LoadFromFile(Write("ok.tmx", text));
    EXPECT_EQ(Dump(doc), LoadDump(text));
    EXPECT_EQ(doc.Units.size(), 1u);
}

TEST_F(ReaderFile, FailuresToOpenCarryTheSystemReason) {
    struct Case { std::string path; int error; };
    // A directory gives EISDIR and an empty path gives ENOENT, and in each case the error keeps
    // the path exactly as given.
    const Case cases[] = {{(Dir / "missing.tmx").string(), ENOENT}, {Dir.string(), EISDIR}, {"", ENOENT}};
    for (const auto& c : cases) {
        TTMX doc;
        // A document loaded first shows that a failed open still leaves no units and no languages
        // behind.
        doc.LoadFromBytes("<tu><tuv><seg>old</seg></tuv></tu>");
        try {
            doc.LoadFromFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const TTmxOpenError& e) {
            EXPECT_EQ(e.code().value(), c.error) << c.path;
            EXPECT_EQ(e.FileName(), c.path);
            EXPECT_FALSE(e.Reason().empty());
        }
        EXPECT_TRUE(doc.Units.empty()) << c.path;
        EXPECT_TRUE(doc.Languages.empty()) << c.path;
    }
}

// The error number of opening path with the reader; 0 when it opened.
int OpenError(const std::string& path) {
    TTMX doc;
    try {
        doc.LoadFromFile(path);
        return 0;
    } catch (const TTmxOpenError& e) {
        return e.code().value();
    }
}

// OpenError as a user without privileges: root reads any file, so under root the reader
// runs in a child process that has become the user nobody.
int OpenErrorUnprivileged(const std::string& path) {
    // Without root the reader runs in this process; under root the child's exit status carries the
    // error number, and an exit status keeps only its low eight bits, which is enough for EACCES.
    if (::geteuid() != 0) return OpenError(path);
    const pid_t child = ::fork();
    if (child == 0) {
        const passwd* nobody = ::getpwnam("nobody");
        // Supplementary groups and the group are dropped before the user id, because after setuid
        // the process may no longer change them; the geteuid check confirms root is gone, and 255
        // marks any step that failed.
        const bool dropped = nobody && ::setgroups(0, nullptr) == 0 && ::setgid(nobody->pw_gid) == 0 &&
                             ::setuid(nobody->pw_uid) == 0 && ::geteuid() != 0;
        ::_exit(dropped ? OpenError(path) : 255);
    }
    int status = 0;
    // -1 stands for a failed fork or wait, and on the next line for a child that did not exit
    // normally.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// With no permission bits set, only an unprivileged open fails, and it must fail with EACCES.
TEST_F(ReaderFile, NoPermission) {
    std::string path = Write("locked.tmx", "<tu></tu>");
    fs::permissions(path, fs::perms::none);
    EXPECT_EQ(OpenErrorUnprivileged(path), EACCES);
}

TEST_F(ReaderFile, BadContentNeverFails) {
    const std::string unit = "<tu><tuv xml:lang=\"en\"><seg>ok</seg></tuv></tu>";
    struct Case { const char* name; std::string bytes; std::string dump; };
    // Each expected dump is "langs:" with the language list, then one line per unit as
    // number|attributes|properties|segments. In it, <> is a variant without a language, and
    // invalid input becomes U+FFFD, written EF BF BD in UTF-8.
    const Case cases[] = {
        {"empty", "", "langs:\n"},
        {"utf-8 mark alone", "\xEF\xBB\xBF", "langs:\n"},
        {"utf-16le mark alone", "\xFF\xFE", "langs:\n"},
        {"utf-16be mark alone", "\xFE\xFF", "langs:\n"},
        {"partial mark", "\xEF\xBB", "langs:\n"},
        {"nul bytes", std::string("<tu><tuv><seg>a\0b</seg></tuv></tu>\0\0", 36), std::string("langs:<>,\n1|||<>=a\0b;\n", 22)},
        {"cut in a unit", unit + "<tu><tuv xml:lang=\"en\"><seg>cut he", "langs:EN,\n1|||EN=ok;\n"},
        {"invalid utf-8", "<tu><tuv><seg>a\xFF\xC3(\xE2\x82</seg></tuv></tu>",
         "langs:<>,\n1|||<>=a\xEF\xBF\xBD\xEF\xBF\xBD(\xEF\xBF\xBD;\n"},
        {"odd utf-16", Utf16(u"<tu><tuv><seg>x</seg></tuv></tu>", false) + "Z", "langs:<>,\n1|||<>=x;\n"},
        {"lone surrogate in utf-16", Utf16(u"<tu><tuv><seg>\xD800</seg></tuv></tu>", true),
         "langs:<>,\n1|||<>=\xEF\xBF\xBD;\n"},
        {"start tags only", "<tu<tu<tu<tu<tu<tu", "langs:\n"},
    };
    for (const auto& c : cases) {
        TTMX doc;
        // Every case rewrites the same file, and no case may throw.
        ASSERT_NO_THROW(doc.LoadFromFile(Write("bad.tmx", c.bytes))) << c.name;
        EXPECT_EQ(Dump(doc), c.dump) << c.name;
    }
}

TEST_F(ReaderFile, OddLengthUtf16ReadsEveryWholeUnit) {
    for (bool bigEndian : {false, true}) {
        TTMX doc;
        // The trailing "Z" makes the byte count odd, and the last "<tu>" never ends, so exactly
        // the first unit is read in either byte order.
        doc.LoadFromFile(Write("odd.tmx", Utf16(u"<tu><tuv xml:lang=\"en\"><seg>ab</seg></tuv></tu>\n<tu>", bigEndian) + "Z"));
        ASSERT_EQ(doc.Units.size(), 1u);
        EXPECT_EQ(S(doc.Units[0].Segments[0].Text), "ab");
    }
}

TEST_F(ReaderFile, RandomGarbageNeverBreaksTheInvariants) {
    // A fixed seed makes every round repeatable.
    std::mt19937 rng(7);
    const std::string pieces[] = {"<tu", "</tu>", "<tuv", "</tuv>", "<seg>", "</seg>", "<prop type=\"", "</prop>",
                                  "xml:lang=\"", "'", "\"", ">", "&amp;", "&#x41;", "\n", "\r", "\xC3", "\xFF", "a", " "};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        int n = rng() % 200;
        for (int i = 0; i < n; ++i) bytes += pieces[rng() % std::size(pieces)];
        TTMX doc;
        doc.LoadFromFile(Write("fuzz.tmx", bytes));
        TStringArray langs;
        TTMX::SplitCommaList(doc.Languages, langs);
        for (size_t i = 0; i < doc.Units.size(); ++i) {
            // Units are numbered 1, 2, 3 in order, and every segment's language appears in the
            // document's list.
            ASSERT_EQ(doc.Units[i].Number, static_cast<int64_t>(i) + 1);
            for (const auto& s : doc.Units[i].Segments) ASSERT_GE(TTMX::IndexOfText(langs, s.Lang), 0) << bytes;
        }
        // Each language is listed once: its first index equals its position.
        for (size_t k = 0; k < langs.size(); ++k) ASSERT_EQ(TTMX::IndexOfText(langs, langs[k]), static_cast<int>(k));
        // The language list is empty exactly when no unit has a segment.
        EXPECT_EQ(doc.Languages.empty(), [&] {
            for (const auto& u : doc.Units) if (!u.Segments.empty()) return false;
            return true;
        }());
    }
}

TEST(ReaderSamples, EverySampleReads) {
    QUENLO_SKIP_WITHOUT_SAMPLES();
    const fs::path dir = QUENLO_SAMPLES_DIR;
    struct Expect { const char* file; size_t units; const char* languages; };
    const Expect expects[] = {
        {"omegat-org_omegat/ImportTest1A.tmx", 2, "EN-US,FR-CA,"},
        {"omegat-org_omegat/ImportTest1G.tmx", 3, "EN-US,EN-GB,"},
        {"omegat-org_omegat/test-multiple-tuv.tmx", 3, "EN-US,ES,ES-AR,ES-BO,FR-CA,FR,DE,FR-FR,"},
        {"omegat-org_omegat/empty.tmx", 0, ""},
        {"vistatec_vistatec-okapi/test01.tmx", 4, "EN-US,FR-FR,"},
        {"OpenTM2_opentm2-source/BASEAPITEST004.TMX", 22, "EN-US,ZH,"},
        {"tico-19_tico-19.github.io/all.en-ar.tmx", 3071, "EN,AR,"},
        {"84000_data-translation-memory/toh113-v3.tmx", 4529, "BO,<>,EN,"},
    };
    for (const auto& e : expects) {
        TTMX doc;
        doc.LoadFromFile((dir / e.file).string());
        // The expected languages keep first-appearance order with a trailing comma, and <> counts
        // as a language for variants that have none.
        EXPECT_EQ(doc.Units.size(), e.units) << e.file;
        EXPECT_EQ(S(doc.Languages), e.languages) << e.file;
    }
    // The UTF-16 big-endian and UTF-8 forms of the same kit text agree on the characters.
    TTMX be, u8;
    be.LoadFromFile((dir / "omegat-org_omegat/ImportTest1G.tmx").string());
    u8.LoadFromFile((dir / "omegat-org_omegat/ImportTest1D.tmx").string());
    EXPECT_EQ(Dump(be), Dump(u8));
}
} // namespace
