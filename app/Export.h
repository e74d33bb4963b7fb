#pragma once
// Writing a memory as CSV (the table as the viewer shows it), as JSON Lines (the units
// themselves) or as one JSON object about the file. Output is UTF-8 without a byte-order mark.
#include "tmx/uTMX.h"

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

// What of a file an export writes, as the viewer's filter bar narrows the table.
struct TExportChoice {
    // Only the units with a cell containing this text (compared as Find compares).
    bool Filtered = false;
    std::u16string Filter;
    bool IgnoreArabicMarks = false;  // tatweel and Arabic marks ignored on both sides
    // Only these languages' columns (CSV) or segments (JSON Lines), in this order; the
    // filter then looks at these cells alone. Empty: every language, Id and dates included.
    TStringArray Languages;
};

// A choice the file cannot meet (a language it does not have).
class TExportChoiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Header row, then one row per unit, RFC 4180: CR LF after every record; a field is
// quoted only when it holds a comma, a quotation mark, CR or LF. Other characters, control
// characters included, are written as they are.
void ExportCsv(const TTMX& Doc, std::ostream& Out);
// One JSON object per unit and line, in file order (ExportJson.h).
void ExportJsonl(const TTMX& Doc, std::ostream& Out);

// The languages of Chosen as a comma-terminated list, each of which FileLanguages (a
// comma-terminated list) must have, else TExportChoiceError says which it lacks; empty
// Chosen: FileLanguages.
std::u16string ChosenLanguages(std::u16string_view FileLanguages, const TStringArray& Chosen);

enum class TExportFormat { Csv, Jsonl, Info };

// How an export ended. Its output holds Written units (for Info, the units counted).
struct TExportOutcome {
    size_t Written = 0;
    std::string ReadFailure; // why a reading that had begun stopped; what was read is written
    std::string Change;      // how the file changed while it was exported; then nothing more is written
    TTmxFileFacts Facts;     // of the reading the units were written from: how it ended, what it met
    size_t UnitsRead = 0;    // by that reading, written or not
};

// Test seams, so that a file can be changed at a known point of its export.
struct TExportHooks {
    std::function<void()> BetweenPasses;         // between the two readings of a file read twice
    std::function<void(size_t)> AfterUnitWritten; // with the number of units written so far
};

// Writes FileName ("-": standard input, plain or gzip) to Out, unit by unit. A file is read
// in small fixed memory: CSV reads it twice (its header names every language of the file),
// as does a choice of languages (each must be the file's); JSON Lines and Info read it once.
// Standard input is read once: into a store when a second reading would be needed.
// Throws TTmxOpenError when the file cannot be opened, and TExportChoiceError for a Choice
// the file cannot meet, before anything is written.
TExportOutcome ExportFile(TExportFormat Format, const std::string& FileName, std::ostream& Out,
                          const TExportChoice& Choice = {}, const TExportHooks& Hooks = {});
// The same as CSV or JSON Lines; ReadFailure says why the output is incomplete, if it is.
// Returns the number of units written.
size_t ExportCsvFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                     const TExportChoice& Choice = {});
size_t ExportJsonlFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                       const TExportChoice& Choice = {});
