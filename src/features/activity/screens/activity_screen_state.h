#pragma once

#include "core/providers/list_screen_state.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

namespace tillora {

class ActivityProvider;
class HttpClient;
class LocationNavigator;

namespace activity {
// The timeline's columns and gaps by window width: 4 from 1280, 3 from 1024, 2 from 640, else
// 1; gaps 20 from 768, else 16.
int timelineColumns(double windowWidth);
int timelineGap(double windowWidth);
// The inventory searched for a product: "/inventory?q=" and the name as one encoded value.
QString productTarget(const QString &productName);
// A sale's page; the id is one path segment.
QString saleTarget(const QString &saleId);
} // namespace activity

// "/activity" beside its own ActivityProvider: which part of the feed shows (loading view,
// error, empty state, content), the empty state's texts, the pager of the active tab, the shop
// date pill, today's figures and the ways out (a sale, the inventory, the customers). It resets
// the provider after a store switch while the screen is shown. The view (ActivityScreen.qml)
// only binds.
class ActivityScreenState : public ListScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::ActivityProvider *provider READ provider CONSTANT)

public:
    // On the shared client, in the signed-in user's shop zone, navigating with the app's router.
    explicit ActivityScreenState(QObject *parent = nullptr);
    ActivityScreenState(QString timeZoneId, HttpClient &client, LocationNavigator *navigator,
                        QObject *parent = nullptr);
    ~ActivityScreenState() override;

    ActivityProvider *provider() const { return m_provider; }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }

    // "loading", "error", "empty" or "content": the first that holds.
    Q_INVOKABLE QString feedView() const;
    // The empty state: title (upper case), description, clearSearch (the button shows).
    Q_INVOKABLE QVariantMap emptyState() const;
    // The active tab's pager: page, totalPages, shown (more than one page).
    Q_INVOKABLE QVariantMap pager() const;
    Q_INVOKABLE void requestPage(int page);
    // The shop's date and time now, upper case, in the interface language.
    Q_INVOKABLE QString shopDatePill() const;
    Q_INVOKABLE int timelineColumns(double windowWidth) const { return activity::timelineColumns(windowWidth); }
    Q_INVOKABLE int timelineGap(double windowWidth) const { return activity::timelineGap(windowWidth); }

    Q_INVOKABLE void openSale(const QString &saleId);
    Q_INVOKABLE void openProduct(const QString &productName);
    Q_INVOKABLE void openCustomers();

    QCoro::Task<void> refresh() override;

protected:
    void storeSwitched() override;
    void disposing() override;

private:
    void go(const QString &target);

    ActivityProvider *m_provider;
    LocationNavigator *m_navigator = nullptr;
};

} // namespace tillora
