/*
 * Parses TMX inline markup in a UTF-16 segment. ReadInlineTag recognises one tag at a '<' and
 * keeps its i, x and pos attributes as views into the text. Walk scans for '<', keeps a stack of
 * open element names, and hands the target each stretch of text outside native code and each start
 * or empty tag. TInlineEndSearch tells Walk whether a code element is ever closed, remembering
 * each name's last answer.
 */
#include "tmx/InlineTags.h"

#include "util/TextSearch.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
constexpr size_t npos = std::u16string_view::npos;
// Elements nested deeper than this are not followed.
constexpr size_t kMaxDepth = 64;

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Reads the attributes between from and the tag's '>' at last.
void ReadAttributes(std::u16string_view t, size_t from, size_t last, TInlineTag& tag) {
    size_t p = from;
    while (p < last) {
        while (p < last && IsBlank(t[p])) ++p;
        const size_t nameStart = p;
        while (p < last && !IsBlank(t[p]) && t[p] != u'=' && t[p] != u'/' && t[p] != u'"' && t[p] != u'\'') ++p;
        const std::u16string_view name = t.substr(nameStart, p - nameStart);
        while (p < last && IsBlank(t[p])) ++p;
        // A name with no '=' before the tag's end is dropped. A name followed by anything other
        // than '=' is passed over, and the next attribute is read.
        if (p >= last) return;
        if (t[p] != u'=') {
            // Without this step, a quote or '/' at p would be met again on every turn, and the
            // loop would never end.
            if (p == nameStart) ++p;  // a stray character: step over it
            continue;
        }
        ++p;
        while (p < last && IsBlank(t[p])) ++p;
        size_t valueStart = p, valueEnd = p;
        // A quoted value runs to the matching quote, or to last if it is never closed; an unquoted
        // value stops at a blank or '/'.
        if (p < last && (t[p] == u'"' || t[p] == u'\'')) {
            const char16_t quote = t[p];
            valueStart = ++p;
            while (p < last && t[p] != quote) ++p;
            valueEnd = p;
            if (p < last) ++p;
        } else {
            while (p < last && !IsBlank(t[p]) && t[p] != u'/') ++p;
            valueEnd = p;
        }
        const std::u16string_view value = t.substr(valueStart, valueEnd - valueStart);
        // Only these three names are kept, and a repeated name overwrites the earlier value; the
        // values are views into t.
        if (name == u"i") tag.I = value;
        else if (name == u"x") tag.X = value;
        else if (name == u"pos") tag.Pos = value;
    }
}
} // namespace

bool ReadInlineTag(std::u16string_view t, size_t p, TInlineTag& tag) {
    const size_t n = t.size();
    size_t q = p + 1;
    tag = TInlineTag{};
    tag.Start = p;
    if (q < n && t[q] == u'/') {
        tag.End = true;
        ++q;
    }
    size_t nameEnd = q;
    while (nameEnd < n && nameEnd - q < 4 && t[nameEnd] >= u'a' && t[nameEnd] <= u'z') ++nameEnd;
    const std::u16string_view name = t.substr(q, nameEnd - q);
    if (name.empty() || nameEnd >= n) return false;
    // The names differ in their first letter but for bpt and the rest: one or two compare.
    int found = -1;
    switch (name[0]) {
    case u'b': found = name == u"bpt" ? int(TInlineName::Bpt) : -1; break;
    case u'e': found = name == u"ept" ? int(TInlineName::Ept) : -1; break;
    case u'p': found = name == u"ph" ? int(TInlineName::Ph) : -1; break;
    case u'i': found = name == u"it" ? int(TInlineName::It) : -1; break;
    case u'u': found = name == u"ut" ? int(TInlineName::Ut) : -1; break;
    case u'h': found = name == u"hi" ? int(TInlineName::Hi) : -1; break;
    case u's': found = name == u"sub" ? int(TInlineName::Sub) : -1; break;
    case u'x': found = name == u"x" ? int(TInlineName::X) : -1; break;
    default: break;
    }
    if (found < 0) return false;
    const char16_t after = t[nameEnd];
    // So "<phx>" is no tag, and '/' may follow the name only in a start tag, as in "<ph/>".
    if (!(IsBlank(after) || after == u'>' || (!tag.End && after == u'/'))) return false;
    tag.Name = TInlineName(found);
    // The closing '>', outside quotes; a '<' outside quotes means this is no tag.
    char16_t quote = 0;
    size_t e = nameEnd;
    const size_t limit = std::min(n, p + kMaxInlineTagChars);
    for (; e < limit; ++e) {
        const char16_t c = t[e];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == u'"' || c == u'\'') {
            // In an end tag a quote opens nothing.
            if (!tag.End) quote = c;
        } else if (c == u'>') {
            break;
        } else if (c == u'<') {
            return false;
        }
    }
    if (e >= limit) return false;
    tag.Stop = e + 1;
    if (tag.End) return true;
    tag.Empty = t[e - 1] == u'/';
    ReadAttributes(t, nameEnd, tag.Empty ? e - 1 : e, tag);
    return true;
}

bool TInlineEndSearch::HasEndTag(TInlineName name, size_t from) {
    TMemo& m = Memo[size_t(name)];
    // An earlier search from m.From that ended at m.At gives the same answer for any start from
    // m.From up to m.At, and a miss holds for any start at or after m.From. Searched from 10 and
    // found at 50, a query from 30 reuses the answer, while one from 60 searches again.
    if (m.Searched && from >= m.From && (m.At == npos || from <= m.At)) return m.At != npos;
    std::u16string pattern = u"</";
    pattern.append(kInlineNames[size_t(name)]);
    size_t p = from;
    for (;;) {
        p = TextSearch::Find(T, pattern, p);
        if (p == npos) break;
        const size_t after = p + pattern.size();
        // A match at the very end of the text, or one followed by another letter as in "</phx", is
        // passed over and the search goes on.
        if (after < T.size() && (T[after] == u'>' || IsBlank(T[after]))) break;
        p = after;
    }
    m = {true, from, p};
    return p != npos;
}

void inlinetags::Walk(std::u16string_view t, const TWalkTarget& target) {
    TInlineEndSearch ends(t);
    std::vector<TInlineName> open;
    auto inCode = [&] { return !open.empty() && IsInlineCode(open.back()); };
    size_t text = 0; // start of the text not yet handed on, when not in code
    auto textUpTo = [&](size_t end) {
        if (end > text) target.Text(target.Context, text, end - text);
    };
    TInlineTag tag;
    for (size_t pos = 0; pos < t.size();) {
        const size_t lt = TextSearch::FindChar(t, u'<', pos);
        if (lt == npos) break;
        if (!ReadInlineTag(t, lt, tag)) {
            pos = lt + 1;
            continue;
        }
        pos = tag.Stop;
        if (tag.End) {
            // The nearest open element of that name closes, and whatever is open inside it;
            // inside native code only the code's own end tag counts.
            if (inCode() && tag.Name != open.back()) continue;
            if (!inCode()) textUpTo(tag.Start);
            const auto at = std::find(open.rbegin(), open.rend(), tag.Name);
            // Erasing from the matched name to the top closes it and everything opened inside it.
            // An end tag with no open match leaves the stack alone, but text still resumes after
            // it, so the tag itself is never reported as text.
            if (at != open.rend()) open.erase(std::next(at).base(), open.end());
            text = tag.Stop;
            continue;
        }
        // Inside native code only a sub starts an element. Since sub is not a code, its content is
        // reported as text once it is pushed.
        if (inCode() && tag.Name != TInlineName::Sub) continue;
        if (!inCode()) textUpTo(tag.Start);
        text = tag.Stop;
        target.Element(target.Context, tag);
        if (tag.Empty || open.size() >= kMaxDepth || tag.Name == TInlineName::X) continue;
        // A code element is pushed only when its end tag follows, so without one the text after it
        // stays text. Hi and sub are pushed in every case.
        if (!IsInlineCode(tag.Name) || ends.HasEndTag(tag.Name, tag.Stop)) open.push_back(tag.Name);
    }
    if (!inCode()) textUpTo(t.size());
}
