#pragma once
// Words and characters of segment texts, per language. A word is what lies between two
// Unicode word boundaries (UAX #29, ICU's break iterator, with its dictionaries for Thai,
// Lao, Khmer and Burmese) and holds a letter or a digit: "don't", "1,000.5" and "e.g" are one
// word each, "well-known" two. Chinese and Japanese are written without spaces, so each
// ideograph and each kana counts as one word; Korean words are spaced and counted as words.
// Characters are Unicode code points, spaces included. Inline tags count as neither: the
// text on either side of a tag is read as one. Standard library and ICU only.
#include "tmx/TmxStore.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct TTextCounts {
    uint64_t Segments = 0; // with text
    uint64_t Words = 0;
    uint64_t Characters = 0;
    bool operator==(const TTextCounts&) const = default;
};

// Counts texts one at a time; keeps its break iterator and buffer between them. One
// thread at a time.
class TWordCounter {
public:
    TWordCounter();
    ~TWordCounter();
    TWordCounter(const TWordCounter&) = delete;
    TWordCounter& operator=(const TWordCounter&) = delete;

    // Adds Text (a segment, inline tags and all) to Into: one segment when it holds text.
    void Add(std::u16string_view Text, TTextCounts& Into);
    // Words and characters of Text alone.
    TTextCounts Count(std::u16string_view Text) {
        TTextCounts c;
        Add(Text, c);
        return c;
    }

    // The words of a text with no tags: by a shortcut for plain Latin-1 text, else by the
    // boundaries; BoundaryWordsOf always by the boundaries, to hold the shortcut to them.
    uint64_t WordsOf(std::u16string_view Plain);
    uint64_t BoundaryWordsOf(std::u16string_view Plain);

private:
    struct TBreaks;
    std::unique_ptr<TBreaks> Breaks;
    std::u16string Plain;
};

// Per language of Store (by language id), the segments its column shows: a language
// written twice in a unit counts its later segment. Stops early, returning nothing, once
// Stop is set.
std::vector<TTextCounts> CountWordsPerLanguage(const TTmxStore& Store, const std::atomic<bool>* Stop = nullptr);
