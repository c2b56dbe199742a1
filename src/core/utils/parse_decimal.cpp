#include "parse_decimal.h"

#include <cmath>

namespace tillora {

std::optional<double> parseDecimal(const QString &text, bool allowSign)
{
    int i = 0;
    const int n = static_cast<int>(text.size());
    if (allowSign && i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    int points = 0;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            ++digits;
        else if (c == QLatin1Char('.') && ++points == 1)
            continue;
        else
            return std::nullopt;
    }
    // Rejects empty text, a lone sign and a lone point; "5." and ".5" get through.
    if (digits == 0)
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace tillora
