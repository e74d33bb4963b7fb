#pragma once
// The viewer's own texts: captions, the count label and the messages it shows.
#include "tmx/TmxDetails.h"
#include "tmx/WordCount.h"

#include <string>
#include <string_view>

// "Quenlo V1.0.1", the main window's caption with no file open.
const std::u16string& MainCaption();
// The caption while and after a file is opened: the name as given (its readable form).
std::u16string CaptionForFile(const std::u16string& fileName);
// "Count: " and the number of data rows.
std::u16string CountText(long long rows);
// A command-line argument that holds only characters up to U+0020 opens nothing.
bool IsBlankArgument(const std::u16string& arg);
// "--" ends the options Qt reads: QtCount arguments go to Qt, and the file to open is the
// one at FileAfterDashes (0 when there is no "--" or nothing follows it), whatever it looks like.
struct TViewerArguments {
    int QtCount = 0;
    int FileAfterDashes = 0;
    bool Dashes = false;
};
TViewerArguments SplitViewerArguments(int argc, const char* const* argv);
// "Cannot open file: '<name>'|<reason>": title and body of the message window.
std::u16string OpenFailureText(const std::u16string& fileName, const std::u16string& reason);
// "Cannot read file to the end: '<name>'|<reason>", then how many units the table shows.
std::u16string ReadFailureText(const std::u16string& fileName, const std::u16string& reason, long long units);
// "Not enough memory to <operation>", the whole message when memory ran out.
std::u16string OutOfMemoryText(const std::u16string& operation);
// "No translation units found in '<name>'".
std::u16string NoUnitsText(const std::u16string& fileName);
// What the user is told about how a file ended (empty when it ended as a memory should):
// "The file ends before its last translation unit is complete: N units read.",
// "The file ends without </tmx>: N units read." or "'<name>' is not a TMX file.".
std::u16string EndingText(TTmxEnding ending, const std::u16string& fileName, long long units);
// The kinds of problem the reader counts, in the order they are listed, with their words.
struct TReadProblemKind {
    const char16_t* Label;                    // "Variants without a language"
    const char16_t* One;                      // "variant without a language"
    const char16_t* Many;                     // "variants without a language"
    TReadProblem TTmxReadProblems::*Problem;
    bool NumberedBefore;                      // its units are those it follows (a stray end tag)
};
extern const TReadProblemKind kReadProblemKinds[5];
// "2 (units 3, 7)", "1 (after unit 4)", "3 (unit 5, and outside any unit)": a count and where it was first met.
std::u16string ReadProblemText(const TReadProblemKind& kind, const TReadProblem& problem);
// "Problems while reading: 1 unit without segments, 3 invalid bytes" (empty when none).
std::u16string ReadProblemsSummary(const TTmxReadProblems& problems);
// "Cannot find text: '<text>'", quoting the text as typed.
std::u16string NotFoundText(const std::u16string& text);
// The same, followed by the question whether to start again from the top.
std::u16string WrapQuestionText(const std::u16string& text);
// "Process Canceled."
const std::u16string& CanceledText();
// The filter bar's count: "N of M units" when done, "Filtering… N so far" while it runs.
std::u16string FilterCountText(long long shown, long long units);
std::u16string FilterProgressText(long long passedSoFar);
// "The pattern is too complex for unit N.": the regular expression's engine gave up on a
// text of the unit with that Id, so the filter has no answer.
std::u16string PatternTooComplexText(long long unit);
// A language code as the panel, the dialogs and the filter bar show it: whole up to
// kShownCodeLimit characters (real codes are a few), else cut there with an ellipsis.
constexpr size_t kShownCodeLimit = 64;
std::u16string ShownLanguageCode(std::u16string_view code);
// "1,234 words, 5,678 characters".
std::u16string WordCountText(const TTextCounts& counts);
// How words and characters are counted, in a sentence or two.
extern const char16_t kWordRuleText[];
