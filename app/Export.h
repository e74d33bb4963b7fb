#pragma once
// Writing a loaded document as CSV (the table as the viewer shows it) or as JSON
// Lines (the document itself). Output is UTF-8 without a byte-order mark.
#include "tmx/uTMX.h"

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
// quoted only when it holds a comma, a quotation mark, CR or LF.
void ExportCsv(const TTMX& Doc, std::ostream& Out);
// Line 1 {"languages":[...],"units":N}, then one object per unit in file order.
void ExportJsonl(const TTMX& Doc, std::ostream& Out);
// The same outputs straight from a file, unit by unit in small fixed memory (the file
// is read twice). Throws TTmxOpenError when it cannot be opened. A read that stops
// part-way leaves its reason in ReadFailure; the units read are written all the same.
// Returns the number of units written. A Choice the file cannot meet throws
// TExportChoiceError before anything is written.
size_t ExportCsvFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                     const TExportChoice& Choice = {});
size_t ExportJsonlFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                       const TExportChoice& Choice = {});
