/*
 * Gives the single-line edit a rounded-number view and an SQL-literal view of its text, and adds
 * the number limits to the filter options the base class reads whenever it filters input.
 */
#include "controls/OrvCustomEdit.h"

TOrvCustomEdit::TOrvCustomEdit(QWidget* parent) : TOrvEditBase<QLineEdit>(parent) {
    resize(121, 25);
    setFocusPolicy(Qt::StrongFocus);
    SetWantReturns(false);
}

std::int32_t TOrvCustomEdit::AsInteger() const {
    double value = 0;
    // If the trimmed text fails to parse, the result is 0, so an empty or unreadable edit reads
    // the same as one holding zero.
    if (!TryParseLocaleNumber(TrimText(QStringToU16(Text())), UserDecimalSeparator(), value)) return 0;
    return RoundHalfEven32(value);
}

void TOrvCustomEdit::SetAsInteger(std::int32_t value) {
    // Without NumbersOnly the call does nothing and the text stays as it was.
    if (NumbersOnly()) SetText(QString::number(value));
}

QString TOrvCustomEdit::AsSQLValue() const {
    if (NumbersOnly()) return Text();
    return U16ToQString(QuoteSQLText(QStringToU16(Text())));
}

TInputFilterOptions TOrvCustomEdit::FilterOptions() const {
    TInputFilterOptions options = TOrvEditBase<QLineEdit>::FilterOptions();
    options.MaxNumber = FMaxNumber;
    options.MinNumber = FMinNumber;
    return options;
}
