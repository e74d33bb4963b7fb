#include "tmx/TmxCellSource.h"
#include "util/MirelUtil.h"

#include <bit>
#include <charconv>
#include <limits>

namespace {
constexpr uint32_t kLastUsageDate = 4, kCreationDate = 7, kChangeDate = 9; // in TuAttributeNames
const std::u16string_view kHeader[] = {u"", u"Id", u"Creation Date", u"Change Date"};

// The index among a record's texts of attribute K, which must be present.
size_t AttributeText(const TUnitRecord& r, uint32_t k) {
    return size_t(std::popcount(r.AttributeMask() & ((1u << k) - 1)));
}
} // namespace

TTmxCellSource::TTmxCellSource(std::shared_ptr<const TTmxStore> store) : Units(std::move(store)) {}

int TTmxCellSource::RowCount() const {
    const size_t rows = Units->UnitCount() + 1;
    return rows > size_t(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(rows);
}

int TTmxCellSource::ColCount() const { return kFixedColumns + int(Units->LanguageCount()); }

std::u16string_view TTmxCellSource::Text(int c, int r, std::u16string& scratch) const {
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount()) return {};
    if (r == 0) return c < kFixedColumns ? kHeader[c] : Units->Language(uint32_t(c - kFixedColumns));
    const unsigned char* rec = Units->Record(size_t(r) - 1);
    if (!rec || c == 0) return {};
    const TUnitRecord unit(rec);
    switch (c) {
    case 1: {
        // The Id shows only for a unit with segments.
        if (unit.SegmentCount() == 0) return {};
        char digits[24];
        char* end = std::to_chars(digits, digits + sizeof digits, r).ptr;
        scratch.assign(static_cast<const char*>(digits), static_cast<const char*>(end));
        return scratch;
    }
    case 2:
    case 3: {
        // A change date wins over a last-usage date.
        const uint32_t mask = unit.AttributeMask();
        uint32_t k = kCreationDate;
        if (c == 3) k = (mask >> kChangeDate & 1) ? kChangeDate : kLastUsageDate;
        if (!(mask >> k & 1)) return {};
        // Per thread: a sort may read the table while the window paints it.
        thread_local std::u16string widened;
        TmxDateTextTo(scratch, unit.Text(AttributeText(unit, k)).View(widened));
        return scratch;
    }
    default: {
        // The later segment of a repeated language is the one shown.
        const uint32_t language = uint32_t(c - kFixedColumns);
        for (size_t s = unit.SegmentCount(); s-- > 0;)
            if (unit.SegmentLanguage(s) == language) return unit.Text(unit.FirstSegmentText() + s).View(scratch);
        return {};
    }
    }
}
