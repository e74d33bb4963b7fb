#include "tmx/WordCount.h"
#include "tmx/InlineTags.h"

#include <unicode/ubrk.h>

#include <new>

struct TWordCounter::TBreaks {
    UBreakIterator* It = nullptr;
    ~TBreaks() {
        if (It) ubrk_close(It);
    }
};

TWordCounter::TWordCounter() : Breaks(std::make_unique<TBreaks>()) {
    UErrorCode status = U_ZERO_ERROR;
    // The root locale: the rules and dictionaries hold for every language.
    Breaks->It = ubrk_open(UBRK_WORD, "", nullptr, 0, &status);
    if (U_FAILURE(status) || !Breaks->It) throw std::bad_alloc();
}

TWordCounter::~TWordCounter() = default;

namespace {
uint64_t CodePoints(std::u16string_view t) {
    uint64_t n = 0;
    for (char16_t c : t) n += (c & 0xFC00) != 0xDC00; // a trailing surrogate ends a pair already counted
    return n;
}
} // namespace

void TWordCounter::Add(std::u16string_view text, TTextCounts& into) {
    Plain.clear();
    WalkInlineElements(text, [](const TInlineTag&) {},
                       [&](size_t start, size_t length) { Plain.append(text.substr(start, length)); });
    if (Plain.empty()) return;
    ++into.Segments;
    into.Characters += CodePoints(Plain);
    // One pass over ASCII letters, digits and spaces alone, the bulk of most memories: a word
    // is each run of letters and digits, as the rules would find.
    bool simple = true;
    uint64_t words = 0;
    bool inWord = false;
    for (char16_t c : Plain) {
        const bool alnum = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
        if (!alnum && c != u' ') {
            simple = false;
            break;
        }
        words += alnum && !inWord;
        inWord = alnum;
    }
    if (simple) {
        into.Words += words;
        return;
    }
    UBreakIterator* it = Breaks->It;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, reinterpret_cast<const UChar*>(Plain.data()), int32_t(Plain.size()), &status);
    if (U_FAILURE(status)) return;
    int32_t from = ubrk_first(it);
    for (int32_t to = ubrk_next(it); to != UBRK_DONE; from = to, to = ubrk_next(it)) {
        const int32_t rule = ubrk_getRuleStatus(it);
        if (rule >= UBRK_WORD_KANA && rule < UBRK_WORD_IDEO_LIMIT)
            into.Words += CodePoints(std::u16string_view(Plain).substr(size_t(from), size_t(to - from)));
        else if (rule >= UBRK_WORD_NUMBER && rule < UBRK_WORD_IDEO_LIMIT)
            ++into.Words;
    }
}

std::vector<TTextCounts> CountWordsPerLanguage(const TTmxStore& store, const std::atomic<bool>* stop) {
    std::vector<TTextCounts> counts(store.LanguageCount());
    // The unit (plus one) that last counted each language. Walking a unit's segments from its
    // last, the first met in a language is the one its column shows.
    std::vector<size_t> countedIn(counts.size(), 0);
    TWordCounter counter;
    std::u16string scratch;
    const size_t units = store.UnitCount();
    for (size_t u = 0; u < units; ++u) {
        if ((u & 255) == 0 && stop && stop->load(std::memory_order_relaxed)) return {};
        const unsigned char* record = store.Record(u);
        if (!record) continue;
        const TUnitRecord unit(record);
        const size_t segments = unit.SegmentCount();
        const size_t first = unit.FirstSegmentText();
        for (size_t s = segments; s-- > 0;) {
            const uint32_t lang = unit.SegmentLanguage(s);
            if (lang >= counts.size() || countedIn[lang] == u + 1) continue;
            countedIn[lang] = u + 1;
            counter.Add(unit.Text(first + s).View(scratch), counts[lang]);
        }
    }
    return counts;
}
