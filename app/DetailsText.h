#pragma once
// What the Unit Details panel and the File Properties dialog say, as lines: a heading,
// a name with its value, or a text of its own (a note). The windows only lay them out.
#include "tmx/TmxStore.h"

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

// Unit Index of Store (0-based): its Id, attributes, properties and notes, then its variants
// of language LanguageId, or all of them when LanguageId is negative (the Id and date columns).
TDetailLines UnitDetailLines(const TTmxStore& Store, size_t Index, long LanguageId);

// The file a store was read from: name (as a person reads it), size, encoding, units, non-empty
// segments per language, then the header's attributes, properties and notes.
TDetailLines FilePropertyLines(const TTmxStore& Store);

// "1,234,567": a count with its thousands marked.
std::u16string GroupedNumber(unsigned long long Value);
// The lines as plain text, one per line, fields as "name: value", for the clipboard.
std::u16string DetailLinesText(const TDetailLines& Lines);
