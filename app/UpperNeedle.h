#pragma once
// Case-insensitive containment as Find Next defines it: both texts upper-cased code unit
// by code unit (UpperText), then a plain substring test. Done without building the
// upper-cased copy of each cell, since Find and the filter may look through millions.
#include <cstddef>
#include <string>
#include <string_view>

class TUpperNeedle {
public:
    explicit TUpperNeedle(std::u16string_view text);

    bool Empty() const { return Needle.empty(); }
    const std::u16string& Upper() const { return Needle; }
    // True when UpperText(hay) contains UpperText(text) at any position.
    bool FoundIn(std::u16string_view hay) const;
    // The same for a text of code units up to U+00FF held one per byte, without widening it.
    bool FoundInLatin1(const unsigned char* hay, std::size_t length) const;

private:
    std::u16string Needle;   // upper-cased
    const char16_t* Map;     // UpperChar for every code unit
    bool Latin1Can = true;   // every needle unit is the upper case of some byte
    unsigned char First[2] = {0, 0};  // the bytes whose upper case is the needle's first unit
    bool FirstFew = false;            // ... and there are at most two of them
};
