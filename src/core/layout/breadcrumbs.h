#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace tillora {

// A key's text, or none when the loaded translations lack it.
using TextLookup = std::function<std::optional<QString>(const QString &key)>;

// Where the crumb of segment i leads: a product's identifier leads to the product list.
QString crumbTargetFor(const QStringList &segments, int index);
// The crumb label of segment i: a record identifier (longer than 20 and holding "-") is named
// after what it identifies; else "nav.<segment>", "settings.<segment>"; else, for a segment
// that stands where its route has a ":name" part (`isParameter`: an id of any form), the name of
// what it identifies too; else the title of the page a fixed segment opens; else the segment
// with a capital first letter. An id never shows as it is written.
QString crumbLabelFor(const QStringList &segments, int index, const TextLookup &lookup, bool isParameter = false);

// Which segments of the path stand for a ":name" part of the first of `patterns` that matches it
// segment by segment ("/purchases/new" before "/purchases/:id", as the router takes them).
QList<bool> parameterSegments(const QStringList &segments, const QStringList &patterns);

struct Crumb {
    QString label;
    QString target;
    bool last = false;
};
// The crumbs after the root "/pos" crumb; none on any "/pos" path. `patterns` are the app's
// route patterns, for parameterSegments.
QList<Crumb> breadcrumbTrail(const QString &location, const TextLookup &lookup, const QStringList &patterns = {});

// The trail for views; `revision` is only there so a binding re-reads after a language switch.
class Breadcrumbs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Breadcrumbs(QObject *parent = nullptr) : QObject(parent) {}
    // [{ label, target, last }]
    Q_INVOKABLE QVariantList trail(const QString &location, const QVariant &revision = {}) const;

    // The route patterns of the app (the router's table), set once at start.
    static void setRoutePatterns(QStringList patterns);
};

} // namespace tillora
