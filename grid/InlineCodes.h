#pragma once
// TMX inline elements (bpt, ept, ph, it, ut, hi, sub) found in a segment text, so that the
// grid can draw each as a short chip. Standard library only; nothing here changes a text.
#include "platform/Types.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// One stretch of a segment text: characters shown as they are, or a chip standing for an
// inline element's tag (for a code element, its tags and the native code between them).
struct TInlinePiece {
    bool Chip = false;
    size_t Start = 0, Length = 0;  // the characters of the text it stands for
    std::u16string Label;          // a chip's label: "1", "/1", "ph"; at most 7 characters
};

// Walks text from its start and hands each piece to visit, in order, until visit returns
// false. The pieces cover the text without gaps. Malformed markup never fails: a tag that
// cannot be read is text, a start tag without its end tag is a chip of its own. Linear in
// the text's length, whatever it holds.
void ForEachInlinePiece(std::u16string_view text, const std::function<bool(const TInlinePiece&)>& visit);

// The text with every inline element shortened to a chip: kChipOpen, a narrow no-break
// space (U+202F, keeping the chip off its neighbours), a no-break space (U+00A0, keeping the
// label off the chip's edge), the label (a word joiner between its characters, so no line
// breaks inside it), the same two spaces in reverse order, kChipClose. Chip marks that
// the text itself holds become U+FFFD, so a mark always stands for a chip. At most
// maxChars characters are put together; Cut tells whether more would have followed.
struct TShortText {
    std::u16string Text;
    size_t Chips = 0;
    bool Cut = false;
};
TShortText ShortInlineCodes(std::u16string_view text, size_t maxChars);
