#pragma once
// Clipboard text of the grid: building the tab and CR LF separated text of a block of
// cells (quoted where a cell would break the table), and splitting pasted text into lines
// and fields. Standard library only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GridClipboard {

// What a copy needs to know of a cell's text, found in one pass.
struct TCellScan {
    bool Tag = false;      // a '<': markup may have to be stripped
    bool Special = false;  // a tab, CR or LF, or a double quote at the start
    std::size_t Quotes = 0;
};
TCellScan ScanCell(std::u16string_view Text);

// A copy of more than one cell writes each cell that holds a tab, CR or LF or starts with a
// double quote between double quotes, inner quotes doubled, as spreadsheets write and read
// the clipboard; a single cell, and every other cell, copies as it is.
inline bool QuotesCells(std::size_t Cols, int FirstRow, int LastRow) {
    return LastRow >= FirstRow && Cols * std::size_t(LastRow - FirstRow + 1) > 1;
}

// What the measuring pass keeps of each cell for the writing pass, so a text is scanned once.
enum : std::uint8_t { kCellTag = 1, kCellSpecial = 2 };

// Upper bound of the length of the copy text of columns Cols of rows FirstRow..LastRow;
// Cell(col, row) gives the stored text. Stripping only removes characters. With Marks, each
// cell's kCell bits are stored there, row by row, for WriteCopyText.
template <class CellFn>
std::size_t CopyTextBound(const std::vector<int>& Cols, int FirstRow, int LastRow, CellFn&& Cell,
                          std::vector<std::uint8_t>* Marks = nullptr) {
    const bool quote = QuotesCells(Cols.size(), FirstRow, LastRow);
    if (Marks) Marks->assign(LastRow >= FirstRow ? Cols.size() * std::size_t(LastRow - FirstRow + 1) : 0, 0);
    std::size_t bound = 0, k = 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        for (int c : Cols) {
            const std::u16string_view text(Cell(c, r));
            bound += text.size() + 1;
            if (quote || Marks) {
                const TCellScan scan = ScanCell(text);
                // Stripping can only bring a quote to the front, or take characters away.
                if (quote && (scan.Special || scan.Quotes)) bound += 2 + scan.Quotes;
                if (Marks) (*Marks)[k++] = std::uint8_t((scan.Tag ? kCellTag : 0) | (scan.Special ? kCellSpecial : 0));
            }
        }
        bound += 2;
    }
    return bound;
}

// Writes the cells joined by tabs, rows by CR LF, no line break at the end, into Out
// (room for CopyTextBound characters); returns the length written. Strip(text) gives
// the plain text of a cell that may hold a tag. Marks: those CopyTextBound stored, if any.
template <class CellFn, class StripFn>
std::size_t WriteCopyText(char16_t* Out, const std::vector<int>& Cols, int FirstRow, int LastRow,
                          CellFn&& Cell, StripFn&& Strip, const std::vector<std::uint8_t>* Marks = nullptr) {
    const bool quote = QuotesCells(Cols.size(), FirstRow, LastRow);
    char16_t* p = Out;
    auto put = [&p](std::u16string_view t) {
        if (!t.empty()) std::char_traits<char16_t>::copy(p, t.data(), t.size());
        p += t.size();
    };
    auto putCell = [&](std::u16string_view t, bool special) {
        if (!quote || !special) {
            put(t);
            return;
        }
        *p++ = u'"';
        for (char16_t ch : t) {
            if (ch == u'"') *p++ = u'"';
            *p++ = ch;
        }
        *p++ = u'"';
    };
    std::size_t k = 0;
    for (int r = FirstRow; r <= LastRow; ++r) {
        bool first = true;
        for (int c : Cols) {
            if (!first) *p++ = u'\t';
            first = false;
            const std::u16string_view text = Cell(c, r);
            std::uint8_t mark = 0;
            if (Marks) {
                mark = (*Marks)[k++];
            } else {
                const TCellScan scan = ScanCell(text);
                mark = std::uint8_t((scan.Tag ? kCellTag : 0) | (scan.Special ? kCellSpecial : 0));
            }
            if (!(mark & kCellTag)) {
                putCell(text, mark & kCellSpecial);
            } else {
                const std::u16string plain = Strip(text);
                putCell(plain, ScanCell(plain).Special);
            }
        }
        if (r < LastRow) {
            *p++ = u'\r';
            *p++ = u'\n';
        }
    }
    return std::size_t(p - Out);
}

// The copy text as a string, built in one allocation.
template <class CellFn, class StripFn>
std::u16string BuildCopyText(const std::vector<int>& Cols, int FirstRow, int LastRow, CellFn&& Cell,
                             StripFn&& Strip) {
    std::u16string out;
    if (LastRow < FirstRow) return out;
    std::vector<std::uint8_t> marks;
    out.resize(CopyTextBound(Cols, FirstRow, LastRow, Cell, &marks));
    out.resize(WriteCopyText(out.data(), Cols, FirstRow, LastRow, Cell, Strip, &marks));
    return out;
}

// Lines of pasted text: CR LF, CR or LF end a line; a final line break adds no line;
// anything after a null character is ignored. At most MaxLines lines are returned.
std::vector<std::u16string_view> SplitPasteLines(std::u16string_view Text, std::size_t MaxLines);

// Fields of one line, split at tabs; a line ending with a tab has an empty last field.
std::vector<std::u16string_view> SplitPasteFields(std::u16string_view Line);

}  // namespace GridClipboard
