#pragma once
// The JSON the exports write: one JSON Lines object per unit, from a streamed unit or from
// a loaded store, and the one object of `--export info` about a file.
#include "app/Utf8Writer.h"
#include "tmx/WordCount.h"
#include "tmx/uTMX.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Writes units as JSON Lines, each line one unit: its number, attributes, properties and
// notes, and its variants, each with its language, segment text, attributes, properties
// and notes. Every value is written with its references decoded.
class TJsonUnitWriter {
public:
    explicit TJsonUnitWriter(TUtf8Writer& W) : W(W) {}
    // Only the variants of these languages (none given: all), in file order.
    void Choose(const TStringArray& Only);
    // A streamed unit with its extras, values as written in the file.
    void Unit(const TReadUnit& U);
    // Unit Index of a store.
    void Unit(const TTmxStore& Store, size_t Index);

    // One unit's lists, whatever it was read from: views into the unit's texts.
    template <class Ch>
    struct TView {
        using View = std::basic_string_view<Ch>;
        struct TPair { View Name, Value; };
        struct TRange { size_t From = 0, To = 0; };
        struct TVariant { View Language, Text; TRange Attributes, Properties, Notes; };
        int64_t Number = 0;
        bool AsWritten = false; // values as written in the file: decoded on the way out
        std::vector<TPair> Pairs;
        std::vector<View> Notes;
        TRange Attributes, Properties, UnitNotes;
        std::vector<TVariant> Variants;
    };

private:
    TUtf8Writer& W;
    TStringArray Only;
    std::vector<std::u8string> OnlyText;
    TView<char8_t> Streamed;
    TView<char16_t> Stored;
    std::vector<size_t> Order, Starts, Cursor; // the extras by variant and kind
    std::u8string TextScratch;
    std::u16string WideScratch;
};

// What `--export info` tells about a file read to its end.
struct TFileSummary {
    std::string Name;       // as given; "-" for standard input
    uint64_t Bytes = 0;     // read from the file (compressed, when it is)
    size_t Units = 0;
    std::u16string Languages; // comma-terminated, in order of first appearance
    std::vector<uint64_t> SegmentsWithText; // per language of the list
    std::vector<TTextCounts> Counts;        // per language of the list: the segments its column shows
};
void WriteFileInfo(TUtf8Writer& W, const TFileSummary& Summary, const TTmxFileFacts& Facts);
