#include "grid/InlineCodes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The pieces of a text written out: text as it stands, each chip as [label]. Also checks
// that the pieces cover the text in order without gaps or overlaps.
std::u16string Pieces(std::u16string_view text) {
    std::u16string out;
    size_t next = 0;
    ForEachInlinePiece(text, [&](const TInlinePiece& p) {
        EXPECT_EQ(p.Start, next);
        EXPECT_GT(p.Length, 0u);
        next = p.Start + p.Length;
        if (p.Chip) {
            EXPECT_FALSE(p.Label.empty());
            EXPECT_LE(p.Label.size(), 7u);
            out += u"[" + p.Label + u"]";
        } else {
            out.append(text.substr(p.Start, p.Length));
        }
        return true;
    });
    EXPECT_EQ(next, text.size());
    return out;
}

std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 128 ? char(c) : '?';
    return out;
}

TEST(InlineCodes, ElementsBecomeChipsAndWhatCodesWrapIsHidden) {
    struct Case { std::u16string In, Out; } cases[] = {
        // Paired codes: the native code (here a cell tag) disappears into the chips.
        {u"<bpt i=\"1\"><b></bpt>Save<ept i=\"1\"></b></ept>", u"[1]Save[/1]"},
        {u"Press <ph x=\"2\"/> now", u"Press [2] now"},
        {u"<ph x='7'>{\\tab}</ph>", u"[7]"},
        {u"<ph>&nbsp;</ph>x", u"[ph]x"},
        {u"<ut x=\"4\">{\\b}</ut>", u"[4]"},
        {u"<bpt><i></bpt>a<ept></i></ept>", u"[bpt]a[ept]"},
        // Isolated tags: it says by pos whether it opens or closes.
        {u"<it pos=\"begin\" x=\"1\"><b></it>bold", u"[1]bold"},
        {u"bold<it pos=\"end\" x=\"1\"></b></it>", u"bold[/1]"},
        // hi wraps text: its text shows between chips, nested ones too.
        {u"<hi x=\"3\" type=\"b\">Bold</hi> text", u"[3]Bold[/3] text"},
        {u"<hi>a<hi>b</hi></hi>", u"[hi]a[hi]b[/hi][/hi]"},
        {u"<hi x=\"1\">a<bpt i=\"2\"><b></bpt>b</hi>c<ept i=\"2\"></b></ept>", u"[1]a[2]b[/1]c[/2]"},
        // sub: text inside native code shows between two chips of the code.
        {u"<bpt i=\"1\"><a title=\"<sub>Tip</sub>\"></bpt>Link<ept i=\"1\"></a></ept>", u"[1]Tip[1]Link[/1]"},
        {u"<ph x=\"5\"><img alt=\"<sub>Logo <hi>big</hi></sub>\"/></ph>", u"[5]Logo [hi]big[/hi][5]"},
        {u"<bpt i=\"1\">x<sub>y</bpt>z", u"[1]y[1]z"},  // a sub left open ends with its code
        // Other elements inside a code are native code.
        {u"<ph x=\"1\">a<ph x=\"2\"/>b</ph>c", u"[1]c"},
        // Attributes: blanks, order, single quotes; odd values fall back to the name.
        {u"<ph  type=\"x\"   x = \"9\" />", u"[9]"},
        {u"<ph x=\"123456789012\"/>", u"[1234\u2026]"},
        {u"<ph x=\"a b\"/>", u"[ph]"},
        {u"<ph x=\"<\"/>", u"[ph]"},
        {u"<ph x=\"\"/>", u"[ph]"},
        {u"<bpt i=\"1\" x=\"8\"><b></bpt>", u"[1]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(Pieces(c.In)), Narrow(c.Out)) << Narrow(c.In);
}

TEST(InlineCodes, TextThatIsNoInlineElementStaysAsItIs) {
    for (std::u16string s : {
             u"", u"plain", u"a < b and c > d", u"<b>cell tag</b>", u"<f_color clRed>x",
             u"<bptx i=\"1\">", u"<BPT i=\"1\">", u"<ph x=\"1\" never closed", u"<ph x=\"1<\"", u"<", u"</",
             u"x<ph", u"<hi", u"<ph x=\"1\" <b>", u"< ph/>", u"<sub"}) {
        EXPECT_EQ(Narrow(Pieces(s)), Narrow(s));
    }
}

TEST(InlineCodes, MalformedNestingNeverLosesText) {
    struct Case { std::u16string In, Out; } cases[] = {
        {u"<bpt i=\"1\">Save", u"[1]Save"},             // no end tag: the start tag alone
        {u"<bpt i=\"1\">a<bpt i=\"2\">b</bpt>c", u"[1]c"}, // the first end tag closes
        {u"</ept>x", u"[/ept]x"},                       // an end tag nothing opened
        {u"a</hi>b", u"a[/hi]b"},
        {u"<hi x=\"1\">open", u"[1]open"},              // an open hi ends with the text
        {u"<hi>a<sub>b</hi>c", u"[hi]a[sub]b[/hi]c"},   // closing hi closes the sub inside
        {u"<sub>t</sub>", u"[sub]t[/sub]"},             // a sub outside any code
        {u"<hi/>x<ph/>", u"[hi]x[ph]"},
    };
    for (const Case& c : cases) EXPECT_EQ(Narrow(Pieces(c.In)), Narrow(c.Out)) << Narrow(c.In);
}

TEST(InlineCodes, HostileTextsEndInLinearTime) {
    // Each would take minutes if every start tag searched the rest of the text for its end.
    std::u16string unclosed;
    for (int i = 0; i < 200000; ++i) unclosed += u"<bpt i=\"1\">";
    size_t chips = 0;
    ForEachInlinePiece(unclosed, [&](const TInlinePiece& p) { chips += p.Chip; return true; });
    EXPECT_EQ(chips, 200000u);

    std::u16string deep;
    for (int i = 0; i < 100000; ++i) deep += u"<hi>";
    deep += u"x";
    for (int i = 0; i < 100000; ++i) deep += u"</hi>";
    EXPECT_EQ(Pieces(deep).size(), 100000u * 4 + 1 + 100000u * 5);  // every tag a chip, the x kept

    std::u16string lessThans(1 << 20, u'<');
    EXPECT_EQ(Pieces(lessThans), lessThans);

    std::u16string longTag = u"<ph x=\"" + std::u16string(1 << 20, u'9');  // never closed
    EXPECT_EQ(Pieces(longTag), longTag);
}

TEST(InlineCodes, ShortTextMarksChipsAndStopsAtTheLimit) {
    const std::u16string text = u"<bpt i=\"1\"><b></bpt>Save<ept i=\"1\"></b></ept> now";
    const std::u16string full =
        u"\uFFF9\u202F\u00A01\u00A0\u202F\uFFFBSave\uFFF9\u202F\u00A0/\u20601\u00A0\u202F\uFFFB now";
    TShortText all = ShortInlineCodes(text, 1000);
    EXPECT_EQ(all.Text, full);
    EXPECT_EQ(all.Chips, 2u);
    EXPECT_FALSE(all.Cut);
    // Any limit gives a start of the full text, never half a chip.
    for (size_t k = 0; k < full.size(); ++k) {
        TShortText part = ShortInlineCodes(text, k);
        EXPECT_TRUE(part.Cut) << k;
        ASSERT_LE(part.Text.size(), k);
        EXPECT_EQ(part.Text, full.substr(0, part.Text.size())) << k;
        const bool ending = !part.Text.empty() && part.Text.back() == kChipOpen;
        EXPECT_FALSE(ending) << k;
    }
    // The text's own chip marks cannot pose as chips.
    TShortText marks = ShortInlineCodes(u"a\uFFF9b\uFFFB<ph/>", 100);
    EXPECT_EQ(marks.Text, u"a\uFFFDb\uFFFD\uFFF9\u202F\u00A0p\u2060h\u00A0\u202F\uFFFB");
    EXPECT_EQ(marks.Chips, 1u);
}

}  // namespace
