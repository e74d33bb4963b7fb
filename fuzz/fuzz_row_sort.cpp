// Fuzzes the row sort: a table built from the input's bytes (pieces that make numbers,
// dates, near-equal texts, blanks, surrogates and long runs) sorted by the keyed sort and
// by the plain merge sort comparing texts; the two orders must be the same.
#include "fuzz/FuzzDateFormats.h"
#include "grid/uGridSort.h"
#include "tests/support/plain_row_sort.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
const std::u16string kPieces[] = {
    u"a", u"A", u"b", u"B", u"z", u"0", u"1", u"5", u"9", u"/", u"-", u".", u",", u" ", u"$", u"x", u"e", u"+",
    u"\u00e9", u"\u00c9", u"\U0001F600", u"\uFFFF", u"\u007F", u"\u4e00", u"12/3/2020", u"3/12/20", u"2020-03-12",
    u"1,000", u"memory ", u"Memory ", u"\n", std::u16string(1, u'\0')};
constexpr std::size_t kPieceCount = std::size(kPieces);
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    SetDateFormat(FuzzDateFormat(data[0]));
    // Byte 1: the fixed rows and how many times the table's rows repeat (ties between far rows).
    const int fixed = data[1] & 1;
    const int copies = 1 + (data[1] >> 1) % 8;
    // The rest: a row ends at a byte 0xFF; a byte below 0xC0 adds a piece, a byte from 0xC0
    // adds that many more (minus 0xBF) of the last piece, for long texts.
    std::vector<std::u16string> rows(1);
    std::size_t last = 0;
    for (size_t i = 2; i < size && rows.size() < 2000; ++i) {
        const uint8_t b = data[i];
        if (b == 0xFF) {
            rows.emplace_back();
        } else if (b < 0xC0) {
            last = b % kPieceCount;
            rows.back() += kPieces[last];
        } else {
            for (int k = 0; k < b - 0xBF; ++k) rows.back() += kPieces[last];
        }
    }
    std::vector<std::u16string> col;
    for (int c = 0; c < copies; ++c) col.insert(col.end(), rows.begin(), rows.end());
    std::vector<std::u16string_view> texts(col.begin() + fixed, col.end());
    for (bool ascending : {true, false})
        if (SortRowOrder(fixed, texts, ascending) != PlainSortRowOrder(col, fixed, ascending)) std::abort();
    return 0;
}
