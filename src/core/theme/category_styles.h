#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace tillora {

// Six colours of one hue for a category colour key (the key the back-end stores with an
// expense category).
struct CategoryColorStyle {
    Q_GADGET
    Q_PROPERTY(QColor base MEMBER base)
    Q_PROPERTY(QColor lightest MEMBER lightest)
    Q_PROPERTY(QColor light MEMBER light)
    Q_PROPERTY(QColor darkest MEMBER darkest)
    Q_PROPERTY(QColor dark MEMBER dark)
    Q_PROPERTY(QColor border MEMBER border)
public:
    QColor base;
    QColor lightest;
    QColor light;
    QColor darkest;
    QColor dark;
    QColor border;
};

// The row of the key, compared exactly; an unknown or missing key gives the "slate" row.
CategoryColorStyle categoryColorStyle(const std::optional<QString> &key);

// "—" without a name; the name without a slug; the translation of "category.<slug>" when
// there is one (built-in categories in the user's language), else the category's own name.
QString categoryDisplayName(const std::optional<QString> &name, const std::optional<QString> &slug);

// "SPLIT" as "expenses.split"; another method as the translation of its payment label key
// (paymentLabelKey) when there is one, else the method's code itself.
QString expensePaymentLabel(const QString &method);

// The same for views: CategoryStyles.style("amber").base, CategoryStyles.displayName(n, s).
class CategoryStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit CategoryStyles(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE tillora::CategoryColorStyle style(const QString &key) const;
    Q_INVOKABLE QString displayName(const QString &name, const QString &slug) const;
    Q_INVOKABLE QString paymentLabel(const QString &method) const { return expensePaymentLabel(method); }
};

} // namespace tillora
