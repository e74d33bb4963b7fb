#pragma once
// Quality checks of a memory: one source language against each other language, unit by
// unit (a missing or copied target, inline codes, numbers, spaces) and across units
// (duplicates, inconsistent translations). Standard library only: the command line and
// the window's panel run the same checks.
#include "tmx/TmxStore.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

enum class TCheck : uint8_t {
    Missing,            // the target language has no segment, or an empty one
    SameAsSource,       // the target is the source text exactly
    Codes,              // the inline elements differ (name, i and x, counted)
    Numbers,            // the numbers differ (NumbersOf)
    EdgeSpaces,         // the leading or the trailing white space differs
    DoubleSpaces,       // the target holds two spaces in a row
    Duplicate,          // an earlier unit has the same source and the same target
    InconsistentTarget, // another unit has the same source and another target
    InconsistentSource, // another unit has the same target and another source
};
inline constexpr size_t kCheckCount = 9;
// As the command line names them, in the order above.
inline constexpr std::array<std::string_view, kCheckCount> kCheckNames = {
    "missing",     "same-as-source", "codes",      "numbers",          "edge-spaces",
    "double-spaces", "duplicate",    "inconsistent-target", "inconsistent-source"};

// Eight bytes: a sparse memory of many languages may have a finding per unit and language.
struct TCheckFinding {
    uint32_t Unit = 0;           // 0 for the first unit
    uint32_t Language : 28 = 0;  // the target's language id in the store
    TCheck Check : 4 = TCheck::Missing;
    bool operator==(const TCheckFinding&) const = default;
};
static_assert(sizeof(TCheckFinding) == 8);

struct TCheckResults {
    uint32_t Source = 0;
    // Ordered by unit, then target language id, then check.
    std::vector<TCheckFinding> Findings;
    bool Stopped = false; // Stop was set: the findings are incomplete
    // Per check, the units with at least one finding of it.
    std::array<size_t, kCheckCount> UnitCounts() const;
    // Per check, per row of a table of the store's first Units units (row 0 the header, row
    // k unit k - 1): whether the unit has a finding of that check.
    std::array<std::vector<char>, kCheckCount> RowsPerCheck(size_t Units) const;
};

// No language to check against: the store has none.
inline constexpr uint32_t kNoCheckSource = UINT32_MAX;
// The header's srclang when it names a language of the store (letter case ignored), else
// the first language met.
uint32_t DefaultCheckSource(const TTmxStore& Store);

// Every check over the units and languages the store holds when it starts. A unit whose
// source segment is missing or empty is not checked. Stop, when set from any thread, ends
// the run early.
TCheckResults RunChecks(const TTmxStore& Store, uint32_t Source, const std::atomic<bool>* Stop = nullptr);

// The pieces of one text the checks compare, exposed for their tests.
namespace checks {
// The numbers of a text, as a multiset: each number its digit values alone. A number is a
// run of digits (ASCII, Arabic-Indic, Extended Arabic-Indic, fullwidth); a '.', ',',
// U+066B or U+066C between two digits continues it, and so does one space (U+0020, U+00A0,
// U+2009, U+202F) followed by exactly three digits. "1,000.5", "1.000,5" and "1 000 5"
// are each the number 10005.
std::vector<std::u16string> NumbersOf(std::u16string_view Text);
// The inline elements of a text, each "name i x", sorted.
std::vector<std::u16string> CodesOf(std::u16string_view Text);
// White space at the start and at the end of a text.
std::u16string_view LeadingSpace(std::u16string_view Text);
std::u16string_view TrailingSpace(std::u16string_view Text);
bool HasDoubleSpace(std::u16string_view Text);
} // namespace checks
