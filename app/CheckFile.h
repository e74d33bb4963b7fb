#pragma once
// `quenlo --check`: a memory's quality checks written one finding a line.
#include "tmx/TmxDetails.h"

#include <cstddef>
#include <ostream>
#include <string>

enum class TCheckFormat { Tsv, Json };

struct TCheckFileOutcome {
    size_t Findings = 0;
    std::string ReadFailure; // why reading stopped part-way; the units read were checked
    TTmxFileFacts Facts;
    size_t UnitsRead = 0;
};

// Reads FileName ("-": standard input) whole, checks it against Source (a language code as
// the table heads it; empty: the header's srclang when the file has it, else the first
// language) and writes each finding to Out in unit order: Tsv "unit, tuid, language,
// check" separated by tabs, Json one object a line. Throws TTmxOpenError when the file
// cannot be opened, TExportChoiceError when it has no language Source.
TCheckFileOutcome CheckFile(const std::string& FileName, const std::u16string& Source, TCheckFormat Format,
                            std::ostream& Out);
