#pragma once

#include "core/providers/paged_list_provider.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <memory>
#include <optional>

namespace tillora {

class HttpClient;

// The purchases list's state on the shared paged-list holder: its own payment-status filter,
// the loaded page of purchases, the four figures (today, this month, all time's outstanding,
// the chosen range), and the selection of purchases to pay in one go.
//
// The selection covers the loaded page only: a page, preset, range, status, search or filter
// reset empties it, and after each page answer ids that are no longer payable there leave it.
// So the count, the total and the ids a bulk payment sends always agree.
class PurchasesProvider : public PagedListProvider {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The purchases screen creates its state.")
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY changed)
    Q_PROPERTY(QVariantList purchases READ qmlPurchases NOTIFY changed)
    Q_PROPERTY(int purchaseCount READ purchaseCount NOTIFY changed)
    Q_PROPERTY(QVariant todaySummary READ qmlTodaySummary NOTIFY changed)
    Q_PROPERTY(QVariant monthSummary READ qmlMonthSummary NOTIFY changed)
    Q_PROPERTY(QVariant outstandingSummary READ qmlOutstandingSummary NOTIFY changed)
    Q_PROPERTY(QVariant rangeSummary READ qmlRangeSummary NOTIFY changed)
    Q_PROPERTY(bool selecting READ selecting NOTIFY changed)
    Q_PROPERTY(QStringList selectedIds READ selectedIds NOTIFY changed)
    Q_PROPERTY(bool paying READ paying NOTIFY changed)
    Q_PROPERTY(double selectedTotal READ selectedTotal NOTIFY changed)
    Q_PROPERTY(bool allPayableSelected READ allPayableSelected NOTIFY changed)
    Q_PROPERTY(bool hasPayable READ hasPayable NOTIFY changed)
    Q_PROPERTY(bool canSeeStats READ canSeeStats CONSTANT)

public:
    static inline const QString kAllStatuses = QStringLiteral("ALL");
    static constexpr int kPageSize = 20;

    // On the shared HTTP client. canSeeStats: the figures are asked for at all. The first list
    // and figure fetches start at once.
    PurchasesProvider(QString shopTimeZone, bool canSeeStats, QObject *parent = nullptr);
    PurchasesProvider(QString shopTimeZone, bool canSeeStats, HttpClient &client, QObject *parent = nullptr);
    ~PurchasesProvider() override;

    bool canSeeStats() const { return m_canSeeStats; }
    QString statusFilter() const { return m_statusFilter; }
    const QList<StockPurchase> &purchases() const { return m_purchases; }
    int purchaseCount() const { return int(m_purchases.size()); }
    const std::optional<StockPurchaseSummary> &todaySummary() const { return m_todaySummary; }
    const std::optional<StockPurchaseSummary> &monthSummary() const { return m_monthSummary; }
    const std::optional<StockPurchaseSummary> &outstandingSummary() const { return m_outstandingSummary; }
    const std::optional<StockPurchaseSummary> &rangeSummary() const { return m_rangeSummary; }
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
    Q_INVOKABLE bool isSelected(const QString &id) const { return m_selected.contains(id); }

    Q_INVOKABLE void retry();
    Q_INVOKABLE void setStatusFilter(const QString &status);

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

protected:
    QCoro::Task<void> loadList(std::shared_ptr<Run> run, Range range) override;
    QCoro::Task<void> loadFigures(std::shared_ptr<Run> run) override;
    bool wantsFigures() const override { return m_canSeeStats; }
    bool rowsEmpty() const override { return m_purchases.isEmpty(); }
    bool ownFilterActive() const override { return m_statusFilter != kAllStatuses; }
    void clearOwnFilter() override { m_statusFilter = kAllStatuses; }
    void clearForStoreSwitch() override;
    void filtersChanged() override;

private:
    QCoro::Task<void> loadFigure(std::shared_ptr<Run> run, Range range, std::optional<StockPurchaseSummary> *slot);
    void dropUnpayableSelection();

    QVariantList qmlPurchases() const;
    QVariant qmlTodaySummary() const;
    QVariant qmlMonthSummary() const;
    QVariant qmlOutstandingSummary() const;
    QVariant qmlRangeSummary() const;

    PurchasesApiService m_api;
    bool m_canSeeStats = false;

    QString m_statusFilter = kAllStatuses;
    QList<StockPurchase> m_purchases;
    std::optional<StockPurchaseSummary> m_todaySummary;
    std::optional<StockPurchaseSummary> m_monthSummary;
    std::optional<StockPurchaseSummary> m_outstandingSummary;
    std::optional<StockPurchaseSummary> m_rangeSummary;
    bool m_selecting = false;
    QStringList m_selected;
    bool m_paying = false;
};

} // namespace tillora
