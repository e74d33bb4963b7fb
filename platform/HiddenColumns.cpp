/*
 * Apply is the entry point: on first use it records the full column order from the shown map,
 * saves the shown columns' current widths by logical id, marks the hidden set, and rebuilds the
 * caller's Map and Widths from order_ with the hidden ids left out. Moving keeps order_ in step
 * while shown columns are dragged. VisualOf maps any column, hidden or not, to a shown place. Once
 * nothing is hidden, Forget empties order_ and the per-id vectors, so Any() turns false.
 */
#include "platform/HiddenColumns.h"

#include <algorithm>

std::vector<int> THiddenColumns::List() const {
    std::vector<int> out;
    for (int id : order_)
        if (Hidden(id)) out.push_back(id);
    return out;
}

void THiddenColumns::Apply(std::vector<int>& Map, std::vector<int>& Widths, int Fixed, const std::vector<int>& Hide) {
    // order_ is empty only while nothing is hidden, so the Map passed in then holds every column
    // and becomes the full order.
    if (order_.empty()) order_ = Map;
    int maxId = -1;
    for (int id : order_) maxId = std::max(maxId, id);
    // The vectors are sized to the largest id so that they can be indexed directly by logical id.
    hidden_.resize(std::size_t(maxId + 1));
    widths_.resize(std::size_t(maxId + 1));
    // The shown columns' widths as they are now, moved or resized by the user since.
    for (std::size_t i = 0; i < Map.size() && i < Widths.size(); ++i) widths_[std::size_t(Map[i])] = Widths[i];

    // Hide replaces the previous hidden set instead of adding to it; ids outside the recorded
    // columns are ignored.
    std::fill(hidden_.begin(), hidden_.end(), false);
    for (int id : Hide)
        if (id >= 0 && id <= maxId) hidden_[std::size_t(id)] = true;
    // The fixed columns are the first Fixed entries of the Map as it stands before this call.
    for (int i = 0; i < Fixed && std::size_t(i) < Map.size(); ++i) hidden_[std::size_t(Map[std::size_t(i)])] = false;

    // A grid always keeps a column beyond its fixed ones: the first asked for stays.
    const auto shownBeyondFixed = [&] {
        int n = 0;
        for (int id : order_) n += !hidden_[std::size_t(id)];
        return n > Fixed;
    };
    // Example: Fixed 1, order 0,1,2 and Hide {1,2} leave only column 0 shown, which is not more
    // than 1, so column 1 (the first hidden in order) is shown again.
    if (!shownBeyondFixed())
        for (int id : order_)
            if (hidden_[std::size_t(id)]) {
                hidden_[std::size_t(id)] = false;
                break;
            }

    Map.clear();
    Widths.clear();
    for (int id : order_)
        if (!hidden_[std::size_t(id)]) {
            Map.push_back(id);
            Widths.push_back(widths_[std::size_t(id)]);
        }
    // With every column shown, the record is dropped, and the next Apply takes its order from the
    // Map it is given.
    if (Map.size() == order_.size()) Forget();
}

void THiddenColumns::Moving(const std::vector<int>& Map, int From, int To) {
    if (order_.empty() || From == To) return;
    // From and To are visual positions; the ids found there are located in order_, which also
    // holds the hidden columns between them.
    const int moved = Map[std::size_t(From)], beside = Map[std::size_t(To)];
    order_.erase(std::find(order_.begin(), order_.end(), moved));
    auto at = std::find(order_.begin(), order_.end(), beside);
    // Moving right it lands after its new left neighbour, moving left before its new right one.
    if (To > From) ++at;
    order_.insert(at, moved);
}

int THiddenColumns::VisualOf(int Logical, const std::vector<int>& Map) const {
    if (Map.empty()) return -1;
    const auto inMap = [&Map](int id) {
        const auto it = std::find(Map.begin(), Map.end(), id);
        return it == Map.end() ? -1 : int(it - Map.begin());
    };
    // A column absent from Map yields -1 from inMap, which the max turns into column 0.
    if (!Hidden(Logical) || order_.empty()) return std::max(0, inMap(Logical));
    const auto pos = std::find(order_.begin(), order_.end(), Logical);
    // Example: order 0,1,2,3 with 2 and 3 hidden and Map {0,1}: for column 3 nothing shown
    // follows, so the backward search passes 2 and returns column 1's place, 1.
    for (auto it = pos; it != order_.end(); ++it)
        if (!Hidden(*it)) return inMap(*it);
    for (auto it = pos; it != order_.begin();)
        if (!Hidden(*--it)) return inMap(*it);
    return 0;
}

void THiddenColumns::Forget() {
    order_.clear();
    hidden_.clear();
    widths_.clear();
}
