#pragma once
// The reader's records: views of one unit's texts, wherever they are held (the
// reader's buffers while it reads, a copy taken out of the document store).
#include <cstdint>
#include <span>
#include <string_view>

// One named value: a unit attribute (name from TuAttributeNames) or a property (type, content).
struct TName_Value {
    std::u16string_view Name;
    std::u16string_view Value; // as found in the file, no entity decoding
};

// One language variant of a unit.
struct TSegment {
    std::u16string_view Lang; // upper-cased a-z; "<>" when the variant names no language
    std::u16string_view Text; // entity and character references decoded, inline markup kept
};

// One `tu` element. An emptied entry has Number 0 and empty arrays.
struct TTranslation_Unit {
    int64_t Number = 0;                      // 1 for the first unit of the file
    std::span<const TName_Value> Attributes; // in TuAttributeNames order, at most 14
    std::span<const TName_Value> Properties; // `prop` elements in file order
    std::span<const TSegment> Segments;      // one per `tuv`, in file order
};

// The attribute names looked for on every `tu` start tag, in stored order.
extern const std::u16string_view TuAttributeNames[14];
