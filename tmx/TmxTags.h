#pragma once
// Reading the pieces of TMX markup the reader looks at: a start tag's attributes, the
// start of an element, character and entity references, control characters at the ends.
#include "util/MirelUtil.h"
#include "util/TextSearch.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "util/Utf8.h"

// Each works on UTF-16 text and on the reader's UTF-8 text alike.
namespace tmxtags {
using View = std::u16string_view;
template <class Ch>
using BasicView = std::basic_string_view<Ch>;
template <class Ch>
using SameView = std::type_identity_t<BasicView<Ch>>; // a literal converts, the text decides
constexpr size_t npos = View::npos;

template <class Ch>
constexpr bool IsQuote(Ch c) { return c == Ch('"') || c == Ch('\''); }

// An empty value that is still "written": its data is not null.
template <class Ch>
BasicView<Ch> EmptyValue() {
    static constexpr Ch kNone[1] = {};
    return BasicView<Ch>(kNone, 0);
}

// Whether C ends an attribute's name: a space or control, "=", ">", "/" or a quote.
template <class Ch>
constexpr bool EndsName(Ch c) {
    // One bit per ASCII character up to "?" ("/" is 0x2F, ">" 0x3E).
    constexpr uint64_t kEnds = 0x1FFFFFFFFull | (1ull << '=') | (1ull << '>') | (1ull << '/') | (1ull << '"') |
                               (1ull << '\'');
    return c < 64 && (kEnds >> c) & 1;
}

// Walks the attributes of a start tag (the text after the element name) and calls
// Found(name, value) for each one written name="value" or name='value'. Quoted text
// never ends the tag. Returns the index of the tag's closing ">", or npos.
template <class Ch, class F>
size_t ScanTagAttributes(BasicView<Ch> tag, F&& Found) {
    size_t i = 0;
    const size_t n = tag.size();
    while (i < n) {
        Ch c = tag[i];
        if (c == u'>') return i;
        if (c <= u' ' || c == u'/' || c == u'=') { ++i; continue; }
        if (IsQuote(c)) {
            size_t q = TextSearch::Find(tag, c, i + 1);
            if (q == npos) return npos;
            i = q + 1;
            continue;
        }
        size_t nameStart = i;
        while (i < n && !EndsName(tag[i])) ++i;
        BasicView<Ch> name = tag.substr(nameStart, i - nameStart);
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

// Whether a tag name that ends before A is whole: a space or ">" follows it ("<prop", not "<properties").
template <class Ch>
bool EndsTagName(BasicView<Ch> text, size_t a) {
    return a < text.size() && (text[a] == u' ' || text[a] == u'>');
}

// First Tag ("<prop", "<tuv", "<seg") from From that a space or ">" follows.
template <class Ch>
size_t FindStartTag(BasicView<Ch> text, SameView<Ch> tag, size_t from) {
    for (;;) {
        size_t p = TextSearch::Find(text, tag, from);
        if (p == npos) return npos;
        size_t a = p + tag.size();
        if (EndsTagName(text, a)) return p;
        from = a;
    }
}

// Decodes the five entity references and numeric character references in one
// pass, so each reference is decoded exactly once ("&amp;#65;" reads "&#65;").
template <class Ch, class Text>
void Unescape(BasicView<Ch> raw, Text& out) {
    size_t i = 0;
    while (i < raw.size()) {
        size_t amp = TextSearch::Find(raw, Ch('&'), i);
        if (amp == npos) {
            out.append(raw.substr(i));
            return;
        }
        out.append(raw.substr(i, amp - i));
        BasicView<Ch> r = raw.substr(amp);
        // The five named references; the letter after "&" tells which to compare.
        auto named = [&](std::string_view ref, char character) {
            if (r.size() < ref.size() || !std::equal(ref.begin() + 2, ref.end(), r.begin() + 2)) return false;
            out.push_back(Ch(character));
            i = amp + ref.size();
            return true;
        };
        if (r.size() >= 4) {
            switch (r[1]) {
            case u'a':
                if (named("&amp;", '&') || named("&apos;", '\'')) continue;
                break;
            case u'q':
                if (named("&quot;", '"')) continue;
                break;
            case u'l':
                if (named("&lt;", '<')) continue;
                break;
            case u'g':
                if (named("&gt;", '>')) continue;
                break;
            default:
                break;
            }
        }
        if (r.size() >= 4 && r[1] == u'#') {
            bool hex = r[2] == u'x';
            size_t k = hex ? 3 : 2;
            size_t digitsFrom = k;
            uint32_t value = 0;
            for (; k < r.size(); ++k) {
                const char16_t c = r[k];
                const int d = hex ? HexDigit(c) : (IsAsciiDigit(c) ? c - u'0' : -1);
                if (d < 0) break;
                value = std::min<uint32_t>(value * (hex ? 16 : 10) + d, 0x110000);
            }
            bool valid = k > digitsFrom && k < r.size() && r[k] == u';' && value != 0 && value <= 0x10FFFF &&
                         !(value >= 0xD800 && value <= 0xDFFF);
            if (valid) {
                if constexpr (std::is_same_v<Ch, char8_t>) {
                    char8_t bytes[4];
                    out.append(bytes, static_cast<size_t>(PutReaderText(bytes, value) - bytes));
                } else if (value < 0x10000) {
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
        out.push_back(Ch('&'));
        i = amp + 1;
    }
}

// Strips every character up to U+0020 from both ends.
template <class Ch>
BasicView<Ch> TrimControls(BasicView<Ch> t) {
    while (!t.empty() && t.front() <= u' ') t.remove_prefix(1);
    while (!t.empty() && t.back() <= u' ') t.remove_suffix(1);
    return t;
}
} // namespace tmxtags

namespace tmxtags {
// Each element of Text that starts with Open ("<prop") and ends with Close ("</prop>"), in
// order: Found(the start tag's attribute text, the content). A self-closing one has no
// content; one without its end tag ends the walk unreported.
template <class Ch, class F>
void ForEachElement(BasicView<Ch> text, SameView<Ch> open, SameView<Ch> close, F&& Found) {
    size_t from = 0;
    for (;;) {
        const size_t p = TextSearch::Find(text, open, from);
        if (p == npos) return;
        const size_t start = p + open.size();
        if (start < text.size() && text[start] > u' ' && text[start] != u'>' && text[start] != u'/') {
            from = start; // a longer name ("<properties")
            continue;
        }
        const size_t gt = ScanTagAttributes(text.substr(start), [](BasicView<Ch>, BasicView<Ch>) {});
        if (gt == npos) return;
        const BasicView<Ch> tag = text.substr(start, gt);
        if (!tag.empty() && tag.back() == u'/') {
            Found(tag.substr(0, tag.size() - 1), BasicView<Ch>());
            from = start + gt + 1;
            continue;
        }
        const size_t e = TextSearch::Find(text, close, start + gt + 1);
        if (e == npos) return;
        Found(tag, text.substr(start + gt + 1, e - start - gt - 1));
        from = e + close.size();
    }
}

// The value of attribute Name in a start tag's attribute text (the first one), or none.
template <class Ch>
BasicView<Ch> AttributeValue(BasicView<Ch> tag, SameView<Ch> name) {
    BasicView<Ch> found;
    bool seen = false;
    ScanTagAttributes(tag, [&](BasicView<Ch> n, BasicView<Ch> v) {
        if (!seen && n == name) {
            found = v.data() ? v : EmptyValue<Ch>();
            seen = true;
        }
    });
    return found;
}
} // namespace tmxtags
