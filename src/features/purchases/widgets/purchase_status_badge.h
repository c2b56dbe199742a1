#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

// The colours of a purchase's payment status: the accent (tints, borders, dots) and the darker
// text of the same hue.
struct PurchaseStatusStyle {
    QColor accent;
    QColor text;

    bool operator==(const PurchaseStatusStyle &) const = default;
};

// "PAID" emerald, "PARTIAL" amber, "UNPAID" rose; any other text (also "ALL" and "") is drawn
// as "UNPAID".
PurchaseStatusStyle purchaseStatusStyle(const QString &status);
// "purchases.status." + the status as given, also for a status outside the table.
QString purchaseStatusLabelKey(const QString &status);

// The badge's decisions for QML, as the singleton "PurchaseStatusRules".
class PurchaseStatusRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit PurchaseStatusRules(QObject *parent = nullptr);

    Q_INVOKABLE static QColor accent(const QString &status) { return purchaseStatusStyle(status).accent; }
    Q_INVOKABLE static QColor textColor(const QString &status) { return purchaseStatusStyle(status).text; }
    // Views translate it with qsTr, so a language switch redraws the badge.
    Q_INVOKABLE static QString labelKey(const QString &status) { return purchaseStatusLabelKey(status); }
};

} // namespace tillora
