#include "tmx/WordCount.h"
#include "tmx/InlineTags.h"

#include <unicode/ubrk.h>

#include <array>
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
    into.Words += WordsOf(Plain);
}

namespace {
// How the boundary rules see a character of the plainer texts: what the shortcut below needs.
enum TWordClass : uint8_t { Other, Letter, Digit, MidNumLet, MidNum, Unsure };

constexpr std::array<TWordClass, 256> WordClasses() {
    std::array<TWordClass, 256> c{};
    for (int k = 0; k < 256; ++k) {
        if ((k >= 'a' && k <= 'z') || (k >= 'A' && k <= 'Z') || (k >= 0xC0 && k != 0xD7 && k != 0xF7)) c[k] = Letter;
        else if (k >= '0' && k <= '9') c[k] = Digit;
        else if (k == '.' || k == '\'') c[k] = MidNumLet;
        else if (k == ',' || k == ';') c[k] = MidNum;
        // Joiners and marks whose rules the shortcut leaves to the break iterator: the colon,
        // the underscore, and the Latin-1 signs, spaces and soft hyphen.
        else if (k == ':' || k == '_' || k >= 0x80) c[k] = Unsure;
    }
    return c;
}
constexpr std::array<TWordClass, 256> kWordClasses = WordClasses();

// The words of a text of ASCII and Latin-1 letters, digits and punctuation by the same rules
// the break iterator applies to them (letters and digits join; '.' and '\'' join two letters
// or two digits, ',' and ';' two digits); -1 for any other text.
int64_t ShortcutWords(std::u16string_view t) {
    int64_t words = 0;
    TWordClass last = Other; // of the word's last character, Other outside a word
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] > 0xFF) return -1;
        const TWordClass c = kWordClasses[t[i]];
        if (c == Unsure) return -1;
        if (c == Letter || c == Digit) {
            words += last == Other;
            last = c;
            continue;
        }
        if (last != Other && i + 1 < t.size() && t[i + 1] <= 0xFF) {
            const TWordClass next = kWordClasses[t[i + 1]];
            if (next == last && (c == MidNumLet || (c == MidNum && last == Digit))) continue;
        }
        last = Other;
    }
    return words;
}
} // namespace

uint64_t TWordCounter::WordsOf(std::u16string_view plain) {
    const int64_t quick = ShortcutWords(plain);
    return quick >= 0 ? uint64_t(quick) : BoundaryWordsOf(plain);
}

uint64_t TWordCounter::BoundaryWordsOf(std::u16string_view plain) {
    UBreakIterator* it = Breaks->It;
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(it, reinterpret_cast<const UChar*>(plain.data()), int32_t(plain.size()), &status);
    if (U_FAILURE(status)) return 0;
    uint64_t words = 0;
    int32_t from = ubrk_first(it);
    for (int32_t to = ubrk_next(it); to != UBRK_DONE; from = to, to = ubrk_next(it)) {
        const int32_t rule = ubrk_getRuleStatus(it);
        if (rule >= UBRK_WORD_KANA && rule < UBRK_WORD_IDEO_LIMIT)
            words += CodePoints(plain.substr(size_t(from), size_t(to - from)));
        else if (rule >= UBRK_WORD_NUMBER && rule < UBRK_WORD_IDEO_LIMIT)
            ++words;
    }
    return words;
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
