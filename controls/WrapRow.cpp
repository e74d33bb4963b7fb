/*
 * Splits an ordered list of item sizes into lines of a given width in three passes: it fills lines
 * left to right, widens the first stretching item of each line by what the line leaves, and stacks
 * the lines spacing apart to set each top.
 */
#include "controls/WrapRow.h"

#include <algorithm>

int TWrapLines::Height(int spacing) const {
    int h = 0;
    for (int line : LineHeights) h += line;
    return h + spacing * std::max(0, int(LineHeights.size()) - 1);
}

int OneLineWidth(const std::vector<TWrapItem>& items, int spacing) {
    int w = 0;
    for (const TWrapItem& item : items) w += std::max(0, item.Width);
    return w + spacing * std::max(0, int(items.size()) - 1);
}

TWrapLines WrapItems(const std::vector<TWrapItem>& items, int width, int spacing) {
    TWrapLines out;
    out.Places.resize(items.size());
    width = std::max(1, width);
    std::vector<int> lineEnd;  // right edge of each line's last item
    int x = 0, line = -1;
    for (size_t i = 0; i < items.size(); ++i) {
        const int need = std::clamp(items[i].Width, 0, width);
        if (line < 0 || (x > 0 && x + spacing + need > width)) {
            ++line;
            out.LineHeights.push_back(0);
            lineEnd.push_back(0);
            x = 0;
        } else if (x > 0) {
            x += spacing;
        }
        out.Places[i] = {line, x, 0, need};
        x += need;
        lineEnd[size_t(line)] = x;
        out.LineHeights[size_t(line)] = std::max(out.LineHeights[size_t(line)], items[i].Height);
    }
    // The first stretching item of a line takes the room its line leaves; those after it move right.
    std::vector<bool> stretched(out.LineHeights.size(), false);
    for (size_t i = 0; i < items.size(); ++i) {
        TWrapPlace& p = out.Places[i];
        const size_t l = size_t(p.Line);
        if (!items[i].Stretch || stretched[l]) continue;
        stretched[l] = true;
        const int extra = width - lineEnd[l];
        p.Width += extra;
        // Places are in item order, so the rest of the same line follows directly after i.
        for (size_t j = i + 1; j < items.size() && out.Places[j].Line == p.Line; ++j) out.Places[j].X += extra;
    }
    std::vector<int> tops(out.LineHeights.size(), 0);
    for (size_t l = 1; l < tops.size(); ++l) tops[l] = tops[l - 1] + out.LineHeights[l - 1] + spacing;
    for (TWrapPlace& p : out.Places) p.Y = tops[size_t(p.Line)];
    return out;
}
