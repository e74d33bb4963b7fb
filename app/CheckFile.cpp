/*
 * Reads a TMX file or standard input into a document, runs the quality checks against one source
 * language and writes each finding on its own line, as tab-separated fields or as a JSON object. A
 * read error stops the reading but not the command: the units read so far are still checked. The
 * outcome carries the reason, the file facts and how many units were read. The tuid of each
 * finding's unit is decoded for every line into buffers that are reused from one line to the next.
 */
#include "app/CheckFile.h"

#include "app/Export.h"
#include "app/Utf8Writer.h"
#include "tmx/TmxChecks.h"
#include "tmx/TmxErrors.h"
#include "tmx/TmxFile.h"
#include "tmx/TmxReader.h"
#include "tmx/TmxTags.h"
#include "tmx/uTMX.h"

namespace {
// The unit's tuid with its references decoded, or nothing.
std::u16string_view Tuid(const TTmxStore& store, size_t unit, std::u16string& raw, std::u16string& out) {
    // The returned view points into Out, so it lasts only until the next call with the same
    // buffers; a missing record or a unit without a tuid gives an empty view.
    out.clear();
    const unsigned char* record = store.Record(unit);
    if (!record) return out;
    const TUnitRecord r(record);
    static_assert(TuAttributeIndex(std::u16string_view(u"tuid")) == 0, "the tuid is a unit's first text");
    if (!(r.AttributeMask() & 1u)) return out;
    tmxtags::Unescape(r.Text(0).View(raw), out);
    return out;
}

// A tab-separated field keeps to its line: tabs and line breaks become spaces.
void TsvField(TUtf8Writer& w, std::u16string_view text, std::u16string& scratch) {
    // The text is copied only when it holds a tab or a line break; otherwise the view is written
    // as it is.
    if (text.find_first_of(u"\t\r\n") != text.npos) {
        scratch.assign(text);
        for (char16_t& c : scratch)
            if (c == u'\t' || c == u'\r' || c == u'\n') c = u' ';
        text = scratch;
    }
    w.Text(text, false);
}
} // namespace

TCheckFileOutcome CheckFile(const std::string& name, const std::u16string& source, TCheckFormat format,
                            std::ostream& out) {
    TCheckFileOutcome outcome;
    TTMX doc;
    const bool standardInput = name == "-";
    TTmxFile file = standardInput ? TTmxFile::StandardInput() : TTmxFile(name);
    // Standard input has no size known up front, so the reader gets no limit and the loader gets a
    // size of zero.
    const uint64_t size = standardInput ? 0 : file.AtOpen().Size;
    try {
        LoadTmxFromSource(doc, name, file.Reader(standardInput ? UINT64_MAX : size), size);
    } catch (const TTmxReadError& e) {
        // The document keeps what was read before the error, and the checks below run on it.
        outcome.ReadFailure = e.Reason();
    }
    outcome.Facts = doc.Facts();
    outcome.UnitsRead = doc.Units.size();
    const TTmxStore& store = *doc.Store();
    uint32_t from = DefaultCheckSource(store);
    if (!source.empty()) {
        ChosenLanguages(doc.Languages, {source}); // says which languages the file has, when not this one
        // The loop has no break, so when several languages match Source the last one wins; when
        // none does, the default from the header stays.
        for (uint32_t k = 0; k < store.LanguageCount(); ++k)
            if (store.Language(k) == source) from = k;
    }
    const TCheckResults results = RunChecks(store, from);
    TUtf8Writer w(out);
    std::u16string tuidRaw, tuidScratch, fieldScratch;
    for (const TCheckFinding& f : results.Findings) {
        const std::u16string_view tuid = Tuid(store, f.Unit, tuidRaw, tuidScratch);
        const std::string_view check = kCheckNames[size_t(f.Check)];
        if (format == TCheckFormat::Tsv) {
            // Units are numbered from one in the output.
            w.Number(int64_t(f.Unit) + 1);
            w.Put('\t');
            TsvField(w, tuid, fieldScratch);
            w.Put('\t');
            w.Text(store.Language(f.Language), false);
            w.Put('\t');
            w.Put(check);
        } else {
            w.Put("{\"unit\":");
            w.Number(int64_t(f.Unit) + 1);
            w.Put(",\"tuid\":\"");
            w.Text(tuid, true);
            w.Put("\",\"language\":\"");
            w.Text(store.Language(f.Language), true);
            w.Put("\",\"check\":\"");
            w.Put(check);
            w.Put("\"}");
        }
        w.Put('\n');
    }
    outcome.Findings = results.Findings.size();
    return outcome;
}
