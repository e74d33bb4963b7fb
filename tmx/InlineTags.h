#pragma once
// Reading the TMX inline elements (bpt, ept, it, ph, ut, hi, sub, and x) out of a segment
// text: one tag at a time, or every element that stands in the text itself rather than
// inside the native code another element carries. Standard library only.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

enum class TInlineName : uint8_t { Bpt, Ept, Ph, It, Ut, Hi, Sub, X };
inline constexpr size_t kInlineNameCount = 8;
inline constexpr std::u16string_view kInlineNames[kInlineNameCount] = {u"bpt", u"ept", u"ph", u"it",
                                                                       u"ut",  u"hi",  u"sub", u"x"};
static_assert(kInlineNames[size_t(TInlineName::X)] == u"x", "a name for each element, in order");
// Codes hold native code of the original format; hi and sub hold text; x holds nothing.
constexpr bool IsInlineCode(TInlineName n) { return n <= TInlineName::Ut; }

// One start, end or empty tag of an inline element.
struct TInlineTag {
    TInlineName Name = TInlineName::Bpt;
    bool End = false, Empty = false;
    size_t Start = 0, Stop = 0;  // from '<' to just after '>'
    std::u16string_view I, X, Pos;
};

// A tag longer than this is not read as one: its '<' is text, so no search runs far.
inline constexpr size_t kMaxInlineTagChars = 2048;

// The tag of an inline element starting at the '<' at P, if one stands there: a known
// name followed by a space, '>' or "/>", and its '>' within kMaxInlineTagChars with no
// '<' outside quotes before it.
bool ReadInlineTag(std::u16string_view Text, size_t P, TInlineTag& Tag);

// Whether "</name" followed by '>' or a blank stands at or after From; each name's last
// answer is kept, so a walk whose positions only grow searches every stretch once.
class TInlineEndSearch {
public:
    explicit TInlineEndSearch(std::u16string_view Text) : T(Text) {}
    bool HasEndTag(TInlineName Name, size_t From);

private:
    struct TMemo {
        bool Searched = false;
        size_t From = 0, At = std::u16string_view::npos;
    };
    std::u16string_view T;
    TMemo Memo[kInlineNameCount] = {};
};

// Walks a text's inline elements: OnElement(tag) for every start or empty tag of an element
// in the text itself, OnText(start, length) for each stretch of text between them, in order.
// The native code of bpt, ept, it, ph and ut is neither (an element there is the code's
// own), except what a sub inside it holds; a code without its end tag holds nothing.
// Linear in the text's length.
template <class E, class T>
void WalkInlineElements(std::u16string_view Text, E&& OnElement, T&& OnText);

// The elements alone.
template <class F>
void ForEachInlineElement(std::u16string_view Text, F&& Visit) {
    WalkInlineElements(Text, Visit, [](size_t, size_t) {});
}

namespace inlinetags {
struct TWalkTarget {
    void* Context;
    void (*Element)(void*, const TInlineTag&);
    void (*Text)(void*, size_t, size_t);
};
void Walk(std::u16string_view Text, const TWalkTarget& Target);
template <class E, class T>
struct TWalkCalls {
    E& OnElement;
    T& OnText;
};
} // namespace inlinetags

template <class E, class T>
void WalkInlineElements(std::u16string_view Text, E&& OnElement, T&& OnText) {
    if (Text.find(u'<') == std::u16string_view::npos) {
        if (!Text.empty()) OnText(size_t(0), Text.size());
        return;
    }
    using TCalls = inlinetags::TWalkCalls<std::remove_reference_t<E>, std::remove_reference_t<T>>;
    TCalls calls{OnElement, OnText};
    inlinetags::Walk(Text, {&calls, [](void* c, const TInlineTag& t) { static_cast<TCalls*>(c)->OnElement(t); },
                            [](void* c, size_t s, size_t n) { static_cast<TCalls*>(c)->OnText(s, n); }});
}
