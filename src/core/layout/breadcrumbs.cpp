#include "breadcrumbs.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace tillora {

namespace {

std::optional<QString> loadedText(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    const QString text = QCoreApplication::translate("", utf8.constData());
    if (text.isEmpty() || text == key)
        return std::nullopt;
    return text;
}

} // namespace

QString crumbTargetFor(const QStringList &segments, int index)
{
    if (index == 1 && !segments.isEmpty() && segments.first() == QLatin1String("products"))
        return QStringLiteral("/products");
    return QLatin1Char('/') + segments.mid(0, index + 1).join(QLatin1Char('/'));
}

QString crumbLabelFor(const QStringList &segments, int index, const TextLookup &lookup)
{
    const QString &segment = segments.at(index);
    if (segment.size() > 20 && segment.contains(QLatin1Char('-'))) {
        const QString before = index > 0 ? segments.at(index - 1) : QString();
        if (before == QLatin1String("sales"))
            return lookup(QStringLiteral("sales.receipt")).value_or(QStringLiteral("Receipt"));
        if (before == QLatin1String("products"))
            return lookup(QStringLiteral("inventory.product")).value_or(QStringLiteral("Product"));
        return lookup(QStringLiteral("common.details")).value_or(QStringLiteral("Details"));
    }
    if (std::optional<QString> nav = lookup(QStringLiteral("nav.") + segment))
        return *nav;
    if (std::optional<QString> settings = lookup(QStringLiteral("settings.") + segment))
        return *settings;
    return segment.isEmpty() ? segment : segment.left(1).toUpper() + segment.mid(1);
}

QList<Crumb> breadcrumbTrail(const QString &location, const TextLookup &lookup)
{
    const QStringList segments = location.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QList<Crumb> out;
    if (segments.isEmpty() || segments.first() == QLatin1String("pos"))
        return out;
    for (int i = 0; i < segments.size(); ++i)
        out.append({crumbLabelFor(segments, i, lookup), crumbTargetFor(segments, i), i == segments.size() - 1});
    return out;
}

QVariantList Breadcrumbs::trail(const QString &location, const QVariant &) const
{
    QVariantList out;
    for (const Crumb &crumb : breadcrumbTrail(location, loadedText))
        out.append(QVariantMap{{QStringLiteral("label"), crumb.label},
                               {QStringLiteral("target"), crumb.target},
                               {QStringLiteral("last"), crumb.last}});
    return out;
}

} // namespace tillora
