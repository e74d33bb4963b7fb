#include "TmxReader.h"
#include "MirelUtil.h"
#include "TextSearch.h"
#include "TmxTags.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

using namespace tmxtags;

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
                    if (HeaderPending) KeepPrelude(buf.substr(BufStart, TuScan - BufStart));
                    BufStart = TuScan;
                    ScanFrom = std::max(ScanFrom, BufStart);
                }
            }
            break;
        }
        size_t s = TuAt;
        if (s == npos || s > e) s = TextSearch::Find(buf.substr(0, e), u"<tu", std::max(TuScan, BufStart));
        if (s == npos) {
            if (HeaderPending) KeepPrelude(buf.substr(BufStart, e + 5 - BufStart));
            BufStart = e + 5; // a stray end tag goes with the text before it
        } else {
            if (HeaderPending) {
                KeepPrelude(buf.substr(BufStart, s - BufStart));
                ReadHeader();
            }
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
    Extras.clear();
    size_t tuv = TextSearch::Find(unitText, u"<tuv");
    // Without a variant there is no head: the unit gets neither attributes nor properties.
    View head = tuv == npos ? View() : unitText.substr(0, tuv);
    ReadAttributes(head);
    ReadProperties(head);
    if (!Sink) ReadNotes(head, 0);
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
        // Names the record has no place for go with the extras.
        if (!Sink) Extras.push_back({0, TExtraKind::Attribute, name, value});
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
    // What the variant holds besides its segment: before "<seg" and after "</seg>".
    View outside = variantText, after;
    if (s != npos) {
        head = variantText.substr(0, s + 1); // ends with the "<" of "<seg"
        outside = variantText.substr(0, s);
        size_t e = TextSearch::Find(variantText, u"</seg>", s + 4);
        if (e != npos) content = variantText.substr(s + 4, e - s - 4);
        if (e != npos) after = variantText.substr(e + 6);
        size_t gt = TextSearch::Find(content, u'>');
        if (gt != npos) content.remove_prefix(gt + 1);
    }
    // Trimming looks at the text as written, so a space written as "&#32;" is kept.
    if (!content.empty() && (content.front() == u' ' || content.back() == u' ')) content = TrimControls(content);
    size_t from = SegmentText.size();
    Unescape(content, SegmentText);
    if (!Sink) {
        const auto variant = static_cast<uint32_t>(Segments.size() + 1);
        // The language is the variant's column; every other attribute is kept.
        const size_t gt = ScanTagAttributes(outside, [&](View name, View value) {
            if (name != u"xml:lang" && name != u"lang")
                Extras.push_back({variant, TExtraKind::Attribute, name, value.data() ? value : View(u"")});
        });
        if (gt != npos) ReadVariantExtras(outside.substr(gt + 1), variant);
        ReadVariantExtras(after, variant);
    }
    LanguageIds.push_back(InternLanguage(head));
    Segments.push_back({from, SegmentText.size() - from});
}

void TTmxReader::ReadVariantExtras(View text, uint32_t variant) {
    if (text.empty()) return;
    ForEachElement(text, u"<prop", u"</prop>", [&](View tag, View content) {
        Extras.push_back({variant, TExtraKind::Property, AttributeValue(tag, u"type"), content});
    });
    ReadNotes(text, variant);
}

void TTmxReader::ReadNotes(View text, uint32_t variant) {
    if (TextSearch::Find(text, u"<note") == npos) return;
    ForEachElement(text, u"<note", u"</note>", [&](View, View content) {
        Extras.push_back({variant, TExtraKind::Note, {}, content});
    });
}

// ---- the header ------------------------------------------------------------

void TTmxReader::KeepPrelude(View dropped) {
    const size_t room = kPreludeCap - Prelude.size();
    Prelude.append(dropped.substr(0, room));
    if (dropped.size() >= room) ReadHeader(); // enough: a header is never this long
}

void TTmxReader::ReadHeader() {
    HeaderPending = false;
    TTmxHeader& header = Store.Facts().Header;
    const View text(Prelude);
    const size_t at = TextSearch::Find(text, u"<header");
    auto decoded = [](View raw) {
        std::u16string out;
        Unescape(raw, out);
        return out;
    };
    if (at != npos) {
        header.Present = true;
        const View rest = text.substr(at + 7);
        const size_t gt = ScanTagAttributes(rest, [&](View name, View value) {
            header.Attributes.push_back({decoded(name), decoded(value)});
        });
        if (gt != npos && !(gt > 0 && rest[gt - 1] == u'/')) {
            View body = rest.substr(gt + 1);
            body = body.substr(0, TextSearch::Find(body, u"</header>"));
            ForEachElement(body, u"<prop", u"</prop>", [&](View tag, View content) {
                header.Properties.push_back({decoded(AttributeValue(tag, u"type")), decoded(content)});
            });
            ForEachElement(body, u"<note", u"</note>", [&](View, View content) {
                header.Notes.push_back(decoded(content));
            });
        }
    }
    std::u16string().swap(Prelude);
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
        Store.Append(unit, LanguageIds.data(), Extras);
    }
}
