/*
 * Decides which scanned texts count as product codes, with one weighted digit sum behind every
 * numeric check. Each entry point trims its input first, and digits are tested before any
 * arithmetic because the sum subtracts '0' blindly.
 */
#include "barcode_rules.h"

namespace tillora {

namespace {

constexpr int kMinLinkableLength = 6;

bool allAsciiDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

int gtinCheckDigit(const QString &body)
{
    const QString digits = body.trimmed();
    if (!allAsciiDigits(digits))
        return -1;
    int sum = 0;
    int weight = 3;
    // Walking from the right keeps the weights independent of the code's length. Body 1234567
    // gives 21+6+15+4+9+2+3 = 60, and the outer % 10 below turns 10 into 0.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = weight == 3 ? 1 : 3;
    }
    return (10 - sum % 10) % 10;
}

bool isValidGtin(const QString &code)
{
    const QString digits = code.trimmed();
    const qsizetype length = digits.size();
    if (!allAsciiDigits(digits) || (length != 8 && length != 12 && length != 13 && length != 14))
        return false;
    return digits.back().unicode() - '0' == gtinCheckDigit(digits.first(length - 1));
}

bool isLinkableBarcode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    // An all-digit code never falls through to the length rule, so a misread number is refused
    // however long it is.
    if (allAsciiDigits(trimmed))
        return isValidGtin(trimmed);
    return trimmed.size() >= kMinLinkableLength;
}

std::optional<QString> storedFormOfScan(const QString &scan)
{
    const QString digits = scan.trimmed();
    if (digits.size() != 13 || !allAsciiDigits(digits))
        return std::nullopt;
    const QString body = digits.first(12);
    if (digits.back().unicode() - '0' != gtinCheckDigit(body))
        return std::nullopt;
    return body;
}

} // namespace tillora
