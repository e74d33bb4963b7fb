#pragma once
// The filter's test for a regular expression: found anywhere in the text, letter case
// ignored, optionally blind to tatweel and Arabic marks in the text.
#include "util/MirelUtil.h"
#include "app/RowFilter.h"

#include <QRegularExpression>
#include <QStringView>

class TRegexTextTest : public TTextTest {
public:
    // Re must be valid; with Fold the caller takes the marks out of the pattern too.
    TRegexTextTest(QRegularExpression Re, bool Fold) : Re(std::move(Re)), Fold(Fold) {}
    bool Matches(std::u16string_view Text) const override {
        if (Fold) Text = WithoutArabicMarks(Text, Folded);
        return Re.match(QStringView(Text.data(), qsizetype(Text.size()))).hasMatch();
    }

private:
    QRegularExpression Re;
    bool Fold;
    mutable std::u16string Folded;
};
