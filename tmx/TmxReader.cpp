#include "TmxReader.h"
#include "MirelUtil.h"
#include "TextSearch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
using View = std::u16string_view;
constexpr size_t npos = View::npos;

inline bool IsQuote(char16_t c) { return c == u'"' || c == u'\''; }

// Walks the attributes of a start tag (the text after the element name) and calls
// Found(name, value) for each one written name="value" or name='value'. Quoted text
// never ends the tag. Returns the index of the tag's closing ">", or npos.
template <class F>
size_t ScanTagAttributes(View tag, F&& Found) {
    size_t i = 0;
    const size_t n = tag.size();
    while (i < n) {
        char16_t c = tag[i];
        if (c == u'>') return i;
        if (c <= u' ' || c == u'/' || c == u'=') { ++i; continue; }
        if (IsQuote(c)) {
            size_t q = TextSearch::Find(tag, c, i + 1);
            if (q == npos) return npos;
            i = q + 1;
            continue;
        }
        size_t nameStart = i;
        while (i < n && tag[i] > u' ' && tag[i] != u'=' && tag[i] != u'>' && tag[i] != u'/' && !IsQuote(tag[i]))
            ++i;
        View name = tag.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < n && tag[j] <= u' ') ++j;
        if (j < n && tag[j] == u'=') {
            ++j;
            while (j < n && tag[j] <= u' ') ++j;
            if (j < n && IsQuote(tag[j])) {
                size_t e = TextSearch::Find(tag, tag[j], j + 1);
                Found(name, tag.substr(j + 1, e == npos ? npos : e - j - 1));
                if (e == npos) return npos;
                i = e + 1;
                continue;
            }
        }
        i = j;
    }
    return npos;
}

// First Tag ("<prop", "<tuv", "<seg") from From that a space or ">" follows.
size_t FindStartTag(View text, View tag, size_t from) {
    for (;;) {
        size_t p = TextSearch::Find(text, tag, from);
        if (p == npos) return npos;
        size_t a = p + tag.size();
        if (a < text.size() && (text[a] == u' ' || text[a] == u'>')) return p;
        from = a;
    }
}

// Decodes the five entity references and numeric character references in one
// pass, so each reference is decoded exactly once ("&amp;#65;" reads "&#65;").
template <class Text>
void Unescape(View raw, Text& out) {
    size_t i = 0;
    while (i < raw.size()) {
        size_t amp = TextSearch::Find(raw, u'&', i);
        if (amp == npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, amp - i));
        View r = raw.substr(amp);
        struct TNamed { View Ref; char16_t Ch; };
        static constexpr TNamed kNamed[] = {
            {u"&amp;", u'&'}, {u"&quot;", u'"'}, {u"&apos;", u'\''}, {u"&lt;", u'<'}, {u"&gt;", u'>'}};
        bool done = false;
        for (const auto& e : kNamed) {
            if (r.starts_with(e.Ref)) {
                out.push_back(e.Ch);
                i = amp + e.Ref.size();
                done = true;
                break;
            }
        }
        if (done) continue;
        if (r.size() >= 4 && r[1] == u'#') {
            bool hex = r[2] == u'x';
            size_t k = hex ? 3 : 2;
            size_t digitsFrom = k;
            uint32_t value = 0;
            for (; k < r.size(); ++k) {
                char16_t c = r[k];
                const int d = hex ? HexDigit(c) : (IsAsciiDigit(c) ? c - u'0' : -1);
                if (d < 0) break;
                value = std::min<uint32_t>(value * (hex ? 16 : 10) + d, 0x110000);
            }
            bool valid = k > digitsFrom && k < r.size() && r[k] == u';' && value != 0 && value <= 0x10FFFF &&
                         !(value >= 0xD800 && value <= 0xDFFF);
            if (valid) {
                if (value < 0x10000) {
                    out.push_back(static_cast<char16_t>(value));
                } else {
                    value -= 0x10000;
                    out.push_back(static_cast<char16_t>(0xD800 + (value >> 10)));
                    out.push_back(static_cast<char16_t>(0xDC00 + (value & 0x3FF)));
                }
                i = amp + k + 1;
                continue;
            }
        }
        out.push_back(u'&');
        i = amp + 1;
    }
}

// Strips every character up to U+0020 from both ends.
View TrimControls(View t) {
    while (!t.empty() && t.front() <= u' ') t.remove_prefix(1);
    while (!t.empty() && t.back() <= u' ') t.remove_suffix(1);
    return t;
}
} // namespace

TTmxReader::TTmxReader(TTMX& doc, const std::function<void()>& processMessages, const TUnitSink* eachUnit)
    // The document is emptied first, so Store is the fresh store.
    : Doc((doc.Clear(), doc)), ProcessMessages(processMessages), Sink(eachUnit ? eachUnit : doc.StreamSink),
      Store(*doc.Units_), TuAt(npos) {
    Doc.InitEscapes();
    Doc.CancelRequested = false;
}

TTmxReader::~TTmxReader() = default;

// ---- lines and the buffer ------------------------------------------------

void TTmxReader::Pause() {
    LineCounter = 0;
    BytesSincePause = 0;
    if (ProcessMessages) ProcessMessages();
}

void TTmxReader::Feed(const char16_t* text, size_t count) {
    const View all(text, count);
    // The next LF and the next CR at or after i (count when none): each is searched
    // again only once passed, so CR-only, LF and CR LF text all cost one pass.
    size_t nextLF = 0, nextCR = 0;
    bool lfKnown = false, crKnown = false;
    size_t i = 0;
    while (i < count) {
        if (PendingCR) {
            PendingCR = false;
            if (text[i] == u'\n') {
                ++i;
                continue;
            }
        }
        if (!InLine) {
            // More text follows: a new line begins.
            if (Doc.CancelRequested) {
                Doc.CancelRequested = false;
                Stop = true;
                return;
            }
            if (++LineCounter > 1000) Pause();
            InLine = true;
        }
        if (!lfKnown || nextLF < i) {
            nextLF = std::min(TextSearch::FindChar(all, u'\n', i), count);
            lfKnown = true;
        }
        if (!crKnown || nextCR < i) {
            nextCR = std::min(TextSearch::FindChar(all, u'\r', i), count);
            crKnown = true;
        }
        size_t j = std::min(nextLF, nextCR);
        if (j > i) {
            Buffer.append(text + i, j - i);
            // Units end where "</tu>" is, whether or not the line is complete yet.
            CutUnits();
        }
        if (j < count) {
            PendingCR = text[j] == u'\r';
            InLine = false;
            ++j;
        }
        i = j;
    }
}

void TTmxReader::CutUnits() {
    for (;;) {
        View buf(Buffer);
        size_t e = TextSearch::Find(buf, u"</tu>", ScanFrom);
        if (e == npos) {
            ScanFrom = std::max(BufStart, buf.size() >= 4 ? buf.size() - 4 : size_t(0));
            if (TuAt == npos) {
                size_t s = TextSearch::Find(buf, u"<tu", std::max(TuScan, BufStart));
                if (s != npos) {
                    TuAt = s;
                } else {
                    // Nothing before the next "<tu" can become part of a unit: drop it.
                    TuScan = std::max(BufStart, buf.size() >= 2 ? buf.size() - 2 : size_t(0));
                    BufStart = TuScan;
                    ScanFrom = std::max(ScanFrom, BufStart);
                }
            }
            break;
        }
        size_t s = TuAt;
        if (s == npos || s > e) s = TextSearch::Find(buf.substr(0, e), u"<tu", std::max(TuScan, BufStart));
        if (s == npos) {
            BufStart = e + 5; // a stray end tag goes with the text before it
        } else {
            ParseUnit(buf.substr(s, e + 4 - s)); // up to the "u" of "</tu"
            BufStart = e + 4;                   // the end tag's ">" stays, as when cutting by lines
        }
        ScanFrom = BufStart;
        TuAt = npos;
        TuScan = BufStart;
    }
    Compact();
}

void TTmxReader::Compact() {
    if (BufStart == 0 || BufStart * 2 < Buffer.size()) return;
    Buffer.erase(0, BufStart);
    ScanFrom -= BufStart;
    TuScan = TuScan > BufStart ? TuScan - BufStart : 0;
    if (TuAt != npos) TuAt -= BufStart;
    BufStart = 0;
    // After a very large unit, give the room back.
    if (Buffer.capacity() > (size_t(8) << 20) && Buffer.size() * 8 < Buffer.capacity()) Buffer.shrink_to_fit();
}

// ---- one unit ------------------------------------------------------------

void TTmxReader::ParseUnit(View unitText) {
    for (auto& v : AttributeValues) v = {};
    Properties.clear();
    Segments.clear();
    LanguageIds.clear();
    SegmentText.clear();
    size_t tuv = TextSearch::Find(unitText, u"<tuv");
    // Without a variant there is no head: the unit gets neither attributes nor properties.
    View head = tuv == npos ? View() : unitText.substr(0, tuv);
    ReadAttributes(head);
    ReadProperties(head);
    ReadVariants(unitText);
    StoreUnit();
}

void TTmxReader::ReadAttributes(View head) {
    if (head.size() <= 3) return;
    // Only the tu start tag itself: names must match whole, the first occurrence wins.
    ScanTagAttributes(head.substr(3), [&](View name, View value) {
        for (size_t k = 0; k < 14; ++k) {
            if (name == TuAttributeNames[k]) {
                if (AttributeValues[k].data() == nullptr) AttributeValues[k] = value.data() ? value : View(u"");
                return;
            }
        }
    });
}

void TTmxReader::ReadProperties(View head) {
    size_t from = 0;
    for (;;) {
        size_t p = FindStartTag(head, u"<prop", from);
        if (p == npos) return;
        size_t start = p + 5;
        size_t e = TextSearch::Find(head, u"</prop>", start);
        View propText = e == npos ? View() : head.substr(start, e - start);
        View type, value;
        bool haveType = false;
        size_t close = ScanTagAttributes(propText, [&](View name, View v) {
            if (!haveType && name == u"type") {
                type = v;
                haveType = true;
            }
        });
        if (close != npos) value = propText.substr(close + 1);
        Properties.emplace_back(type, value);
        if (e == npos) return;
        from = e + 1;
    }
}

void TTmxReader::ReadVariants(View unitText) {
    size_t from = 0;
    for (;;) {
        size_t p = FindStartTag(unitText, u"<tuv", from);
        if (p == npos) return;
        size_t start = p + 4;
        size_t e = TextSearch::Find(unitText, u"</tuv>", start);
        if (e == npos) return;
        if (e > start) ReadVariant(unitText.substr(start, e - start));
        from = e + 1;
    }
}

void TTmxReader::ReadVariant(View variantText) {
    View content, head;
    size_t s = FindStartTag(variantText, u"<seg", 0);
    if (s != npos) {
        head = variantText.substr(0, s + 1); // ends with the "<" of "<seg"
        size_t e = TextSearch::Find(variantText, u"</seg>", s + 4);
        if (e != npos) content = variantText.substr(s + 4, e - s - 4);
        size_t gt = TextSearch::Find(content, u'>');
        if (gt != npos) content.remove_prefix(gt + 1);
    }
    // Trimming looks at the text as written, so a space written as "&#32;" is kept.
    if (!content.empty() && (content.front() == u' ' || content.back() == u' ')) content = TrimControls(content);
    size_t from = SegmentText.size();
    Unescape(content, SegmentText);
    LanguageIds.push_back(InternLanguage(head));
    Segments.push_back({from, SegmentText.size() - from});
}

uint32_t TTmxReader::InternLanguage(View head) {
    LangScratch.clear();
    for (size_t from = 0;;) {
        size_t p = TextSearch::Find(head, u"lang=", from);
        if (p == npos) break;
        if (p + 5 < head.size() && IsQuote(head[p + 5])) {
            View rest = head.substr(p + 6);
            size_t q = TextSearch::Find(rest, head[p + 5]);
            if (q == npos) {
                LangScratch.assign(rest); // no closing quote: the rest, as written
            } else {
                for (char16_t c : rest.substr(0, q))
                    LangScratch.push_back(AsciiUpper(c));
            }
            break;
        }
        from = p + 1;
    }
    if (TrimControls(LangScratch).empty()) LangScratch = u"<>";
    // The language list is comma-separated, so a comma inside a code would split it.
    std::replace(LangScratch.begin(), LangScratch.end(), u',', u'\uFF0C');
    const size_t known = Store.LanguageCount();
    const uint32_t id = Store.InternLanguage(LangScratch);
    if (Store.LanguageCount() != known) {
        Doc.Languages += LangScratch;
        Doc.Languages += u',';
    }
    return id;
}

void TTmxReader::StoreUnit() {
    UnitAttributes.clear();
    UnitProperties.clear();
    UnitSegments.clear();
    for (size_t k = 0; k < 14; ++k)
        if (!AttributeValues[k].empty()) UnitAttributes.push_back({TuAttributeNames[k], AttributeValues[k]});
    for (const auto& [n, v] : Properties) UnitProperties.push_back({n, v});
    const View text(SegmentText);
    for (size_t k = 0; k < Segments.size(); ++k)
        UnitSegments.push_back({Store.Language(LanguageIds[k]), text.substr(Segments[k].From, Segments[k].Length)});
    TTranslation_Unit unit;
    unit.Number = static_cast<int64_t>(++Units);
    unit.Attributes = UnitAttributes;
    unit.Properties = UnitProperties;
    unit.Segments = UnitSegments;
    if (Sink) {
        (*Sink)(unit);
        Doc.Streamed = Units;
    } else {
        Store.Append(unit, LanguageIds.data());
    }
}
