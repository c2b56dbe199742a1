/*
 * Works out where "back" leads from an address. An accepted returnTo parameter wins; otherwise the
 * path decides, from the special cases down to the general rule, and none means there is no
 * target.
 */
#include "back_targets.h"

#include "route.h"

namespace tillora {

bool isSafeReturnTo(const QString &value)
{
    // One leading slash means a path inside the app; "//host" would name another host.
    if (!value.startsWith(QLatin1Char('/')) || value.startsWith(QStringLiteral("//")))
        return false;
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        // Control characters and backslashes are refused, since URL parsers may drop the former
        // and read the latter as a slash.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || c == QLatin1Char('\\'))
            return false;
    }
    return true;
}

std::optional<QString> returnToOf(const QString &address)
{
    const std::optional<QString> value = Location::parse(address).queryValue(QStringLiteral("returnTo"));
    if (!value || !isSafeReturnTo(*value))
        return std::nullopt;
    return value;
}

std::optional<QString> backTargetFor(const QString &address)
{
    if (const std::optional<QString> returnTo = returnToOf(address))
        return returnTo;
    const Location location = Location::parse(address);
    const QStringList segments = location.pathSegments();
    if (segments.isEmpty())
        return std::nullopt;
    // "/purchases/42/pay" goes back to "/purchases/42", not to the whole list as the general rule
    // would.
    if (segments.size() == 3 && segments.first() == QStringLiteral("purchases") &&
        segments.last() == QStringLiteral("pay"))
        return QStringLiteral("/purchases/") + segments.at(1);
    if (location.path == QStringLiteral("/reports/product-sales")) {
        // The report list keeps the period the user was looking at, nothing else.
        QStringList kept;
        for (const QString &key :
             {QStringLiteral("period"), QStringLiteral("customFrom"), QStringLiteral("customTo")}) {
            if (const std::optional<QString> value = location.queryValue(key))
                kept.append(key + QLatin1Char('=') + encodeComponent(*value));
        }
        return kept.isEmpty() ? QStringLiteral("/reports") : QStringLiteral("/reports?") + kept.join(QLatin1Char('&'));
    }
    // "/products/7/edit" gives "/products"; a single segment has nothing above it and gives none.
    if (segments.size() >= 2)
        return QLatin1Char('/') + segments.first();
    return std::nullopt;
}

} // namespace tillora
