#pragma once
// TRowNarrowing: the rows the table shows are those every narrowing keeps: the filter
// bar's text and the check chosen in the checks panel. Each sets or clears its own part;
// the table gets what all parts keep.
#include <array>
#include <functional>
#include <optional>
#include <vector>

class TCellSource;
class TOrvGrid;

class TRowNarrowing {
public:
    enum TPart { Text, Check, kParts };
    // Keep: by row of Grid's source, as the grid's row filter takes it.
    void Set(TPart Part, std::vector<char> Keep, TOrvGrid* Grid);
    // The part keeps every row again.
    void Clear(TPart Part, TOrvGrid* Grid);
    bool Narrows(TPart Part) const { return Parts[Part].has_value(); }
    // Called once the table shows other rows.
    std::function<void()> Changed;

private:
    void Apply(TOrvGrid* Grid);
    std::array<std::optional<std::vector<char>>, kParts> Parts;
    // The source the parts were made for: a part of another table keeps nothing back.
    std::array<const TCellSource*, kParts> For{};
};
