#include "Cli.h"
#include "Export.h"
#include "TmxErrors.h"
#include "uTMX.h"

#include <cstring>
#include <iostream>

#ifndef QUENLO_VERSION
#define QUENLO_VERSION "0"
#endif

const char* UsageText() {
    return "Usage: quenlo [FILE]\n"
           "       quenlo --export csv|jsonl FILE\n"
           "       quenlo --help | --version\n"
           "\n"
           "  FILE                  open a TMX file in the viewer\n"
           "  --export csv FILE     write the table (Id, dates, one column per language) as CSV to stdout\n"
           "  --export jsonl FILE   write every unit (attributes, properties, segments) as JSON Lines to stdout\n"
           "  --help                show this text\n"
           "  --version             show the version\n";
}

bool IsCliInvocation(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--", 2) == 0) return true;
    return false;
}

namespace {
int UsageError(std::ostream& err, const std::string& why) {
    err << "quenlo: " << why << "\n" << UsageText();
    return 2;
}
} // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string format, file;
    bool help = false, version = false, exportAsked = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--export" || a.rfind("--export=", 0) == 0) {
            if (exportAsked) return UsageError(err, "--export given twice");
            exportAsked = true;
            if (a == "--export") {
                if (i + 1 >= args.size()) return UsageError(err, "--export needs a format (csv or jsonl)");
                format = args[++i];
            } else {
                format = a.substr(9);
            }
            if (format != "csv" && format != "jsonl")
                return UsageError(err, "unknown export format '" + format + "' (use csv or jsonl)");
        } else if (a.rfind("--", 0) == 0) {
            return UsageError(err, "unknown option '" + a + "'");
        } else if (file.empty() && !a.empty()) {
            file = a;
        } else {
            return UsageError(err, "unexpected argument '" + a + "'");
        }
    }
    if (help) {
        out << UsageText();
        return 0;
    }
    if (version) {
        out << "quenlo " << QUENLO_VERSION << "\n";
        return 0;
    }
    if (!exportAsked) return UsageError(err, file.empty() ? "nothing to do" : "a FILE alone opens the viewer");
    if (file.empty()) return UsageError(err, "--export needs a FILE");

    std::string readFailure; // the reason a read that had begun stopped
    size_t written = 0;
    try {
        written = format == "csv" ? ExportCsvFile(file, out, readFailure) : ExportJsonlFile(file, out, readFailure);
    } catch (const TTmxOpenError& e) {
        err << "quenlo: cannot read '" << file << "': " << e.Reason() << "\n";
        return 1;
    } catch (const std::bad_alloc&) {
        err << "quenlo: cannot read '" << file << "': not enough memory\n";
        return 1;
    }
    out.flush();
    if (!out) {
        err << "quenlo: cannot write the export of '" << file << "'\n";
        return 1;
    }
    if (!readFailure.empty()) {
        // What was read has been written; the export is still incomplete.
        err << "quenlo: error reading '" << file << "': " << readFailure << "; " << written
            << " units written\n";
        return 1;
    }
    return 0;
}

int RunCli(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunCli(args, std::cout, std::cerr);
}
