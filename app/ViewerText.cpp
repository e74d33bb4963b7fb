/*
 * Builds the texts the viewer shows: the caption, counts, failure and read-problem messages, and
 * the filter's status, with numbers written by IntText or by GroupedNumber. It also splits the
 * command line at "--" and judges whether an argument is blank.
 */
#include "app/ViewerText.h"
#include "app/DetailsText.h"
#include "util/MirelUtil.h"

#include <cstring>

const std::u16string& MainCaption() {
    static const std::u16string caption = u"Quenlo V1.0.1";
    return caption;
}

std::u16string CaptionForFile(const std::u16string& fileName) {
    return MainCaption() + u" : " + fileName;
}

namespace {
std::u16string IntText(long long rows) {
    std::u16string digits;
    const bool negative = rows < 0;
    // Subtracting from zero in unsigned gives the magnitude even of the most negative value, whose
    // plain negation would overflow: -42 gives v 42, then "42" and "-42"; zero still gives "0"
    // through the do loop.
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(rows)
                                    : static_cast<unsigned long long>(rows);
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + v % 10));
        v /= 10;
    } while (v != 0);
    if (negative) digits.insert(digits.begin(), u'-');
    return digits;
}
} // namespace

std::u16string CountText(long long rows) { return u"Count: " + IntText(rows); }

// The first "--" ends Qt's options: for prog, -reverse, --, file the result is {2, 3, true}; a
// "--" that comes last gives {i, 0, true}, and none gives {argc, 0, false}.
TViewerArguments SplitViewerArguments(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--") == 0)
            return {i, i + 1 < argc ? i + 1 : 0, true};
    return {argc, 0, false};
}

bool IsBlankArgument(const std::u16string& arg) {
    // Every unit at or below a space counts as blank, so an empty argument and one of control
    // characters alone are blank.
    for (char16_t ch : arg)
        if (ch > u' ') return false;
    return true;
}

std::u16string OpenFailureText(const std::u16string& fileName, const std::u16string& reason) {
    return u"Cannot open file: '" + fileName + u"'|" + reason;
}

std::u16string ReadFailureText(const std::u16string& fileName, const std::u16string& reason, long long units) {
    // Dropping the seven units of "Count: " leaves the number alone, with a minus sign if it is
    // negative.
    std::u16string count = CountText(units).substr(7); // the digits of "Count: N"
    return u"Cannot read file to the end: '" + fileName + u"'|" + reason + u". The table shows the " + count +
           (units == 1 ? u" unit read." : u" units read.");
}

std::u16string OutOfMemoryText(const std::u16string& operation) {
    return u"Not enough memory to " + operation;
}

std::u16string NoUnitsText(const std::u16string& fileName) {
    return u"No translation units found in '" + fileName + u"'";
}

std::u16string EndingText(TTmxEnding ending, const std::u16string& fileName, long long units) {
    const std::u16string count = IntText(units);
    switch (ending) {
    case TTmxEnding::InsideUnit:
        return u"The file ends before its last translation unit is complete: " + count + u" units read.";
    case TTmxEnding::WithoutTmxEnd:
        return u"The file ends without </tmx>: " + count + u" units read.";
    case TTmxEnding::NotTmx:
        return u"'" + fileName + u"' is not a TMX file.";
    case TTmxEnding::Complete:
        break;
    }
    // A complete file gives an empty text.
    return {};
}

// NumberedBefore is set only for stray </tu> tags, whose units are named by the unit they follow;
// the other four kinds name the unit they are in.
const TReadProblemKind kReadProblemKinds[5] = {
    {u"Units without segments", u"unit without segments", u"units without segments",
     &TTmxReadProblems::UnitsWithoutSegments, false},
    {u"Variants without a language", u"variant without a language", u"variants without a language",
     &TTmxReadProblems::VariantsWithoutLanguage, false},
    {u"Variants without a segment", u"variant without a segment", u"variants without a segment",
     &TTmxReadProblems::VariantsWithoutSegment, false},
    {u"Stray </tu> tags", u"stray </tu> tag", u"stray </tu> tags", &TTmxReadProblems::StrayUnitEnds, true},
    {u"Invalid bytes (read as U+FFFD)", u"invalid byte sequence", u"invalid byte sequences",
     &TTmxReadProblems::InvalidBytes, false},
};

// Example: FirstUnits {0, 3, 7}, Count 9 and More set give "9 (units 3, 7, and outside any unit,
// …)"; for a kind numbered before, the same gives "9 (before the first unit, after units 3, 7,
// …)".
std::u16string ReadProblemText(const TReadProblemKind& kind, const TReadProblem& problem) {
    // Unit 0 is text outside any unit; for what follows a unit, text before the first one.
    std::u16string numbers;
    bool zero = false;
    size_t listed = 0;
    for (const uint64_t unit : problem.FirstUnits) {
        if (unit == 0) {
            zero = true;
            continue;
        }
        numbers += (listed++ ? u", " : u"") + IntText(static_cast<long long>(unit));
    }
    std::u16string where;
    if (zero && kind.NumberedBefore) where = u"before the first unit";
    if (listed) {
        if (!where.empty()) where += u", ";
        where += (kind.NumberedBefore ? u"after " : u"") + std::u16string(listed > 1 ? u"units " : u"unit ") + numbers;
    }
    if (zero && !kind.NumberedBefore) where += where.empty() ? u"outside any unit" : u", and outside any unit";
    std::u16string text = IntText(static_cast<long long>(problem.Count));
    // With no units listed the text is only the count, even when More is set.
    if (!where.empty()) text += u" (" + where + (problem.More ? u", \u2026)" : u")");
    return text;
}

std::u16string ReadProblemsSummary(const TTmxReadProblems& problems) {
    std::u16string text;
    // The kinds come in the table's order and those with no count are skipped: one stray tag and
    // two invalid bytes give "Problems while reading: 1 stray </tu> tag, 2 invalid byte
    // sequences"; with no problems the text is empty.
    for (const TReadProblemKind& kind : kReadProblemKinds) {
        const TReadProblem& p = problems.*kind.Problem;
        if (p.Count == 0) continue;
        text += text.empty() ? u"Problems while reading: " : u", ";
        text += IntText(static_cast<long long>(p.Count)) + u" " + (p.Count == 1 ? kind.One : kind.Many);
    }
    return text;
}

std::u16string NotFoundText(const std::u16string& text) {
    return u"Cannot find text: '" + text + u"'";
}

std::u16string WrapQuestionText(const std::u16string& text) {
    return NotFoundText(text) + u"| Start from the beginning?";
}

const std::u16string& CanceledText() {
    static const std::u16string text = u"Process Canceled.";
    return text;
}

std::u16string FilterCountText(long long shown, long long units) {
    // Grouped: a million units is read at a glance.
    return GroupedNumber(static_cast<unsigned long long>(shown)) + u" of " +
           GroupedNumber(static_cast<unsigned long long>(units)) + (units == 1 ? u" unit" : u" units");
}

std::u16string FilterProgressText(long long passedSoFar) {
    return u"Filtering\u2026 " + GroupedNumber(static_cast<unsigned long long>(passedSoFar)) + u" so far";
}

std::u16string PatternTooComplexText(long long unit) {
    return u"The pattern is too complex for unit " + IntText(unit) + u".";
}

std::u16string ShownLanguageCode(std::u16string_view code) { return CutText(code, kShownCodeLimit); }

std::u16string WordCountText(const TTextCounts& c) {
    // Each count chooses its own singular or plural, so 1 word and 5 characters give "1 word, 5
    // characters".
    return GroupedNumber(c.Words) + (c.Words == 1 ? u" word, " : u" words, ") + GroupedNumber(c.Characters) +
           (c.Characters == 1 ? u" character" : u" characters");
}

const char16_t kWordRuleText[] =
    u"A word lies between Unicode word boundaries and holds a letter or digit; each Chinese or Japanese "
    u"character is one. Characters are Unicode code points, spaces included. Inline tags count as neither; "
    u"a language written twice in a unit counts the segment its column shows.";
