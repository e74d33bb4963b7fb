#include "app/RegexTextTest.h"
#include "util/MirelUtil.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <new>

namespace {
// Qt's own bounds for the compiled matcher's stack: a deep pattern stops at the limit
// rather than taking memory without end.
constexpr std::size_t kJitStackFirst = 32 * 1024, kJitStackMost = 512 * 1024;
} // namespace

TRegexTextTest::TRegexTextTest(std::u16string_view pattern, bool fold) : Fold(fold) {
    int error = 0;
    PCRE2_SIZE at = 0;
    // The options Qt compiles with, and invalid UTF-16 in a text treated as a character
    // that nothing matches instead of an error.
    Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                         PCRE2_UTF | PCRE2_CASELESS | PCRE2_MATCH_INVALID_UTF, &error, &at, nullptr);
    if (!Code) {
        PCRE2_UCHAR text[256];
        const int n = pcre2_get_error_message(error, text, sizeof text / sizeof *text);
        ErrorText.assign(reinterpret_cast<const char16_t*>(text), n > 0 ? std::size_t(n) : 0);
        ErrorAt = at;
        return;
    }
    pcre2_jit_compile(Code, PCRE2_JIT_COMPLETE);  // without it the interpreter runs
    Data = pcre2_match_data_create(1, nullptr);
    Context = pcre2_match_context_create(nullptr);
    Stack = pcre2_jit_stack_create(kJitStackFirst, kJitStackMost, nullptr);
    if (!Data || !Context || !Stack) {
        Free();
        throw std::bad_alloc();
    }
    pcre2_jit_stack_assign(Context, nullptr, Stack);
}

TRegexTextTest::~TRegexTextTest() { Free(); }

void TRegexTextTest::Free() {
    pcre2_jit_stack_free(Stack);
    pcre2_match_context_free(Context);
    pcre2_match_data_free(Data);
    pcre2_code_free(Code);
    Stack = nullptr;
    Context = nullptr;
    Data = nullptr;
    Code = nullptr;
}

bool TRegexTextTest::Matches(std::u16string_view text) const {
    if (!Code) return false;
    if (Fold) text = WithoutArabicMarks(text, Folded);
    const int rc = pcre2_match(Code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, Data, Context);
    if (rc >= 0) return true;
    if (rc == PCRE2_ERROR_NOMATCH) return false;
    if (rc == PCRE2_ERROR_NOMEMORY) throw std::bad_alloc();
    // The match, depth, heap or stack limit, or anything else the engine could not finish.
    throw TTextTestGaveUp{};
}
