// Fuzzes the cell tag parser: any text must parse without a crash, and the three ways
// of reading tags (in place, by prefix, stripping) must agree on the text that remains.
// The inline-element walk runs on the same text: its pieces must cover the text in order,
// and a shortened text cut anywhere must be the start of the whole one.
#include "grid/CellMarkup.h"
#include "grid/InlineCodes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // The first byte picks how much of the shown text the prefix walk keeps.
    const size_t maxChars = data[0] % 64;
    std::u16string text;
    text.reserve(size / 2);
    for (size_t i = 1; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));

    std::u16string parsed = text;
    const TCellMarkup whole = ParseCellMarkup(parsed);
    Check(StripCellMarkup(text) == parsed);

    std::u16string shown;
    bool cut = false;
    const TCellMarkup prefix = ParseCellMarkupPrefix(text, maxChars, shown, cut);
    Check(shown.size() <= maxChars);
    Check(parsed.compare(0, shown.size(), shown) == 0);
    Check(cut == (parsed.size() > maxChars));
    Check(whole.Bold == prefix.Bold && whole.Italic == prefix.Italic && whole.Flags == prefix.Flags);
    Check(whole.FontSize == prefix.FontSize && whole.FontColor == prefix.FontColor);
    Check(whole.FontName == prefix.FontName && whole.BackColor == prefix.BackColor);
    if (whole.FontSize) Check(*whole.FontSize >= 4 && *whole.FontSize <= 120);
    if (whole.FontName) Check(!whole.FontName->empty());

    MarkupColor(text);
    MarkupNumber(text);

    size_t next = 0, chips = 0;
    ForEachInlinePiece(text, [&](const TInlinePiece& p) {
        Check(p.Start == next && p.Length > 0);
        Check(!p.Chip || (!p.Label.empty() && p.Label.size() <= 7));
        next = p.Start + p.Length;
        chips += p.Chip;
        return true;
    });
    Check(next == text.size());
    const TShortText wholeShort = ShortInlineCodes(text, size_t(-1));
    Check(wholeShort.Chips == chips && !wholeShort.Cut);
    const TShortText cutShort = ShortInlineCodes(text, maxChars);
    Check(cutShort.Text.size() <= maxChars);
    Check(wholeShort.Text.compare(0, cutShort.Text.size(), cutShort.Text) == 0);
    Check(cutShort.Cut == (cutShort.Text.size() < wholeShort.Text.size()));
    return 0;
}
