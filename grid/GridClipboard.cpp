/*
 * Scans cell text for the characters a copy treats specially, and splits pasted text into lines
 * and tab-separated fields. The pieces are views into the caller's text, so they live only as long
 * as that text does.
 */
#include "grid/GridClipboard.h"
#include "util/TextSearch.h"

#include <cstdint>

namespace GridClipboard {

TCellScan ScanCell(std::u16string_view Text) {
    // Characters below 64 that matter: tab, LF, CR, the double quote and '<'.
    constexpr std::uint64_t kMarks = (1ull << u'\t') | (1ull << u'\n') | (1ull << u'\r') | (1ull << u'"') |
                                     (1ull << u'<');
    TCellScan scan;
    // Most cells hold none of them: a quick look says so first.
    if (!TextSearch::ContainsAnyOf(Text, u'\t', u'\n', u'\r', u'"', u'<')) return scan;
    for (char16_t c : Text) {
        // Every mark is below 64, so one shift of kMarks tests c; for '<' (60), bit 60 is set.
        if (c >= 64 || !((kMarks >> c) & 1)) continue;
        if (c == u'<') scan.Tag = true;
        else if (c == u'"') ++scan.Quotes;
        else scan.Special = true;
    }
    // A leading quote needs quoting even when the cell holds no tab or break.
    if (!Text.empty() && Text.front() == u'"') scan.Special = true;
    return scan;
}

std::vector<std::u16string_view> SplitPasteLines(std::u16string_view Text, std::size_t MaxLines) {
    const std::size_t nul = Text.find(u'\0');
    if (nul != std::u16string_view::npos) Text = Text.substr(0, nul);
    std::vector<std::u16string_view> lines;
    std::size_t start = 0;
    while (start < Text.size() && lines.size() < MaxLines) {
        std::size_t end = start;
        while (end < Text.size() && Text[end] != u'\r' && Text[end] != u'\n') ++end;
        lines.push_back(Text.substr(start, end - start));
        if (end < Text.size())
            end += (Text[end] == u'\r' && end + 1 < Text.size() && Text[end + 1] == u'\n') ? 2 : 1;
        start = end;
    }
    return lines;
}

std::vector<std::u16string_view> SplitPasteFields(std::u16string_view Line) {
    std::vector<std::u16string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = Line.find(u'\t', start);
        if (tab == std::u16string_view::npos) break;
        fields.push_back(Line.substr(start, tab - start));
        start = tab + 1;
    }
    // The last field is always pushed, so an empty line gives one empty field.
    fields.push_back(Line.substr(start));
    return fields;
}

}  // namespace GridClipboard
