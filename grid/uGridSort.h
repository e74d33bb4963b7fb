#pragma once
// Sorting of grid rows by one column: the cell comparison that recognises numbers and
// dates, and the merge sort of row numbers. Standard library only.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The user's short date format, read once when the program starts.
struct TDateFormat {
    std::u16string ShortDateFormat = u"dd/MM/yyyy";  // only the order of d, M and y matters
    char16_t DateSeparator = u'/';
    int CurrentYear = 2000;                          // for dates written without a year
    int TwoDigitYearCenturyWindow = 50;              // two-digit years fall within this window
};

// Process-wide date format used by IsDateText and CompareCellTexts.
void SetDateFormat(const TDateFormat& Format);
const TDateFormat& DateFormat();
bool DateFormatWasSet();

// Day number of S when it is a whole date in Format (blanks around it allowed).
bool TryDateValue(std::u16string_view S, const TDateFormat& Format, std::int32_t& Days);
// The same, and the shape of the text: its parts' digit counts and the blanks around it.
// Two dates of one day and one shape are the same text. Shape is 0 when the blanks are too
// many to tell.
bool TryDateValue(std::u16string_view S, const TDateFormat& Format, std::int32_t& Days, std::uint32_t& Shape);
// True when S as a whole is a valid date in the process-wide format.
bool IsDateText(std::u16string_view S);
// Commas removed; a text with a full stop parses as a float, else as a 32-bit integer; 0 on failure.
double NumberValue(std::u16string_view S);
// 0 for identical texts, else 1 when A sorts after B, -1 otherwise.
int CompareCellTexts(std::u16string_view A, std::u16string_view B);

// The pieces of CompareCellTexts that the row sort takes apart.
// A first character that makes CompareCellTexts try numbers and dates.
constexpr bool IsNumberLead(char16_t c) { return c == u',' || c == u'.' || (c >= u'0' && c <= u'9'); }
// Text comparison counts this many characters.
constexpr std::size_t TextCompareCut = 100;
// -1, 0 or 1: A and B as text (a..z upper-cased, cut to TextCompareCut characters), the
// first From characters known to be equal.
int CompareAsText(std::u16string_view A, std::u16string_view B, std::size_t From = 0);
// -1, 0 or 1: code unit by code unit, the first From known to be equal.
int CompareOrdinal(std::u16string_view A, std::u16string_view B, std::size_t From = 0);

// Text of data row I (0-based) of the column being sorted.
using TRowTextFn = std::function<std::u16string_view(int I)>;
// Thrown by SortRowOrder when Stop was set.
struct TSortStopped {};
// Merge-sorts the row numbers FixedRows..FixedRows+Texts.size()-1 by their texts (Texts[i]
// that of row FixedRows+i, valid until the sort returns); returns them in the new order.
// Each text is read once for a key of its parsed value and first characters; the texts
// are read again only where two keys cannot tell the comparison. Stop, when given, is
// asked now and then: set, the sort throws TSortStopped. Threads: how many threads may
// sort the halves of a large table at once (0: one a core, at most 8); the order is the
// same with any number.
std::vector<int> SortRowOrder(int FixedRows, const std::vector<std::u16string_view>& Texts, bool Ascending,
                              const std::atomic<bool>* Stop = nullptr, unsigned Threads = 0);
// The same with the texts asked for one by one: rows FixedRows..RowCount-1.
std::vector<int> SortRowOrder(int FixedRows, int RowCount, const TRowTextFn& RowText, bool Ascending,
                              const std::atomic<bool>* Stop = nullptr);

// The grid-level sort (defined with the grid): reorders the data rows of Grid by column ACol.
class TStringGrid;
void SortGridRows(TStringGrid& Grid, int ACol, bool Ascending);
