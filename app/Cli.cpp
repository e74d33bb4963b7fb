/*
 * Parses the command line for the modes that need no window and runs them. RunCli collects every
 * option in one pass and rejects repeats, missing values and unknown options. It then settles
 * help, version, --check and --export in that order and checks which options go together. Each run
 * goes through Guarded, which turns the exceptions of reading into messages and exit codes. After
 * that, a read failure, a file cut short or changed, and any findings decide the final code.
 */
#include "app/Cli.h"
#include "app/CheckFile.h"
#include "app/Export.h"
#include "app/FileNames.h"
#include "app/ViewerText.h"
#include "util/MirelUtil.h"
#include "tmx/TmxErrors.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"

#include <cstring>
#include <iostream>
#include <stdexcept>

#ifndef QUENLO_VERSION
// A build that does not define the version prints 0.
#define QUENLO_VERSION "0"
#endif

const char* UsageText() {
    return "Usage: quenlo [FILE]\n"
           "       quenlo --export csv|jsonl|info FILE\n"
           "              [--filter TEXT] [--ignore-arabic-marks] [--languages CODE,CODE]\n"
           "       quenlo --check FILE [--source CODE] [--format tsv|json]\n"
           "       quenlo --help | --version\n"
           "\n"
           "  FILE                  open a TMX file in the viewer; for --export and --check,\n"
           "                        - reads standard input\n"
           "  --export csv FILE     write the table (Id, dates, one column per language) as CSV to stdout\n"
           "  --export jsonl FILE   write each unit (attributes, properties, notes, variants) as one JSON line\n"
           "  --export info FILE    write what the file holds (languages, header, counts) as one JSON object\n"
           "  --filter TEXT         export only the units with a cell containing TEXT (letter case ignored)\n"
           "  --ignore-arabic-marks the filter ignores tatweel and Arabic diacritics on both sides\n"
           "  --languages CODE,...  export only these languages' columns (or variants), in this order;\n"
           "                        the filter then looks in these languages only\n"
           "  --check FILE          check the units: one line per finding (unit, tuid, language, check);\n"
           "                        exit status 3 when something is found, 0 when nothing is\n"
           "  --source CODE         the language checked against the others (default: the header's\n"
           "                        srclang when the file has it, else the first language)\n"
           "  --format tsv|json     tab-separated fields (the default) or one JSON object a line\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

bool IsCliInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // Only a "--" ahead of every option hands the rest to the viewer: "quenlo -- --odd.tmx"
        // opens the window.
        if (std::strcmp(argv[i], "--") == 0) return false; // what follows is a file for the window
        if (std::strncmp(argv[i], "--", 2) == 0) return true;
    }
    return false;
}

namespace {
int UsageError(std::ostream& err, const std::string& why) {
    err << "quenlo: " << why << "\n" << UsageText();
    // Exit code 2 marks a usage error and comes after the reason and the whole usage text.
    return 2;
}
// What a reading met that the user is told of: problems passed over, and an end that cuts
// the file short. True when the reading was incomplete (the command fails).
bool ReportReading(std::ostream& err, const TTmxFileFacts& facts, const std::string& file, size_t unitsRead) {
    // Problems that were passed over are only told; just an ending text, meaning a file cut short,
    // makes the result true.
    if (const std::u16string problems = ReadProblemsSummary(facts.Problems); !problems.empty())
        err << "quenlo: " << Utf16ToUtf8(problems) << "\n";
    const std::u16string ending = EndingText(facts.Ending, FileNameText(file), static_cast<long long>(unitsRead));
    if (ending.empty()) return false;
    err << "quenlo: " << Utf16ToUtf8(ending) << "\n";
    return true;
}

// The file's name as a message quotes it.
std::string QuotedName(const std::string& file) {
    // Standard input has no name of its own to quote.
    return file == "-" ? std::string("standard input") : "'" + file + "'";
}

// Runs Work, which reads the file Name and writes to Out, and says how it failed: the exit
// code of a choice the file cannot meet (ChoiceOption's), of a file that cannot be read or
// of output that cannot be written (What); -1 when it did not fail.
template <class F>
int Guarded(const std::string& name, const char* choiceOption, const char* what, std::ostream& out,
            std::ostream& err, F&& work) {
    try {
        work();
    } catch (const TExportChoiceError& e) {
        // The message starts with the option whose value the file could not meet, and the code is
        // that of a usage error, 2.
        return UsageError(err, std::string(choiceOption) + ": " + e.what());
    } catch (const TTmxOpenError& e) {
        err << "quenlo: cannot read " << name << ": " << e.Reason() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << "quenlo: cannot read " << name << ": not enough memory\n";
        return 1;
    } catch (const std::length_error&) {
        // A size too large to ask for: memory would not have held it either.
        err << "quenlo: cannot read " << name << ": not enough memory\n";
        return 1;
    }
    // Flushing first makes a write that failed in the buffer show in the stream's state.
    out.flush();
    if (!out) {
        err << "quenlo: cannot write " << what << " of " << name << "\n";
        return 1;
    }
    // -1 cannot be an exit code here, so callers test failed >= 0.
    return -1;
}

int RunCheck(const std::string& file, const std::string& source, const std::string& format, std::ostream& out,
             std::ostream& err) {
    const std::string name = QuotedName(file);
    TCheckFileOutcome outcome;
    const int failed = Guarded(name, "--source", "the findings", out, err, [&] {
        // Any format but json, an empty one included, gives tab-separated output.
        outcome = CheckFile(file, Utf8ToUtf16(source), format == "json" ? TCheckFormat::Json : TCheckFormat::Tsv,
                            out);
    });
    if (failed >= 0) return failed;
    // The units read were checked and their findings written, yet the run fails with 1 rather than
    // 3.
    if (!outcome.ReadFailure.empty()) {
        err << "quenlo: error reading " << name << ": " << outcome.ReadFailure << "; " << outcome.UnitsRead
            << " units checked\n";
        return 1;
    }
    if (ReportReading(err, outcome.Facts, file, outcome.UnitsRead)) return 1;
    // Findings give 3 only when the file was read whole.
    return outcome.Findings ? 3 : 0;
}
} // namespace

// "--name VALUE" or "--name=VALUE": true when A is the option, VALUE then in Value.
bool OptionValue(const std::vector<std::string>& args, size_t& i, const std::string& name, std::string& value,
                 bool& missing) {
    const std::string& a = args[i];
    if (a == name) {
        // A bare option as the last argument sets Missing, while "--name=" gives an empty value
        // that is not missing.
        missing = i + 1 >= args.size();
        if (!missing) value = args[++i];
        return true;
    }
    // This is a prefix test: "--filter=abc" matches the name "--filter" and gives "abc".
    if (a.rfind(name + "=", 0) == 0) {
        value = a.substr(name.size() + 1);
        return true;
    }
    return false;
}

// "de-de, EN" -> {"DE-DE", "EN"}: codes as the table heads them; false for an empty code.
bool LanguageCodes(const std::string& list, TStringArray& codes) {
    std::u16string code;
    // The added comma ends the last code like the others: "en, de" reads as "EN", "DE", while
    // "en,,de", "en," and an empty list all meet an empty code and fail.
    const std::u16string text = Utf8ToUtf16(list) + u',';
    for (char16_t c : text) {
        if (c != u',') {
            // Spaces are dropped wherever they stand, so "e n" reads as "EN".
            if (c != u' ') code.push_back(AsciiUpper(c));
            continue;
        }
        if (code.empty()) return false;
        codes.push_back(code);
        code.clear();
    }
    return true;
}

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, const TExportHooks& hooks) {
    std::string format, file, value;
    bool help = false, version = false, exportAsked = false, missing = false;
    bool filterGiven = false, languagesGiven = false, checkAsked = false;
    std::string source, checkFormat;
    TExportChoice choice;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (OptionValue(args, i, "--filter", value, missing)) {
            if (missing) return UsageError(err, "--filter needs a TEXT");
            if (filterGiven) return UsageError(err, "--filter given twice");
            filterGiven = true;
            // An empty filter counts as given for the repeat and pairing tests, but narrows
            // nothing.
            choice.Filtered = !value.empty();
            choice.Filter = Utf8ToUtf16(value);
        } else if (OptionValue(args, i, "--languages", value, missing)) {
            if (missing) return UsageError(err, "--languages needs a list of language codes");
            if (languagesGiven) return UsageError(err, "--languages given twice");
            languagesGiven = true;
            if (!LanguageCodes(value, choice.Languages))
                return UsageError(err, "--languages needs language codes separated by commas, not '" + value + "'");
        } else if (OptionValue(args, i, "--source", value, missing)) {
            // A missing value and an empty one are refused alike; "--source=" gives an empty
            // value.
            if (missing || value.empty()) return UsageError(err, "--source needs a language CODE");
            // A repeat is detected through Source having been set, which an empty value never
            // does.
            if (!source.empty()) return UsageError(err, "--source given twice");
            TStringArray code;
            // "en,de" parses but holds two codes, so it is refused.
            if (!LanguageCodes(value, code) || code.size() != 1)
                return UsageError(err, "--source needs one language code, not '" + value + "'");
            source = Utf16ToUtf8(code.front());
        } else if (OptionValue(args, i, "--format", value, missing)) {
            if (missing) return UsageError(err, "--format needs tsv or json");
            if (!checkFormat.empty()) return UsageError(err, "--format given twice");
            if (value != "tsv" && value != "json")
                return UsageError(err, "unknown check format '" + value + "' (use tsv or json)");
            checkFormat = value;
        } else if (a == "--check") {
            if (checkAsked) return UsageError(err, "--check given twice");
            checkAsked = true;
        } else if (a == "--ignore-arabic-marks") {
            choice.IgnoreArabicMarks = true;
        } else if (a == "--help") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--export" || a.rfind("--export=", 0) == 0) {
            if (exportAsked) return UsageError(err, "--export given twice");
            exportAsked = true;
            if (a == "--export") {
                if (i + 1 >= args.size()) return UsageError(err, "--export needs a format (csv, jsonl or info)");
                format = args[++i];
            } else {
                // Nine is the length of "--export=".
                format = a.substr(9);
            }
            if (format != "csv" && format != "jsonl" && format != "info")
                return UsageError(err, "unknown export format '" + format + "' (use csv, jsonl or info)");
        } else if (a.rfind("--", 0) == 0) {
            // Any other argument starting with "--" is unknown; "-" alone falls through and
            // becomes the file.
            return UsageError(err, "unknown option '" + a + "'");
        } else if (file.empty() && !a.empty()) {
            // The first non-empty argument is the file; an empty argument or a second one is a
            // usage error.
            file = a;
        } else {
            return UsageError(err, "unexpected argument '" + a + "'");
        }
    }
    // Help, and then version, win over every other option, once the whole line has parsed cleanly.
    if (help) {
        out << UsageText();
        return 0;
    }
    if (version) {
        out << "quenlo " << QUENLO_VERSION << "\n";
        return 0;
    }
    if (checkAsked) {
        // --ignore-arabic-marks is a flag, so it is tested through the choice it set.
        if (exportAsked || filterGiven || languagesGiven || choice.IgnoreArabicMarks)
            return UsageError(err, "--check goes with --source and --format only");
        if (file.empty()) return UsageError(err, "--check needs a FILE");
        return RunCheck(file, source, checkFormat, out, err);
    }
    if (!source.empty() || !checkFormat.empty()) return UsageError(err, "--source and --format go with --check");
    if (!exportAsked && (filterGiven || languagesGiven || choice.IgnoreArabicMarks))
        return UsageError(err, "--filter, --ignore-arabic-marks and --languages go with --export");
    // A file given with no mode belongs to the viewer, not to the command line.
    if (!exportAsked) return UsageError(err, file.empty() ? "nothing to do" : "a FILE alone opens the viewer");
    if (file.empty()) return UsageError(err, "--export needs a FILE");
    // Info tells what the whole file holds, so the column and filter options do not apply to it.
    if (format == "info" && (filterGiven || languagesGiven || choice.IgnoreArabicMarks))
        return UsageError(err, "--filter, --ignore-arabic-marks and --languages go with --export csv or jsonl");

    // The format is one of the three here, as the parsing checked, so info is what is left.
    const TExportFormat as = format == "csv" ? TExportFormat::Csv
                             : format == "jsonl" ? TExportFormat::Jsonl
                                                 : TExportFormat::Info;
    const std::string name = QuotedName(file);
    TExportOutcome outcome;
    const int failed =
        Guarded(name, "--languages", "the export", out, err, [&] { outcome = ExportFile(as, file, out, choice, hooks); });
    if (failed >= 0) return failed;
    const char* what = as == TExportFormat::Info ? " units counted\n" : " units written\n";
    // A change during the export is reported before a read error, and both fail with 1 after
    // giving the count written.
    if (!outcome.Change.empty()) {
        err << "quenlo: " << name << " changed while it was exported: " << outcome.Change << "; "
            << outcome.Written << what;
        return 1;
    }
    if (!outcome.ReadFailure.empty()) {
        // What was read has been written; the export is still incomplete.
        err << "quenlo: error reading " << name << ": " << outcome.ReadFailure << "; " << outcome.Written << what;
        return 1;
    }
    // Problems the reading passed over are told, but do not make the export fail; a file cut
    // short, or no memory at all: what could be read is written, and the export fails.
    return ReportReading(err, outcome.Facts, file, outcome.UnitsRead) ? 1 : 0;
}

int RunCli(int argc, char** argv) {
    // Unsyncing the C++ streams from C stdio lets them buffer on their own.
    std::ios::sync_with_stdio(false);
    // argv[0], the program's name, is left out when present.
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunCli(args, std::cout, std::cerr);
}
