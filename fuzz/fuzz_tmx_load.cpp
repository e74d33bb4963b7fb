// Fuzzes the TMX reader: any bytes must load without a crash, keep the document's
// invariants, read the same whatever the chunking of the input, read the same when
// gzip-compressed, fail only as a read error when taken for a gzip file, export, and check.
#include "app/Export.h"
#include "tmx/TmxErrors.h"
#include "tmx/TmxReader.h"
#include "tests/support/gzip_bytes.h"
#include "tmx/TmxChecks.h"
#include "tmx/TmxTable.h"
#include "util/Utf8.h"
#include "tmx/uTMX.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {
void Check(bool ok) {
    if (!ok) std::abort();
}

std::string Describe(const TTMX& doc) {
    std::string r = Utf16ToUtf8(doc.Languages) + "\n";
    for (const auto& u : doc.Units) {
        r += std::to_string(u.Number) + "|";
        for (const auto& a : u.Attributes) r += Utf16ToUtf8(a.Name) + "=" + Utf16ToUtf8(a.Value) + ";";
        for (const auto& p : u.Properties) r += Utf16ToUtf8(p.Name) + "=" + Utf16ToUtf8(p.Value) + ";";
        for (const auto& s : u.Segments) r += Utf16ToUtf8(s.Lang) + "=" + Utf16ToUtf8(s.Text) + ";";
        r += "\n";
    }
    return r;
}

// Reads Bytes as a file handed out in pieces of Step bytes.
void LoadPieces(TTMX& doc, std::string_view bytes, size_t step) {
    size_t at = 0;
    LoadTmxFromSource(doc, "fuzz.tmx", [&](unsigned char* buffer, size_t count) -> long {
        const size_t n = std::min({count, step, bytes.size() - at});
        std::memcpy(buffer, bytes.data() + at, n);
        at += n;
        return static_cast<long>(n);
    }, bytes.size());
}
} // namespace

// A run allocates far less than this, so a use after free within it is still caught;
// the default 256 MiB quarantine made every allocation fault in fresh pages.
extern "C" const char* __asan_default_options() { return "quarantine_size_mb=16"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte picks the chunk size of the second read and a cancel point.
    const size_t step = 1 + data[0] % 7;
    const int cancelAt = data[0] >> 5; // 0: never
    std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    // Every unit of the usual shape is read both ways, and the two must agree.
    TTmxReader::CommonUnitCheck.Enabled = true;
    TTMX whole;
    whole.LoadFromBytes(bytes);
    Check(TTmxReader::CommonUnitCheck.Differed == 0);

    TStringArray langs;
    TTMX::SplitCommaList(whole.Languages, langs);
    bool anySegment = false;
    for (size_t i = 0; i < whole.Units.size(); ++i) {
        const auto& u = whole.Units[i];
        Check(u.Number == static_cast<int64_t>(i) + 1);
        Check(u.Attributes.size() <= kTuAttributeCount);
        for (const auto& s : u.Segments) {
            anySegment = true;
            Check(!s.Lang.empty());
            Check(TTMX::IndexOfText(langs, s.Lang) >= 0);
        }
    }
    for (size_t k = 0; k < langs.size(); ++k) Check(TTMX::IndexOfText(langs, langs[k]) == static_cast<int>(k));
    Check(whole.Languages.empty() == !anySegment);

    // The checks, each language the source in turn: findings in order, of units and
    // languages the document has, never of the source itself.
    const TTmxStore& store = *whole.Store();
    for (uint32_t source = 0; source < store.LanguageCount() && source < 3; ++source) {
        const TCheckResults found = RunChecks(store, source);
        for (size_t k = 0; k < found.Findings.size(); ++k) {
            const TCheckFinding& f = found.Findings[k];
            Check(f.Unit < store.UnitCount() && f.Language < store.LanguageCount() && f.Language != source);
            if (k == 0) continue;
            const TCheckFinding& e = found.Findings[k - 1];
            Check(e.Unit < f.Unit || (e.Unit == f.Unit && (e.Language < f.Language ||
                                                           (e.Language == f.Language && e.Check < f.Check))));
        }
    }

    // Fed in small pieces: the same document.
    TTMX pieces;
    {
        std::function<void()> none;
        TTmxReader reader(pieces, none);
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
        for (size_t i = 0; i < bytes.size(); i += step) reader.FeedBytes(p + i, std::min(step, bytes.size() - i));
        reader.FinishBytes();
    }
    Check(Describe(pieces) == Describe(whole));

    // Compressed: the same document. As a file: the same, unless the bytes are gzip
    // themselves, whose damage may only end the read with a read error.
    {
        TTMX packed;
        LoadPieces(packed, GzipBytes(bytes), 1 + step * 97);
        Check(Describe(packed) == Describe(whole));
        TTMX file;
        const bool gzip = bytes.size() >= 2 && bytes[0] == '\x1F' && bytes[1] == '\x8B';
        try {
            LoadPieces(file, bytes, step * 1000);
            Check(!gzip || file.Facts().Compressed);
        } catch (const TTmxReadError&) {
            Check(gzip);
        }
        if (!gzip) Check(Describe(file) == Describe(whole));
    }

    // A cancel keeps a prefix of the units (the added lines would hide a byte-order mark).
    const unsigned char first = bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]);
    if (cancelAt && first != 0xEF && first != 0xFE && first != 0xFF) {
        TTMX cancelled;
        int calls = 0;
        std::string many;
        for (int i = 0; i < 1001 * cancelAt; ++i) many += '\n';
        many += bytes;
        cancelled.LoadFromBytes(many, [&] { if (++calls == cancelAt) cancelled.CancelRequested = true; });
        Check(cancelled.Units.size() <= whole.Units.size());
    }

    std::ostringstream out;
    ExportCsv(whole, out);
    ExportJsonl(whole, out);
    TTmxTable table(whole.Languages);
    for (size_t i = 0; i < whole.Units.size(); ++i) {
        Check(table.Row(whole.Units[i]).size() == table.ColumnCount());
        whole.EmptyUnit(i);
    }
    // The loads in pieces, compressed and cancelled cut the units elsewhere: checked too.
    Check(TTmxReader::CommonUnitCheck.Differed == 0);
    return 0;
}
