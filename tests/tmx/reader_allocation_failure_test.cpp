// The reader when an allocation fails: for every allocation a load makes, a load in which that
// one allocation fails ends in std::bad_alloc at the caller, keeps the units stored before it
// whole (the same as a full load's first units), and leaks nothing (checked under ASan).
// This program replaces the global operator new to make the chosen allocation fail.
#include "tmx/TmxReader.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

namespace {
long gAllocations = 0;  // counted while armed
long gFailAt = -1;      // the allocation that fails; -1: none
bool gArmed = false;

void* Allocate(std::size_t n) {
    if (gArmed && gAllocations++ == gFailAt) throw std::bad_alloc();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts (and with failAt >= 0, fails) the allocations made while it lives.
struct TArmed {
    explicit TArmed(long failAt) {
        gAllocations = 0;
        gFailAt = failAt;
        gArmed = true;
    }
    ~TArmed() { gArmed = false; }
};

std::string Describe(const TTmxStore& store, size_t index) {
    const TStoredUnit u = store.Unit(index);
    std::string r = std::to_string(u.Number) + "|";
    for (const auto& a : u.Attributes) r += Utf16ToUtf8(a.Name) + "=" + Utf16ToUtf8(a.Value) + ";";
    for (const auto& p : u.Properties) r += Utf16ToUtf8(p.Name) + "=" + Utf16ToUtf8(p.Value) + ";";
    for (const auto& s : u.Segments) r += Utf16ToUtf8(s.Lang) + "=" + Utf16ToUtf8(s.Text) + ";";
    return r;
}

std::string Unit(int i, const std::string& lang, const std::string& text) {
    return "<tu tuid=\"" + std::to_string(i) + "\" creationdate=\"20200101T000000Z\">\n<prop type=\"x-n\">" +
           std::to_string(i) + "</prop>\n<tuv xml:lang=\"en\"><seg>" + text + "</seg></tuv>\n<tuv xml:lang=\"" + lang +
           "\"><seg>&lt;" + text + "&#x263A;&gt;</seg></tuv>\n</tu>\n";
}

std::string Utf16Le(const std::string& utf8) {
    std::string r = "\xFF\xFE";
    for (char16_t c : Utf8ToUtf16(utf8)) {
        r += static_cast<char>(c & 0xFF);
        r += static_cast<char>(c >> 8);
    }
    return r;
}

TEST(ReaderAllocationFailure, EveryFailedAllocationKeepsTheUnitsBeforeItWhole) {
    std::string several = "<tmx><body>\n";
    const char* langs[] = {"de", "fr", "de", "ja", "ar"};
    for (int i = 1; i <= 5; ++i) several += Unit(i, langs[i - 1], "unit " + std::to_string(i) + " caf\xC3\xA9");
    several += "</body></tmx>\n";
    // A unit larger than a quarter of the store's block gets a block of its own; one long
    // line makes the reader's buffers grow.
    const std::string big = "<tmx><body>" + Unit(1, "de", "small") +
                            Unit(2, "fr", std::string(TTmxStore::kBlockBytes / 3, 'x')) + Unit(3, "de", "after") +
                            "</body></tmx>";
    struct Case {
        const char* Name;
        std::string Bytes;
    } const cases[] = {
        {"several units and languages", several},
        {"UTF-16 with a byte-order mark", Utf16Le(several)},
        {"a unit of a block of its own", big},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TTMX full;
        long total;
        {
            TArmed counting(-1);
            full.LoadFromBytes(c.Bytes);
            total = gAllocations;
        }
        const auto store = full.Store();
        ASSERT_GT(full.Units.size(), 2u);
        ASSERT_GT(total, 10);
        for (long n = 0; n < total; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
            TTMX doc;
            bool threw = false;
            try {
                TArmed failing(n);
                doc.LoadFromBytes(c.Bytes);
            } catch (const std::bad_alloc&) {
                threw = true;
            }
            ASSERT_TRUE(threw) << "the failure did not reach the caller";
            // The units stored are the full load's first ones, whole.
            const size_t kept = doc.Units.size();
            ASSERT_LT(kept, full.Units.size());
            for (size_t i = 0; i < kept; ++i) ASSERT_EQ(Describe(*doc.Store(), i), Describe(*store, i));
            // Each language of a kept unit is listed once.
            TStringArray listed;
            TTMX::SplitCommaList(doc.Languages, listed);
            for (size_t k = 0; k < listed.size(); ++k) EXPECT_EQ(TTMX::IndexOfText(listed, listed[k]), int(k));
            for (size_t i = 0; i < kept; ++i)
                for (const auto& s : doc.Units[i].Segments) EXPECT_GE(TTMX::IndexOfText(listed, s.Lang), 0);
            // The document reads again afterwards.
            doc.LoadFromBytes(c.Bytes);
            EXPECT_EQ(doc.Units.size(), full.Units.size());
        }
    }
}

} // namespace
