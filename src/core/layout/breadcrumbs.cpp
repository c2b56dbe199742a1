/*
 * Turns a path into a breadcrumb trail. breadcrumbTrail splits the path, uses the route patterns
 * to learn which segments are parameters, then asks for a label and a target per segment. Labels
 * come through a lookup passed in by the caller; Breadcrumbs::trail supplies the loaded Qt
 * translations and the process-wide pattern list. That list has to be set before the first trail
 * is built, or short identifiers are treated as ordinary segments.
 */
#include "breadcrumbs.h"

#include <QCoreApplication>
#include <QHash>
#include <QVariantMap>

namespace tillora {

namespace {

// Qt returns the source text when it finds no translation, so a result equal to the key means the
// text is missing.
std::optional<QString> loadedText(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    const QString text = QCoreApplication::translate("", utf8.constData());
    if (text.isEmpty() || text == key)
        return std::nullopt;
    return text;
}

QStringList &routePatterns()
{
    static QStringList patterns;
    return patterns;
}

// Fixed segments that have no "nav." or "settings." text: the title of the page they open
// (some depend on the segment before them).
std::optional<QString> pageTitleKey(const QString &segment, const QString &before)
{
    // A new product's crumb stays the plain "New".
    if (segment == QLatin1String("new")) {
        // "/purchases/new" gets a title of its own; after any other segment the caller falls back
        // to the capitalised "New".
        if (before == QLatin1String("purchases"))
            return QStringLiteral("purchases.add");
        return std::nullopt;
    }
    static const QHash<QString, QString> titles{
        {QStringLiteral("product-sales"), QStringLiteral("reports.productSales")},
        {QStringLiteral("edit"), QStringLiteral("common.edit")},
        {QStringLiteral("pay"), QStringLiteral("purchases.recordPayment")},
        {QStringLiteral("printers"), QStringLiteral("printers.title")},
        {QStringLiteral("stores"), QStringLiteral("store.manage")},
        {QStringLiteral("support"), QStringLiteral("support.title")},
    };
    const auto it = titles.constFind(segment);
    if (it == titles.constEnd())
        return std::nullopt;
    return *it;
}

// The segment before tells what kind of record this is. The English words apply only when the
// translation is missing.
QString recordLabel(const QString &before, const TextLookup &lookup)
{
    if (before == QLatin1String("sales"))
        return lookup(QStringLiteral("sales.receipt")).value_or(QStringLiteral("Receipt"));
    if (before == QLatin1String("products"))
        return lookup(QStringLiteral("inventory.product")).value_or(QStringLiteral("Product"));
    return lookup(QStringLiteral("common.details")).value_or(QStringLiteral("Details"));
}

} // namespace

QList<bool> parameterSegments(const QStringList &segments, const QStringList &patterns)
{
    for (const QString &pattern : patterns) {
        const QStringList parts = pattern.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() != segments.size())
            continue;
        QList<bool> parameters;
        bool matches = true;
        for (qsizetype i = 0; i < parts.size() && matches; ++i) {
            const bool parameter = parts.at(i).startsWith(QLatin1Char(':'));
            // For "/purchases/42", the pattern "/purchases/:id" gives false, true. A mismatch ends
            // the loop with a short list, which is never returned.
            matches = parameter ? !segments.at(i).isEmpty() : parts.at(i) == segments.at(i);
            parameters.append(parameter);
        }
        if (matches)
            return parameters;
    }
    // The list has one entry per segment even without a match, because breadcrumbTrail indexes it
    // by segment.
    return QList<bool>(segments.size(), false);
}

QString crumbTargetFor(const QStringList &segments, int index)
{
    // For "/products/7/edit", index 1 leads to "/products", while index 2 still leads to
    // "/products/7/edit".
    if (index == 1 && !segments.isEmpty() && segments.first() == QLatin1String("products"))
        return QStringLiteral("/products");
    return QLatin1Char('/') + segments.mid(0, index + 1).join(QLatin1Char('/'));
}

QString crumbLabelFor(const QStringList &segments, int index, const TextLookup &lookup, bool isParameter)
{
    const QString &segment = segments.at(index);
    const QString before = index > 0 ? segments.at(index - 1) : QString();
    // Tested first so that a long identifier is never used to build a translation key. A
    // 36-character UUID is caught here; "product-sales", with 13 characters, goes on to the
    // lookups.
    if (segment.size() > 20 && segment.contains(QLatin1Char('-')))
        return recordLabel(before, lookup);
    if (std::optional<QString> nav = lookup(QStringLiteral("nav.") + segment))
        return *nav;
    if (std::optional<QString> settings = lookup(QStringLiteral("settings.") + segment))
        return *settings;
    // This follows the nav and settings lookups, so a parameter whose value has such a text shows
    // that text instead of the record's name.
    if (isParameter)
        return recordLabel(before, lookup);
    if (const std::optional<QString> key = pageTitleKey(segment, before)) {
        // A missing title is no error: "edit" then ends up as "Edit" below.
        if (std::optional<QString> title = lookup(*key))
            return *title;
    }
    return segment.isEmpty() ? segment : segment.left(1).toUpper() + segment.mid(1);
}

// Expects a path without a query: the split is at "/" only, so a query would stay in the last
// segment.
QList<Crumb> breadcrumbTrail(const QString &location, const TextLookup &lookup, const QStringList &patterns)
{
    const QStringList segments = location.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<Crumb> out;
    if (segments.isEmpty() || segments.first() == QLatin1String("pos"))
        return out;
    const QList<bool> parameters = parameterSegments(segments, patterns);
    for (int i = 0; i < segments.size(); ++i)
        out.append({crumbLabelFor(segments, i, lookup, parameters.at(i)), crumbTargetFor(segments, i),
                    i == segments.size() - 1});
    return out;
}

// The order of the patterns matters, since the first match wins: fixed routes must precede
// parameter routes of the same shape.
void Breadcrumbs::setRoutePatterns(QStringList patterns)
{
    routePatterns() = std::move(patterns);
}

QVariantList Breadcrumbs::trail(const QString &location, const QVariant &) const
{
    QVariantList out;
    for (const Crumb &crumb : breadcrumbTrail(location, loadedText, routePatterns()))
        out.append(QVariantMap{{QStringLiteral("label"), crumb.label},
                               {QStringLiteral("target"), crumb.target},
                               {QStringLiteral("last"), crumb.last}});
    return out;
}

} // namespace tillora
