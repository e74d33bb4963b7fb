// Fuzzes the parsers of the sort and the table: dates in several short-date formats,
// numbers, TMX dates, the cell comparison and the row sort built on it (against the plain one).
#include "util/MirelUtil.h"
#include "fuzz/FuzzDateFormats.h"
#include "grid/uGridSort.h"
#include "tests/support/plain_row_sort.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

std::u16string Text(const uint8_t* data, size_t size) {
    std::u16string t;
    // Bytes below 0x80 stay ASCII (digits, separators); others widen to reach any code unit.
    for (size_t i = 0; i < size; ++i) {
        if (data[i] < 0x80 || i + 1 == size) {
            t.push_back(data[i]);
        } else {
            t.push_back(static_cast<char16_t>(data[i] << 8 | data[i + 1]));
            ++i;
        }
    }
    return t;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const TDateFormat& format = FuzzDateFormat(data[0]);
    SetDateFormat(format);
    // The rest splits in two texts at the first byte 0x00 (or in the middle).
    const uint8_t* rest = data + 1;
    const size_t n = size - 1;
    size_t cut = n / 2;
    for (size_t i = 0; i < n; ++i)
        if (rest[i] == 0) {
            cut = i;
            break;
        }
    const std::u16string a = Text(rest, cut);
    const std::u16string b = Text(rest + cut + (cut < n), n - cut - (cut < n));

    int32_t days = 0;
    if (TryDateValue(a, format, days)) Check(IsDateText(a));
    NumberValue(a);
    const std::u16string tmxDate = TmxDateText(a);
    (void)tmxDate;

    // The comparison looks at the first text's lead only, so it need not be antisymmetric;
    // it must still answer -1, 0 or 1, and 0 for equal texts.
    const int ab = CompareCellTexts(a, b);
    Check(ab >= -1 && ab <= 1);
    Check(CompareCellTexts(a, a) == 0);

    // Sorting rows by such a comparison still yields every row once, in the plain sort's order.
    std::vector<std::u16string> cells;
    for (size_t from = 0; from < n && cells.size() < 64;) {
        size_t to = from;
        while (to < n && rest[to] != '\n') ++to;
        cells.push_back(Text(rest + from, to - from));
        from = to + 1;
    }
    for (bool ascending : {true, false}) {
        const std::vector<int> order = SortRowOrder(
            1, int(cells.size()) + 1, [&](int i) { return std::u16string_view(cells[size_t(i)]); }, ascending);
        std::vector<bool> seen(cells.size() + 1, false);
        Check(order.size() == cells.size());
        for (int row : order) {
            Check(row >= 1 && row <= int(cells.size()) && !seen[size_t(row)]);
            seen[size_t(row)] = true;
        }
        std::vector<std::u16string> col(1);
        col.insert(col.end(), cells.begin(), cells.end());
        Check(order == PlainSortRowOrder(col, 1, ascending));
    }
    return 0;
}
