/*
 * Packs translation units into records inside large memory blocks and reads them back. Append and
 * AppendRead gather a unit's texts in stored order and hand them to Write. Write measures each
 * text, asks Room for space in the shared block or in a block of its own, and lays out the header,
 * the texts and an optional extras block. It then updates the per-language segment counts and
 * publishes the record's offset in Index last. Reader text without extras first tries
 * WriteInOnePass, which reserves the worst case and hands the unused tail back. Record, Unit and
 * Details turn an index entry back into a record and decode it through TUnitRecord and
 * TStoredText.
 */
#include "tmx/TmxStore.h"
#include "tmx/TmxTags.h"
#include "util/Utf8.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>
#include <new>
#include <stdexcept>
#include <type_traits>

#include <sys/mman.h>

namespace {
// Returns Raw with its entity and character references decoded; Details applies it to property
// type names only, while attribute names are shown as stored.
std::u16string DecodedName(std::u16string_view raw) {
    std::u16string out;
    tmxtags::Unescape(raw, out);
    return out;
}

// An Index entry with every bit set marks a unit emptied by Empty; Record returns null for it.
constexpr uint64_t kEmptied = ~uint64_t(0);
// Bit 31 of a text's length word flags UTF-16 storage, so a length must stay below 2^31.
constexpr uint32_t kWide = 0x80000000u;
// 2 MiB; NewBlock asks for huge pages only for blocks that are a whole multiple of it.
constexpr size_t kHugePage = size_t(2) << 20;

// The OR of all code units stays at or below 0xFF only if every unit does: "é" (0xE9) fits, while
// any text holding U+0100 gives at least 0x100 and does not. An empty text fits.
bool FitsLatin1(std::u16string_view t) {
    // Branch-free so the compiler can vectorise it.
    char16_t high = 0;
    for (char16_t c : t) high |= c;
    return high <= 0xFF;
}
} // namespace

// ---- texts ---------------------------------------------------------------

std::u16string_view TStoredText::View(std::u16string& scratch) const {
    // The writer put every wide text on an even address, so its bytes can be read in place as
    // char16_t.
    if (Wide) return {reinterpret_cast<const char16_t*>(Data), Length};
    // Latin-1 text is widened into Scratch; the returned view lives only until Scratch is next
    // changed.
    scratch.resize(Length);
    CopyTo(scratch.data());
    return scratch;
}

void TStoredText::AppendTo(std::u16string& out) const {
    // Grows Out by Length and widens the text into the new tail.
    const size_t at = out.size();
    out.resize(at + Length);
    CopyTo(out.data() + at);
}

// Latin-1 byte values equal their UTF-16 code units, so a narrow text widens by zero-extending
// each byte; a wide text is copied byte for byte.
void TStoredText::CopyTo(char16_t* out) const {
    if (Wide) {
        if (Length) std::memcpy(out, Data, size_t(Length) * 2);
    }
    else
        for (uint32_t i = 0; i < Length; ++i) out[i] = Data[i];
}

// Texts counts one value per attribute bit (AttributeMask leaves out the extras bit), two per
// property and one per segment. The texts start after 3 count words, the length words and one
// language word per segment. Example: 2 attributes, 1 property and 3 segments give 7 texts and
// TextStart = record + 52.
TUnitRecord::TUnitRecord(const unsigned char* record) : Words(reinterpret_cast<const uint32_t*>(record)) {
    Texts = size_t(std::popcount(AttributeMask())) + 2 * size_t(Words[1]) + Words[2];
    TextStart = record + (3 + Texts + Words[2]) * sizeof(uint32_t);
}

// Repeats ForEachText's walk without building texts. Example: in a 4-aligned record, a narrow text
// of 3 bytes at 52 ends at 55, so a following wide text of 2 units skips to 56 and ends at 60.
const unsigned char* TUnitRecord::TextEnd() const {
    const unsigned char* p = TextStart;
    for (size_t i = 0; i < Texts; ++i) {
        const uint32_t w = Words[3 + i];
        const bool wide = (w >> 31) != 0;
        if (wide && (reinterpret_cast<uintptr_t>(p) & 1)) ++p;
        p += size_t(w & 0x7FFFFFFFu) << (wide ? 1 : 0);
    }
    return p;
}

// ---- the store -----------------------------------------------------------

TTmxStore::TTmxStore() = default;
TTmxStore::~TTmxStore() = default;

TTmxStore::TBlock TTmxStore::NewBlock(size_t bytes) {
    // Not value-initialised: pages are touched only as records fill them. A block of whole
    // huge pages asks for them: filling it then costs two page faults instead of a thousand.
    // It is taken from operator new and aligned inside, so it fails and is freed as any other.
    TBlock block;
    // The extra kHugePage allocated below leaves room to round Data up to a 2 MiB boundary and
    // still hold Bytes; the skip is 0 when the allocation is already aligned.
    const bool huge = bytes >= kHugePage && bytes % kHugePage == 0;
    block.Owner.reset(new unsigned char[huge ? bytes + kHugePage : bytes]);
    block.Data = block.Owner.get();
    if (huge) {
        const uintptr_t at = (reinterpret_cast<uintptr_t>(block.Data) + kHugePage - 1) & ~uintptr_t(kHugePage - 1);
        block.Data += at - reinterpret_cast<uintptr_t>(block.Data);
        madvise(block.Data, bytes, MADV_HUGEPAGE); // only advice: without huge pages all still works
    }
    return block;
}

// True only when nothing was appended or interned and every file fact is still at its default.
bool TTmxStore::Untouched() const {
    const TTmxFileFacts& f = FileFacts;
    return UnitCount() == 0 && Codes.empty() && Names.empty() && f.FileName.empty() && f.FileBytes == 0 &&
           f.Encoding.empty() && !f.Compressed && !f.Header.Present && f.NonEmptySegments.empty();
}

// Counts the index's capacity and each block's requested size; the alignment slack of huge blocks
// and the language and name tables are not included.
size_t TTmxStore::MemoryBytes() const {
    size_t n = Index.CapacityBytes();
    for (size_t b = 0, blocks = BlockSizes.size(); b < blocks; ++b) n += BlockSizes[b];
    return n;
}

// Offset packs the block number into the high 32 bits and the position into the low 32. A shared
// position stays below kBlockBytes, and a private block's position is 0.
unsigned char* TTmxStore::Room(size_t bytes, uint64_t& offset) {
    size_t block;
    size_t at;
    if (bytes > kBlockBytes / 4) {
        // A big record gets a block of its own, so the shared block keeps filling.
        Blocks.push_back(NewBlock(bytes));
        BlockSizes.push_back(bytes);
        block = Blocks.size() - 1;
        at = 0;
    } else {
        // A new shared block starts when none exists yet or the record does not fit in what is
        // left; the old block's remainder is never used again. Big records never change Shared.
        if (Shared == SIZE_MAX || kBlockBytes - Used < bytes) {
            Blocks.push_back(NewBlock(kBlockBytes));
            BlockSizes.push_back(kBlockBytes);
            Shared = Blocks.size() - 1;
            Used = 0;
        }
        block = Shared;
        at = Used;
        // Callers round sizes to 4 bytes, so records in a shared block stay 4-aligned relative to
        // it; WriteInOnePass may later lower Used to return an unused tail.
        Used += bytes;
    }
    // Example: block 3 at position 1000 gives 0x3000003E8.
    offset = uint64_t(block) << 32 | at;
    return Blocks[block].get() + at;
}

// A code seen before returns its old id, so duplicates share one id; a new code gets the next
// index in Codes. The map's key views the stored copy, not the caller's text.
uint32_t TTmxStore::InternLanguage(std::u16string_view code) {
    auto it = CodeIds.find(code);
    if (it != CodeIds.end()) return it->second;
    Codes.push_back(std::u16string(code));
    const auto id = static_cast<uint32_t>(Codes.size() - 1);
    CodeIds.emplace(Codes.back(), id);
    return id;
}

// Same scheme as InternLanguage, used for the extras' attribute names and property types as
// written.
uint32_t TTmxStore::InternName(std::u16string_view name) {
    auto it = NameIds.find(name);
    if (it != NameIds.end()) return it->second;
    Names.push_back(std::u16string(name));
    const auto id = static_cast<uint32_t>(Names.size() - 1);
    NameIds.emplace(Names.back(), id);
    return id;
}

void TTmxStore::Append(const TTranslation_Unit& unit, const uint32_t* languageIds,
                       std::span<const TUnitExtra> extras) {
    // Texts in stored order; attributes are taken in name order whatever order they come in.
    uint32_t mask = 0;
    // attrs[k] holds the value for TuAttributeNames[k]. A name not in that table is dropped, and a
    // repeated name keeps its last value.
    std::u16string_view attrs[kTuAttributeCount];
    for (const TName_Value& a : unit.Attributes)
        for (uint32_t k = 0; k < kTuAttributeCount; ++k)
            if (a.Name == TuAttributeNames[k]) {
                mask |= 1u << k;
                attrs[k] = a.Value;
                break;
            }
    // Stored order is attribute values by bit number, then each property's name and value, then
    // the segment texts, which is the order TUnitRecord walks.
    std::vector<std::u16string_view> texts;
    for (uint32_t k = 0; k < kTuAttributeCount; ++k)
        if (mask >> k & 1) texts.push_back(attrs[k]);
    for (const TName_Value& p : unit.Properties) {
        texts.push_back(p.Name);
        texts.push_back(p.Value);
    }
    for (const TSegment& s : unit.Segments) texts.push_back(s.Text);
    Write<char16_t>(mask, texts, unit.Properties.size(), unit.Segments.size(), languageIds, extras);
}

void TTmxStore::AppendRead(uint32_t mask, std::span<const std::u8string_view> texts, size_t properties,
                           size_t segments, const uint32_t* languageIds, std::span<const TUnitExtra> extras) {
    Write<char8_t>(mask, texts, properties, segments, languageIds, extras);
}

namespace {
// Code units of T and whether it needs two bytes for each.
template <class Ch>
void Measure(std::basic_string_view<Ch> t, size_t& units, bool& wide) {
    // Reader text is measured by MeasureReaderText; UTF-16 text has one unit per char16_t and is
    // narrow only when every unit fits Latin-1.
    if constexpr (std::is_same_v<Ch, char8_t>) {
        MeasureReaderText(t, units, wide);
    } else {
        units = t.size();
        wide = !FitsLatin1(t);
    }
}

// Writes T's Units code units at Out, as Latin-1 bytes or (Wide) UTF-16; returns the end.
template <class Ch>
unsigned char* Put(std::basic_string_view<Ch> t, size_t units, bool wide, unsigned char* out) {
    // The caller has already moved Out to an even byte before a wide text.
    if (wide) {
        if constexpr (std::is_same_v<Ch, char8_t>)
            WidenReaderText(t, reinterpret_cast<char16_t*>(out));
        else if (!t.empty())
            std::memcpy(out, t.data(), t.size() * 2);
        return out + units * 2;
    }
    if constexpr (std::is_same_v<Ch, char8_t>) {
        // When the unit count equals the byte count the bytes are copied as they are; otherwise
        // NarrowReaderText converts them.
        if (units == t.size()) {
            if (units) std::memcpy(out, t.data(), units); // ASCII
        } else {
            NarrowReaderText(t, out);
        }
    } else {
        // Every unit is at most 0xFF on this path, so the cast keeps its value.
        for (size_t i = 0; i < t.size(); ++i) out[i] = static_cast<unsigned char>(t[i]);
    }
    return out + units;
}
} // namespace

template <class Ch>
void TTmxStore::Write(uint32_t mask, std::span<const std::basic_string_view<Ch>> texts, size_t properties,
                      size_t segments, const uint32_t* languageIds, std::span<const TUnitExtra> extras) {
    // The one-pass writer declines records that are too big; those, and every UTF-16 or extras
    // unit, take the measuring path below.
    if constexpr (std::is_same_v<Ch, char8_t>) {
        if (extras.empty() && WriteInOnePass(mask, texts, properties, segments, languageIds)) return;
    }
    Lengths.clear();
    size_t textBytes = 0;
    auto measure = [&](auto t) {
        size_t units;
        bool wide;
        Measure(t, units, wide);
        // Bit 31 carries the wide flag, so no longer length can be recorded.
        if (units > 0x7FFFFFFFu) throw std::length_error("TTmxStore: text too long");
        Lengths.push_back(static_cast<uint32_t>(units) | (wide ? kWide : 0));
        // Each wide text is charged one byte for a possible pad, so the reserved room covers
        // whatever alignment the writing pass needs.
        textBytes += wide ? units * 2 + 1 : units;
    };
    for (const auto& t : texts) measure(t);
    const size_t mainTexts = Lengths.size();
    const size_t headerWords = 3 + mainTexts + segments;
    size_t bytes = headerWords * 4 + textBytes;
    size_t extrasAt = 0;
    if (!extras.empty()) {
        // Extras start 4-aligned after the worst-case text end. textBytes now counts only the
        // extras' values, whose length words follow the main ones in Lengths.
        extrasAt = (bytes + 3) & ~size_t(3);
        textBytes = 0;
        ExtraNames.clear();
        for (const TUnitExtra& e : extras) {
            ExtraNames.push_back(InternName(e.Name));
            measure(e.Value);
        }
        // The entry count, then per extra a kind word, a name id and a length word, then the
        // values.
        bytes = extrasAt + (1 + 3 * extras.size()) * 4 + textBytes;
    }
    // Rounded to 4 so the next record in the shared block starts aligned.
    bytes = (bytes + 3) & ~size_t(3);
    uint64_t offset;
    unsigned char* p = Room(bytes, offset);
    auto* words = reinterpret_cast<uint32_t*>(p);
    // Example: mask 0b101 with extras stores 0x80000005.
    words[0] = mask | (extras.empty() ? 0 : TUnitRecord::kExtras);
    words[1] = static_cast<uint32_t>(properties);
    words[2] = static_cast<uint32_t>(segments);
    if (mainTexts) std::memcpy(words + 3, Lengths.data(), mainTexts * 4);
    if (segments) std::memcpy(words + 3 + mainTexts, languageIds, segments * 4);
    unsigned char* out = p + headerWords * 4;
    size_t n = 0;
    auto put = [&](auto t) {
        // Lengths is read back in the order it was filled, so texts must be put in the order they
        // were measured.
        const uint32_t w = Lengths[n++];
        // A wide text at an odd address gets one zero pad byte; this is the same test the readers
        // apply.
        if ((w & kWide) && (reinterpret_cast<uintptr_t>(out) & 1)) *out++ = 0;
        out = Put(t, w & ~kWide, (w & kWide) != 0, out);
    };
    for (const auto& t : texts) put(t);
    if (!extras.empty()) {
        // Where the texts really ended (the room above allowed for every pad byte).
        auto* w = reinterpret_cast<uint32_t*>(p + ((size_t(out - p) + 3) & ~size_t(3)));
        const size_t e = extras.size();
        w[0] = static_cast<uint32_t>(e);
        // Kind in bits 0-1 and the variant field above: variant 2 with kind 1 gives 9.
        for (size_t k = 0; k < e; ++k) w[1 + k] = extras[k].Variant << 2 | static_cast<uint32_t>(extras[k].Kind);
        std::memcpy(w + 1 + e, ExtraNames.data(), e * 4);
        std::memcpy(w + 1 + 2 * e, Lengths.data() + mainTexts, e * 4);
        out = reinterpret_cast<unsigned char*>(w + 1 + 3 * e);
        for (const TUnitExtra& x : extras) put(x.Value);
    }
    CountSegments(texts, segments, languageIds);
    Indexed(offset, bytes);
}

template <class Ch>
void TTmxStore::CountSegments(std::span<const std::basic_string_view<Ch>> texts, size_t segments, const uint32_t* languageIds) {
    // Only non-empty segment texts count; the vector grows to the highest language id seen,
    // leaving zeros for ids that have none.
    std::vector<uint64_t>& counts = FileFacts.NonEmptySegments;
    // The segments are the last Segments entries of Texts.
    const size_t firstSegment = texts.size() - segments;
    for (size_t k = 0; k < segments; ++k) {
        if (texts[firstSegment + k].empty()) continue;
        if (languageIds[k] >= counts.size()) counts.resize(size_t(languageIds[k]) + 1);
        ++counts[languageIds[k]];
    }
}

void TTmxStore::Indexed(uint64_t offset, size_t bytes) {
    // Not zero-filled: every entry is written before it is read.
    // The record and its counts are complete: from here other threads may read the unit.
    Index.push_back(offset);
    // Written includes each record's rounding and any pad bytes that were reserved but not used.
    Written += bytes;
}

bool TTmxStore::WriteInOnePass(uint32_t mask, std::span<const std::u8string_view> texts, size_t properties,
                               size_t segments, const uint32_t* languageIds) {
    // Room for the worst case (every text UTF-16), so each text is converted once, as it is
    // written; the shared block takes back what was not used. Big records measure first.
    const size_t headerWords = 3 + texts.size() + segments;
    // Per text the worst case is two bytes per UTF-8 byte (UTF-8 never yields more UTF-16 units
    // than bytes) plus a pad byte, and 3 more cover the final rounding. Example: one segment and
    // texts of 5 and 10 bytes give a header of 24 and worst = 24 + 3 + 11 + 21 = 59.
    size_t worst = headerWords * 4 + 3;
    for (const auto& t : texts) worst += 2 * t.size() + 1;
    // Above kBlockBytes/4 Room would give the record its own block, where no tail can be handed
    // back, so Write measures first instead.
    if (worst > kBlockBytes / 4) return false;
    uint64_t offset;
    unsigned char* p = Room(worst, offset);
    auto* words = reinterpret_cast<uint32_t*>(p);
    words[0] = mask;
    words[1] = static_cast<uint32_t>(properties);
    words[2] = static_cast<uint32_t>(segments);
    if (segments) std::memcpy(words + 3 + texts.size(), languageIds, segments * 4);
    unsigned char* out = p + headerWords * 4;
    for (size_t i = 0; i < texts.size(); ++i) {
        bool wide = false;
        const size_t units = StoreReaderText(texts[i], out, wide);
        words[3 + i] = static_cast<uint32_t>(units) | (wide ? kWide : 0);
        // Skips the pad byte that precedes a wide text at an odd position, then its units, as the
        // readers walk it.
        out += wide ? (reinterpret_cast<uintptr_t>(out) & 1) + 2 * units : units;
    }
    const size_t bytes = (size_t(out - p) + 3) & ~size_t(3);
    // Room just placed this record last in the shared block, so its unused tail goes back.
    // Example: worst 59 and 40 bytes written give bytes 40, so Used drops by 19.
    Used -= worst - bytes;
    CountSegments(texts, segments, languageIds);
    Indexed(offset, bytes);
    return true;
}

const unsigned char* TTmxStore::Record(size_t i) const {
    const uint64_t o = std::as_const(Index)[i];
    if (o == kEmptied) return nullptr;
    // The entry's high 32 bits pick the block and the low 32 the position in it.
    return Blocks[size_t(o >> 32)].get() + (o & 0xFFFFFFFFu);
}

void TTmxStore::Empty(size_t i) {
    if (i >= UnitCount()) throw std::out_of_range("TTmxStore::Empty");
    // Only the index entry changes; the record's bytes stay in their block and RecordBytes is not
    // lowered.
    Index[i] = kEmptied;
}

TStoredUnit TTmxStore::Unit(size_t i) const {
    if (i >= UnitCount()) throw std::out_of_range("TTmxStore::Unit");
    TStoredUnit u;
    const unsigned char* rec = Record(i);
    // An emptied unit comes back as a default unit with Number 0.
    if (!rec) return u;
    u.Number = static_cast<int64_t>(i) + 1;
    TUnitRecord r(rec);
    size_t total = 0;
    // The first pass sums the lengths so Text is sized once; the views taken in the second pass
    // would dangle if it reallocated.
    r.ForEachText([&](size_t, const TStoredText& t) {
        total += t.Length;
        return true;
    });
    u.Text.resize(total);
    std::vector<std::u16string_view> texts;
    texts.reserve(r.TextCount());
    size_t at = 0;
    r.ForEachText([&](size_t, const TStoredText& t) {
        t.CopyTo(u.Text.data() + at);
        texts.emplace_back(u.Text.data() + at, t.Length);
        at += t.Length;
        return true;
    });
    size_t n = 0;
    for (uint32_t k = 0; k < kTuAttributeCount; ++k)
        if (r.AttributeMask() >> k & 1) u.AttributeList.push_back({TuAttributeNames[k], texts[n++]});
    for (uint32_t k = 0; k < r.PropertyCount(); ++k, n += 2) u.PropertyList.push_back({texts[n], texts[n + 1]});
    for (uint32_t k = 0; k < r.SegmentCount(); ++k) u.SegmentList.push_back({Language(r.SegmentLanguage(k)), texts[n++]});
    // The base's lists are set only once the owned lists are complete; extras are not part of this
    // copy.
    u.Attributes = u.AttributeList;
    u.Properties = u.PropertyList;
    u.Segments = u.SegmentList;
    return u;
}

TUnitDetails TTmxStore::Details(size_t i, size_t limit, uint32_t language) const {
    if (i >= UnitCount()) throw std::out_of_range("TTmxStore::Details");
    TUnitDetails d;
    const unsigned char* rec = Record(i);
    if (!rec) return d;
    d.Number = static_cast<int64_t>(i) + 1;
    const TUnitRecord r(rec);
    std::u16string scratch;
    // Widens through the shared scratch and unescapes into a new string; each view is consumed
    // before scratch is reused.
    auto decoded = [&](const TStoredText& t) {
        std::u16string out;
        tmxtags::Unescape(t.View(scratch), out);
        return out;
    };
    // Only the texts kept are read: the attributes and the first properties.
    const size_t wanted = size_t(std::popcount(r.AttributeMask())) + 2 * std::min<size_t>(r.PropertyCount(), limit);
    std::vector<TStoredText> texts;
    texts.reserve(wanted);
    r.ForEachText([&](size_t k, const TStoredText& t) {
        if (k >= wanted) return false;
        texts.push_back(t);
        return true;
    });
    size_t n = 0;
    // Record attributes are all kept; Limit applies to properties, variants and the extras here.
    for (uint32_t k = 0; k < kTuAttributeCount; ++k)
        if (r.AttributeMask() >> k & 1) d.Attributes.push_back({std::u16string(TuAttributeNames[k]), decoded(texts[n++])});
    for (uint32_t k = 0; k < r.PropertyCount(); ++k, n += 2) {
        // From the limit on the rest are only counted; with limit 0 every property is counted as
        // left.
        if (d.Properties.size() == limit) {
            d.Left.Properties = r.PropertyCount() - k;
            break;
        }
        d.Properties.push_back({decoded(texts[n]), decoded(texts[n + 1])});
    }
    // By segment: the index + 1 of its variant among those kept, 0 for one left out.
    std::vector<uint32_t> kept(r.SegmentCount());
    // Example: segments en, fr, de with Language the fr id give kept = {0, 1, 0} and one variant.
    for (uint32_t k = 0; k < r.SegmentCount(); ++k) {
        if (language != kAllLanguages && r.SegmentLanguage(k) != language) continue;
        if (d.Variants.size() == limit) {
            ++d.VariantsLeft;
            continue;
        }
        d.Variants.emplace_back().Lang = Language(r.SegmentLanguage(k));
        kept[k] = uint32_t(d.Variants.size());
    }
    if (!r.HasExtras()) return d;

    // The extras block begins at the text end rounded up to 4 from the record start, the same
    // rounding Write used.
    const unsigned char* at = rec + ((size_t(r.TextEnd() - rec) + 3) & ~size_t(3));
    const auto* w = reinterpret_cast<const uint32_t*>(at);
    const size_t e = w[0];
    const uint32_t* kinds = w + 1;
    const uint32_t* names = w + 1 + e;
    const uint32_t* lengths = w + 1 + 2 * e;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(w + 1 + 3 * e);
    auto next = [&](size_t j) {
        TStoredText t;
        t.Wide = (lengths[j] >> 31) != 0;
        t.Length = lengths[j] & 0x7FFFFFFFu;
        if (t.Wide && (reinterpret_cast<uintptr_t>(p) & 1)) ++p;
        t.Data = p;
        p += size_t(t.Length) << (t.Wide ? 1 : 0);
        return t;
    };
    for (size_t k = 0; k < e; ++k) {
        // The value is walked even for entries skipped below, so later values keep their
        // positions.
        const TStoredText value = next(k);
        const uint32_t variant = kinds[k] >> 2;
        // Variant 0 belongs to the unit; variant v belongs to segment v - 1 and is dropped when
        // that segment was filtered out, limited away or does not exist.
        if (variant > kept.size() || (variant && !kept[variant - 1])) continue;
        TVariantDetails* v = variant ? &d.Variants[kept[variant - 1] - 1] : nullptr;
        auto& attributes = v ? v->Attributes : d.Attributes;
        auto& properties = v ? v->Properties : d.Properties;
        auto& notes = v ? v->Notes : d.Notes;
        TLeftOut& left = v ? v->Left : d.Left;
        switch (static_cast<TExtraKind>(kinds[k] & 3)) {
        case TExtraKind::Attribute:
            if (attributes.size() < limit) attributes.push_back({std::u16string(Names[names[k]]), decoded(value)});
            else ++left.Attributes;
            break;
        case TExtraKind::Property:
            // Property types are unescaped, while attribute names above are used as stored.
            if (properties.size() < limit) properties.push_back({DecodedName(Names[names[k]]), decoded(value)});
            else ++left.Properties;
            break;
        case TExtraKind::Note:
            if (notes.size() < limit) notes.push_back(decoded(value));
            else ++left.Notes;
            break;
        }
    }
    return d;
}
