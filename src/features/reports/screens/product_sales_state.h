#pragma once

#include "core/network/shown_text.h"
#include "core/widgets/refresh.h"
#include "features/reports/data/reports_api_service.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <optional>

namespace tillora {

class HttpClient;
class LocationNavigator;

// "/reports/product-sales": the products sold in one range, loaded whole in one request and
// paged here, 15 rows a page, with the totals of all rows. The reports page's period state
// rides along only for the way back. A reload keeps the rows of an earlier load when it fails
// and brings the page back into range when the table got shorter. The view
// (ReportProductSalesScreen.qml) only binds.
class ProductSalesState : public QObject, public QQmlParserStatus, public Refreshable {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus tillora::Refreshable)
    // The route's range (null when absent: the server's default) and the reports page's state.
    Q_PROPERTY(QVariant from READ from WRITE setFrom NOTIFY routeChanged)
    Q_PROPERTY(QVariant to READ to WRITE setTo NOTIFY routeChanged)
    Q_PROPERTY(QString period MEMBER m_period NOTIFY routeChanged)
    Q_PROPERTY(QString customFrom MEMBER m_customFrom NOTIFY routeChanged)
    Q_PROPERTY(QString customTo MEMBER m_customTo NOTIFY routeChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    // "loading", "error", "empty" or "table".
    Q_PROPERTY(QString mode READ mode NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(int rowCount READ rowCount NOTIFY changed)
    // The rows of the page: [{ name, units, revenue, profit, profitNegative }].
    Q_PROPERTY(QVariantList pageRows READ pageRows NOTIFY changed)
    // Sums over every row: { units, revenue, profit, profitNegative }.
    Q_PROPERTY(QVariantMap totals READ totals NOTIFY changed)
    // "Page 2 of 3".
    Q_PROPERTY(QString pagerText READ pagerText NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)

public:
    static constexpr int kPageSize = 15;
    static constexpr int kMinTableWidth = 560;

    // For QML: loads once the view is complete, on the shared client and router.
    explicit ProductSalesState(QObject *parent = nullptr);
    // For C++ owners: loads at once.
    ProductSalesState(std::optional<QString> from, std::optional<QString> to, QString period, QString customFrom,
                      QString customTo, HttpClient &client, QObject *parent = nullptr);
    ~ProductSalesState() override;

    QVariant from() const { return m_from ? QVariant(*m_from) : QVariant(); }
    void setFrom(const QVariant &value);
    QVariant to() const { return m_to ? QVariant(*m_to) : QVariant(); }
    void setTo(const QVariant &value);
    bool loading() const { return m_loading; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    QString mode() const;
    int page() const { return m_page; }
    int totalPages() const;
    int rowCount() const { return int(m_rows.size()); }
    const QList<ProductSaleRow> &rows() const { return m_rows; }
    QVariantList pageRows() const;
    QVariantMap totals() const;
    QString pagerText() const;
    bool canPrevious() const { return m_page > 1; }
    bool canNext() const { return m_page < totalPages(); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }

    // Loads the whole table; never throws.
    QCoro::Task<void> load();
    Q_INVOKABLE void reload();
    // The page before or after; nothing at either end. No request is sent.
    Q_INVOKABLE void previousPage();
    Q_INVOKABLE void nextPage();
    // The reports page on the period it came from (the location is replaced).
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void routeChanged();
    void changed();

private:
    void start(HttpClient &client);
    void clampPage();
    QVariant qmlError() const { return m_error.isEmpty() ? QVariant() : QVariant(m_error.text()); }

    std::optional<ReportsApiService> m_api;
    LocationNavigator *m_navigator = nullptr;
    std::optional<QString> m_from;
    std::optional<QString> m_to;
    QString m_period;
    QString m_customFrom;
    QString m_customTo;
    QList<ProductSaleRow> m_rows;
    bool m_loading = true;
    int m_page = 1;
    ShownText m_error;
    int m_generation = 0;
    bool m_disposed = false;
};

} // namespace tillora
