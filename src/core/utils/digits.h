#pragma once

#include <QString>

namespace tillora {

// The text's Latin digits in the language's digit script: Bengali digits when the language is
// exactly "bn", else the text as it is ("× 1.5" is "× ১.৫" in "bn"). For numbers written by
// other means than formatNumber (quantities with all their decimals, times, field texts).
QString digitsInLanguage(QString text, const QString &language);
// Bengali digits back to Latin ones, other characters as they are: what a field typed in the
// Bengali script holds, for the parsers.
QString latinDigits(QString text);

} // namespace tillora
