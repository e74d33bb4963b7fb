#pragma once
// THiddenColumns: the columns of a grid taken out of view, and where each one goes back.
// A hidden column leaves the grid's visual column map altogether (it is not drawn, takes no
// width, and nothing that walks the visual columns meets it); this keeps the order of every
// column, hidden ones included, and the widths of the hidden ones, so that a column shown
// again returns between the same neighbours at the width it had. Columns are named by
// their logical ids (the cell source's columns). Standard library only.
#include <vector>

class THiddenColumns {
public:
    bool Any() const { return !order_.empty(); }
    bool Hidden(int Logical) const {
        return Logical >= 0 && std::size_t(Logical) < hidden_.size() && hidden_[std::size_t(Logical)];
    }
    // The hidden columns in column order.
    std::vector<int> List() const;

    // Hides exactly the columns in Hide and shows every other. Map and Widths hold the
    // visual columns (logical id and width, left to right) and are replaced by those shown
    // afterwards. The first Fixed visual columns stay shown whatever Hide says, and so does
    // one column beyond them (the first in column order) when Hide names every other.
    void Apply(std::vector<int>& Map, std::vector<int>& Widths, int Fixed, const std::vector<int>& Hide);
    // Visual column From of Map is about to move to position To: hidden columns keep their
    // place beside the neighbours they had.
    void Moving(const std::vector<int>& Map, int From, int To);
    // Where column Logical shows in Map (the map after Apply): its own place, else that of
    // the nearest shown column after it in column order, else of the nearest before it; -1
    // for an empty map.
    int VisualOf(int Logical, const std::vector<int>& Map) const;
    // Everything shown again; the caller has already rebuilt its columns.
    void Forget();

private:
    std::vector<int> order_;     // every column's logical id in column order; empty while none is hidden
    std::vector<bool> hidden_;   // by logical id
    std::vector<int> widths_;    // by logical id: what a hidden column goes back with
};
