#pragma once
// Sorting of grid rows by one column: the cell comparison that recognises numbers and
// dates, and the merge sort of row numbers. Standard library only.
#include <atomic>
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
// True when S as a whole is a valid date in the process-wide format.
bool IsDateText(std::u16string_view S);
// Commas removed; a text with a full stop parses as a float, else as a 32-bit integer; 0 on failure.
double NumberValue(std::u16string_view S);
// 0 for identical texts, else 1 when A sorts after B, -1 otherwise.
int CompareCellTexts(std::u16string_view A, std::u16string_view B);

// Text of data row I (0-based) of the column being sorted.
using TRowTextFn = std::function<std::u16string_view(int I)>;
// Thrown by SortRowOrder when Stop was set.
struct TSortStopped {};
// Merge-sorts the row numbers FixedRows..RowCount-1 by their texts; returns them in the new
// order. Stop, when given, is asked now and then: set, the sort throws TSortStopped.
std::vector<int> SortRowOrder(int FixedRows, int RowCount, const TRowTextFn& RowText, bool Ascending,
                              const std::atomic<bool>* Stop = nullptr);

// The grid-level sort (defined with the grid): reorders the data rows of Grid by column ACol.
class TStringGrid;
void SortGridRows(TStringGrid& Grid, int ACol, bool Ascending);
