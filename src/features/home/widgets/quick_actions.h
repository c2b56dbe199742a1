#pragma once

#include "features/home/providers/home_provider.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {



// One quick-action tile: what it is, its text, look and whether the moving light runs round it.
struct QuickActionTile {
    QString key;      // "sell", "receiveDue", "expense", "purchase", "product", "closeDay"
    QString labelKey; // "home.actionSell" ...
    QString hue;      // "blue", "amber", "rose", "orange", "violet", "teal"
    int icon = 0;
    bool sweep = false;

    friend bool operator==(const QuickActionTile &, const QuickActionTile &) = default;
};

// The tiles the roles allow, in their fixed order: sell and receive due (may sell), expense
// (owner or admin), purchase and product (may open the products), close day (owner or admin).
QList<QuickActionTile> quickActionTiles(bool canPos, bool canProducts, bool ownerOrAdmin);
// The accent and the pale tile colour of a hue.
QColor quickActionAccent(const QString &hue);
QColor quickActionBackground(const QString &hue);

// The sheets the tiles open. Each answers true when it recorded something; false or none
// otherwise. The app's opens the real sheets over the window that holds `context`.
struct HomeSheets {
    std::function<QCoro::Task<std::optional<bool>>(QObject *context)> receivePayment;
    std::function<QCoro::Task<std::optional<bool>>(QObject *context)> quickExpense;
    static HomeSheets app();
};

// Runs the tiles of QuickActions.qml: navigation, the two sheets (a result of exactly true
// reloads the dashboard once, not awaited) and the close-day action of the page.
class QuickActionsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::HomeProvider *provider READ provider WRITE setProvider NOTIFY changed)
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY changed)
    // { key, label, icon, accent, background, sweep } per tile, in rows of three; a short last
    // row is padded with empty maps.
    Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)
    Q_PROPERTY(QString heading READ heading NOTIFY changed)

public:
    explicit QuickActionsState(QObject *parent = nullptr);

    HomeProvider *provider() const { return m_provider; }
    void setProvider(HomeProvider *provider);
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    QList<QuickActionTile> tiles() const;
    QVariantList rows() const;
    QString heading() const;

    void setSheets(HomeSheets sheets) { m_sheets = std::move(sheets); }
    void setNavigation(std::function<void(const QString &)> go, std::function<void(const QString &)> goWithReturn);

    Q_INVOKABLE void tap(const QString &key);

signals:
    void changed();
    // The close-day tile: the page's count-the-drawer action.
    void closeDayRequested();

private:
    QCoro::Task<void> runSheet(bool expense);

    QPointer<HomeProvider> m_provider;
    QPointer<QObject> m_view;
    HomeSheets m_sheets;
    std::function<void(const QString &)> m_go;
    std::function<void(const QString &)> m_goWithReturn;
};

} // namespace tillora
