#pragma once
// Case-insensitive containment as Find Next defines it: both texts upper-cased code unit
// by code unit (UpperText), then a plain substring test. Done without building the
// upper-cased copy of each cell, since Find may look through millions of them.
#include <string>
#include <string_view>

class TUpperNeedle {
public:
    explicit TUpperNeedle(std::u16string_view text);

    bool Empty() const { return Needle.empty(); }
    const std::u16string& Upper() const { return Needle; }
    // True when UpperText(hay) contains UpperText(text) at any position.
    bool FoundIn(std::u16string_view hay) const;

private:
    std::u16string Needle;   // upper-cased
    const char16_t* Map;     // UpperChar for every code unit
};
