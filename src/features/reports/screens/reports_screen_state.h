#pragma once

#include "core/providers/list_screen_state.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <array>
#include <functional>
#include <optional>

namespace tillora {

class AuthProvider;
class HttpClient;
class LocationNavigator;
class ReportsProvider;

namespace reports {
// How the five figure cells stand for the width available to them: "row" (one row, the hero
// at double width) from 1152, "side" (the hero beside the two-by-two grid) from 768, else
// "stacked" (the hero above it). Boundaries belong to the wider layout.
QString figureLayout(double contentWidth);
// The gap of the figure cells and the summary grid: 16 from a window width of 640, else 12.
int figureGap(double windowWidth);
// "/reports/product-sales" with every key and value encoded on its own.
QString productSalesLocation(const QString &from, const QString &to, const QString &period,
                             const QString &customFrom, const QString &customTo);
// "/reports" with the period state as received (empty texts stay empty values).
QString reportsLocation(const QString &period, const QString &customFrom, const QString &customTo);
// The hero's pill: a custom range as its two days ("Jan 5 - Jan 20", Bengali for "bn"), the
// raw texts when they are not full "YYYY-MM-DD" days; else the period's own name.
QString periodLabel(const QString &period, const QString &customFrom, const QString &customTo,
                    const QString &language);
// "MMMd" of the language: "Jan 5" (English, also for languages without their own names here)
// or "৫ জানু" (Bengali).
QString monthDay(const QDate &day, const QString &language);
} // namespace reports

// "/reports" beside its own ReportsProvider: the route's period (first as the provider's
// start, later through its setters), period stepping, the figure texts and tones, the tax
// settings of the signed-in user, the way to the product table, the expenses and the
// purchases, and the day-close sheet (also when the route asks for it with "dayClose=open").
// A store switch resets the provider after the frame, only while the screen is shown. The view
// (ReportsScreen.qml) only binds.
class ReportsScreenState : public ListScreenState, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // Null until the view is complete (the route's values are the provider's start).
    Q_PROPERTY(tillora::ReportsProvider *provider READ provider NOTIFY providerChanged)
    // The route's query values; null when absent.
    Q_PROPERTY(QVariant routePeriod READ routePeriod WRITE setRoutePeriod NOTIFY routeChanged)
    Q_PROPERTY(QVariant routeCustomFrom READ routeCustomFrom WRITE setRouteCustomFrom NOTIFY routeChanged)
    Q_PROPERTY(QVariant routeCustomTo READ routeCustomTo WRITE setRouteCustomTo NOTIFY routeChanged)
    // "open" opens the day-close sheet after the first frame and whenever it comes anew.
    Q_PROPERTY(QVariant routeDayClose READ routeDayClose WRITE setRouteDayClose NOTIFY routeChanged)
    // The signed-in user's organisation tax settings.
    Q_PROPERTY(bool taxEnabled READ taxEnabled NOTIFY changed)
    Q_PROPERTY(QString taxLabel READ taxLabel NOTIFY changed)
    // Moves at every change of the provider, the tax settings or the language.
    Q_PROPERTY(int revision READ revision NOTIFY changed)

public:
    using DayCloseSheet = std::function<QCoro::Task<void>(QObject *context)>;

    // For QML: the provider starts once the view is complete, on the shared client and session.
    explicit ReportsScreenState(QObject *parent = nullptr);
    // For C++ owners: starts at once. auth: the session to read (null: none).
    ReportsScreenState(std::optional<QString> period, std::optional<QString> customFrom,
                       std::optional<QString> customTo, AuthProvider *auth, HttpClient &client,
                       QObject *parent = nullptr);
    ~ReportsScreenState() override;

    ReportsProvider *provider() const { return m_provider; }
    QVariant routePeriod() const { return valueOf(m_route[0]); }
    void setRoutePeriod(const QVariant &value) { setRouteValue(0, value); }
    QVariant routeCustomFrom() const { return valueOf(m_route[1]); }
    void setRouteCustomFrom(const QVariant &value) { setRouteValue(1, value); }
    QVariant routeCustomTo() const { return valueOf(m_route[2]); }
    void setRouteCustomTo(const QVariant &value) { setRouteValue(2, value); }
    QVariant routeDayClose() const { return valueOf(m_dayClose); }
    void setRouteDayClose(const QVariant &value);
    bool taxEnabled() const { return m_taxEnabled; }
    QString taxLabel() const { return m_taxLabel; }
    int revision() const { return m_revision; }
    // Tests replace the router and the sheet.
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }
    void setDayCloseSheet(DayCloseSheet sheet) { m_dayCloseSheet = std::move(sheet); }

    Q_INVOKABLE static QString figureLayout(double contentWidth) { return reports::figureLayout(contentWidth); }
    Q_INVOKABLE static int figureGap(double windowWidth) { return reports::figureGap(windowWidth); }

    // The hero's pill in the interface language.
    Q_INVOKABLE QString periodLabel() const;
    // { label, value, pill, chips: [{ icon, label, value }] }.
    Q_INVOKABLE QVariantMap hero() const;
    // Gross profit, net profit, expenses, purchases:
    // [{ key, icon, label, value, tone, tint, caption, tappable }].
    Q_INVOKABLE QVariantList statCards() const;
    // Quick sales, and the tax collected when the shop charges tax: [{ icon, tone, label, value }].
    Q_INVOKABLE QVariantList stripCells() const;

    // periodPrev (-1) / periodNext (+1) over "today", "week", "month" ("custom" counts as the
    // fourth): clamped, and nothing when the index stays.
    Q_INVOKABLE void stepPeriod(int step);
    // The product table of the current range and period state (the location is replaced).
    Q_INVOKABLE void goToProductSales();
    // A stat card's tap: "grossProfit" → the product table, "totalExpenses" → "/expenses",
    // "totalPurchases" → "/purchases"; anything else nothing.
    Q_INVOKABLE void tapCard(const QString &key);
    Q_INVOKABLE void openDayClose();

    QCoro::Task<void> refresh() override;

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool started() const override { return m_provider != nullptr; }
    void storeSwitched() override;
    void disposing() override;

signals:
    void providerChanged();
    void routeChanged();
    void changed();

private:
    static QVariant valueOf(const std::optional<QString> &value);
    void setRouteValue(int index, const QVariant &value);
    void applyRoute();
    void start(HttpClient &client);
    void followTax();
    void bump();
    void go(const QString &location);
    void openDayCloseLater();

    ReportsProvider *m_provider = nullptr;
    QPointer<AuthProvider> m_auth;
    LocationNavigator *m_navigator = nullptr;
    DayCloseSheet m_dayCloseSheet;
    std::array<std::optional<QString>, 3> m_route;
    std::array<std::optional<QString>, 3> m_applied;
    bool m_applyQueued = false;
    std::optional<QString> m_dayClose;
    QString m_zone;
    bool m_taxEnabled = false;
    QString m_taxLabel;
    int m_revision = 0;
};

} // namespace tillora
