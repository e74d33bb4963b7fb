#pragma once
// What the table does not show but the store keeps for the details panel and the
// file's properties: notes, a variant's own attributes and properties, the header,
// and a few facts about the file read.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One unit-level or variant-level extra while a unit is read (views valid during Append),
// in UTF-16 or in the reader's own text.
enum class TExtraKind : uint8_t { Attribute, Property, Note };
template <class Ch>
struct TBasicExtra {
    uint32_t Variant = 0; // 0: the unit itself; k + 1: its k-th variant (file order)
    TExtraKind Kind = TExtraKind::Note;
    std::basic_string_view<Ch> Name;  // attribute name or property type; empty for a note
    std::basic_string_view<Ch> Value; // as written in the file: references are decoded on the way out
};
using TUnitExtra = TBasicExtra<char16_t>;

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

// How a file's text ended, judged once all of it was read.
enum class TTmxEnding {
    Complete,      // every unit closed, and "</tmx>" after the last one when "<tmx" was seen
    InsideUnit,    // a "<tu" without its "</tu>" at the end: the complete units were read
    WithoutTmxEnd, // "<tmx" was seen but no "</tmx>" follows the last unit
    NotTmx,        // no unit and no "<tmx" anywhere: not a translation memory at all
};

// One kind of problem met while reading: how often, and in which units first.
struct TReadProblem {
    static constexpr size_t kFirstUnits = 5;
    uint64_t Count = 0;
    // Unit numbers (1-based), each once, at most kFirstUnits; 0 for text outside any unit.
    std::vector<uint64_t> FirstUnits;
    void Note(uint64_t Unit) {
        ++Count;
        Place(Unit);
    }
    bool More = false; // met in more units than FirstUnits lists
    void Place(uint64_t Unit) {
        if (!FirstUnits.empty() && FirstUnits.back() == Unit) return;
        if (FirstUnits.size() < kFirstUnits)
            FirstUnits.push_back(Unit);
        else
            More = true;
    }
};

// Problems the reader passes over without stopping; the units still read as they always do.
struct TTmxReadProblems {
    TReadProblem UnitsWithoutSegments;    // a unit with no variant at all
    TReadProblem VariantsWithoutLanguage; // a variant with a segment but no language attribute
    TReadProblem VariantsWithoutSegment;  // a variant with no usable "<seg>"
    TReadProblem StrayUnitEnds;           // a "</tu>" with no "<tu" before it; its unit: the one before
    TReadProblem InvalidBytes;            // bytes not valid in the file's encoding, each run read as U+FFFD
    bool Any() const {
        return UnitsWithoutSegments.Count || VariantsWithoutLanguage.Count || VariantsWithoutSegment.Count ||
               StrayUnitEnds.Count || InvalidBytes.Count;
    }
};

// What is known about the file a store was read from.
struct TTmxFileFacts {
    std::string FileName;       // as given to the reader
    uint64_t FileBytes = 0;     // the size when it was opened
    std::string Encoding;       // how its bytes were decoded; set where the decoder chooses
    bool Compressed = false;    // gzip, inflated while read
    TTmxHeader Header;
    std::vector<uint64_t> NonEmptySegments; // per language id: variants with text
    TTmxEnding Ending = TTmxEnding::Complete; // set when the read reached the end of the file
    TTmxReadProblems Problems;
};
