#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace tillora {

// A location of the app ("/products?status=low"), split into the parts the router reads.
// Only application paths are locations: one that does not start with a single "/" (an
// absolute address, "//host", empty text) has an empty path, which no route matches.
struct Location {
    // The normalised text: path and query percent-encoded once, fragment dropped.
    QString full;
    // The path, percent-encoded ("/customers/a%20b").
    QString path;
    // The query without "?", percent-encoded; empty when there is none.
    QString query;

    static Location parse(const QString &text);

    // The first value of the query parameter, decoded once; nothing when it is missing.
    std::optional<QString> queryValue(const QString &key) const;
    // The path's segments as written in it (still percent-encoded). "/" and "" have none;
    // "/a/" has "a" and "".
    QStringList pathSegments() const;
};

// The location as text again after parsing (the key under which pages and scroll offsets
// are remembered): "/a b?x=1" and "/a%20b?x=1" are the same location.
QString normalizeLocation(const QString &text);

// Percent-encodes a path segment or a query key or value completely ("/" and "+" included).
QString encodeComponent(const QString &text);

// What a route's page builder reads.
struct RouteState {
    Location location;
    QString pattern;
    // The ":name" parts of the pattern, decoded.
    QHash<QString, QString> pathParameters;

    std::optional<QString> query(const QString &key) const { return location.queryValue(key); }
    // The query value, or null (an absent parameter) when it is missing.
    QVariant queryOrNull(const QString &key) const;
    // The query value, or `fallback` when it is missing.
    QString queryOr(const QString &key, const QString &fallback) const;
    // The path parameter, or the empty text when it is missing.
    QString pathParameter(const QString &name) const { return pathParameters.value(name); }
};

// The screen a route shows: its view in the QML module and its inputs. A feature whose
// screen is not built yet shows the placeholder view with the screen's title.
struct ScreenSpec {
    QString name;     // "PosScreen"
    QString source;   // module path of the view, "core/router/PlaceholderScreen.qml"
    QString titleKey; // placeholders only: the translation key of the title
    // The screen's inputs; a declared input that is missing is present as null.
    QVariantMap parameters;

    bool isPlaceholder() const { return !titleKey.isEmpty(); }
    // The properties the view is created with.
    QVariantMap viewProperties() const;
};

using ScreenBuilder = std::function<ScreenSpec(const RouteState &)>;

// The placeholder of a screen not built yet: a page with the screen's title.
ScreenBuilder placeholderScreen(QString screenName, QString titleKey,
                                std::function<QVariantMap(const RouteState &)> parameters = {});

enum class PageKind { fade, shell };
enum class Move { lateral, deeper, back };

QString moveName(Move move);

// How one page animates when it arrives or leaves. A duration of 0 means no animation.
struct PageMotion {
    int durationMs = 0;
    double fromScale = 1.0;
    double toScale = 1.0;
    double fromOpacity = 1.0;
    double toOpacity = 1.0;
    // The opacity change takes the first opacityMs of the duration.
    int opacityMs = 0;
    // Cubic bezier control points (x1, y1, x2, y2) of the two changes.
    QList<double> scaleCurve{0.0, 0.0, 1.0, 1.0};
    QList<double> opacityCurve{0.0, 0.0, 1.0, 1.0};

    bool animated() const { return durationMs > 0; }
    QVariantMap toVariant() const;
    bool operator==(const PageMotion &) const = default;
};

// A page built for a location.
struct PageSpec {
    PageKind kind = PageKind::fade;
    ScreenSpec screen;
    QString location; // the full location it was built for
    Move move = Move::lateral;
    bool arriving = false;
    // Shell pages: the scroll position saved for the location is restored (a back arrival).
    bool restoreScroll = false;
    PageMotion enter;
};

using PageBuilder = std::function<PageSpec(const RouteState &)>;

// A route: a path pattern with ":name" parameters, and the builder of its page.
struct AppRoute {
    QString pattern;
    PageBuilder page;
};

using RouteList = QList<AppRoute>;

// The decoded parameters when the path matches the pattern segment by segment; nothing
// otherwise. A ":name" segment matches any non-empty segment.
std::optional<QHash<QString, QString>> matchPattern(const QString &pattern, const QString &path);

} // namespace tillora
