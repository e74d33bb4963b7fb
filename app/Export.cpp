#include "app/Export.h"
#include "app/RowFilter.h"
#include "tmx/TmxErrors.h"
#include "tmx/TmxTable.h"
#include "util/Utf8.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
// Where a piece of Text may end: not inside a character, nor between the two halves of a
// surrogate pair (of code units, or of the reader's three-byte forms).
size_t PieceEnd(std::u16string_view t, size_t n) {
    if (n < t.size() && t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF) --n;
    return n;
}
size_t PieceEnd(std::u8string_view t, size_t n) {
    if (n >= t.size()) return n;
    while ((t[n] & 0xC0) == 0x80) --n;
    if (n >= 3 && t[n - 3] == 0xED && t[n - 2] >= 0xA0 && t[n - 2] <= 0xAF) n -= 3; // a high surrogate
    return n;
}

// Buffered UTF-8 writer: the texts, UTF-16 or the reader's text, are converted straight
// into the buffer.
class TUtf8Writer {
public:
    explicit TUtf8Writer(std::ostream& out) : Out(out) {}
    ~TUtf8Writer() { Flush(); }

    void Put(char c) { *Room(1) = c; ++Size; }
    void Put(std::string_view s) {
        while (!s.empty()) {
            size_t n = std::min(s.size(), kMaxCap / 2);
            std::copy_n(s.data(), n, Room(n));
            Size += n;
            s.remove_prefix(n);
        }
    }
    void Number(int64_t v) {
        char* p = Room(24);
        Size += static_cast<size_t>(std::to_chars(p, p + 24, v).ptr - p);
    }
    // Text as UTF-8; Json selects JSON string escaping, else lone surrogates become U+FFFD.
    template <class Ch>
    void Text(std::basic_string_view<Ch> t, bool json) {
        constexpr size_t kPiece = 64 * 1024;
        while (!t.empty()) {
            const size_t n = PieceEnd(t, std::min(t.size(), kPiece));
            Size += Encode(t.substr(0, n), json, Room(n * 6)); // at most six bytes per unit in
            t.remove_prefix(n);
        }
    }
    void Flush() {
        if (Size) Out.write(Buf.get(), static_cast<std::streamsize>(Size));
        Size = 0;
    }

private:
    static constexpr size_t kMaxCap = size_t(1) << 20;

    // The buffer grows to 1 MiB as output comes, so a small export allocates little.
    char* Room(size_t n) {
        if (Size + n > Cap) {
            Flush();
            if (n > Cap || Cap < kMaxCap) {
                Cap = std::max(n, std::min(std::max<size_t>(Cap * 2, 16 * 1024), kMaxCap));
                Buf.reset(new char[Cap]);
            }
        }
        return Buf.get() + Size;
    }
    static char* EscapeUnit(uint32_t c, char* o) {
        static const char kHex[] = "0123456789abcdef";
        *o++ = '\\'; *o++ = 'u';
        *o++ = kHex[c >> 12]; *o++ = kHex[(c >> 8) & 15]; *o++ = kHex[(c >> 4) & 15]; *o++ = kHex[c & 15];
        return o;
    }
    // An ASCII character inside a JSON string: escaped when it must be.
    static char* JsonAscii(uint32_t c, char* o) {
        if (c >= 0x20 && c != '"' && c != '\\') {
            *o++ = static_cast<char>(c);
            return o;
        }
        switch (c) {
        case '"': *o++ = '\\'; *o++ = '"'; break;
        case '\\': *o++ = '\\'; *o++ = '\\'; break;
        case '\n': *o++ = '\\'; *o++ = 'n'; break;
        case '\r': *o++ = '\\'; *o++ = 'r'; break;
        case '\t': *o++ = '\\'; *o++ = 't'; break;
        case '\b': *o++ = '\\'; *o++ = 'b'; break;
        case '\f': *o++ = '\\'; *o++ = 'f'; break;
        default: o = EscapeUnit(c, o);
        }
        return o;
    }
    // A code point that is not ASCII; a lone surrogate is escaped (JSON) or becomes U+FFFD.
    static char* Beyond(uint32_t c, bool json, char* o) {
        if (!IsSurrogate(c)) return PutUtf8(o, c);
        return json ? EscapeUnit(c, o) : PutUtf8(o, 0xFFFD);
    }

    static size_t Encode(std::u16string_view t, bool json, char* o) {
        char* start = o;
        for (size_t i = 0; i < t.size();) {
#if defined(__SSE2__)
            // Runs of ASCII that need no escape, eight units at a time.
            const __m128i notAscii = _mm_set1_epi16(static_cast<short>(0xFF80));
            const __m128i space = _mm_set1_epi16(0x20), quote = _mm_set1_epi16('"'), slash = _mm_set1_epi16('\\');
            while (t.size() - i >= 8) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
                __m128i plain = _mm_cmpeq_epi16(_mm_and_si128(v, notAscii), _mm_setzero_si128());
                if (json)
                    plain = _mm_andnot_si128(_mm_or_si128(_mm_cmplt_epi16(v, space), _mm_or_si128(_mm_cmpeq_epi16(v, quote),
                                                                                          _mm_cmpeq_epi16(v, slash))),
                                           plain);
                if (_mm_movemask_epi8(plain) != 0xFFFF) break;
                _mm_storel_epi64(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(v, v));
                o += 8;
                i += 8;
            }
            if (i == t.size()) break;
#endif
            const uint32_t c = t[i];
            if (c < 0x80) {
                ++i;
                if (json)
                    o = JsonAscii(c, o);
                else
                    *o++ = static_cast<char>(c);
                continue;
            }
            o = Beyond(NextCodePoint(t, i), json, o);
        }
        return static_cast<size_t>(o - start);
    }

    // The first byte at or after I that is not copied as it is: ED, which may start a
    // surrogate, and in JSON what must be escaped. The rest is UTF-8 already.
    static size_t NextSpecial(std::u8string_view t, size_t i, bool json) {
#if defined(__SSE2__)
        const __m128i ed = _mm_set1_epi8(static_cast<char>(0xED)), control = _mm_set1_epi8(0x1F),
                      quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\');
        for (; t.size() - i >= 16; i += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + i));
            __m128i hit = _mm_cmpeq_epi8(v, ed);
            if (json)
                hit = _mm_or_si128(hit, _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(v, control), v),
                                                     _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash))));
            if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hit)))
                return i + static_cast<size_t>(__builtin_ctz(mask));
        }
#endif
        for (; i < t.size(); ++i) {
            const char8_t b = t[i];
            if (b == 0xED || (json && (b < 0x20 || b == '"' || b == '\\'))) return i;
        }
        return t.size();
    }
    static size_t Encode(std::u8string_view t, bool json, char* o) {
        char* start = o;
        for (size_t i = 0;;) {
            const size_t k = NextSpecial(t, i, json);
            std::memcpy(o, t.data() + i, k - i);
            o += k - i;
            i = k;
            if (i == t.size()) break;
            if (t[i] != 0xED) {
                o = JsonAscii(t[i++], o);
            } else if (t[i + 1] < 0xA0) {
                std::memcpy(o, t.data() + i, 3); // U+D000..D7FF
                o += 3;
                i += 3;
            } else {
                o = Beyond(NextReaderCodePoint(t, i), json, o);
            }
        }
        return static_cast<size_t>(o - start);
    }

    std::ostream& Out;
    std::unique_ptr<char[]> Buf;
    size_t Cap = 0;
    size_t Size = 0;
};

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

template <class Ch>
void JsonString(TUtf8Writer& w, std::basic_string_view<Ch> s) {
    w.Put('"');
    w.Text(s, true);
    w.Put('"');
}

template <class Items, class First, class Second>
void JsonPairs(TUtf8Writer& w, const Items& items, First first, Second second) {
    w.Put('[');
    bool comma = false;
    for (const auto& it : items) {
        if (comma) w.Put(',');
        comma = true;
        w.Put('[');
        JsonString(w, first(it));
        w.Put(',');
        JsonString(w, second(it));
        w.Put(']');
    }
    w.Put(']');
}

// The two formats, one unit at a time: a header from the whole file's languages and
// unit count, then one record per unit.
class TCsvExport {
public:
    TCsvExport(TUtf8Writer& w, std::u16string_view languages, size_t) : W(w), Table(languages) {
        CsvRecord(W, Table.HeaderRow());
    }
    template <class Ch>
    void Unit(const TBasicUnit<Ch>& u) { CsvRecord(W, Table.Row(u)); }

private:
    TUtf8Writer& W;
    TTmxTable Table;
};

class TJsonlExport {
public:
    TJsonlExport(TUtf8Writer& w, std::u16string_view languageList, size_t units) : W(w) {
        TStringArray languages;
        TTMX::SplitCommaList(languageList, languages);
        W.Put("{\"languages\":[");
        for (size_t i = 0; i < languages.size(); ++i) {
            if (i) W.Put(',');
            JsonString(W, std::u16string_view(languages[i]));
        }
        W.Put("],\"units\":");
        W.Number(static_cast<int64_t>(units));
        W.Put("}\n");
    }
    // Only these languages' segments (none given: all).
    void Choose(const TStringArray& only) {
        Only = only;
        for (const std::u16string& code : only) AppendReaderText(OnlyText.emplace_back(), code);
    }
    template <class Ch>
    void Unit(const TBasicUnit<Ch>& u) {
        auto name = [](const TBasicName_Value<Ch>& v) { return v.Name; };
        auto value = [](const TBasicName_Value<Ch>& v) { return v.Value; };
        W.Put("{\"number\":");
        W.Number(u.Number);
        W.Put(",\"attributes\":");
        JsonPairs(W, u.Attributes, name, value);
        W.Put(",\"properties\":");
        JsonPairs(W, u.Properties, name, value);
        W.Put(",\"segments\":");
        const auto& only = ChosenOf<Ch>(OnlyText, Only);
        auto& chosen = ChosenOf<Ch>(ChosenText, Chosen);
        if (!only.empty()) {
            chosen.clear();
            for (const TBasicSegment<Ch>& s : u.Segments)
                if (std::find(only.begin(), only.end(), s.Lang) != only.end()) chosen.push_back(s);
        }
        JsonPairs(W, only.empty() ? u.Segments : std::span<const TBasicSegment<Ch>>(chosen),
                  [](const TBasicSegment<Ch>& s) { return s.Lang; }, [](const TBasicSegment<Ch>& s) { return s.Text; });
        W.Put("}\n");
    }

private:
    template <class Ch, class Text, class Wide>
    static auto& ChosenOf(Text& text, Wide& wide) {
        if constexpr (std::is_same_v<Ch, char8_t>) return text; else return wide;
    }
    TUtf8Writer& W;
    TStringArray Only;
    std::vector<std::u8string> OnlyText;
    std::vector<TSegment> Chosen;
    std::vector<TBasicSegment<char8_t>> ChosenText;
};

// Whether a unit passes the choice's filter: its fixed cells and segments as the table shows
// them (the later segment of a repeated language), or the chosen languages' segments alone.
class TUnitChoice {
public:
    explicit TUnitChoice(const TExportChoice& c) : Choice(c), Fixed(u"") {
        if (c.Filtered) Test = std::make_unique<TPlainTextTest>(c.Filter, c.IgnoreArabicMarks);
    }
    // Units in the reader's text come only without a filter, where every unit passes.
    bool Passes(const TReadUnit&) const { return !Test; }
    bool Passes(const TTranslation_Unit& u) {
        if (!Test) return true;
        const bool only = !Choice.Languages.empty();
        if (!only)
            for (std::u16string_view cell : Fixed.Row(u))
                if (!cell.empty() && Test->Matches(cell)) return true;
        const auto& segs = u.Segments;
        for (size_t i = 0; i < segs.size(); ++i) {
            if (segs[i].Text.empty()) continue;
            if (only && std::find(Choice.Languages.begin(), Choice.Languages.end(), segs[i].Lang) ==
                            Choice.Languages.end())
                continue;
            const bool shown = ShowsSegment(i, segs.size(), [&](size_t k) { return segs[k].Lang == segs[i].Lang; });
            if (shown && Test->Matches(segs[i].Text)) return true;
        }
        return false;
    }

private:
    const TExportChoice& Choice;
    TTmxTable Fixed;  // no language columns: the fixed cells alone
    std::unique_ptr<TPlainTextTest> Test;
};

// The language list the header names: the chosen ones, each of which the file must have.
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

template <class Format>
void ExportDocument(const TTMX& doc, std::ostream& out) {
    TUtf8Writer w(out);
    Format f(w, doc.Languages, doc.Units.size());
    for (const auto& u : doc.Units) f.Unit(u);
}

template <class Format>
size_t ExportStream(const std::string& fileName, std::ostream& out, std::string& failure, const TExportChoice& choice) {
    // A first pass finds the languages and the count the header needs; the second writes
    // each unit as it is read, so memory stays small whatever the file's size.
    TTMX scan;
    size_t units = 0;
    TUnitChoice passes(choice);
    try {
        if (choice.Filtered) {
            scan.StreamFromFile(fileName, [&](const TTranslation_Unit& u) {
                if (passes.Passes(u)) ++units;
            });
        } else {
            units = scan.StreamFromFile(fileName, {}); // every unit passes: counting is enough
        }
    } catch (const TTmxReadError& e) {
        failure = e.Reason();   // the export holds what the first pass could read
        if (!choice.Filtered) units = scan.UnitsStreamed();
    }
    const std::u16string languages = ChosenLanguages(scan.Languages, choice.Languages);
    TUtf8Writer w(out);
    Format f(w, languages, units);
    if constexpr (std::is_same_v<Format, TJsonlExport>) f.Choose(choice.Languages);
    size_t written = 0;
    auto write = [&](const auto& u) {
        if (written == units || !passes.Passes(u)) return; // the header promised no more than this
        f.Unit(u);
        ++written;
    };
    TTMX doc;
    try {
        // Without a filter the units are written in the reader's own text: nothing is widened.
        if (choice.Filtered)
            doc.StreamFromFile(fileName, write);
        else
            doc.StreamTextFromFile(fileName, write);
    } catch (const TTmxReadError& e) {
        if (failure.empty()) failure = e.Reason();
    }
    return written;
}
} // namespace

void ExportCsv(const TTMX& Doc, std::ostream& Out) { ExportDocument<TCsvExport>(Doc, Out); }

void ExportJsonl(const TTMX& Doc, std::ostream& Out) { ExportDocument<TJsonlExport>(Doc, Out); }

size_t ExportCsvFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                     const TExportChoice& Choice) {
    return ExportStream<TCsvExport>(FileName, Out, ReadFailure, Choice);
}

size_t ExportJsonlFile(const std::string& FileName, std::ostream& Out, std::string& ReadFailure,
                       const TExportChoice& Choice) {
    return ExportStream<TJsonlExport>(FileName, Out, ReadFailure, Choice);
}
