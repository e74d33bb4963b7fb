/*
 * Tests the UTF-8 and UTF-16 converters and the reader-text helpers. Decoding replaces each
 * maximal ill-formed subpart with one U+FFFD, and the streaming TUtf8Decoder must give the same
 * units however its input is chunked. Encoding turns lone surrogates into U+FFFD. The reader-text
 * form must carry every UTF-16 unit, lone surrogates included, through measuring, widening,
 * storing and narrowing.
 */
#include "util/MirelUtil.h"
#include "util/Utf8.h"
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// A lead byte followed by a byte it cannot take gives one replacement for the lead alone, and the
// follower is read afresh. So "\xE0\x80\x80" gives three replacements, while a valid prefix cut
// off at the end gives one.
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

// Chunks of one to four bytes split the multibyte sequences at every point. The text ends in a
// cut-off four-byte prefix, so Finish has to emit the pending replacement.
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

// A high surrogate with no low one after it, and a low one with no high one before it, each become
// the three-byte U+FFFD.
TEST(Utf16ToUtf8, LoneSurrogatesBecomeReplacementCharacter) {
    EXPECT_EQ(Utf16ToUtf8(u"é€\U0001F600"), "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00), char16_t(0xD800)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}
} // namespace

// The reader's text: built from UTF-16 code units (lone surrogates too), measured, widened
// back and narrowed, at lengths that cross the sixteen-byte steps and the counters' limit.
TEST(ReaderText, EveryCodeUnitComesBackAndIsCounted) {
    struct Case {
        const char* Name;
        std::u16string Units;
    };
    const Case cases[] = {
        {"ascii", u"plain text <seg>"},
        {"latin-1", u"caf\u00E9 \u00FF\u00C0 x"},
        {"above latin-1", u"\u20AC \u0627\u0644 \u0100"},
        {"astral", u"a\U0001F600b\U00010000"},
        {"lone high", std::u16string(u"x\xD800y")},
        {"lone low then high at the end", std::u16string(u"\xDC00z\xDBFF")},
    };
    for (const Case& c : cases) {
        for (const size_t repeat : {1, 17, 400}) {
            std::u16string units;
            for (size_t k = 0; k < repeat; ++k) units += c.Units;
            std::u8string text;
            // The loop has no step of its own, so it relies on NextCodePoint to move i forward.
            // Lone surrogates pass through as code points, since Widened must give them back.
            for (size_t i = 0; i < units.size();) {
                char8_t bytes[4];
                text.append(bytes, PutReaderText(bytes, NextCodePoint(units, i)));
            }
            SCOPED_TRACE(std::string(c.Name) + " x" + std::to_string(repeat));
            size_t measured = 0;
            bool above = false;
            MeasureReaderText(text, measured, above);
            EXPECT_EQ(measured, units.size());
            bool expectAbove = false;
            // Any unit above 0xFF, surrogates included, means the text does not fit Latin-1.
            for (char16_t u : units) expectAbove = expectAbove || u > 0xFF;
            EXPECT_EQ(above, expectAbove);
            EXPECT_EQ(Widened(text), units);
            // Stored in one pass: Latin-1 when it fits, else UTF-16 from an even address,
            // never past the room of twice the text and one byte.
            std::vector<unsigned char> room(2 * text.size() + 1 + 16 + 1, '#');
            bool wide = false;
            EXPECT_EQ(StoreReaderText(text, room.data() + 1, wide), units.size());
            EXPECT_EQ(wide, expectAbove);
            const unsigned char* stored = room.data() + 1;
            if (wide) {
                // Wide output starts at the next even address, one byte later when the given
                // address is odd.
                stored += reinterpret_cast<uintptr_t>(stored) & 1;
                std::u16string back(units.size(), u'\0');
                std::memcpy(back.data(), stored, 2 * units.size());
                EXPECT_EQ(back, units);
            } else {
                for (size_t i = 0; i < units.size(); ++i) ASSERT_EQ(stored[i], units[i]) << i;
            }
            for (size_t i = 2 * text.size() + 2; i < room.size(); ++i) ASSERT_EQ(room[i], '#') << "written past the room";
            if (!above) {
                std::string narrow(units.size() + 16, '#');
                NarrowReaderText(text, reinterpret_cast<unsigned char*>(narrow.data()));
                for (size_t i = 0; i < units.size(); ++i) ASSERT_EQ(static_cast<unsigned char>(narrow[i]), units[i]) << i;
                EXPECT_EQ(narrow.substr(units.size()), std::string(16, '#')) << "written past the end";
            }
        }
    }
}
