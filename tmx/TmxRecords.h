#pragma once
// The reader's records: views of one unit's texts, wherever they are held (the
// reader's buffers while it reads, a copy taken out of the document store).
#include "tmx/TmxDetails.h"

#include <cstdint>
#include <span>
#include <string_view>

// The records come in two widths: UTF-16 (what the table and every caller read) and the
// reader's own text (Utf8.h), for receivers that write UTF-8 and need not widen.

// One named value: a unit attribute (name from TuAttributeNames, TableSchema.h) or a property (type, content).
template <class Ch>
struct TBasicName_Value {
    std::basic_string_view<Ch> Name;
    std::basic_string_view<Ch> Value; // as found in the file, no entity decoding
};

// One language variant of a unit.
template <class Ch>
struct TBasicSegment {
    std::basic_string_view<Ch> Lang; // upper-cased a-z; "<>" when the variant names no language
    std::basic_string_view<Ch> Text; // entity and character references decoded, inline markup kept
};

// One `tu` element. An emptied entry has Number 0 and empty arrays.
template <class Ch>
struct TBasicUnit {
    int64_t Number = 0;                               // 1 for the first unit of the file
    std::span<const TBasicName_Value<Ch>> Attributes; // in TuAttributeNames order, each at most once
    std::span<const TBasicName_Value<Ch>> Properties; // `prop` elements in file order
    std::span<const TBasicSegment<Ch>> Segments;      // one per `tuv`, in file order
    // Notes, the variants' own attributes and properties, `tu` attributes without a place
    // above, in file order: only from a stream that asks for them (TTMX::StreamExtras).
    std::span<const TBasicExtra<Ch>> Extras;
};

using TName_Value = TBasicName_Value<char16_t>;
using TSegment = TBasicSegment<char16_t>;
using TTranslation_Unit = TBasicUnit<char16_t>;
using TReadUnit = TBasicUnit<char8_t>;
