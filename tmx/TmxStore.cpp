#include "TmxStore.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {
constexpr uint64_t kEmptied = ~uint64_t(0);
constexpr uint32_t kWide = 0x80000000u;

bool FitsLatin1(std::u16string_view t) {
    // Branch-free so the compiler can vectorise it.
    char16_t high = 0;
    for (char16_t c : t) high |= c;
    return high <= 0xFF;
}
} // namespace

// ---- texts ---------------------------------------------------------------

std::u16string_view TStoredText::View(std::u16string& scratch) const {
    if (Wide) return {reinterpret_cast<const char16_t*>(Data), Length};
    scratch.resize(Length);
    CopyTo(scratch.data());
    return scratch;
}

void TStoredText::AppendTo(std::u16string& out) const {
    const size_t at = out.size();
    out.resize(at + Length);
    CopyTo(out.data() + at);
}

void TStoredText::CopyTo(char16_t* out) const {
    if (Wide) {
        if (Length) std::memcpy(out, Data, size_t(Length) * 2);
    }
    else
        for (uint32_t i = 0; i < Length; ++i) out[i] = Data[i];
}

TUnitRecord::TUnitRecord(const unsigned char* record) : Words(reinterpret_cast<const uint32_t*>(record)) {
    Texts = size_t(std::popcount(Words[0])) + 2 * size_t(Words[1]) + Words[2];
    TextStart = record + (3 + Texts + Words[2]) * sizeof(uint32_t);
}

// ---- the store -----------------------------------------------------------

TTmxStore::TTmxStore() = default;
TTmxStore::~TTmxStore() = default;

std::unique_ptr<unsigned char[]> TTmxStore::NewBlock(size_t bytes) {
    // Not value-initialised: pages are touched only as records fill them.
    return std::unique_ptr<unsigned char[]>(new unsigned char[bytes]);
}

size_t TTmxStore::MemoryBytes() const {
    size_t n = Index.size() * kIndexChunk * sizeof(uint64_t);
    for (size_t b : BlockSizes) n += b;
    return n;
}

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
        if (Shared == SIZE_MAX || kBlockBytes - Used < bytes) {
            Blocks.push_back(NewBlock(kBlockBytes));
            BlockSizes.push_back(kBlockBytes);
            Shared = Blocks.size() - 1;
            Used = 0;
        }
        block = Shared;
        at = Used;
        Used += bytes;
    }
    offset = uint64_t(block) << 32 | at;
    return Blocks[block].get() + at;
}

uint32_t TTmxStore::InternLanguage(std::u16string_view code) {
    auto it = CodeIds.find(code);
    if (it != CodeIds.end()) return it->second;
    Codes.push_back(std::make_unique<std::u16string>(code));
    const auto id = static_cast<uint32_t>(Codes.size() - 1);
    CodeIds.emplace(*Codes.back(), id);
    return id;
}

void TTmxStore::Append(const TTranslation_Unit& unit, const uint32_t* languageIds) {
    uint32_t mask = 0;
    for (const TName_Value& a : unit.Attributes)
        for (uint32_t k = 0; k < 14; ++k)
            if (a.Name == TuAttributeNames[k]) {
                mask |= 1u << k;
                break;
            }
    // Texts in stored order; attributes are taken in name order whatever order they come in.
    Lengths.clear();
    size_t textBytes = 0;
    auto measure = [&](std::u16string_view t) {
        const bool wide = !FitsLatin1(t);
        Lengths.push_back(static_cast<uint32_t>(t.size()) | (wide ? kWide : 0));
        textBytes += wide ? t.size() * 2 + 1 : t.size();
    };
    std::u16string_view attrs[14];
    for (const TName_Value& a : unit.Attributes)
        for (uint32_t k = 0; k < 14; ++k)
            if (a.Name == TuAttributeNames[k]) {
                attrs[k] = a.Value;
                break;
            }
    for (uint32_t k = 0; k < 14; ++k)
        if (mask >> k & 1) measure(attrs[k]);
    for (const TName_Value& p : unit.Properties) {
        measure(p.Name);
        measure(p.Value);
    }
    for (const TSegment& s : unit.Segments) measure(s.Text);

    const size_t headerWords = 3 + Lengths.size() + unit.Segments.size();
    const size_t bytes = (headerWords * 4 + textBytes + 3) & ~size_t(3);
    uint64_t offset;
    unsigned char* p = Room(bytes, offset);
    auto* words = reinterpret_cast<uint32_t*>(p);
    words[0] = mask;
    words[1] = static_cast<uint32_t>(unit.Properties.size());
    words[2] = static_cast<uint32_t>(unit.Segments.size());
    if (!Lengths.empty()) std::memcpy(words + 3, Lengths.data(), Lengths.size() * 4);
    if (!unit.Segments.empty())
        std::memcpy(words + 3 + Lengths.size(), languageIds, unit.Segments.size() * 4);
    unsigned char* out = p + headerWords * 4;
    size_t n = 0;
    auto put = [&](std::u16string_view t) {
        if (Lengths[n++] & kWide) {
            if (reinterpret_cast<uintptr_t>(out) & 1) *out++ = 0;
            if (!t.empty()) std::memcpy(out, t.data(), t.size() * 2);
            out += t.size() * 2;
        } else {
            for (size_t i = 0; i < t.size(); ++i) out[i] = static_cast<unsigned char>(t[i]);
            out += t.size();
        }
    };
    for (uint32_t k = 0; k < 14; ++k)
        if (mask >> k & 1) put(attrs[k]);
    for (const TName_Value& pr : unit.Properties) {
        put(pr.Name);
        put(pr.Value);
    }
    for (const TSegment& s : unit.Segments) put(s.Text);

    // Not zero-filled: every entry is written before it is read.
    if (Count % kIndexChunk == 0) Index.push_back(std::make_unique_for_overwrite<uint64_t[]>(kIndexChunk));
    Index.back()[Count % kIndexChunk] = offset;
    ++Count;
    Written += bytes;
}

const unsigned char* TTmxStore::Record(size_t i) const {
    const uint64_t o = Index[i / kIndexChunk][i % kIndexChunk];
    if (o == kEmptied) return nullptr;
    return Blocks[size_t(o >> 32)].get() + (o & 0xFFFFFFFFu);
}

void TTmxStore::Empty(size_t i) {
    if (i >= Count) throw std::out_of_range("TTmxStore::Empty");
    Index[i / kIndexChunk][i % kIndexChunk] = kEmptied;
}

TStoredUnit TTmxStore::Unit(size_t i) const {
    if (i >= Count) throw std::out_of_range("TTmxStore::Unit");
    TStoredUnit u;
    const unsigned char* rec = Record(i);
    if (!rec) return u;
    u.Number = static_cast<int64_t>(i) + 1;
    TUnitRecord r(rec);
    size_t total = 0;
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
    for (uint32_t k = 0; k < 14; ++k)
        if (r.AttributeMask() >> k & 1) u.AttributeList.push_back({TuAttributeNames[k], texts[n++]});
    for (uint32_t k = 0; k < r.PropertyCount(); ++k, n += 2) u.PropertyList.push_back({texts[n], texts[n + 1]});
    for (uint32_t k = 0; k < r.SegmentCount(); ++k) u.SegmentList.push_back({Language(r.SegmentLanguage(k)), texts[n++]});
    u.Attributes = u.AttributeList;
    u.Properties = u.PropertyList;
    u.Segments = u.SegmentList;
    return u;
}
