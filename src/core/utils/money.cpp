/*
 * Rounds amounts and turns them into text. The formatting is layered: formatTotal adds the
 * currency code to formatMoney, which puts sign and symbol around the digits from formatNumber.
 * Symbol and grouping are looked up by currency in a map built from the market table, and a call
 * that names no currency uses the active one, a single module-wide string that setActiveCurrency
 * replaces. toCurrency and formatJsNumber stand apart and use neither currency nor language.
 */
#include "core/utils/money.h"

#include "core/utils/markets.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

// Must match the grouping text in the market rows; any other value gets western grouping.
const QString kIndian = QStringLiteral("indian");

struct CurrencyLook {
    QString symbol;
    QString grouping;
};

// Built from the market rows in table order; a later row of the same currency overwrites an
// earlier one (the euro markets agree anyway).
const QHash<QString, CurrencyLook> &currencyLooks()
{
    static const QHash<QString, CurrencyLook> looks = [] {
        QHash<QString, CurrencyLook> m;
        for (const Market &market : kMarkets())
            m.insert(market.currency, {market.symbol, market.grouping});
        return m;
    }();
    return looks;
}

// Hands out a reference to the one stored code, so setActiveCurrency can assign through it and the
// readers see the change at once.
QString &activeCurrencyStorage()
{
    static QString code = kDefaultMarket().currency;
    return code;
}

// Only a missing currency means the active one; an empty string that is present stays empty and
// matches no market.
QString normalisedCode(const std::optional<QString> &currency)
{
    return (currency ? *currency : activeCurrencyStorage()).trimmed().toUpper();
}

bool usesIndianGrouping(const std::optional<QString> &currency)
{
    const auto it = currencyLooks().constFind(normalisedCode(currency));
    return it != currencyLooks().cend() && it->grouping == kIndian;
}

// Expects bare digits, with sign and decimals already taken off, because it counts positions from
// the right end.
QString groupDigits(const QString &digits, bool indian)
{
    const qsizetype n = digits.size();
    if (n < 4)
        return digits;
    QStringList groups;
    if (indian) {
        // Last three digits, then pairs from the right.
        groups.prepend(digits.right(3));
        qsizetype end = n - 3;
        while (end > 0) {
            // Clamping at 0 lets the leftmost group be shorter: "123456" gives "456", "23", "1",
            // joined as "1,23,456".
            const qsizetype start = std::max<qsizetype>(0, end - 2);
            groups.prepend(digits.mid(start, end - start));
            end = start;
        }
    } else {
        qsizetype end = n;
        while (end > 0) {
            // "1234567" is cut into "567", "234", "1" and joined as "1,234,567".
            const qsizetype start = std::max<qsizetype>(0, end - 3);
            groups.prepend(digits.mid(start, end - start));
            end = start;
        }
    }
    return groups.join(QLatin1Char(','));
}

QString toBengaliDigits(QString text)
{
    for (QChar &c : text) {
        // Shifts only ASCII digits, so points, commas and "NaN" stay as they are: '7' becomes
        // 0x09E6 + 7 = 0x09ED.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(char16_t(0x09E6 + (c.unicode() - u'0')));
    }
    return text;
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// The unsigned, ungrouped text of |value| with at most two decimals, in Latin digits.
QString plainTwoDecimals(double magnitude)
{
    if (!std::isfinite(magnitude))
        return nonFiniteText(magnitude);
    // Qt's fixed writer rounds the exact binary value, ties away from zero (printf would round
    // ties to even: 0.125 would become "0.12").
    QString text = QString::number(magnitude, 'f', 2);
    if (text.contains(QLatin1Char('.'))) {
        // Stops at the point, so zeros of the whole part survive: "12.50" gives "12.5", and
        // "100.00" gives "100." and then "100".
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

// Digits and decimal exponent of the shortest text that reads back as |value| (finite, > 0):
// value = 0.d1d2…dk × 10^n.
void shortestDigits(double magnitude, QString &digits, int &n)
{
    // 1234.5 is written "1.2345e+03", which yields the digits "12345" and n = 4.
    const QString sci = QString::number(magnitude, 'e', QLocale::FloatingPointShortest);
    const qsizetype e = sci.indexOf(QLatin1Char('e'));
    digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    // One more than the written exponent, because here the point stands before the first digit,
    // not after it.
    n = sci.mid(e + 1).toInt() + 1;
}

} // namespace

double toMoney(double x)
{
    if (!std::isfinite(x))
        return x;
    // "+ 0.0" turns the -0.0 that rounding small negatives gives into 0.0.
    return (std::round(x * 100.0) + 0.0) / 100.0;
}

QString activeCurrency()
{
    return activeCurrencyStorage();
}

void setActiveCurrency(const std::optional<QString> &code)
{
    const QString normalised = code ? code->trimmed().toUpper() : QString();
    // A missing or blank code is an empty string by now and no market has that currency, so it
    // takes the same fallback as an unknown code such as "JPY".
    activeCurrencyStorage() = currencyLooks().contains(normalised) ? normalised : kDefaultMarket().currency;
}

QString currencySymbol(const std::optional<QString> &currency)
{
    const QString code = normalisedCode(currency);
    const auto it = currencyLooks().constFind(code);
    return it == currencyLooks().cend() ? code : it->symbol;
}

QString figuresLanguageOf(const QString &language)
{
    return language == QLatin1String("bn") ? QStringLiteral("bn") : QStringLiteral("en");
}

QString formatNumber(double value, const QString &language, const std::optional<QString> &currency)
{
    const bool negative = value < 0;
    const QString plain = plainTwoDecimals(std::fabs(value));
    QString text = plain;
    // "NaN" and "Infinity" skip the grouping, which would put commas between their letters.
    if (std::isfinite(value)) {
        const qsizetype point = plain.indexOf(QLatin1Char('.'));
        const QString integer = point < 0 ? plain : plain.left(point);
        const QString rest = point < 0 ? QString() : plain.mid(point);
        text = groupDigits(integer, usesIndianGrouping(currency)) + rest;
    }
    if (language == QLatin1String("bn"))
        text = toBengaliDigits(text);
    // Tests the Latin text from before the digit change, since a Bengali zero would not equal "0".
    if (negative && plain != QLatin1String("0"))
        text.prepend(QLatin1Char('-'));
    return text;
}

QString formatMoney(double amount, const QString &language, const std::optional<QString> &currency)
{
    // Passes the absolute value so that the number brings no sign of its own; the "-" has to go in
    // front of the symbol.
    const QString number = formatNumber(std::fabs(amount), language, currency);
    const bool negative = amount < 0 && plainTwoDecimals(std::fabs(amount)) != QLatin1String("0");
    return (negative ? QStringLiteral("-") : QString()) + currencySymbol(currency) + number;
}

QString formatTotal(double amount, const QString &language)
{
    const QString code = activeCurrencyStorage().trimmed().toUpper();
    QString text = formatMoney(amount, language, code);
    // Several markets share "$", among them US, SG and CA, so the test is on the symbol, not on a
    // list of codes.
    if (currencySymbol(code) == QLatin1String("$"))
        text += QLatin1Char(' ') + code;
    return text;
}

QString toCurrency(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    QString text;
    if (std::trunc(value) == value) {
        text = QString::number(value, 'f', 0);
    } else {
        text = QString::number(value, 'f', 2);
        // Drops one zero at most: 12.5 goes from "12.50" to "12.5", while 12.001 goes from "12.00"
        // to "12.0".
        if (text.endsWith(QLatin1Char('0')))
            text.chop(1);
    }
    // -0.004 writes "-0.0": a zero carries no sign.
    const auto zeroOrPoint = [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); };
    // The sign goes only if nothing but zeros and a point follows it, so "-0.5" keeps its own.
    if (text.startsWith(QLatin1Char('-')) && std::all_of(text.begin() + 1, text.end(), zeroOrPoint))
        text.remove(0, 1);
    return text;
}

QString formatJsNumber(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    // Also catches -0.0, and keeps zero away from shortestDigits, which needs a positive value.
    if (value == 0)
        return QStringLiteral("0");
    if (value < 0)
        return QLatin1Char('-') + formatJsNumber(-value);
    QString digits;
    int n = 0;
    shortestDigits(value, digits, n);
    const int k = int(digits.size());
    // Whole number: 1200 has digits "12" and n = 4, so two zeros are appended.
    if (k <= n && n <= 21)
        return digits + QString(n - k, QLatin1Char('0'));
    // The point falls inside the digits: 12.5 has "125" and n = 2.
    if (0 < n && n <= 21)
        return digits.left(n) + QLatin1Char('.') + digits.mid(n);
    // 0.00001234 has "1234" and n = -4, so four zeros follow the point.
    if (-6 < n && n <= 0)
        return QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    // Back to one digit before the point: 1.5e-7 has "15" and n = -6, so e is -7.
    const int e = n - 1;
    const QString exponent = (e < 0 ? QStringLiteral("e-") : QStringLiteral("e+")) + QString::number(std::abs(e));
    return k == 1 ? digits + exponent : digits.left(1) + QLatin1Char('.') + digits.mid(1) + exponent;
}

} // namespace tillora
