/*
 * Maps digits between the two scripts by their fixed distance from zero, in place on the by-value
 * copy: '3' is three past U+0030 and becomes U+09E9, and back.
 */
#include "digits.h"

namespace tillora {

QString digitsInLanguage(QString text, const QString &language)
{
    if (language != QLatin1String("bn"))
        return text;
    for (QChar &c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(0x09E6 + (c.unicode() - u'0')));
    }
    return text;
}

QString latinDigits(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() >= 0x09E6 && c.unicode() <= 0x09EF)
            c = QChar(char16_t(u'0' + (c.unicode() - 0x09E6)));
    }
    return text;
}

} // namespace tillora
