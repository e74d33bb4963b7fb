#include "app/Export.h"
#include "app/RowFilter.h"
#include "tmx/TmxErrors.h"
#include "tmx/TmxTable.h"
#include "util/Utf8.h"

#include "app/ExportJson.h"
#include "app/Utf8Writer.h"
#include "tmx/TmxFile.h"
#include "tmx/TmxReader.h"
#include "tmx/WordCount.h"

#include <algorithm>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
template <class Ch>
bool NeedsQuotes(std::basic_string_view<Ch> f) {
    constexpr uint64_t kSpecial = (1ull << '\n') | (1ull << '\r') | (1ull << '"') | (1ull << ',');
    size_t i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(Ch) == 2) {
        const __m128i lf = _mm_set1_epi16('\n'), cr = _mm_set1_epi16('\r'), quote = _mm_set1_epi16('"'),
                      comma = _mm_set1_epi16(',');
        for (; i + 8 <= f.size(); i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.data() + i));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, lf), _mm_cmpeq_epi16(v, cr)),
                                             _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, comma)));
            if (_mm_movemask_epi8(hit)) return true;
        }
    } else {
        const __m128i lf = _mm_set1_epi8('\n'), cr = _mm_set1_epi8('\r'), quote = _mm_set1_epi8('"'),
                      comma = _mm_set1_epi8(',');
        for (; i + 16 <= f.size(); i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.data() + i));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, lf), _mm_cmpeq_epi8(v, cr)),
                                             _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, comma)));
            if (_mm_movemask_epi8(hit)) return true;
        }
    }
#endif
    for (; i < f.size(); ++i)
        if (f[i] <= u',' && (kSpecial >> f[i]) & 1) return true;
    return false;
}

template <class Ch>
void CsvField(TUtf8Writer& w, std::basic_string_view<Ch> f) {
    if (!NeedsQuotes(f)) {
        w.Text(f, false);
        return;
    }
    w.Put('"');
    for (size_t q; (q = f.find(Ch('"'))) != f.npos; f.remove_prefix(q + 1)) {
        w.Text(f.substr(0, q + 1), false);
        w.Put('"');
    }
    w.Text(f, false);
    w.Put('"');
}

template <class Row>
void CsvRecord(TUtf8Writer& w, const Row& cells) {
    bool first = true;
    for (const auto& c : cells) {
        if (!first) w.Put(',');
        first = false;
        CsvField<typename std::decay_t<decltype(c)>::value_type>(w, c);
    }
    w.Put("\r\n");
}

// The two formats, one unit at a time. CSV heads its rows with the languages of the
// whole file; a JSON Lines line is complete in itself.
class TCsvExport {
public:
    static constexpr bool kNeedsLanguages = true;
    TCsvExport(TUtf8Writer& w, std::u16string_view languages, const TStringArray&) : W(w), Table(languages) {
        CsvRecord(W, Table.HeaderRow());
    }
    template <class Ch>
    void Unit(const TBasicUnit<Ch>& u) { CsvRecord(W, Table.Row(u)); }
    void Unit(const TTmxStore& store, size_t index) { Unit(store.Unit(index)); }

private:
    TUtf8Writer& W;
    TTmxTable Table;
};

class TJsonlExport {
public:
    static constexpr bool kNeedsLanguages = false;
    TJsonlExport(TUtf8Writer& w, std::u16string_view, const TStringArray& only) : Units(w) { Units.Choose(only); }
    void Unit(const TReadUnit& u) { Units.Unit(u); }
    void Unit(const TTmxStore& store, size_t index) { Units.Unit(store, index); }

private:
    TJsonUnitWriter Units;
};

// Whether a unit passes the choice's filter: its fixed cells and segments as the table shows
// them (the later segment of a repeated language), or the chosen languages' segments alone.
class TUnitChoice {
public:
    explicit TUnitChoice(const TExportChoice& c) : Choice(c), Fixed(u"") {
        if (c.Filtered) Test = std::make_unique<TPlainTextTest>(c.Filter, c.IgnoreArabicMarks);
        for (const std::u16string& code : c.Languages) AppendReaderText(LanguagesText.emplace_back(), code);
    }
    template <class Ch>
    bool Passes(const TBasicUnit<Ch>& u) {
        if (!Test) return true;
        const auto& chosen = ChosenOf<Ch>();
        const bool only = !chosen.empty();
        if (!only)
            for (std::basic_string_view<Ch> cell : Fixed.Row(u))
                if (!cell.empty() && Matches(cell)) return true;
        const auto& segs = u.Segments;
        for (size_t i = 0; i < segs.size(); ++i) {
            if (segs[i].Text.empty()) continue;
            if (only && std::find(chosen.begin(), chosen.end(), segs[i].Lang) == chosen.end()) continue;
            const bool shown = ShowsSegment(i, segs.size(), [&](size_t k) { return segs[k].Lang == segs[i].Lang; });
            if (shown && Matches(segs[i].Text)) return true;
        }
        return false;
    }

private:
    template <class Ch>
    const auto& ChosenOf() const {
        if constexpr (std::is_same_v<Ch, char8_t>) return LanguagesText; else return Choice.Languages;
    }
    // A text in the reader's text is widened first: the test compares UTF-16, as Find does.
    bool Matches(std::u16string_view cell) const { return Test->Matches(cell); }
    bool Matches(std::u8string_view cell) {
        Wide.clear();
        AppendWidened(Wide, cell);
        return Test->Matches(Wide);
    }
    const TExportChoice& Choice;
    std::vector<std::u8string> LanguagesText;
    TTmxTable Fixed;  // no language columns: the fixed cells alone
    std::unique_ptr<TPlainTextTest> Test;
    std::u16string Wide;
};

} // namespace

std::u16string ChosenLanguages(std::u16string_view fileLanguages, const TStringArray& chosen) {
    if (chosen.empty()) return std::u16string(fileLanguages);
    TStringArray have;
    TTMX::SplitCommaList(fileLanguages, have);
    std::u16string list;
    for (const std::u16string& code : chosen) {
        if (std::find(have.begin(), have.end(), code) == have.end()) {
            std::string known;
            const std::string name = Utf16ToUtf8(code);
            for (const auto& h : have) known += (known.empty() ? "" : ", ") + Utf16ToUtf8(h);
            throw TExportChoiceError("the file has no language '" + name + "' (it has: " +
                                     (known.empty() ? std::string("none") : known) + ")");
        }
        list += code;
        list += u',';
    }
    return list;
}

namespace {
// How a file differs from what it was: empty when it does not.
std::string ChangeBetween(const TFileIdentity& before, const TFileIdentity& after) {
    if (before.Device != after.Device || before.Inode != after.Inode) return "it was replaced by another file";
    if (before.Size != after.Size)
        return "its size went from " + std::to_string(before.Size) + " to " + std::to_string(after.Size) + " bytes";
    if (before.ModifiedNs != after.ModifiedNs) return "its modification time changed";
    return {};
}

// Every unit of a loaded document, as the choice narrows them.
template <class Format>
size_t ExportLoaded(const TTMX& doc, std::ostream& out, const TExportChoice& choice) {
    const std::u16string languages = ChosenLanguages(doc.Languages, choice.Languages);
    TUtf8Writer w(out);
    Format f(w, languages, choice.Languages);
    TUnitChoice passes(choice);
    const TTmxStore& store = *doc.Store();
    size_t written = 0;
    for (size_t i = 0; i < store.UnitCount(); ++i) {
        if (choice.Filtered && !passes.Passes(store.Unit(i))) continue;
        f.Unit(store, i);
        ++written;
    }
    return written;
}

// The units of one reading of Source, up to unit number Limit, each written as it is read.
template <class Format>
void WritePass(TTMX& doc, const std::string& name, TTmxFile& source, Format& f, TUnitChoice& passes, size_t limit,
               const TExportHooks& hooks, TExportOutcome& outcome) {
    doc.StreamExtras = !Format::kNeedsLanguages; // JSON Lines writes the notes too
    try {
        // A file is read as long as it was when opened: what is appended meanwhile is not its export.
        const uint64_t size = source.AtOpen().Size;
        doc.StreamTextFromSource(name, source.Reader(name == "-" ? UINT64_MAX : size), size, [&](const TReadUnit& u) {
            if (static_cast<size_t>(u.Number) > limit || !passes.Passes(u)) return;
            f.Unit(u);
            ++outcome.Written;
            if (hooks.AfterUnitWritten) hooks.AfterUnitWritten(outcome.Written);
        });
    } catch (const TTmxReadError& e) {
        outcome.ReadFailure = e.Reason();
    }
}

// A format whose lines stand alone, without a choice of languages to check first: one reading.
template <class Format>
TExportOutcome ExportInOnePass(const std::string& name, TTmxFile source, std::ostream& out,
                               const TExportChoice& choice, const TExportHooks& hooks) {
    TExportOutcome outcome;
    TUtf8Writer w(out);
    Format f(w, u"", choice.Languages);
    TUnitChoice passes(choice);
    TTMX doc;
    WritePass(doc, name, source, f, passes, SIZE_MAX, hooks, outcome);
    if (name != "-") outcome.Change = ChangeBetween(source.AtOpen(), source.Now());
    outcome.Facts = doc.Facts();
    outcome.UnitsRead = doc.UnitsStreamed();
    return outcome;
}

// Standard input is read once, into a store as the viewer reads a file, then written.
template <class Format>
TExportOutcome ExportStandardInput(std::ostream& out, const TExportChoice& choice) {
    TExportOutcome outcome;
    TTmxFile in = TTmxFile::StandardInput();
    TTMX doc;
    try {
        LoadTmxFromSource(doc, "-", in.Reader(), 0);
    } catch (const TTmxReadError& e) {
        outcome.ReadFailure = e.Reason();
    }
    outcome.Written = ExportLoaded<Format>(doc, out, choice);
    outcome.Facts = doc.Facts();
    outcome.UnitsRead = doc.Units.size();
    return outcome;
}

// A file read twice: its languages first, then each unit as it is read, so memory stays
// small whatever the file's size. A file that changes in between is not written further.
template <class Format>
TExportOutcome ExportInTwoPasses(const std::string& name, std::ostream& out, const TExportChoice& choice,
                                 const TExportHooks& hooks) {
    TExportOutcome outcome;
    TTmxFile first(name);
    TTMX scan;
    size_t units = 0;
    bool whole = true;
    try {
        units = scan.StreamTextFromSource(name, first.Reader(first.AtOpen().Size), first.AtOpen().Size, {}); // counted only
    } catch (const TTmxReadError& e) {
        outcome.ReadFailure = e.Reason(); // the export holds what the first reading could read
        units = scan.UnitsStreamed();
        whole = false;
    }
    outcome.Change = ChangeBetween(first.AtOpen(), first.Now());
    if (!outcome.Change.empty()) return outcome;
    const std::u16string languages = ChosenLanguages(scan.Languages, choice.Languages);
    if (hooks.BetweenPasses) hooks.BetweenPasses();

    TTmxFile second(name);
    outcome.Change = ChangeBetween(first.AtOpen(), second.AtOpen());
    if (!outcome.Change.empty()) return outcome;
    TUtf8Writer w(out);
    Format f(w, languages, choice.Languages);
    TUnitChoice passes(choice);
    TTMX doc;
    std::string failure;
    std::swap(failure, outcome.ReadFailure);
    WritePass(doc, name, second, f, passes, units, hooks, outcome);
    if (outcome.ReadFailure.empty()) outcome.ReadFailure = failure;
    outcome.Facts = doc.Facts();
    outcome.UnitsRead = doc.UnitsStreamed();
    if (const TFileIdentity now = second.Now(); !(now == second.AtOpen())) {
        outcome.Change = ChangeBetween(second.AtOpen(), now);
    } else if (whole && outcome.ReadFailure.empty()) {
        // Same size and time, other contents: the two readings disagree.
        if (doc.UnitsStreamed() != units)
            outcome.Change = "the first reading found " + std::to_string(units) + " units, the second " +
                             std::to_string(doc.UnitsStreamed());
        else if (doc.Languages != scan.Languages)
            outcome.Change = "the second reading found other languages than the first";
    }
    return outcome;
}

// One reading of the whole file for what it holds, the units counted, and the words of the
// segments each language's column shows.
TExportOutcome ExportInfo(const std::string& name, TTmxFile source, std::ostream& out) {
    TExportOutcome outcome;
    TTMX doc;
    struct TLanguageTally {
        uint64_t WithText = 0;
        TTextCounts Counts;
        uint64_t CountedIn = 0; // the unit (plus one) whose segment was counted last
    };
    std::unordered_map<std::u8string, TLanguageTally> tally;
    TWordCounter counter;
    std::u16string text;
    uint64_t unit = 0;
    try {
        const uint64_t size = source.AtOpen().Size;
        doc.StreamTextFromSource(name, source.Reader(name == "-" ? UINT64_MAX : size), size, [&](const TReadUnit& u) {
            ++unit;
            for (const auto& s : u.Segments)
                if (!s.Text.empty()) ++tally[std::u8string(s.Lang)].WithText;
            // From the last segment: the first met in a language is the one its column shows.
            for (size_t k = u.Segments.size(); k-- > 0;) {
                const auto& s = u.Segments[k];
                TLanguageTally& t = tally[std::u8string(s.Lang)];
                if (t.CountedIn == unit) continue;
                t.CountedIn = unit;
                text.clear();
                AppendWidened(text, s.Text);
                counter.Add(text, t.Counts);
            }
        });
    } catch (const TTmxReadError& e) {
        outcome.ReadFailure = e.Reason();
    }
    if (name != "-") outcome.Change = ChangeBetween(source.AtOpen(), source.Now());
    TFileSummary summary{name, source.BytesRead(), doc.UnitsStreamed(), doc.Languages, {}, {}};
    TStringArray languages;
    TTMX::SplitCommaList(doc.Languages, languages);
    for (const std::u16string& code : languages) {
        std::u8string key;
        AppendReaderText(key, code);
        const auto it = tally.find(key);
        summary.SegmentsWithText.push_back(it == tally.end() ? 0 : it->second.WithText);
        summary.Counts.push_back(it == tally.end() ? TTextCounts() : it->second.Counts);
    }
    TUtf8Writer w(out);
    WriteFileInfo(w, summary, doc.Facts());
    outcome.Written = doc.UnitsStreamed();
    outcome.Facts = doc.Facts();
    outcome.UnitsRead = doc.UnitsStreamed();
    return outcome;
}

template <class Format>
TExportOutcome ExportAs(const std::string& name, std::ostream& out, const TExportChoice& choice,
                        const TExportHooks& hooks) {
    const bool stdinput = name == "-";
    // Only CSV's header, or a choice of languages the file must have, needs a first reading.
    if (!Format::kNeedsLanguages && choice.Languages.empty())
        return ExportInOnePass<Format>(name, stdinput ? TTmxFile::StandardInput() : TTmxFile(name), out, choice,
                                       hooks);
    if (stdinput) return ExportStandardInput<Format>(out, choice);
    return ExportInTwoPasses<Format>(name, out, choice, hooks);
}
} // namespace

void ExportCsv(const TTMX& Doc, std::ostream& Out) { ExportLoaded<TCsvExport>(Doc, Out, {}); }

void ExportJsonl(const TTMX& Doc, std::ostream& Out) { ExportLoaded<TJsonlExport>(Doc, Out, {}); }

TExportOutcome ExportFile(TExportFormat Format, const std::string& FileName, std::ostream& Out,
                          const TExportChoice& Choice, const TExportHooks& Hooks) {
    switch (Format) {
    case TExportFormat::Csv: return ExportAs<TCsvExport>(FileName, Out, Choice, Hooks);
    case TExportFormat::Jsonl: return ExportAs<TJsonlExport>(FileName, Out, Choice, Hooks);
    case TExportFormat::Info: break;
    }
    return ExportInfo(FileName, FileName == "-" ? TTmxFile::StandardInput() : TTmxFile(FileName), Out);
}

size_t ExportCsvFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                     const TExportChoice& Choice) {
    TExportOutcome r = ExportFile(TExportFormat::Csv, FileName, Out, Choice);
    ReadFailure = r.Change.empty() ? r.ReadFailure : r.Change;
    return r.Written;
}

size_t ExportJsonlFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                       const TExportChoice& Choice) {
    TExportOutcome r = ExportFile(TExportFormat::Jsonl, FileName, Out, Choice);
    ReadFailure = r.Change.empty() ? r.ReadFailure : r.Change;
    return r.Written;
}
