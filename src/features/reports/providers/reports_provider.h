#pragma once

#include "core/network/shown_text.h"
#include "features/reports/data/reports_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <optional>
#include <utility>

namespace tillora {

class HttpClient;

// The reports screen's state: the chosen period (today, the last 7 days, the last 30 days or a
// custom range of calendar days), its range in shop time, and the figures of that range
// (summary, top products, daily trend and, when the shop charges tax, the tax report).
//
// Loads overlap freely (period taps, refresh, a store switch): each bumps a generation, and only
// the newest stores its answers and clears the loading flags. A request that fails leaves its
// figure as it was; the first failure of a load becomes the error text only while no summary
// is held. After dispose() (or destruction) nothing notifies and answers still on their way are
// dropped.
class ReportsProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The reports screen creates its state.")
    Q_PROPERTY(QString period READ period NOTIFY changed)
    Q_PROPERTY(QString customFrom READ customFrom NOTIFY changed)
    Q_PROPERTY(QString customTo READ customTo NOTIFY changed)
    Q_PROPERTY(QVariant summary READ qmlSummary NOTIFY changed)
    Q_PROPERTY(QVariant taxReport READ qmlTaxReport NOTIFY changed)
    Q_PROPERTY(QVariantList topProducts READ qmlTopProducts NOTIFY changed)
    Q_PROPERTY(QVariantList trend READ qmlTrend NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool topProductsLoading READ topProductsLoading NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(double cashOut READ cashOut NOTIFY changed)
    Q_PROPERTY(QVariant grossProfit READ qmlGrossProfit NOTIFY changed)
    Q_PROPERTY(QVariant netProfit READ qmlNetProfit NOTIFY changed)
    // Written by the screen on every build; neither notifies nor loads.
    Q_PROPERTY(bool taxEnabled READ taxEnabled WRITE setTaxEnabled)

public:
    static const QStringList kPeriods; // "today", "week", "month", "custom"

    // On the shared HTTP client. A period outside kPeriods is "today"; none custom texts are
    // "". taxEnabled: whether the shop charges tax, so the first load already asks for the tax
    // report. The first load starts at once.
    ReportsProvider(std::optional<QString> period, std::optional<QString> customFrom, std::optional<QString> customTo,
                    QString shopTimeZone, bool taxEnabled, QObject *parent = nullptr);
    ReportsProvider(std::optional<QString> period, std::optional<QString> customFrom, std::optional<QString> customTo,
                    QString shopTimeZone, bool taxEnabled, HttpClient &client, QObject *parent = nullptr);
    ~ReportsProvider() override;

    QString period() const { return m_period; }
    QString customFrom() const { return m_customFrom; }
    QString customTo() const { return m_customTo; }
    const std::optional<ReportSummary> &summary() const { return m_summary; }
    const std::optional<TaxReport> &taxReport() const { return m_taxReport; }
    const QList<TopProduct> &topProducts() const { return m_topProducts; }
    const QList<DailyTrendDay> &trend() const { return m_trend; }
    bool loading() const { return m_loading; }
    bool topProductsLoading() const { return m_topProductsLoading; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool taxEnabled() const { return m_taxEnabled; }
    void setTaxEnabled(bool enabled) { m_taxEnabled = enabled; }
    bool isDisposed() const { return m_disposed; }

    // The summary's cash out when the server computed it, else its expenses; 0 without one.
    double cashOut() const;
    // The summary's own figure when present, else its total profit; none without a summary.
    std::optional<double> grossProfit() const;
    std::optional<double> netProfit() const;

    // (from, to) of the current period, from the shop clock at this moment.
    std::pair<QString, QString> range() const;

    // Loads the figures of the current range; never throws.
    QCoro::Task<void> fetchAll();
    Q_INVOKABLE void refresh();
    // "today", "week" or "month" (also the current one): the custom texts are emptied and the
    // figures load. Anything else, "custom" included, changes nothing.
    Q_INVOKABLE void setPeriod(const QString &period);
    // Calendar days "YYYY-MM-DD", stored as given; the period becomes "custom".
    Q_INVOKABLE void setCustomRange(const QString &from, const QString &to);
    // Empties every figure of the old store, then loads.
    Q_INVOKABLE void resetForStoreSwitch();
    // Stops notifying; answers still on their way are dropped.
    Q_INVOKABLE void dispose();

signals:
    void changed();

private:
    struct Load {
        int generation = 0;
        std::exception_ptr firstFailure;
    };

    static bool current(const QPointer<ReportsProvider> &self, int generation);
    QCoro::Task<void> loadSummary(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, QString from, QString to);
    QCoro::Task<void> loadTopProducts(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, QString from,
                                      QString to);
    QCoro::Task<void> loadTrend(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, bool ranged, QString from,
                                QString to);
    QCoro::Task<void> loadTax(QPointer<ReportsProvider> self, std::shared_ptr<Load> load, QString from, QString to);
    static void keepFailure(Load &load, std::exception_ptr failure, const char *what);
    void notify();

    QVariant qmlSummary() const;
    QVariant qmlTaxReport() const;
    QVariantList qmlTopProducts() const;
    QVariantList qmlTrend() const;
    QVariant qmlError() const;
    QVariant qmlGrossProfit() const;
    QVariant qmlNetProfit() const;

    ReportsApiService m_api;
    QString m_zone;
    QString m_period = QStringLiteral("today");
    QString m_customFrom;
    QString m_customTo;
    std::optional<ReportSummary> m_summary;
    std::optional<TaxReport> m_taxReport;
    QList<TopProduct> m_topProducts;
    QList<DailyTrendDay> m_trend;
    bool m_loading = true;
    bool m_topProductsLoading = true;
    ShownText m_error;
    bool m_taxEnabled = false;
    int m_generation = 0;
    bool m_disposed = false;
};

} // namespace tillora
