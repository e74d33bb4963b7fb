#pragma once
// Placing a row of controls in lines: as many as fit on each line, in their order, so
// that a bar never makes its window wider than the window is. Standard library only.
#include <vector>

struct TWrapItem {
    int Width = 0;         // the width it asks for; a stretching item's smallest usable width
    int Height = 0;
    bool Stretch = false;  // takes what its line leaves over
};

struct TWrapPlace {
    int Line = 0;
    int X = 0, Y = 0, Width = 0;  // Y: the line's top; the item is centred in the line's height
};

struct TWrapLines {
    std::vector<TWrapPlace> Places;    // one per item, in order
    std::vector<int> LineHeights;
    int Height(int spacing) const;     // all lines and the spacing between them
};

// Lays the items out in lines `width` wide, `spacing` apart in both directions. An item
// wider than a line gets the line to itself and is cut to its width.
TWrapLines WrapItems(const std::vector<TWrapItem>& items, int width, int spacing);
// The width of one line holding every item, at the widths they ask for.
int OneLineWidth(const std::vector<TWrapItem>& items, int spacing);
