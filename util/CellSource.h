#pragma once
// TCellSource: where a grid reads the texts of its cells from, so a table of a million
// rows need not hold a string per cell. Standard library only: a document store can
// implement it without knowing the widget.
//
// Coordinates are the source's own (logical) columns and rows, fixed ones included;
// the grid maps its visual columns and sorted rows onto them.
#include <string>
#include <string_view>

class TCellSource {
public:
    virtual ~TCellSource() = default;

    virtual int RowCount() const = 0;
    virtual int ColCount() const = 0;

    // The text of cell (c, r). The view stays valid until the next call on this source
    // or until Scratch changes; a text not stored as UTF-16 is widened into Scratch.
    virtual std::u16string_view Text(int c, int r, std::u16string& Scratch) const = 0;
};
