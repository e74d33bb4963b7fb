// Fuzzes the TMX reader at speed: one load of the bytes as they are, and the document's
// invariants. fuzz_tmx_load checks the same input read in pieces, compressed, cancelled
// and exported, at several times the cost per input.
#include "tmx/TmxReader.h"
#include "tmx/uTMX.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}
} // namespace

extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Every unit of the usual shape is read both ways, and the two must agree.
    TTmxReader::CommonUnitCheck.Enabled = true;
    TTMX doc;
    doc.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(TTmxReader::CommonUnitCheck.Differed == 0);
    TStringArray langs;
    TTMX::SplitCommaList(doc.Languages, langs);
    bool anySegment = false;
    for (size_t i = 0; i < doc.Units.size(); ++i) {
        const auto& u = doc.Units[i];
        Check(u.Number == static_cast<int64_t>(i) + 1);
        for (const auto& s : u.Segments) {
            anySegment = true;
            Check(!s.Lang.empty() && TTMX::IndexOfText(langs, s.Lang) >= 0);
        }
    }
    Check(doc.Languages.empty() == !anySegment);
    return 0;
}
