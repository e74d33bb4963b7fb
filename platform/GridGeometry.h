#pragma once
// Sizes of a run of grid sections (rows or columns): a default size plus per-section
// sizes, with prefix sums kept in a Fenwick tree so offsets and hit tests are O(log n)
// even for a million rows. While every section has the default size nothing is stored
// per section, so giving a table millions of rows costs no time and no memory.
// Standard library only.
#include <cstddef>
#include <cstdint>
#include <vector>

class TSectionSizes {
public:
    int Count() const { return count_; }
    // Changes the number of sections; new ones get the default size.
    void SetCount(int n);
    int DefaultSize() const { return default_; }
    // Gives every section the new default size (linear).
    void SetDefaultSize(int size);
    int Size(int i) const { return uniform_ ? default_ : sizes_[size_t(i)]; }
    void SetSize(int i, int size);
    // Sum of the sizes of sections [0, i).
    std::int64_t Offset(int i) const;
    std::int64_t Total() const { return Offset(Count()); }
    // The section containing offset pos (pos >= 0), or Count() when pos lies past the end.
    int IndexAt(std::int64_t pos) const;
    // Removes section i; the later ones move down one place.
    void Erase(int i);
    // Moves section from to position to, the ones between shift by one.
    void Move(int from, int to);

private:
    void Rebuild() const;
    void MakeDense();
    void Add(int i, std::int64_t delta) const;

    int count_ = 0;
    bool uniform_ = true;                     // every section has the default size; sizes_ unused
    std::vector<int> sizes_;
    int default_ = 64;
    mutable std::vector<std::int64_t> tree_;  // 1-based Fenwick tree over sizes_
    mutable bool dirty_ = true;
};
