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
// after what it identifies; else "nav.<segment>", "settings.<segment>", or the segment with a
// capital first letter.
QString crumbLabelFor(const QStringList &segments, int index, const TextLookup &lookup);

struct Crumb {
    QString label;
    QString target;
    bool last = false;
};
// The crumbs after the root "/pos" crumb; none on any "/pos" path.
QList<Crumb> breadcrumbTrail(const QString &location, const TextLookup &lookup);

// The trail for views; `revision` is only there so a binding re-reads after a language switch.
class Breadcrumbs final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit Breadcrumbs(QObject *parent = nullptr) : QObject(parent) {}
    // [{ label, target, last }]
    Q_INVOKABLE QVariantList trail(const QString &location, const QVariant &revision = {}) const;
};

} // namespace tillora
