#include "Export.h"
#include "TmxTable.h"
#include "Utf8.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string_view>

namespace {
// Buffered UTF-16 to UTF-8 writer: the texts are converted straight into the buffer.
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
    void Text(std::u16string_view t, bool json) {
        constexpr size_t kPiece = 64 * 1024;
        while (!t.empty()) {
            size_t n = std::min(t.size(), kPiece);
            if (n < t.size() && t[n - 1] >= 0xD800 && t[n - 1] <= 0xDBFF) --n; // keep a pair together
            Size += Encode(t.substr(0, n), json, Room(n * 6));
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
    static size_t Encode(std::u16string_view t, bool json, char* o) {
        char* start = o;
        static const char kHex[] = "0123456789abcdef";
        auto escapeUnit = [&](uint32_t c) {
            *o++ = '\\'; *o++ = 'u';
            *o++ = kHex[c >> 12]; *o++ = kHex[(c >> 8) & 15]; *o++ = kHex[(c >> 4) & 15]; *o++ = kHex[c & 15];
        };
        for (size_t i = 0; i < t.size();) {
            uint32_t c = t[i];
            if (c < 0x80) {
                ++i;
                if (json && (c < 0x20 || c == '"' || c == '\\')) {
                    *o++ = '\\';
                    switch (c) {
                    case '"': *o++ = '"'; break;
                    case '\\': *o++ = '\\'; break;
                    case '\n': *o++ = 'n'; break;
                    case '\r': *o++ = 'r'; break;
                    case '\t': *o++ = 't'; break;
                    case '\b': *o++ = 'b'; break;
                    case '\f': *o++ = 'f'; break;
                    default: --o; escapeUnit(c);
                    }
                } else {
                    *o++ = static_cast<char>(c);
                }
                continue;
            }
            c = NextCodePoint(t, i);
            if (IsSurrogate(c)) {
                if (json) {
                    escapeUnit(c);
                    continue;
                }
                c = 0xFFFD;
            }
            o = PutUtf8(o, c);
        }
        return static_cast<size_t>(o - start);
    }

    std::ostream& Out;
    std::unique_ptr<char[]> Buf;
    size_t Cap = 0;
    size_t Size = 0;
};

bool NeedsQuotes(std::u16string_view f) {
    constexpr uint64_t kSpecial = (1ull << '\n') | (1ull << '\r') | (1ull << '"') | (1ull << ',');
    for (char16_t c : f)
        if (c <= u',' && (kSpecial >> c) & 1) return true;
    return false;
}

void CsvField(TUtf8Writer& w, std::u16string_view f) {
    if (!NeedsQuotes(f)) {
        w.Text(f, false);
        return;
    }
    w.Put('"');
    for (size_t q; (q = f.find(u'"')) != std::u16string_view::npos; f.remove_prefix(q + 1)) {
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
        CsvField(w, c);
    }
    w.Put("\r\n");
}

void JsonString(TUtf8Writer& w, std::u16string_view s) {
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
} // namespace

void ExportCsv(const TTMX& Doc, std::ostream& Out) {
    TTmxTable table(Doc.Languages);
    TUtf8Writer w(Out);
    CsvRecord(w, table.HeaderRow());
    for (const TTranslation_Unit& u : Doc.Units) CsvRecord(w, table.Row(u));
}

void ExportJsonl(const TTMX& Doc, std::ostream& Out) {
    TStringArray languages;
    TTMX::SplitCommaList(Doc.Languages, languages);
    TUtf8Writer w(Out);
    w.Put("{\"languages\":[");
    for (size_t i = 0; i < languages.size(); ++i) {
        if (i) w.Put(',');
        JsonString(w, languages[i]);
    }
    w.Put("],\"units\":");
    w.Number(static_cast<int64_t>(Doc.Units.size()));
    w.Put("}\n");
    auto name = [](const TName_Value& v) { return v.Name; };
    auto value = [](const TName_Value& v) { return v.Value; };
    for (const TTranslation_Unit& u : Doc.Units) {
        w.Put("{\"number\":");
        w.Number(u.Number);
        w.Put(",\"attributes\":");
        JsonPairs(w, u.Attributes, name, value);
        w.Put(",\"properties\":");
        JsonPairs(w, u.Properties, name, value);
        w.Put(",\"segments\":");
        JsonPairs(w, u.Segments, [](const TSegment& s) { return s.Lang; }, [](const TSegment& s) { return s.Text; });
        w.Put("}\n");
    }
}
