#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace tillora {

class HomeProvider;

// The texts of the smaller dashboard cards (the lite today card, attention rows, the lists and
// the header), in the home cards' digit language, so the views only lay them out.
class HomeTexts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;
    static HomeTexts *create(QQmlEngine *, QJSEngine *) { return new HomeTexts; }

    // "3 sales": the server's count of today's sales ("—" before it is known).
    Q_INVOKABLE static QString salesCount(tillora::HomeProvider *provider);
    // { label, tone, icon, target } of an attention row map ({ kind, count, amount }); target
    // is empty for closeDay (the page's count-the-drawer action).
    Q_INVOKABLE static QVariantMap attention(const QVariantMap &row);
    // Opens a target with a way back to the dashboard.
    Q_INVOKABLE static void open(const QString &target);
    // { title, detail, amount } of the recent sales, the low-stock products, the top sellers.
    Q_INVOKABLE static QVariantList recentRows(tillora::HomeProvider *provider);
    Q_INVOKABLE static QVariantList lowStockRows(tillora::HomeProvider *provider);
    Q_INVOKABLE static QVariantList topRows(tillora::HomeProvider *provider);
    // The header: the greeting ("home.title" without a name) and today's shop date.
    Q_INVOKABLE static QString greeting(tillora::HomeProvider *provider);
    Q_INVOKABLE static QString today(tillora::HomeProvider *provider);
    Q_INVOKABLE static QString pendingChip(int count);
};

} // namespace tillora
