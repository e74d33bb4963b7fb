// The scanner's searches against std::basic_string_view::find, on texts whose length and
// match positions cross every step of the wide and the eight-byte paths.
#include "util/TextSearch.h"
#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

// Random texts over a few letters, the pattern's own and bytes that trip carries and signs.
template <class Ch>
std::basic_string<Ch> RandomText(std::mt19937& rng, size_t length, std::basic_string_view<Ch> letters) {
    std::basic_string<Ch> t(length, Ch('a'));
    for (Ch& c : t) c = letters[rng() % letters.size()];
    return t;
}

template <class Ch>
void ExpectSameAsFind(std::basic_string_view<Ch> letters, std::initializer_list<std::basic_string_view<Ch>> patterns) {
    std::mt19937 rng(20261215);
    for (size_t length = 0; length <= 70; ++length) {
        for (int round = 0; round < 12; ++round) {
            const std::basic_string<Ch> text = RandomText<Ch>(rng, length, letters);
            const std::basic_string_view<Ch> t(text);
            for (const auto pattern : patterns) {
                for (size_t from = 0; from <= length + 1; ++from) {
                    SCOPED_TRACE(::testing::Message() << "length " << length << " round " << round << " from " << from
                                                      << " pattern size " << pattern.size());
                    ASSERT_EQ(TextSearch::Find(t, pattern, from), t.find(pattern, from));
                    ASSERT_EQ(TextSearch::FindChar(t, pattern[0], from), t.find(pattern[0], from));
                }
            }
        }
    }
}

TEST(TextSearch, BytesFoundWhereFindFindsThem) {
    const std::u8string letters = u8"</tuv>s\x01\x80\xFF\xED" + std::u8string(1, char8_t(0)) + u8"a";
    ExpectSameAsFind<char8_t>(letters, {u8"</tu", u8"</tuv>", u8"<s", u8"\x80\xFF", u8"a", u8"\x01", u8"\xED"});
}

TEST(TextSearch, UnitsFoundWhereFindFindsThem) {
    const std::u16string letters = u"</tuv>s\x0101\xFF3C\xD800" + std::u16string(1, u'\0') + u"a";
    ExpectSameAsFind<char16_t>(letters, {u"</tu", u"</tuv>", u"<s", u"\x0101\xFF3C", u"a", u"\xD800"});
}

TEST(TextSearch, ContainsAnyOfSeesEachUnitWhereverItLies) {
    // Every length around the eight-unit blocks, the unit at every place, and none at all;
    // the filler's low byte is a line feed's, so only whole units may match.
    for (size_t n = 0; n <= 20; ++n) {
        const std::u16string plain(n, u'\x010A');
        EXPECT_FALSE(TextSearch::ContainsAnyOf(plain, u'\t', u'\n', u'"')) << n;
        for (size_t at = 0; at < n; ++at)
            for (char16_t c : {u'\t', u'\n', u'"'}) {
                std::u16string t = plain;
                t[at] = c;
                EXPECT_TRUE(TextSearch::ContainsAnyOf(t, u'\t', u'\n', u'"')) << n << " at " << at;
                EXPECT_FALSE(TextSearch::ContainsAnyOf(t, u'<')) << n << " at " << at;
            }
    }
}

} // namespace
