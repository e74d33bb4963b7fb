#pragma once
// What the Unit Details panel and the File Properties dialog say, as lines: a heading,
// a name with its value, or a text of its own (a note). The windows only lay them out.
#include "tmx/TmxStore.h"
#include "tmx/WordCount.h"

#include <string>
#include <vector>

struct TDetailLine {
    enum TKind { Heading, Field, Text };
    TKind Kind = Field;
    std::u16string Name;  // the heading, or the field's name
    std::u16string Value; // the field's value, or the text
    bool operator==(const TDetailLine&) const = default;
};
using TDetailLines = std::vector<TDetailLine>;

// The most one view shows, whatever the file holds: a list longer than kDetailListLimit
// items, or one that finds the view full, ends in "… and N more <things>"; a name
// (attribute, property type, language code) and a value longer than their limits end in
// "…". A unit with a few dozen of everything, its names and values whole, fits easily.
constexpr size_t kDetailListLimit = 500;
constexpr size_t kDetailLineLimit = 2000;
constexpr size_t kDetailCharLimit = 200000;
constexpr size_t kDetailNameLimit = 256;
constexpr size_t kDetailValueLimit = 4000;

// Unit Index of Store (0-based): its Id, attributes, properties and notes, then its variants
// of language LanguageId, or all of them when LanguageId is negative (the Id and date columns).
TDetailLines UnitDetailLines(const TTmxStore& Store, size_t Index, long LanguageId);

// The file a store was read from: name (as a person reads it), size, encoding, units, non-empty
// segments per language, words and characters per language (Words by language id; "Counting…"
// while it is null, a memory message when Counted is false), then the header's attributes,
// properties and notes.
TDetailLines FilePropertyLines(const TTmxStore& Store, const std::vector<TTextCounts>* Words = nullptr,
                               bool Counted = true);

// "1,234,567": a count with its thousands marked.
std::u16string GroupedNumber(unsigned long long Value);
// The lines as plain text, one per line, fields as "name: value", for the clipboard.
std::u16string DetailLinesText(const TDetailLines& Lines);
