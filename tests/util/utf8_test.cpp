#include "MirelUtil.h"
#include "Utf8.h"
#include <gtest/gtest.h>

namespace {
TEST(Utf8ToUtf16, InvalidBytesBecomeOneReplacementPerMaximalSubpart) {
    constexpr char16_t R = 0xFFFD;
    struct Case { std::string in; std::u16string out; };
    const Case cases[] = {
        {"plain", u"plain"},
        {"\xC3\xA9", u"é"},
        {"\xF0\x9F\x98\x80", u"\U0001F600"},
        {"\x80", {R}},
        {"a\xBF" "b", {u'a', R, u'b'}},
        {"\xC0\xAF", {R, R}},                      // overlong lead bytes are never valid
        {"\xE0\x80\x80", {R, R, R}},               // E0 needs A0..BF next
        {"\xE2\x82", {R}},                         // cut-off sequence at the end
        {"\xE2\x82x", {R, u'x'}},
        {"\xF0\x9F\x98", {R}},
        {"\xED\xA0\x80", {R, R, R}},               // encoded surrogate
        {"\xF4\x90\x80\x80", {R, R, R, R}},        // above U+10FFFF
        {"\xF5\xFF", {R, R}},
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToUtf16(c.in), c.out) << c.in;
}

TEST(Utf8Decoder, ChunkBoundariesDoNotChangeTheResult) {
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80z\xE2\x82 \xF0\x9F";
    const std::u16string whole = Utf8ToUtf16(text);
    for (size_t step = 1; step <= 4; ++step) {
        TUtf8Decoder d;
        std::u16string got;
        char16_t out[8];
        for (size_t i = 0; i < text.size(); i += step) {
            size_t n = std::min(step, text.size() - i);
            got.append(out, d.Decode(reinterpret_cast<const unsigned char*>(text.data() + i), n, out));
        }
        got.append(out, d.Finish(out));
        EXPECT_EQ(got, whole) << "step " << step;
    }
}

TEST(Utf16ToUtf8, LoneSurrogatesBecomeReplacementCharacter) {
    EXPECT_EQ(Utf16ToUtf8(u"é€\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
} // namespace
