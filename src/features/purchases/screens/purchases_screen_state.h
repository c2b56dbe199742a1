#pragma once

#include "core/providers/list_screen_state.h"
#include "domain/stock_purchase.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace tillora {

class LocationNavigator;
class PurchasesProvider;

// "/purchases", the shop's stock purchases, beside its own PurchasesProvider: the figure
// cards, the range row, the card texts of loaded and waiting purchases, the presets, the wide
// filter panel, the selection for a bulk payment and its bar, and the way to a purchase, the
// new-purchase form and the suppliers. It refreshes the provider when the sync engine delivers
// any outbox row and resets it after a store switch, in both cases only while the screen is
// shown. The view (PurchasesScreen.qml) only binds.
class PurchasesScreenState : public PagedListScreenState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchasesProvider *provider READ provider CONSTANT)
    // Owner, admin and stock manager, read once: the figures and the range total...
    Q_PROPERTY(bool canSeeStats READ canSeeStats CONSTANT)
    // ...and new purchases, the suppliers and bulk payment.
    Q_PROPERTY(bool canCreate READ canCreate CONSTANT)

public:
    using BulkPaySheet = std::function<QCoro::Task<std::optional<QString>>(
        QObject *context, int count, std::optional<QString> country, QString language, double total)>;

    // Bottom room kept for the bulk-pay bar while selecting: one row from 640, two below.
    static constexpr int kBarRoomWide = 76;
    static constexpr int kBarRoomNarrow = 120;

    // On the app's services: the signed-in user (roles and shop zone), the router and the sync
    // engine, each when there is one.
    explicit PurchasesScreenState(QObject *parent = nullptr);
    ~PurchasesScreenState() override;

    PurchasesProvider *provider() const { return m_provider; }
    bool canSeeStats() const { return m_canSeeStats; }
    bool canCreate() const { return m_canCreate; }
    // Tests replace the sheet and the router.
    void setBulkPaySheet(BulkPaySheet sheet) { m_bulkPaySheet = std::move(sheet); }
    void setNavigator(LocationNavigator *navigator) { m_navigator = navigator; }

    // The three figure cards: { label, value, caption, tone, hint }; none without the right.
    Q_INVOKABLE QVariantList figures() const;
    // "3 ENTRIES", "RANGE TOTAL:" and the range's amount (0 without a range summary).
    Q_INVOKABLE QString entriesCaption() const;
    Q_INVOKABLE QString rangeTotalCaption() const;
    Q_INVOKABLE QString rangeTotalAmount() const;
    // The select-to-pay chip: may create, not selecting, something on the page owes money.
    Q_INVOKABLE bool selectToPayShown() const;
    // Purchase card i: { id, title, status, meta (list), amount, due (empty when paid), notes,
    // payable, selected }.
    Q_INVOKABLE QVariantMap row(int index) const;
    // A waiting purchase's card from its stored payload and the outbox row's total:
    // { title, items, amount }.
    Q_INVOKABLE QVariantMap pendingCard(const QVariant &payload, double totalAmount) const;
    // The bulk-pay bar: "2 purchases selected", the total, and the select-all label.
    Q_INVOKABLE QString bulkCountText() const;
    Q_INVOKABLE QString bulkTotalText() const;
    Q_INVOKABLE QString selectAllLabel() const;
    Q_INVOKABLE bool canPay() const;

    // A tap or the row cursor's open: while selecting, a payable purchase is ticked or unticked
    // (others do nothing); otherwise its detail opens.
    Q_INVOKABLE void openPurchase(int index);
    // A long press: selection mode with this purchase, when allowed and it owes money.
    Q_INVOKABLE void longPress(int index);
    // Back while selecting leaves selection mode and counts as handled.
    Q_INVOKABLE bool back();
    Q_INVOKABLE void openNew();
    Q_INVOKABLE void openSuppliers();
    Q_INVOKABLE void bulkPay();

private:
    QCoro::Task<void> runBulkPay();
    std::optional<StockPurchase> purchaseAt(int index) const;
    LocationNavigator *navigator() const;

    bool m_canSeeStats = false;
    bool m_canCreate = false;
    PurchasesProvider *m_provider;
    LocationNavigator *m_navigator = nullptr;
    BulkPaySheet m_bulkPaySheet;
};

} // namespace tillora
