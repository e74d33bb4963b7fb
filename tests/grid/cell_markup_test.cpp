/*
 * Checks the cell markup parser. ParseCellMarkup removes the tags it recognises from the string it
 * is given and returns a TCellMarkup holding bold, italic, font size, colour and name, frame, back
 * colour and alignment flags. StripCellMarkup removes the same tags without reporting them, and
 * MarkupNumber and MarkupColor read tag arguments on their own. ParseCellMarkupPrefix is a
 * read-only walk that must agree with the editing walk while copying only the first characters of
 * the result; a seeded random test and a huge-text test check this.
 */
#include "grid/CellMarkup.h"
#include <gtest/gtest.h>
#include <iterator>
#include <random>

namespace {

struct Parsed {
    std::u16string Text;
    TCellMarkup M;
};
// The string is taken by value and edited in place by ParseCellMarkup; the edited copy is returned
// as Text next to the markup.
Parsed Parse(std::u16string s) {
    TCellMarkup m = ParseCellMarkup(s);
    return {s, m};
}

// Tag names match in any case and may stand anywhere in the cell; only the first occurrence of a
// tag is removed.
TEST(CellMarkup, BoldAndItalicActOnTheWholeCellWherever) {
    for (std::u16string s : {u"<b>word", u"<B>word", u"word<b>"}) {
        Parsed p = Parse(s);
        EXPECT_EQ(p.Text, u"word");
        EXPECT_TRUE(p.M.Bold);
        EXPECT_FALSE(p.M.Italic);
    }
    Parsed twice = Parse(u"<b>x<b>y");
    EXPECT_EQ(twice.Text, u"x<b>y");  // only the first occurrence is a tag
    EXPECT_TRUE(twice.M.Bold);
    Parsed i = Parse(u"a<I>b");
    EXPECT_EQ(i.Text, u"ab");
    EXPECT_TRUE(i.M.Italic);
}

// The size is clamped to 4..120. A missing or broken argument reads as a small number and ends up
// at 4: in "1x2" the digits stop after 1, which is raised to 4. No blank is needed after the tag
// name.
TEST(CellMarkup, FontSizeIsClampedAndReadFromTheFirstDigits) {
    struct Case { std::u16string In; int Size; } cases[] = {
        {u"<f_size 30>t", 30}, {u"<f_size 200>t", 120}, {u"<f_size 2>t", 4},
        {u"<f_size>t", 4}, {u"<f_size 1x2>t", 4}, {u"<F_SIZE12>t", 12},
    };
    for (auto& c : cases) {
        Parsed p = Parse(c.In);
        EXPECT_EQ(p.Text, u"t");
        ASSERT_TRUE(p.M.FontSize.has_value());
        EXPECT_EQ(*p.M.FontSize, c.Size);
    }
    // Unterminated: stays in the text, the size falls to the minimum.
    Parsed open = Parse(u"<f_size 30 t");
    EXPECT_EQ(open.Text, u"<f_size 30 t");
    EXPECT_EQ(*open.M.FontSize, 4);
}

// Colour names match in any case, blanks around them are dropped and no blank is needed after the
// tag name. Numbers may be hex with "$" or "0x", or plain decimal, negatives included. clNone and
// clDefault count as colours here.
TEST(CellMarkup, FontColourArguments) {
    struct Case { std::u16string In; TColor Color; } cases[] = {
        {u"<f_color clRed>x", clRed}, {u"<f_color CLRED>x", clRed},
        {u"<f_color   clred  >x", clRed}, {u"<f_colorclRed>x", clRed},
        {u"<f_color $FF0000>x", clBlue}, {u"<f_color $FF>x", clRed},
        {u"<f_color 0xFF>x", clRed}, {u"<f_color x0000FF>x", clRed},
        {u"<f_color clBlack>x", clBlack}, {u"<f_color 0>x", clBlack},
        {u"<f_color -16777201>x", clBtnFace}, {u"<f_color clMoneyGreen>x", clMoneyGreen},
        {u"<f_color clNone>x", clNone}, {u"<f_color clDefault>x", clDefault},
    };
    for (auto& c : cases) {
        Parsed p = Parse(c.In);
        EXPECT_EQ(p.Text, u"x");
        // Copying the UTF-16 units into a std::string narrows each one, which is enough to show
        // which ASCII input failed.
        ASSERT_TRUE(p.M.FontColor.has_value()) << std::string(c.In.begin(), c.In.end());
        EXPECT_EQ(*p.M.FontColor, c.Color);
    }
}

// An argument that cannot be read (a system colour name, an empty string, trailing junk) still
// removes its tag but leaves FontColor unset, and the bold, back colour and right tags in the same
// cell still apply.
TEST(CellMarkup, UnreadableColourIsRemovedAndIgnoredWhileOtherTagsApply) {
    for (std::u16string arg : {u"nonsense", u"clBtnFace", u"", u"12ab", u"clRedd"}) {
        Parsed p = Parse(u"<b><f_color " + arg + u"><b_color clYellow>t<right>");
        EXPECT_EQ(p.Text, u"t");
        EXPECT_FALSE(p.M.FontColor.has_value());
        EXPECT_TRUE(p.M.Bold);
        ASSERT_TRUE(p.M.BackColor.has_value());
        EXPECT_EQ(*p.M.BackColor, clYellow);
        EXPECT_EQ(p.M.Flags, unsigned(DT_RIGHT));
    }
    Parsed back = Parse(u"<b_color what>t");
    EXPECT_EQ(back.Text, u"t");
    EXPECT_FALSE(back.M.BackColor.has_value());
    // A colour tag with no ">" stays in the text and has no effect.
    Parsed open = Parse(u"<f_color clRed t");
    EXPECT_EQ(open.Text, u"<f_color clRed t");
    EXPECT_FALSE(open.M.FontColor.has_value());
}

// The name starts right after "f_name", so a blank before it is kept; an empty name gives no
// value.
TEST(CellMarkup, FontNameKeepsItsBlanks) {
    EXPECT_EQ(*Parse(u"<f_name Arial>x").M.FontName, u" Arial");
    EXPECT_EQ(*Parse(u"<f_nameArial>x").M.FontName, u"Arial");
    EXPECT_FALSE(Parse(u"<f_name>x").M.FontName.has_value());
}

// A frame tag makes the frame visible. fr_color alone gives width 1, fr_size alone gives the
// default black colour, and the two work in either order. Width is clamped to at most 10, and 0 is
// allowed. With no tag the width is not checked.
TEST(CellMarkup, FrameRequests) {
    struct Case { std::u16string In; bool Visible; TColor Color; int Width; } cases[] = {
        {u"<fr_color clBlue>x", true, clBlue, 1},
        {u"<fr_size 3><fr_color clBlue>x", true, clBlue, 3},
        {u"<fr_color clBlue><fr_size 3>x", true, clBlue, 3},
        {u"<fr_size 25>x", true, clBlack, 10},
        {u"<fr_size 0>x", true, clBlack, 0},
        {u"x", false, clBlack, 0},
    };
    for (auto& c : cases) {
        Parsed p = Parse(c.In);
        EXPECT_EQ(p.Text, u"x");
        EXPECT_EQ(p.M.Frame.Visible, c.Visible);
        EXPECT_EQ(p.M.Frame.Color, c.Color);
        if (c.Visible) {
            EXPECT_EQ(p.M.Frame.Width, c.Width);
        }
    }
}

// Alignment tags ignore anything before their ">"; v_center also adds word break and no-prefix.
TEST(CellMarkup, AlignmentTagsAddFlags) {
    EXPECT_EQ(Parse(u"<center>x").M.Flags, unsigned(DT_CENTER));
    EXPECT_EQ(Parse(u"<center anything>x").Text, u"x");
    EXPECT_EQ(Parse(u"<right>x").M.Flags, unsigned(DT_RIGHT));
    EXPECT_EQ(Parse(u"<v_center>x").M.Flags, unsigned(DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX));
    // An unclosed alignment tag is left in the text but its flag still counts, unlike the colour
    // tags.
    Parsed open = Parse(u"x<center");  // no ">": stays, but still centres
    EXPECT_EQ(open.Text, u"x<center");
    EXPECT_EQ(open.M.Flags, unsigned(DT_CENTER));
    Parsed both = Parse(u"<center><v_center>x");  // told apart by their own letters
    EXPECT_EQ(both.Text, u"x");
    EXPECT_EQ(both.M.Flags, unsigned(DT_CENTER | DT_VCENTER | DT_WORDBREAK | DT_NOPREFIX));
}

// Unknown tags, stray brackets and the empty string pass through with no flags and no bold.
TEST(CellMarkup, TextWithoutTagsIsUntouched) {
    for (std::u16string s : {u"1 < 2 and 3 > 2", u"<tag>", u"a<bb>", u""}) {
        Parsed p = Parse(s);
        EXPECT_EQ(p.Text, s);
        EXPECT_EQ(p.M.Flags, 0u);
        EXPECT_FALSE(p.M.Bold);
    }
}

TEST(CellMarkup, RemovalCanJoinANewTagForALaterStep) {
    // Deleting "<b>" forms "<f_size 20>", found by the size step that runs later.
    Parsed p = Parse(u"<f_<b>size 20>x");
    EXPECT_EQ(p.Text, u"x");
    EXPECT_EQ(*p.M.FontSize, 20);
}

// Strip removes the same tags as Parse, bad colour arguments included, and leaves text with only
// stray brackets unchanged.
TEST(CellMarkup, StripRemovesTheSameTagsAndNeverFails) {
    struct Case { std::u16string In, Out; } cases[] = {
        {u"<f_color clRed><b>word", u"word"},
        {u"<f_color nonsense><b>word", u"word"},
        {u"<b>a<b>b", u"a<b>b"},
        {u"<fr_size 3><fr_color x><b_color y><center><v_center><right><i><f_name A><f_size 9>t", u"t"},
        {u"1 < 2 > 0", u"1 < 2 > 0"},
    };
    for (auto& c : cases) EXPECT_EQ(StripCellMarkup(c.In), c.Out);
    for (auto& c : cases) EXPECT_EQ(Parse(c.In).Text, c.Out);
}

// Reads the first run of digits anywhere in the string ("a1x2" gives 1). No digits, or a value
// above 2147483647, gives 0.
TEST(CellMarkup, MarkupNumber) {
    struct Case { std::u16string In; int N; } cases[] = {
        {u"<f_size 30", 30}, {u"abc", 0}, {u"", 0}, {u"a1x2", 1}, {u"123456789", 123456789},
        {u"2147483647", 2147483647}, {u"2147483648", 0}, {u"99999999999999", 0}, {u"007", 7},
    };
    for (auto& c : cases) EXPECT_EQ(MarkupNumber(c.In), c.N);
}

// Surrounding whitespace and a leading "+" are accepted, and "$FFFFFFFF" uses all 32 bits, but one
// more hex digit, a bare prefix or sign, or an inner blank is rejected.
TEST(CellMarkup, MarkupColorRejectsSystemNamesAndJunk) {
    for (std::u16string s : {u"clBtnFace", u"clWindow", u"clHighlight", u"", u" ", u"$", u"0x",
                             u"+", u"12 3", u"99999999999", u"$1FFFFFFFF"})
        EXPECT_FALSE(MarkupColor(s).has_value());
    EXPECT_EQ(*MarkupColor(u"\t clAqua \n"), clAqua);
    EXPECT_EQ(*MarkupColor(u"+255"), clRed);
    EXPECT_EQ(*MarkupColor(u"$FFFFFFFF"), 0xFFFFFFFFu);
}

// Tags two million characters apart are both found, and exactly the two million letters remain.
TEST(CellMarkup, LargeTextParsesWithTagsFarApart) {
    std::u16string big(2'000'000, u'a');
    big += u"<b>";
    big.insert(0, u"<right>");
    Parsed p = Parse(big);
    EXPECT_EQ(p.Text.size(), 2'000'000u);
    EXPECT_TRUE(p.M.Bold);
    EXPECT_EQ(p.M.Flags, unsigned(DT_RIGHT));
}

}  // namespace

namespace {

// Frame.Width is compared only for a visible frame, matching FrameRequests, which does not check
// the width of a hidden one.
bool SameMarkup(const TCellMarkup& a, const TCellMarkup& b) {
    return a.Bold == b.Bold && a.Italic == b.Italic && a.FontSize == b.FontSize &&
           a.FontColor == b.FontColor && a.FontName == b.FontName &&
           a.Frame.Visible == b.Frame.Visible && a.Frame.Color == b.Frame.Color &&
           (!a.Frame.Visible || a.Frame.Width == b.Frame.Width) && a.BackColor == b.BackColor &&
           a.Flags == b.Flags;
}

// The read-only walk used for drawing agrees with the editing one on random tag soup,
// joins across removed tags included.
TEST(CellMarkup, PrefixWalkAgreesWithTheEditingWalk) {
    // Fragments such as "<f_", "size" and " 30>" can join into a tag once a tag between them is
    // removed. Unclosed tags and non-ASCII text are included so both walks meet every case.
    const std::u16string parts[] = {u"<b>", u"<B", u">", u"<i>", u"<f_size 9>", u"<f_", u"size",
                                    u" 30>", u"<f_color clRed>", u"<f_color", u" nonsense>",
                                    u"<f_name Arial>", u"<fr_color clBlue>", u"<fr_size 4>",
                                    u"<b_color $FF>", u"<center>", u"<v_center>", u"<right",
                                    u"x", u"yz ", u"<", u"7", u"\u00e9\u3c3c"};
    // A fixed seed gives the same 3000 strings on every run, so a failing round number can be
    // reproduced.
    std::mt19937 rng(11);
    for (int round = 0; round < 3000; ++round) {
        std::u16string text;
        int n = int(rng() % 12);
        for (int i = 0; i < n; ++i) text += parts[rng() % std::size(parts)];
        std::u16string edited = text;
        TCellMarkup a = ParseCellMarkup(edited);
        // At most 11 short parts never reach 1000 units, so that limit never cuts, while 3 usually
        // does. In both cases shown must be the start of the edited text, and cut must be true
        // exactly when the edited text is longer.
        for (size_t limit : {size_t(1000), size_t(3)}) {
            std::u16string shown;
            bool cut = false;
            // The prefix walk gets the original, unedited text; only the editing walk changed its
            // own copy.
            TCellMarkup b = ParseCellMarkupPrefix(text, limit, shown, cut);
            ASSERT_TRUE(SameMarkup(a, b)) << round;
            ASSERT_EQ(shown, edited.substr(0, limit)) << round;
            ASSERT_EQ(cut, edited.size() > limit) << round;
        }
    }
}

TEST(CellMarkup, PrefixWalkOfAHugeTextCopiesOnlyThePrefix) {
    std::u16string big = u"<b>" + std::u16string(5'000'000, u'a') + u"<b_color clYellow>";
    std::u16string shown;
    bool cut = false;
    // After "<b>" is removed the first 100 units are all 'a'. The back colour tag five million
    // units later still counts, although it lies far past the limit.
    TCellMarkup m = ParseCellMarkupPrefix(big, 100, shown, cut);
    EXPECT_EQ(shown, std::u16string(100, u'a'));
    EXPECT_TRUE(cut);
    EXPECT_TRUE(m.Bold);
    EXPECT_EQ(m.BackColor, clYellow);
}

}  // namespace
