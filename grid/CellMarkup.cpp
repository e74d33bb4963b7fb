/*
 * Reads the formatting tags written into a cell's text, such as <B> or <F_COLOR clRed>, removes
 * them and records what they ask for in a TCellMarkup. One template walk serves two kinds of text:
 * OwnedText edits a caller's string in place, while PiecedText keeps a view of the source and a
 * list of kept pieces. The walk looks for each tag kind once, in a fixed order, and removes only
 * the first occurrence. Removing one tag can join its neighbours into a later tag, so the order
 * changes results.
 */
#include "grid/CellMarkup.h"
#include "util/MirelUtil.h"
#include "util/TextSearch.h"
#include <algorithm>
#include <array>
#include <vector>
#include <cstdint>
#include <cstring>

namespace {

// Each literal is upper case and starts with '<'. FindTag matches the text against it
// case-insensitively, and only <B> and <I> include the closing '>'.
constexpr std::u16string_view kBold = u"<B>", kItalic = u"<I>", kSize = u"<F_SIZE",
    kColor = u"<F_COLOR", kName = u"<F_NAME", kFrColor = u"<FR_COLOR", kFrSize = u"<FR_SIZE",
    kBack = u"<B_COLOR", kCenter = u"<CENTER", kVCenter = u"<V_CENTER", kRight = u"<RIGHT";

// The lengths must match exactly; then each pair is compared after AsciiUpper, so "CLRED" matches
// "clRed".
bool EqualsNoCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(char16_t(b[i]))) return false;
    return true;
}

struct NamedColor { std::string_view Name; TColor Value; };
constexpr std::array<NamedColor, 22> kColorNames{{
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
    {"clMedGray", clMedGray}, {"clNone", clNone}, {"clDefault", clDefault},
}};

constexpr size_t npos = std::u16string::npos;

// A text the tag walk edits in place.
struct OwnedText {
    std::u16string& s;
    size_t size() const { return s.size(); }
    char16_t at(size_t i) const { return s[i]; }
    size_t find(char16_t ch, size_t from) const { return TextSearch::FindChar(s, ch, from); }
    void erase(size_t p, size_t n) { s.erase(p, n); }
    std::u16string substr(size_t p, size_t n) const { return s.substr(p, n); }
};

// A read-only text with pieces cut out: the walk never copies a megabyte cell, and only
// the part that can be shown is put together afterwards.
class PiecedText {
public:
    explicit PiecedText(std::u16string_view s) : src_(s), size_(s.size()) { pieces_.push_back({0, s.size()}); }
    size_t size() const { return size_; }
    // Walks the pieces to map a text position to the source, so each call costs one step per
    // piece; past the end it gives 0.
    char16_t at(size_t i) const {
        for (const Piece& p : pieces_) {
            if (i < p.Len) return src_[p.Start + i];
            i -= p.Len;
        }
        return 0;
    }
    size_t find(char16_t ch, size_t from) const {
        size_t base = 0;
        for (const Piece& p : pieces_) {
            if (from < base + p.Len) {
                size_t local = from > base ? from - base : 0;
                size_t hit = TextSearch::FindChar(src_.substr(p.Start, p.Len), ch, local);
                if (hit != npos) return base + hit;
            }
            base += p.Len;
        }
        return npos;
    }
    // Splits every piece that overlaps pos..pos+n. One piece {0,20} erased at 5 for 3 becomes
    // {0,5} and {8,12}, and the size drops from 20 to 17.
    void erase(size_t pos, size_t n) {
        std::vector<Piece> out;
        size_t base = 0, end = pos + n;
        for (const Piece& p : pieces_) {
            size_t a = base, b = base + p.Len;  // this piece in text positions
            if (b <= pos || a >= end) {
                out.push_back(p);
            } else {
                if (a < pos) out.push_back({p.Start, pos - a});
                if (b > end) out.push_back({p.Start + (end - a), b - end});
            }
            base = b;
        }
        pieces_ = std::move(out);
        size_ -= n;
    }
    std::u16string substr(size_t p, size_t n) const {
        std::u16string r;
        n = std::min(n, size_ - std::min(p, size_));
        r.reserve(n);
        for (size_t i = 0; i < n; ++i) r.push_back(at(p + i));
        return r;
    }
    std::u16string Prefix(size_t maxChars) const {
        std::u16string r;
        r.reserve(std::min(maxChars, size_));
        for (const Piece& p : pieces_) {
            if (r.size() >= maxChars) break;
            r.append(src_.substr(p.Start, std::min(p.Len, maxChars - r.size())));
        }
        return r;
    }

private:
    struct Piece { size_t Start, Len; };
    std::u16string_view src_;
    std::vector<Piece> pieces_;
    size_t size_;
};

// Arguments longer than this cannot name a colour or a font; they are not copied.
constexpr size_t kMaxArgument = 256;

template <class Text>
size_t FindTag(const Text& text, std::u16string_view lit) {
    size_t n = text.size(), m = lit.size();
    // The loop stops once a '<' is too near the end for the whole literal, which also keeps at(p +
    // k) inside the text; k starts at 1 because the '<' already matched.
    for (size_t p = text.find(u'<', 0); p != npos && p + m <= n; p = text.find(u'<', p + 1)) {
        size_t k = 1;
        while (k < m && AsciiUpper(text.at(p + k)) == lit[k]) ++k;
        if (k == m) return p;
    }
    return npos;
}

// One tag occurrence: start and closing '>' (npos when missing).
struct TagSpan {
    size_t P = npos, Q = npos;
    bool Found() const { return P != npos; }
};

template <class Text>
TagSpan Locate(const Text& text, std::u16string_view lit) {
    TagSpan s;
    s.P = FindTag(text, lit);
    // Q is the first '>' after P; npos marks the tag as unterminated.
    if (s.Found()) s.Q = text.find(u'>', s.P);
    return s;
}

// Text strictly between the literal and the '>'; empty when unterminated, none when too long.
template <class Text>
std::optional<std::u16string> Argument(const Text& text, const TagSpan& s, size_t litLen) {
    // For "<F_COLOR clRed>", P 0, litLen 8 and Q 14 give the six code units " clRed", and
    // MarkupColor trims the space.
    if (s.Q == npos) return std::u16string();
    size_t len = s.Q - s.P - litLen;
    if (len > kMaxArgument) return std::nullopt;
    return text.substr(s.P + litLen, len);
}

// MarkupNumber of the stretch from the '<' up to, not including, the '>'.
template <class Text>
int StretchNumber(const Text& text, const TagSpan& s) {
    // Scans from the '<' itself. The literals hold no digits, so "<F_SIZE=12>" gives 12, and in
    // "<FR_SIZE 3x4>" only the 3 is read. An unterminated tag gives 0.
    if (s.Q == npos) return 0;
    std::int64_t v = 0;
    bool any = false;
    for (size_t i = s.P; i < s.Q; ++i) {
        char16_t ch = text.at(i);
        if (ch >= u'0' && ch <= u'9') {
            any = true;
            v = v * 10 + (ch - u'0');
            if (v > 0x7FFFFFFF) return 0;  // too long for the integer conversion
        } else if (any) {
            break;
        }
    }
    return any ? int(v) : 0;
}

// Deletes P..Q inclusive; an unterminated tag stays in the text.
template <class Text>
void Remove(Text& text, const TagSpan& s) {
    if (s.Q != npos) text.erase(s.P, s.Q - s.P + 1);
}

// Shared walk: strips the tags and, when out is given, records what they ask for.
template <class Text>
void Walk(Text& text, TCellMarkup* out) {
    // A text with no '<' holds no tag, which spares all eleven searches.
    if (text.find(u'<', 0) == npos) return;
    // Parses colour arguments only when results are recorded. With out null it gives nullopt, so
    // the if (c) guards below never reach out.
    auto color = [&](const TagSpan& s, size_t litLen) -> std::optional<TColor> {
        if (!out) return std::nullopt;
        std::optional<std::u16string> arg = Argument(text, s, litLen);
        return arg ? MarkupColor(*arg) : std::nullopt;
    };
    TagSpan s = Locate(text, kBold);
    if (s.Found()) { text.erase(s.P, 3); if (out) out->Bold = true; }
    s = Locate(text, kItalic);
    if (s.Found()) { text.erase(s.P, 3); if (out) out->Italic = true; }
    s = Locate(text, kSize);
    if (s.Found()) {
        int n = StretchNumber(text, s);
        Remove(text, s);
        // Clamped to 4..120: "<F_SIZE 200>" gives 120, and a tag with no digits or an unterminated
        // one gives 0 and so 4.
        if (out) out->FontSize = n > 120 ? 120 : (n < 4 ? 4 : n);
    }
    s = Locate(text, kColor);
    if (s.Found()) {
        std::optional<TColor> c = color(s, kColor.size());
        Remove(text, s);
        if (c) out->FontColor = c;
    }
    s = Locate(text, kName);
    if (s.Found()) {
        std::optional<std::u16string> name;
        if (out) name = Argument(text, s, kName.size());
        Remove(text, s);
        // An empty argument, from "<F_NAME>" or from an unterminated tag, sets no font name.
        if (name && !name->empty()) out->FontName = std::move(name);
    }
    s = Locate(text, kFrColor);
    if (s.Found()) {
        std::optional<TColor> c = color(s, kFrColor.size());
        Remove(text, s);
        // A frame colour shows a frame of width 1; a <FR_SIZE tag, read next, replaces that width.
        if (c) out->Frame = CellFrame{true, *c, 1};
    }
    s = Locate(text, kFrSize);
    if (s.Found()) {
        int w = StretchNumber(text, s);
        Remove(text, s);
        if (out) {
            out->Frame.Visible = true;
            out->Frame.Width = w > 10 ? 10 : w;
        }
    }
    s = Locate(text, kBack);
    if (s.Found()) {
        std::optional<TColor> c = color(s, kBack.size());
        Remove(text, s);
        if (c) out->BackColor = c;
    }
    s = Locate(text, kCenter);
    if (s.Found()) { Remove(text, s); if (out) out->Flags |= DT_CENTER; }
    s = Locate(text, kVCenter);
    if (s.Found()) { Remove(text, s); if (out) out->Flags |= DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX; }
    s = Locate(text, kRight);
    if (s.Found()) { Remove(text, s); if (out) out->Flags |= DT_RIGHT; }
}

}  // namespace

TCellMarkup ParseCellMarkup(std::u16string& text) {
    TCellMarkup m;
    OwnedText t{text};
    // Walks the caller's string itself, so on return text holds the cell without its tags.
    Walk(t, &m);
    return m;
}

TCellMarkup ParseCellMarkupPrefix(std::u16string_view text, size_t maxChars, std::u16string& shown,
                                  bool& cut) {
    TCellMarkup m;
    PiecedText t(text);
    Walk(t, &m);
    // Only the first maxChars code units are copied; cut tells whether the stripped text was
    // longer than that.
    shown = t.Prefix(maxChars);
    cut = t.size() > maxChars;
    return m;
}

std::u16string StripCellMarkup(std::u16string text) {
    OwnedText t{text};
    Walk(t, nullptr);
    return text;
}

std::optional<TColor> MarkupColor(std::u16string_view argument) {
    size_t b = 0, e = argument.size();
    while (b < e && argument[b] <= 32) ++b;
    while (e > b && argument[e - 1] <= 32) --e;
    std::u16string_view s = argument.substr(b, e - b);
    for (const NamedColor& n : kColorNames)
        if (EqualsNoCase(s, n.Name)) return n.Value;
    // When the text is not a colour name, ParseInt32 reads it as an integer whose bits pass
    // through uint32 into TColor, so a negative value keeps its bit pattern; a failed parse gives
    // nullopt.
    std::optional<std::int32_t> v = ParseInt32(s);
    if (!v) return std::nullopt;
    return TColor(std::uint32_t(*v));
}

int MarkupNumber(std::u16string_view stretch) {
    size_t i = 0;
    while (i < stretch.size() && !(stretch[i] >= u'0' && stretch[i] <= u'9')) ++i;
    std::int64_t v = 0;
    bool any = false;
    for (; i < stretch.size() && stretch[i] >= u'0' && stretch[i] <= u'9'; ++i) {
        any = true;
        v = v * 10 + (stretch[i] - u'0');
        // Stopping past 0x7FFFFFFF keeps v from overflowing int64 on a long digit run. Any such
        // run gives 0, as does a text with no digits.
        if (v > 0x7FFFFFFF) return 0;  // too long for the integer conversion
    }
    return any ? int(v) : 0;
}
