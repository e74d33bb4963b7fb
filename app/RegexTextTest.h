#pragma once
// The filter's test for a regular expression (PCRE2, as Qt's class reads it): found
// anywhere in the text, letter case ignored, optionally blind to tatweel and Arabic marks
// in the text. PCRE2 is used itself because Qt's class answers "no match" when the engine
// gives up (its match or depth limit) and on a lone surrogate in the text; here the first
// is TTextTestGaveUp and the second is a text like any other. Standard library and PCRE2 only.
#include "app/RowFilter.h"

#include <cstddef>
#include <string>
#include <string_view>

struct pcre2_real_code_16;
struct pcre2_real_match_data_16;
struct pcre2_real_match_context_16;
struct pcre2_real_jit_stack_16;

class TRegexTextTest : public TTextTest {
public:
    // Compiles Pattern; with Fold the caller has taken the marks out of the pattern too.
    TRegexTextTest(std::u16string_view Pattern, bool Fold);
    ~TRegexTextTest() override;
    TRegexTextTest(const TRegexTextTest&) = delete;
    TRegexTextTest& operator=(const TRegexTextTest&) = delete;

    // False when the pattern does not compile; Error() says why and ErrorOffset() where
    // (0-based, in UTF-16 code units), as Qt's class reports them.
    bool Valid() const { return Code != nullptr; }
    const std::u16string& Error() const { return ErrorText; }
    std::size_t ErrorOffset() const { return ErrorAt; }

    // Throws TTextTestGaveUp when the engine stops at one of its limits on Text, and
    // std::bad_alloc when it has no memory: neither is an answer.
    bool Matches(std::u16string_view Text) const override;

private:
    void Free();

    pcre2_real_code_16* Code = nullptr;
    pcre2_real_match_data_16* Data = nullptr;
    pcre2_real_match_context_16* Context = nullptr;
    pcre2_real_jit_stack_16* Stack = nullptr;
    bool Fold;
    std::u16string ErrorText;
    std::size_t ErrorAt = 0;
    mutable std::u16string Folded;
};
