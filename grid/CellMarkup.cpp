#include "CellMarkup.h"
#include <array>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::u16string_view kBold = u"<B>", kItalic = u"<I>", kSize = u"<F_SIZE",
    kColor = u"<F_COLOR", kName = u"<F_NAME", kFrColor = u"<FR_COLOR", kFrSize = u"<FR_SIZE",
    kBack = u"<B_COLOR", kCenter = u"<CENTER", kVCenter = u"<V_CENTER", kRight = u"<RIGHT";

char16_t UpAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; }

// Next '<' at or after from: memchr over the bytes keeps megabyte cells fast.
size_t FindOpen(const std::u16string& text, size_t from) {
    const char16_t* data = text.data();
    size_t n = text.size();
    while (from < n) {
        const void* hit = std::memchr(data + from, '<', (n - from) * sizeof(char16_t));
        if (!hit) return std::u16string::npos;
        size_t byte = size_t(static_cast<const char*>(hit) - reinterpret_cast<const char*>(data));
        size_t p = byte / sizeof(char16_t);
        if (byte % sizeof(char16_t) == 0 && data[p] == u'<') return p;
        from = p + 1;  // a byte of some other character
    }
    return std::u16string::npos;
}

// Position of the first occurrence of an upper-case literal, matching a-z in either case.
size_t FindTag(const std::u16string& text, std::u16string_view lit) {
    size_t n = text.size(), m = lit.size();
    for (size_t p = FindOpen(text, 0); p != std::u16string::npos && p + m <= n;
         p = FindOpen(text, p + 1)) {
        size_t k = 1;
        while (k < m && UpAscii(text[p + k]) == lit[k]) ++k;
        if (k == m) return p;
    }
    return std::u16string::npos;
}

// One tag occurrence: start, closing '>' (npos when missing) and its argument.
struct TagSpan {
    size_t P = std::u16string::npos, Q = std::u16string::npos;
    bool Found() const { return P != std::u16string::npos; }
};

TagSpan Locate(const std::u16string& text, std::u16string_view lit) {
    TagSpan s;
    s.P = FindTag(text, lit);
    if (s.Found()) s.Q = text.find(u'>', s.P);
    return s;
}

// Text strictly between the literal and the '>'; empty when the tag is unterminated.
std::u16string_view Argument(const std::u16string& text, const TagSpan& s, size_t litLen) {
    if (s.Q == std::u16string::npos) return {};
    return std::u16string_view(text).substr(s.P + litLen, s.Q - s.P - litLen);
}

// From the '<' up to, not including, the '>' (empty when unterminated).
std::u16string_view Stretch(const std::u16string& text, const TagSpan& s) {
    if (s.Q == std::u16string::npos) return {};
    return std::u16string_view(text).substr(s.P, s.Q - s.P);
}

// Deletes P..Q inclusive; an unterminated tag stays in the text.
void Remove(std::u16string& text, const TagSpan& s) {
    if (s.Q != std::u16string::npos) text.erase(s.P, s.Q - s.P + 1);
}

bool EqualsNoCase(std::u16string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (UpAscii(a[i]) != UpAscii(char16_t(b[i]))) return false;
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

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// The run time's string-to-integer rules: sign, decimal, or hex after "$", "x", "0x".
std::optional<std::int32_t> ToInteger(std::u16string_view s) {
    size_t i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
    bool hex = false;
    if (i < s.size() && (s[i] == u'$' || s[i] == u'x' || s[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < s.size() && s[i] == u'0' && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i >= s.size()) return std::nullopt;
    std::uint64_t v = 0;
    for (; i < s.size(); ++i) {
        int d = hex ? HexDigit(s[i]) : ((s[i] >= u'0' && s[i] <= u'9') ? s[i] - u'0' : -1);
        if (d < 0) return std::nullopt;
        v = v * (hex ? 16 : 10) + std::uint64_t(d);
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    if (hex) {  // hexadecimal fills all 32 bits
        std::uint32_t u = std::uint32_t(v);
        return std::int32_t(negative ? 0u - u : u);
    }
    if (!negative && v > 0x7FFFFFFFull) return std::nullopt;
    if (negative && v > 0x80000000ull) return std::nullopt;
    return std::int32_t(negative ? -std::int64_t(v) : std::int64_t(v));
}

// Shared walk: strips the tags and, when out is given, records what they ask for.
void Walk(std::u16string& text, TCellMarkup* out) {
    if (FindOpen(text, 0) == std::u16string::npos) return;
    TagSpan s = Locate(text, kBold);
    if (s.Found()) { text.erase(s.P, 3); if (out) out->Bold = true; }
    s = Locate(text, kItalic);
    if (s.Found()) { text.erase(s.P, 3); if (out) out->Italic = true; }
    s = Locate(text, kSize);
    if (s.Found()) {
        int n = MarkupNumber(Stretch(text, s));
        Remove(text, s);
        if (out) out->FontSize = n > 120 ? 120 : (n < 4 ? 4 : n);
    }
    s = Locate(text, kColor);
    if (s.Found()) {
        std::optional<TColor> c;
        if (out) c = MarkupColor(Argument(text, s, kColor.size()));
        Remove(text, s);
        if (c) out->FontColor = c;
    }
    s = Locate(text, kName);
    if (s.Found()) {
        std::u16string name(Argument(text, s, kName.size()));
        Remove(text, s);
        if (out && !name.empty()) out->FontName = std::move(name);
    }
    s = Locate(text, kFrColor);
    if (s.Found()) {
        std::optional<TColor> c;
        if (out) c = MarkupColor(Argument(text, s, kFrColor.size()));
        Remove(text, s);
        if (c) out->Frame = CellFrame{true, *c, 1};
    }
    s = Locate(text, kFrSize);
    if (s.Found()) {
        int w = MarkupNumber(Stretch(text, s));
        Remove(text, s);
        if (out) {
            out->Frame.Visible = true;
            out->Frame.Width = w > 10 ? 10 : w;
        }
    }
    s = Locate(text, kBack);
    if (s.Found()) {
        std::optional<TColor> c;
        if (out) c = MarkupColor(Argument(text, s, kBack.size()));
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
    Walk(text, &m);
    return m;
}

std::u16string StripCellMarkup(std::u16string text) {
    Walk(text, nullptr);
    return text;
}

std::optional<TColor> MarkupColor(std::u16string_view argument) {
    size_t b = 0, e = argument.size();
    while (b < e && argument[b] <= 32) ++b;
    while (e > b && argument[e - 1] <= 32) --e;
    std::u16string_view s = argument.substr(b, e - b);
    for (const NamedColor& n : kColorNames)
        if (EqualsNoCase(s, n.Name)) return n.Value;
    std::optional<std::int32_t> v = ToInteger(s);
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
        if (v > 0x7FFFFFFF) return 0;  // too long for the integer conversion
    }
    return any ? int(v) : 0;
}
