#pragma once
// What the table does not show but the store keeps for the details panel and the
// file's properties: notes, a variant's own attributes and properties, the header,
// and a few facts about the file read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One unit-level or variant-level extra while a unit is read (views valid during Append).
enum class TExtraKind : uint8_t { Attribute, Property, Note };
struct TUnitExtra {
    uint32_t Variant = 0; // 0: the unit itself; k + 1: its k-th variant (file order)
    TExtraKind Kind = TExtraKind::Note;
    std::u16string_view Name;  // attribute name or property type; empty for a note
    std::u16string_view Value; // as written in the file: references are decoded on the way out
};

struct TNamedText {
    std::u16string Name, Value;
    bool operator==(const TNamedText&) const = default;
};

// How many items of each list were only counted: those past the number asked for.
struct TLeftOut {
    size_t Attributes = 0, Properties = 0, Notes = 0;
};

// One variant of a unit, references decoded.
struct TVariantDetails {
    std::u16string_view Lang;            // the table's language code (the store's)
    std::vector<TNamedText> Attributes;  // every attribute but the language, in file order
    std::vector<TNamedText> Properties;  // type and text, in file order
    std::vector<std::u16string> Notes;
    TLeftOut Left;
};

// One unit in full, references decoded.
struct TUnitDetails {
    int64_t Number = 0;                  // 0 for an emptied unit
    std::vector<TNamedText> Attributes;  // the `tu` attributes the store keeps, in stored order
    std::vector<TNamedText> Properties;
    std::vector<std::u16string> Notes;
    std::vector<TVariantDetails> Variants;
    TLeftOut Left;
    size_t VariantsLeft = 0;             // of the language asked for, when one was
};

// The `header` element: attributes in file order, its `prop`s and `note`s, references decoded.
struct TTmxHeader {
    bool Present = false;
    std::vector<TNamedText> Attributes;
    std::vector<TNamedText> Properties;
    std::vector<std::u16string> Notes;
};

// What is known about the file a store was read from.
struct TTmxFileFacts {
    std::string FileName;       // as given to the reader
    uint64_t FileBytes = 0;     // the size when it was opened
    std::string Encoding;       // how its bytes were decoded; set where the decoder chooses
    bool Compressed = false;    // gzip, inflated while read
    TTmxHeader Header;
    std::vector<uint64_t> NonEmptySegments; // per language id: variants with text
};
