#pragma once
// TTmxStore: every unit of a document, compactly. Each unit is one record in large
// blocks: a small header of counts and lengths, then its texts, each stored as
// Latin-1 bytes when none of its code units exceeds U+00FF, otherwise as UTF-16, so
// that positions inside a text stay O(1) either way. A unit is found by one offset.
//
// Record layout (all words uint32, the record 4-byte aligned):
//   attribute mask (bit k: TuAttributeNames[k] present), property count, segment count,
//   one length word per text (bit 31: UTF-16), one language id per segment,
//   then the texts: attributes in name order, each property's type and value, the
//   segments; a UTF-16 text starts on an even byte.
// A unit with notes or a variant's own attributes or properties sets bit 31 of the mask and
// ends in an extras block (4-byte aligned): entry count E, E words (kind in bits 0-1, 0 or
// variant + 1 above), E name ids (attribute names and property types are kept once per store),
// E value length words, then the values in the same form as the texts.
// Units without them pay nothing.
#include "tmx/TmxDetails.h"
#include "tmx/TmxRecords.h"
#include "tmx/TableSchema.h"
#include "util/AppendOnlyArray.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Block and index sizes; a build that runs the store on millions of tiny inputs (the
// fuzzer) sets smaller ones, so that a run does not pay for megabytes it never fills.
#ifndef QUENLO_STORE_BLOCK_BYTES
#define QUENLO_STORE_BLOCK_BYTES (size_t(4) << 20)
#endif
#ifndef QUENLO_STORE_INDEX_CHUNK
#define QUENLO_STORE_INDEX_CHUNK (size_t(1) << 16)
#endif

// One stored text: Latin-1 bytes or UTF-16 code units.
struct TStoredText {
    const unsigned char* Data = nullptr;
    uint32_t Length = 0; // code units
    bool Wide = false;

    // The text as UTF-16: a view of the stored units, or of Scratch after widening.
    std::u16string_view View(std::u16string& Scratch) const;
    void AppendTo(std::u16string& Out) const;
    void CopyTo(char16_t* Out) const;
    bool Empty() const { return Length == 0; }
};

// The parsed header of one record; walks its texts in stored order.
class TUnitRecord {
public:
    static constexpr uint32_t kAttributeBits = kTuAttributeMask;
    static constexpr uint32_t kExtras = 0x80000000u;
    static_assert((kAttributeBits & kExtras) == 0, "the first word holds one bit per attribute and the extras bit");

    explicit TUnitRecord(const unsigned char* Record);

    uint32_t AttributeMask() const { return Words[0] & kAttributeBits; }
    bool HasExtras() const { return (Words[0] & kExtras) != 0; }
    // Just past the last text, where the extras block begins (after alignment).
    const unsigned char* TextEnd() const;
    uint32_t PropertyCount() const { return Words[1]; }
    uint32_t SegmentCount() const { return Words[2]; }
    size_t TextCount() const { return Texts; }
    uint32_t SegmentLanguage(size_t k) const { return Words[3 + Texts + k]; }

    // Visits every text in stored order: Visit(index, text). Stops when Visit returns false.
    template <class F>
    void ForEachText(F&& Visit) const {
        const unsigned char* p = TextStart;
        for (size_t i = 0; i < Texts; ++i) {
            const uint32_t w = Words[3 + i];
            TStoredText t;
            t.Wide = (w >> 31) != 0;
            t.Length = w & 0x7FFFFFFFu;
            if (t.Wide && (reinterpret_cast<uintptr_t>(p) & 1)) ++p;
            t.Data = p;
            p += size_t(t.Length) << (t.Wide ? 1 : 0);
            if (!Visit(i, t)) return;
        }
    }
    // Text I in stored order (walks the lengths before it).
    TStoredText Text(size_t I) const {
        TStoredText found;
        ForEachText([&](size_t i, const TStoredText& t) {
            if (i < I) return true;
            found = t;
            return false;
        });
        return found;
    }
    // Index of the first segment's text among all texts.
    size_t FirstSegmentText() const { return Texts - SegmentCount(); }

private:
    const uint32_t* Words;
    size_t Texts;
    const unsigned char* TextStart;
};

// A unit copied out of the store as UTF-16: owns its texts, the base's views point into them.
class TStoredUnit : public TTranslation_Unit {
public:
    TStoredUnit() = default;
    TStoredUnit(TStoredUnit&&) = default;
    TStoredUnit& operator=(TStoredUnit&&) = default;
    TStoredUnit(const TStoredUnit&) = delete;
    TStoredUnit& operator=(const TStoredUnit&) = delete;

private:
    friend class TTmxStore;
    std::vector<TName_Value> AttributeList, PropertyList;
    std::vector<TSegment> SegmentList;
    std::vector<char16_t> Text;
};

class TTmxStore {
public:
    // Records up to this size share blocks; larger ones get a block of their own.
    static constexpr size_t kBlockBytes = QUENLO_STORE_BLOCK_BYTES;
    static constexpr size_t kIndexChunk = QUENLO_STORE_INDEX_CHUNK; // unit offsets in the index's first bucket

    TTmxStore();
    ~TTmxStore();
    TTmxStore(const TTmxStore&) = delete;
    TTmxStore& operator=(const TTmxStore&) = delete;

    // Copies one unit in; its number is its position (1 for the first). LanguageIds:
    // one InternLanguage id per segment (the segments' Lang views are not read).
    // Extras: the unit's notes and its variants' own attributes, properties and notes.
    void Append(const TTranslation_Unit& Unit, const uint32_t* LanguageIds, std::span<const TUnitExtra> Extras = {});
    // The reader's way in: Mask as in the record, Texts in stored order (the attributes
    // the mask names, each property's type and value, the segments) in the reader's UTF-8.
    void AppendRead(uint32_t Mask, std::span<const std::u8string_view> Texts, size_t Properties, size_t Segments,
                    const uint32_t* LanguageIds, std::span<const TUnitExtra> Extras = {});
    // Units appended so far. The store has one writer (the reader filling it); any thread
    // may read the units, languages and names published before, while it appends.
    size_t UnitCount() const { return Index.size(); }
    // Nothing was ever written to it: no unit, language, name or file fact.
    bool Untouched() const;

    // Language codes, each stored once; a code's view stays valid as long as the store.
    uint32_t InternLanguage(std::u16string_view Code);
    std::u16string_view Language(uint32_t Id) const { return Codes[Id]; }
    size_t LanguageCount() const { return Codes.size(); }

    // The record of unit Index, or null when the unit was emptied.
    const unsigned char* Record(size_t Index) const;
    TStoredUnit Unit(size_t Index) const;
    // Unit Index in full (attributes, properties, notes, variants), references decoded. Each
    // list keeps its first Limit items and counts the rest (Left, VariantsLeft), which are
    // not decoded; with Language, only that language's variants are kept.
    static constexpr uint32_t kAllLanguages = UINT32_MAX;
    TUnitDetails Details(size_t Index, size_t Limit = SIZE_MAX, uint32_t Language = kAllLanguages) const;

    // The file's header, encoding and counts, filled while it is read.
    // Written by the reader as it goes: read them once it has finished.
    const TTmxFileFacts& Facts() const { return FileFacts; }
    TTmxFileFacts& Facts() { return FileFacts; }
    // Forgets unit Index's contents (it reads as an empty unit numbered 0); its memory stays.
    void Empty(size_t Index);

    // Bytes of records written so far, and bytes of memory the store holds in all.
    size_t RecordBytes() const { return Written; }
    size_t MemoryBytes() const;

    // The store's own way of getting a block of memory (the benchmark's floor uses it too).
    struct TBlock {
        std::unique_ptr<unsigned char[]> Owner;
        unsigned char* Data = nullptr; // inside Owner, aligned for huge pages when whole ones fit
        unsigned char* get() const { return Data; }
        unsigned char& operator[](size_t i) const { return Data[i]; }
    };
    static TBlock NewBlock(size_t Bytes);

private:
    unsigned char* Room(size_t Bytes, uint64_t& Offset);
    template <class Ch>
    void Write(uint32_t Mask, std::span<const std::basic_string_view<Ch>> Texts, size_t Properties, size_t Segments,
               const uint32_t* LanguageIds, std::span<const TUnitExtra> Extras);
    bool WriteInOnePass(uint32_t Mask, std::span<const std::u8string_view> Texts, size_t Properties, size_t Segments,
                        const uint32_t* LanguageIds);
    template <class Ch>
    void CountSegments(std::span<const std::basic_string_view<Ch>> Texts, size_t Segments, const uint32_t* LanguageIds);
    void Indexed(uint64_t Offset, size_t Bytes);

    TAppendOnlyArray<TBlock, 64> Blocks;
    TAppendOnlyArray<size_t, 64> BlockSizes;
    size_t Used = 0; // in the last shared block
    size_t Shared = SIZE_MAX; // index of the block records are appended to
    TAppendOnlyArray<uint64_t, kIndexChunk> Index; // block << 32 | position, per unit
    size_t Written = 0;
    TAppendOnlyArray<std::u16string> Codes;
    std::unordered_map<std::u16string_view, uint32_t> CodeIds;
    std::vector<uint32_t> Lengths; // scratch for Append
    uint32_t InternName(std::u16string_view Name);
    TAppendOnlyArray<std::u16string> Names; // of the extras, as written
    std::unordered_map<std::u16string_view, uint32_t> NameIds;
    std::vector<uint32_t> ExtraNames; // scratch for Append
    TTmxFileFacts FileFacts;
};
