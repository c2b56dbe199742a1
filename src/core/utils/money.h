#pragma once

#include <QString>

#include <optional>

namespace tillora {

// Money is held in doubles and rounded to cents at every step of a computation with toMoney:
// the double product with 100 is rounded half away from zero, as computed in binary floating
// point (1.005 × 100 is 100.49999… and gives 1.0; 0.125 gives 0.13; 2.675 gives 2.68).
// Never yields -0.0. Non-finite values pass through unchanged.
double toMoney(double x);

// The shop's currency, module-wide: an upper-case code of the market table. Starts as the
// default market's currency, "BDT"; set by the session from the organisation's currency.
QString activeCurrency();
// Trims and upper-cases the code; none, blank or a currency no market uses makes it "BDT".
void setActiveCurrency(const std::optional<QString> &code);

// The symbol of the given currency (trimmed, any case) or of the active one. An unknown code is
// its own symbol (trimmed, upper-cased).
QString currencySymbol(const std::optional<QString> &currency = std::nullopt);

// The language figures and dates are written in for an interface language: Bengali digits and
// calendar words for "bn", Latin digits and English ones for every other language, so "bn" or "en".
QString figuresLanguageOf(const QString &language);

// Grouped number text with up to two decimals: 1234567.891 is "12,34,567.89" for Indian
// grouping and "1,234,567.89" for western; "12.5", "12". The two decimals come from the
// exact binary value, ties away from zero (1.005 writes "1", 0.125 writes "0.13"). Bengali
// digits when the language is exactly "bn". A "-" in front for a negative value unless the
// written number is zero (-0.004 gives "0"). NaN and infinities write "NaN", "Infinity".
QString formatNumber(double value, const QString &language, const std::optional<QString> &currency = std::nullopt);

// Symbol followed by the number, no space; "-" before the symbol for a negative amount
// ("-৳50") unless the written number is zero.
QString formatMoney(double amount, const QString &language, const std::optional<QString> &currency = std::nullopt);

// The usual display of an amount in the active currency: formatMoney, plus " " and the code
// when the symbol is "$" ("$1,200 USD"), so the dollars of different markets are told apart.
QString formatTotal(double amount, const QString &language);

// Plain amount text for an input field, no symbol and no grouping: whole values without
// decimals ("12"), others with two decimals and one trailing "0" dropped ("12.5", "12.05",
// 12.001 gives "12.0"). Never "-0" or "-0.0".
QString toCurrency(double value);

// The number as a script engine prints it: whole values as integers ("12", "-3"), others in
// their shortest round-trip form ("12.5", "0.1"); exponent form below 1e-6 and from 1e21.
QString formatJsNumber(double value);

} // namespace tillora
