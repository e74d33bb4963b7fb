#pragma once
// TRowOrder: the order a table's rows are shown in and which of them a filter hides. The
// document's owner keeps it and reads the shown order there; the grid's cells change it as
// the user sorts and filters. Rows are named by logical ids (a source's rows first). Standard
// library only.
#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

// Some shown rows' logical ids, taken for another thread to read: rows still in their first
// order are named by a range, so a table of millions is taken without copying its rows.
struct TRowsSnapshot {
    std::vector<int> Rows;  // empty: the rows First..First+Count-1
    int First = 0, Count = 0;

    int operator[](std::size_t i) const { return Rows.empty() ? First + int(i) : Rows[i]; }
    std::size_t size() const { return std::size_t(Count); }
};

struct TRowOrder {
    int RowCount = 0;          // rows shown
    std::vector<int> RowMap;   // shown row to logical; empty while every row is where it was
    // While filtered, RowMap holds the shown rows and AllMap every row in order.
    bool Filtered = false;
    std::vector<int> AllMap;
    std::vector<char> Keep;    // by logical row; rows past its end are kept

    int LogicalRow(int r) const { return RowMap.empty() ? r : RowMap[std::size_t(r)]; }
    // The logical rows of the shown rows First..Last (inclusive), in order.
    std::vector<int> LogicalRows(int First, int Last) const {
        std::vector<int> rows;
        First = std::max(First, 0);
        Last = std::min(Last, RowCount - 1);
        if (Last < First) return rows;
        if (RowMap.empty()) {
            rows.resize(std::size_t(Last - First + 1));
            std::iota(rows.begin(), rows.end(), First);
        } else {
            rows.assign(RowMap.begin() + First, RowMap.begin() + Last + 1);
        }
        return rows;
    }
    // The same rows, as a snapshot.
    TRowsSnapshot Snapshot(int First, int Last) const {
        TRowsSnapshot shot;
        First = std::max(First, 0);
        Last = std::min(Last, RowCount - 1);
        if (Last < First) return shot;
        shot.Count = Last - First + 1;
        if (RowMap.empty())
            shot.First = First;
        else
            shot.Rows.assign(RowMap.begin() + First, RowMap.begin() + Last + 1);
        return shot;
    }
};
