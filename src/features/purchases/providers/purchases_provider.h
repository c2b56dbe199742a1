#pragma once

#include "core/network/shown_text.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace tillora {

class HttpClient;

// The purchases list's state: the filters (date preset or custom range, payment status,
// search, page), the loaded page with its counts, the four figures (today, this month, all
// time's outstanding, the chosen range), and the selection of purchases to pay in one go.
//
// The selection covers the loaded page only: a page, preset, range, status, search or filter
// reset empties it, and after each page answer ids that are no longer payable there leave it.
// So the count, the total and the ids a bulk payment sends always agree.
//
// List fetches and figure fetches each bump their own generation: only the newest run of each
// kind stores its answers and sends its closing notification. After dispose() (or
// destruction) nothing notifies and answers still on their way are dropped.
class PurchasesProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The purchases screen creates its state.")
    Q_PROPERTY(QString preset READ preset NOTIFY changed)
    Q_PROPERTY(QString customFrom READ customFrom NOTIFY changed)
    Q_PROPERTY(QString customTo READ customTo NOTIFY changed)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QString search READ search NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(QVariantList purchases READ qmlPurchases NOTIFY changed)
    Q_PROPERTY(int purchaseCount READ purchaseCount NOTIFY changed)
    Q_PROPERTY(qint64 total READ total NOTIFY changed)
    Q_PROPERTY(qint64 totalPages READ totalPages NOTIFY changed)
    Q_PROPERTY(QVariant todaySummary READ qmlTodaySummary NOTIFY changed)
    Q_PROPERTY(QVariant monthSummary READ qmlMonthSummary NOTIFY changed)
    Q_PROPERTY(QVariant outstandingSummary READ qmlOutstandingSummary NOTIFY changed)
    Q_PROPERTY(QVariant rangeSummary READ qmlRangeSummary NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool loaded READ loaded NOTIFY changed)
    Q_PROPERTY(QVariant error READ qmlError NOTIFY changed)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)
    Q_PROPERTY(bool paying READ paying NOTIFY changed)
    Q_PROPERTY(double selectedTotal READ selectedTotal NOTIFY changed)
    Q_PROPERTY(bool allPayableSelected READ allPayableSelected NOTIFY changed)
    Q_PROPERTY(bool hasPayable READ hasPayable NOTIFY changed)
    Q_PROPERTY(bool hasActiveFilters READ hasActiveFilters NOTIFY changed)
    Q_PROPERTY(bool canSeeStats READ canSeeStats CONSTANT)

public:
    static inline const QString kAllStatuses = QStringLiteral("ALL");
    static constexpr int kPageSize = 20;

    using Range = std::pair<std::optional<QString>, std::optional<QString>>;

    // On the shared HTTP client. canSeeStats: the figures are asked for at all. The first list
    // and figure fetches start at once.
    PurchasesProvider(QString shopTimeZone, bool canSeeStats, QObject *parent = nullptr);
    PurchasesProvider(QString shopTimeZone, bool canSeeStats, HttpClient &client, QObject *parent = nullptr);
    ~PurchasesProvider() override;

    QString shopTimeZone() const { return m_zone; }
    bool canSeeStats() const { return m_canSeeStats; }
    QString preset() const { return m_preset; }
    QString customFrom() const { return m_customFrom; }
    QString customTo() const { return m_customTo; }
    QString statusFilter() const { return m_statusFilter; }
    QString search() const { return m_search; }
    int page() const { return m_page; }
    const QList<StockPurchase> &purchases() const { return m_purchases; }
    int purchaseCount() const { return int(m_purchases.size()); }
    qint64 total() const { return m_total; }
    qint64 totalPages() const { return m_totalPages; }
    const std::optional<StockPurchaseSummary> &todaySummary() const { return m_todaySummary; }
    const std::optional<StockPurchaseSummary> &monthSummary() const { return m_monthSummary; }
    const std::optional<StockPurchaseSummary> &outstandingSummary() const { return m_outstandingSummary; }
    const std::optional<StockPurchaseSummary> &rangeSummary() const { return m_rangeSummary; }
    bool loading() const { return m_loading; }
    bool loaded() const { return m_loaded; }
    std::optional<QString> error() const { return m_error.optionalText(); }
    bool selecting() const { return m_selecting; }
    // In the order they were selected.
    QStringList selectedIds() const { return m_selected; }
    bool paying() const { return m_paying; }

    // The loaded purchases that still owe money (outstanding above 0 to the cent), in list order.
    QList<StockPurchase> payable() const;
    bool hasPayable() const;
    // What the selected payable purchases owe, to 2 decimals.
    double selectedTotal() const;
    bool allPayableSelected() const;
    // False only for this month, every status and a blank search.
    bool hasActiveFilters() const;
    Q_INVOKABLE bool isSelected(const QString &id) const { return m_selected.contains(id); }

    // "custom": the custom texts, an empty one giving none. Otherwise the shop's day ends at
    // 23:59:59.999 and starts at 00:00 of today, six days before ("week"), the 1st ("month"),
    // 1 January ("year"); any other text is today.
    Range rangeForPreset(const QString &preset) const;

    // Never throw.
    QCoro::Task<void> fetch();
    QCoro::Task<void> fetchStatic();
    // Both at once; completes when both have.
    QCoro::Task<void> refresh();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void retry();

    Q_INVOKABLE void setPreset(const QString &preset);
    Q_INVOKABLE void applyCustomRange(const QString &from, const QString &to);
    Q_INVOKABLE void setCustomRange(const QString &from, const QString &to);
    Q_INVOKABLE void setSearch(const QString &text);
    Q_INVOKABLE void setStatusFilter(const QString &status);
    Q_INVOKABLE void setPage(int page);
    Q_INVOKABLE void clearFilters();
    // The page and figures cleared, selection mode left, default filters loaded again.
    Q_INVOKABLE void resetForStoreSwitch();

    Q_INVOKABLE void startSelecting();
    Q_INVOKABLE void startSelecting(const QString &id);
    Q_INVOKABLE void cancelSelecting();
    // Callers check the purchase is payable.
    Q_INVOKABLE void toggleSelected(const QString &id);
    Q_INVOKABLE void toggleSelectAll();

    // Pays every selected purchase with one tender: on success the selection ends and the
    // list and figures are loaded again before the server's answer is returned; a failure
    // reaches the caller with the selection kept.
    QCoro::Task<BulkPayResult> paySelected(QString paymentMethod);

    Q_INVOKABLE void dispose();

signals:
    void changed();

private:
    struct Run {
        int generation = 0;
        std::exception_ptr pageFailure;
    };

    static bool listCurrent(const QPointer<PurchasesProvider> &self, int generation);
    static bool staticCurrent(const QPointer<PurchasesProvider> &self, int generation);
    QCoro::Task<void> loadPage(QPointer<PurchasesProvider> self, std::shared_ptr<Run> run, PurchaseListQuery query);
    QCoro::Task<void> loadRangeSummary(QPointer<PurchasesProvider> self, std::shared_ptr<Run> run, Range range);
    QCoro::Task<void> loadFigure(QPointer<PurchasesProvider> self, int generation, Range range, int which);
    void startFetch();
    void filtersChanged();
    void dropUnpayableSelection();
    void notify();

    QVariantList qmlPurchases() const;
    QVariant qmlTodaySummary() const;
    QVariant qmlMonthSummary() const;
    QVariant qmlOutstandingSummary() const;
    QVariant qmlRangeSummary() const;
    QVariant qmlError() const;

    PurchasesApiService m_api;
    QString m_zone;
    bool m_canSeeStats = false;

    QString m_preset = QStringLiteral("month");
    QString m_customFrom;
    QString m_customTo;
    QString m_statusFilter = kAllStatuses;
    QString m_search;
    int m_page = 1;
    QList<StockPurchase> m_purchases;
    qint64 m_total = 0;
    qint64 m_totalPages = 1;
    std::optional<StockPurchaseSummary> m_todaySummary;
    std::optional<StockPurchaseSummary> m_monthSummary;
    std::optional<StockPurchaseSummary> m_outstandingSummary;
    std::optional<StockPurchaseSummary> m_rangeSummary;
    bool m_loading = false;
    bool m_loaded = false;
    int m_fetchGen = 0;
    int m_staticGen = 0;
    bool m_disposed = false;
    ShownText m_error;
    bool m_selecting = false;
    QStringList m_selected;
    bool m_paying = false;
};

} // namespace tillora
