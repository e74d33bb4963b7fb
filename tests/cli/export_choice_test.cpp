// --export narrowed as the viewer's filter bar narrows the table: --filter, --languages,
// --ignore-arabic-marks; usage errors for what cannot be met; nothing changes without them.
#include "app/Cli.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class ExportChoice : public ::testing::Test {
protected:
    // The name carries the process id, so separate test processes never write the same file;
    // TearDown removes it after each test.
    fs::path File = fs::temp_directory_path() / ("quenlo_export_choice_" + std::to_string(::getpid()) + ".tmx");
    void SetUp() override {
        // Three units: 1 (EN, DE, with a creation date), 2 (EN, AR, where the EN text holds a
        // comma) and 3 (DE only).
        std::ofstream(File, std::ios::binary)
            << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
               "<tu creationdate=\"20190311T084512Z\"><tuv xml:lang=\"en\"><seg>Open the file</seg></tuv>"
               "<tuv xml:lang=\"de\"><seg>Datei \xc3\xb6" "ffnen</seg></tuv></tu>\n"
               "<tu><tuv xml:lang=\"en\"><seg>Save, then close</seg></tuv><tuv xml:lang=\"ar\"><seg>"
               "\xd8\xa7\xd9\x84\xd9\x85\xd9\x8e\xd9\x84\xd9\x81</seg></tuv></tu>\n"
               "<tu><tuv xml:lang=\"de\"><seg>Fenster</seg></tuv></tu>\n"
               "</body></tmx>\n";
    }
    void TearDown() override { fs::remove(File); }
    struct TRun {
        int code;
        std::string out, err;
    };
    // The file path is always appended last, after the options.
    TRun Run(std::vector<std::string> args) {
        args.push_back(File.string());
        std::ostringstream out, err;
        const int code = RunCli(args, out, err);
        return {code, out.str(), err.str()};
    }
};

// A variant with nothing but its language and text.
#define EMPTY "\"attributes\":[],\"properties\":[],\"notes\":[]"

TEST_F(ExportChoice, FilterAndLanguagesNarrowBothFormats) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Matching ignores case ("FILE" finds "Open the file"). In CSV the date appears as 2019-03-11
    // and the comma cell is quoted. Once --languages is given, date cells are no longer searched,
    // so "2019" finds nothing. Units keep their file numbers, so 1 and 3 are not renumbered. A
    // unit with none of the chosen languages is dropped by a filter but kept without one, as unit
    // 3 with empty variants shows. The Arabic filter matches only with --ignore-arabic-marks, and
    // the written text stays as stored.
    const Case cases[] = {
        {{"--export", "csv", "--filter", "FILE"},
         "Id,Creation Date,Change Date,EN,DE,AR\r\n1,2019-03-11,,Open the file,Datei \xc3\xb6" "ffnen,\r\n"},
        {{"--export=csv", "--filter=2019-03"},  // the dates are cells too
         "Id,Creation Date,Change Date,EN,DE,AR\r\n1,2019-03-11,,Open the file,Datei \xc3\xb6" "ffnen,\r\n"},
        {{"--export", "csv", "--languages", "de, en"},  // the columns in the order asked for
         "Id,Creation Date,Change Date,DE,EN\r\n1,2019-03-11,,Datei \xc3\xb6" "ffnen,Open the file\r\n"
         "2,,,,\"Save, then close\"\r\n3,,,Fenster,\r\n"},
        {{"--export", "csv", "--languages", "DE", "--filter", "\xc3\x96" "FFNEN"},
         "Id,Creation Date,Change Date,DE\r\n1,2019-03-11,,Datei \xc3\xb6" "ffnen\r\n"},
        {{"--export", "csv", "--languages", "DE", "--filter", "open"},  // only the chosen language is searched
         "Id,Creation Date,Change Date,DE\r\n"},
        {{"--export", "csv", "--languages", "de", "--filter", "2019"}, "Id,Creation Date,Change Date,DE\r\n"},
        {{"--export", "jsonl", "--filter", "\xd8\xa7\xd9\x84\xd9\x85\xd9\x84\xd9\x81", "--ignore-arabic-marks"},
         "{\"number\":2,\"attributes\":[],\"properties\":[],\"notes\":[],\"variants\":["
         "{\"language\":\"EN\",\"text\":\"Save, then close\"," EMPTY "},"
         "{\"language\":\"AR\",\"text\":\"\xd8\xa7\xd9\x84\xd9\x85\xd9\x8e\xd9\x84\xd9\x81\"," EMPTY "}]}\n"},
        {{"--export", "jsonl", "--filter", "\xd8\xa7\xd9\x84\xd9\x85\xd9\x84\xd9\x81"}, ""},
        {{"--export", "jsonl", "--languages", "ar,en"},  // variants in file order, the others left out
         "{\"number\":1,\"attributes\":[[\"creationdate\",\"20190311T084512Z\"]],\"properties\":[],\"notes\":[],"
         "\"variants\":[{\"language\":\"EN\",\"text\":\"Open the file\"," EMPTY "}]}\n"
         "{\"number\":2,\"attributes\":[],\"properties\":[],\"notes\":[],\"variants\":["
         "{\"language\":\"EN\",\"text\":\"Save, then close\"," EMPTY "},"
         "{\"language\":\"AR\",\"text\":\"\xd8\xa7\xd9\x84\xd9\x85\xd9\x8e\xd9\x84\xd9\x81\"," EMPTY "}]}\n"
         "{\"number\":3,\"attributes\":[],\"properties\":[],\"notes\":[],\"variants\":[]}\n"},
        {{"--export", "jsonl", "--languages", "de", "--filter", "e"},
         "{\"number\":1,\"attributes\":[[\"creationdate\",\"20190311T084512Z\"]],\"properties\":[],\"notes\":[],"
         "\"variants\":[{\"language\":\"DE\",\"text\":\"Datei \xc3\xb6" "ffnen\"," EMPTY "}]}\n"
         "{\"number\":3,\"attributes\":[],\"properties\":[],\"notes\":[],"
         "\"variants\":[{\"language\":\"DE\",\"text\":\"Fenster\"," EMPTY "}]}\n"},
    };
    // args[2] names the case in failure messages: the option that follows the format, or the
    // filter in the "--export=csv" form.
    for (const Case& c : cases) {
        const TRun r = Run(c.args);
        EXPECT_EQ(r.code, 0) << c.args[2] << " " << r.err;
        EXPECT_EQ(r.out, c.out) << c.args[2];
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(ExportChoice, WithoutTheOptionsOrWithAnEmptyFilterTheOutputIsTheSame) {
    for (const char* format : {"csv", "jsonl"}) {
        const TRun plain = Run({"--export", format});
        ASSERT_EQ(plain.code, 0);
        // An empty filter counts as no filter, so the output is byte for byte the same.
        EXPECT_EQ(Run({"--export", format, "--filter", ""}).out, plain.out);
        // Every unit holds an "e" ("Open the file", "Save, then close", "Fenster"), so nothing is
        // dropped and the size stays equal; only the size is compared.
        EXPECT_EQ(Run({"--export", format, "--filter", "E"}).out.size(), plain.out.size()) << format;
    }
}

// Each case must exit 2, write nothing to standard output and have this first line on standard
// error.
TEST_F(ExportChoice, WhatCannotBeMetIsAUsageErrorAndWritesNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // The languages listed are those in the file (EN, DE, AR), and codes in the message are upper
    // case.
    const Case cases[] = {
        {{"--export", "csv", "--languages", "fr,de"}, "quenlo: --languages: the file has no language 'FR' (it has: EN, DE, AR)\n"},
        {{"--export", "csv", "--languages", "de,,en"}, "quenlo: --languages needs language codes separated by commas, not 'de,,en'\n"},
        {{"--export", "csv", "--filter", "a", "--filter", "b"}, "quenlo: --filter given twice\n"},
        {{"--filter", "a"}, "quenlo: --filter, --ignore-arabic-marks and --languages go with --export\n"},
        {{"--export", "csv", "--languages"}, "quenlo: --languages needs a list of language codes\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        std::ostringstream out, err;
        // When --languages ends the list, no file is added, so the option has no value; otherwise
        // the path would be read as the language list.
        if (args.back() != "--languages") args.push_back(File.string());
        const int code = RunCli(args, out, err);
        EXPECT_EQ(code, 2) << c.message;
        EXPECT_EQ(out.str(), "");
        // Only the first line is compared, so usage help that may follow it is not checked.
        EXPECT_EQ(err.str().substr(0, err.str().find('\n') + 1), c.message);
    }
}

} // namespace
