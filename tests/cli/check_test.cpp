// quenlo --check: one line per finding, and the exit status says whether there was one.
#include "app/Cli.h"
#include "tests/support/cli_run.h"
#include "tests/support/temp_dir_test.h"

#include <gtest/gtest.h>

namespace {
// Every call to Memory writes the same file, m.tmx. Its header says srclang en unless another
// header is given.
class CliCheck : public TempDirTest {
protected:
    CliCheck() : TempDirTest("quenlo_cli_check_") {}
    std::string Memory(const std::string& units, const std::string& header = "<header srclang=\"en\"/>") {
        return Write("m.tmx", "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\">" + header + "<body>\n" + units +
                                  "</body></tmx>\n");
    }
};

// Unit 1's German segment has other numbers than its English one, and its French segment equals
// the English. Unit 2 has no tuid and no French variant. Unit 3 repeats unit 2's English and
// German segments, and its tuid holds a tab character reference.
const char* kUnits =
    "<tu tuid=\"a1\"><tuv xml:lang=\"en\"><seg>Page 1</seg></tuv><tuv xml:lang=\"de\"><seg>Seite 2</seg></tuv>"
    "<tuv xml:lang=\"fr\"><seg>Page 1</seg></tuv></tu>\n"
    "<tu><tuv xml:lang=\"en\"><seg>Close</seg></tuv><tuv xml:lang=\"de\"><seg>Schlie\xC3\x9F" "en</seg></tuv></tu>\n"
    "<tu tuid=\"t&#9;3\"><tuv xml:lang=\"en\"><seg>Close</seg></tuv><tuv xml:lang=\"de\"><seg>Schlie\xC3\x9F"
    "en</seg></tuv><tuv xml:lang=\"fr\"><seg>Fermer</seg></tuv></tu>\n";

TEST_F(CliCheck, OneLinePerFindingInUnitOrder) {
    const std::string file = Memory(kUnits);
    const TCliRun tsv = RunCliArgs({"--check", file});
    // Exit code 3 means there are findings. A clean file gives 0, an unreadable file 1, and usage
    // errors 2.
    EXPECT_EQ(tsv.code, 3);
    EXPECT_EQ(tsv.err, "");
    // The tuid keeps to its field: a tab in it reads as a space.
    EXPECT_EQ(tsv.out, "1\ta1\tDE\tnumbers\n"
                       "1\ta1\tFR\tsame-as-source\n"
                       "2\t\tFR\tmissing\n"
                       "3\tt 3\tDE\tduplicate\n");
    // Each TSV line has the 1-based unit number, the tuid (empty for unit 2), the upper-cased
    // language and the check's name.
    const TCliRun json = RunCliArgs({"--check", file, "--format=json"});
    EXPECT_EQ(json.code, 3);
    // In JSON the tab in the tuid is escaped as \t instead of being turned into a space.
    EXPECT_EQ(json.out, "{\"unit\":1,\"tuid\":\"a1\",\"language\":\"DE\",\"check\":\"numbers\"}\n"
                        "{\"unit\":1,\"tuid\":\"a1\",\"language\":\"FR\",\"check\":\"same-as-source\"}\n"
                        "{\"unit\":2,\"tuid\":\"\",\"language\":\"FR\",\"check\":\"missing\"}\n"
                        "{\"unit\":3,\"tuid\":\"t\\t3\",\"language\":\"DE\",\"check\":\"duplicate\"}\n");
}

TEST_F(CliCheck, SourceLanguage) {
    // Not the header's: French against English and German; letter case ignored.
    const std::string file = Memory(kUnits);
    // With French as the source, unit 1's English equals the source and its German differs in
    // numbers. Unit 3's duplicate is no longer reported. EN comes before DE, in the file's
    // language order.
    const TCliRun r = RunCliArgs({"--check", file, "--source", "fr", "--format", "tsv"});
    EXPECT_EQ(r.code, 3);
    EXPECT_EQ(r.out, "1\ta1\tEN\tsame-as-source\n"
                     "1\ta1\tDE\tnumbers\n");
    // The header names no language of the file: the first language is the source.
    const std::string other = Memory(kUnits, "<header srclang=\"*all*\"/>");
    // "*all*" names none of the file's languages, so EN, the first, becomes the source, just as
    // the header's en did. The output must therefore equal the first run's.
    EXPECT_EQ(RunCliArgs({"--check", other}).out, RunCliArgs({"--check", file}).out);
}

TEST_F(CliCheck, ExitStatus) {
    const std::string clean =
        Memory("<tu><tuv xml:lang=\"en\"><seg>One</seg></tuv><tuv xml:lang=\"de\"><seg>Eins</seg></tuv></tu>\n");
    const TCliRun ok = RunCliArgs({"--check", clean});
    EXPECT_EQ(ok.code, 0);
    EXPECT_EQ(ok.out, "");
    EXPECT_EQ(ok.err, "");

    // A file that does not exist is a read failure: exit 1 and a "cannot read" message.
    const TCliRun missing = RunCliArgs({"--check", (Dir / "none.tmx").string()});
    EXPECT_EQ(missing.code, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;

    struct TUsage {
        std::vector<std::string> Args;
        const char* Says;
    };
    const TUsage usage[] = {
        {{"--check"}, "--check needs a FILE"},
        {{"--check", clean, "--format", "xml"}, "unknown check format 'xml'"},
        {{"--check", clean, "--source"}, "--source needs a language CODE"},
        {{"--check", clean, "--source", "en,de"}, "one language code"},
        {{"--check", clean, "--source", "it"}, "--source: the file has no language 'IT' (it has: EN, DE)"},
        {{"--check", clean, "--export", "csv"}, "--check goes with --source and --format only"},
        {{"--export", "csv", clean, "--source", "en"}, "--source and --format go with --check"},
        {{"--check", clean, "--check"}, "--check given twice"},
    };
    // Each usage error gives exit 2, nothing on stdout, and stderr holds the phrase listed with
    // it.
    for (const TUsage& u : usage) {
        const TCliRun r = RunCliArgs(u.Args);
        EXPECT_EQ(r.code, 2) << u.Says;
        EXPECT_NE(r.err.find(u.Says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(CliCheck, CutFileIsCheckedAndFails) {
    // The units read are checked; the file's end that is missing fails the command.
    const std::string file = Write("cut.tmx", std::string("<tmx><body>") + kUnits + "<tu><tuv xml:lang=\"en\"><seg>x");
    // Findings from the units read are still printed, but the cut end turns the exit code into 1
    // instead of 3.
    const TCliRun r = RunCliArgs({"--check", file});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("3\tt 3\tDE\tduplicate\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err, "");
}
} // namespace
