/*
 * Turns address text into a normalised Location, matches its path against route patterns, and
 * hands the decoded values to screen builders. Text stays percent-encoded while it is split and is
 * decoded once, piece by piece, when a value is read. The rest prepares screens and motions as
 * property maps for QML.
 */
#include "route.h"

#include "screen_builders.h"

#include <QUrl>
#include <QUrlQuery>

namespace tillora {

namespace {

const QString kPlaceholderView = QStringLiteral("core/router/PlaceholderScreen.qml");

QString decodeOnce(const QString &encoded)
{
    return QUrl::fromPercentEncoding(encoded.toUtf8());
}

} // namespace

Location Location::parse(const QString &text)
{
    Location location;
    QString rest = text;
    // The fragment is cut first, so a "?" after "#" is not taken for the start of a query.
    const qsizetype hash = rest.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        rest.truncate(hash);
    const qsizetype mark = rest.indexOf(QLatin1Char('?'));
    const QString rawPath = mark >= 0 ? rest.left(mark) : rest;
    const QString rawQuery = mark >= 0 ? rest.mid(mark + 1) : QString();

    // Only paths of this app: no scheme, no host, nothing relative.
    if (!rawPath.startsWith(QLatin1Char('/')) || rawPath.startsWith(QStringLiteral("//"))) {
        // The path stays empty, which matchPattern refuses, while full still holds the text
        // unchanged.
        location.full = text;
        return location;
    }
    QUrl url;
    url.setPath(rawPath, QUrl::TolerantMode);
    // "/products/../settings" is "/settings": dot segments never slip past the access rules.
    location.path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    // An empty path marks text that is no address of this app, so an accepted one is at least "/".
    if (location.path.isEmpty())
        location.path = QStringLiteral("/");
    if (!rawQuery.isEmpty()) {
        // A query of its own goes through QUrl to get the same encoding as the path: "q=a b"
        // becomes "q=a%20b".
        QUrl queryUrl;
        queryUrl.setQuery(rawQuery, QUrl::TolerantMode);
        location.query = queryUrl.query(QUrl::FullyEncoded);
    }
    // A bare "?" is dropped, so "/pos?" and "/pos" give the same full text.
    location.full = location.query.isEmpty() ? location.path : location.path + QLatin1Char('?') + location.query;
    return location;
}

std::optional<QString> Location::queryValue(const QString &key) const
{
    if (query.isEmpty())
        return std::nullopt;
    // Splitting comes before decoding, so an encoded "&" stays in its value: "a=1%262" gives
    // "1&2". A "+" stays a plus, because percent-decoding does not turn it into a space.
    for (const QString &item : query.split(QLatin1Char('&'))) {
        const qsizetype equals = item.indexOf(QLatin1Char('='));
        const QString name = decodeOnce(equals >= 0 ? item.left(equals) : item);
        // A key without "=" counts as present with an empty value, unlike a missing key.
        if (name == key)
            return equals >= 0 ? decodeOnce(item.mid(equals + 1)) : QString();
    }
    return std::nullopt;
}

QStringList Location::pathSegments() const
{
    if (path.isEmpty() || path == QStringLiteral("/"))
        return {};
    return path.mid(1).split(QLatin1Char('/'));
}

QString normalizeLocation(const QString &text)
{
    return Location::parse(text).full;
}

QString encodeComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QVariant RouteState::queryOrNull(const QString &key) const
{
    const std::optional<QString> value = query(key);
    return value ? QVariant(*value) : QVariant();
}

QString RouteState::queryOr(const QString &key, const QString &fallback) const
{
    return query(key).value_or(fallback);
}

QVariantMap ScreenSpec::viewProperties() const
{
    if (!isPlaceholder())
        return parameters;
    // The placeholder view serves many screens, so their differing inputs arrive as one map
    // instead of as separate properties.
    return {{QStringLiteral("screenName"), name},
            {QStringLiteral("titleKey"), titleKey},
            {QStringLiteral("parameters"), parameters}};
}

ScreenBuilder placeholderScreen(QString screenName, QString titleKey,
                                std::function<QVariantMap(const RouteState &)> parameters)
{
    // A view screen on the placeholder view; the title is what makes it a placeholder.
    return [screen = viewScreen(std::move(screenName), kPlaceholderView, std::move(parameters)),
            titleKey = std::move(titleKey)](const RouteState &state) {
        ScreenSpec spec = screen(state);
        spec.titleKey = titleKey;
        return spec;
    };
}

QString moveName(Move move)
{
    switch (move) {
    case Move::lateral: return QStringLiteral("lateral");
    case Move::deeper: return QStringLiteral("deeper");
    case Move::back: return QStringLiteral("back");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("lateral");
}

QVariantMap PageMotion::toVariant() const
{
    // Four stored numbers become six: (0, 0, 1, 1) is sent as 0, 0, 1, 1, 1, 1.
    auto curve = [](const QList<double> &points) {
        // QML's bezier curves end with the end point (1, 1).
        QVariantList list;
        for (double p : points)
            list.append(p);
        list << 1.0 << 1.0;
        return list;
    };
    return {{QStringLiteral("durationMs"), durationMs},
            {QStringLiteral("fromScale"), fromScale},
            {QStringLiteral("toScale"), toScale},
            {QStringLiteral("fromOpacity"), fromOpacity},
            {QStringLiteral("toOpacity"), toOpacity},
            {QStringLiteral("opacityMs"), opacityMs},
            {QStringLiteral("scaleCurve"), curve(scaleCurve)},
            {QStringLiteral("opacityCurve"), curve(opacityCurve)}};
}

std::optional<QHash<QString, QString>> matchPattern(const QString &pattern, const QString &path)
{
    // Both texts are split as given, without parse, so the caller must pass a path that is already
    // normalised.
    const QStringList want = Location{QString(), pattern, QString()}.pathSegments();
    const QStringList have = Location{QString(), path, QString()}.pathSegments();
    // An empty path has no segments, just like "/", and would match the pattern "/" without the
    // extra check. A trailing slash adds an empty segment, so "/products/" does not match
    // "/products".
    if (want.size() != have.size() || path.isEmpty())
        return std::nullopt;
    QHash<QString, QString> parameters;
    for (qsizetype i = 0; i < want.size(); ++i) {
        if (want[i].startsWith(QLatin1Char(':'))) {
            if (have[i].isEmpty())
                return std::nullopt;
            // Decoding after the split keeps an encoded slash inside one parameter:
            // "/customers/a%2Fb" against "/customers/:id" gives "a/b".
            parameters.insert(want[i].mid(1), decodeOnce(have[i]));
        } else if (want[i] != have[i]) {
            return std::nullopt;
        }
    }
    return parameters;
}

} // namespace tillora
