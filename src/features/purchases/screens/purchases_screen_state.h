#pragma once

#include "core/widgets/refresh.h"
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
class SyncEngine;

// "/purchases", the shop's stock purchases, beside its own PurchasesProvider: the figure
// cards, the range row, the card texts of loaded and waiting purchases, the presets, the wide
// filter panel, the selection for a bulk payment and its bar, and the way to a purchase, the
// new-purchase form and the suppliers. It refreshes the provider when the sync engine delivers
// any outbox row and resets it after a store switch, in both cases only while the screen is
// shown. The view (PurchasesScreen.qml) only binds.
class PurchasesScreenState : public QObject, public Refreshable {
    Q_OBJECT
    Q_INTERFACES(tillora::Refreshable)
    QML_ELEMENT
    Q_PROPERTY(tillora::PurchasesProvider *provider READ provider CONSTANT)
    // The screen's item: what "shown" means, and where the sheet opens.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY viewChanged)
    // Owner, admin and stock manager, read once: the figures and the range total...
    Q_PROPERTY(bool canSeeStats READ canSeeStats CONSTANT)
    // ...and new purchases, the suppliers and bulk payment.
    Q_PROPERTY(bool canCreate READ canCreate CONSTANT)
    Q_PROPERTY(bool filtersOpen READ filtersOpen WRITE setFiltersOpen NOTIFY changed)
    // Follows AppStateProvider's store generation; a change from the one remembered (0 at
    // start) resets the provider after the frame.
    Q_PROPERTY(int storeGeneration READ storeGeneration WRITE setStoreGeneration NOTIFY changed)
    Q_PROPERTY(QVariantList presets READ presets CONSTANT)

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
    QObject *view() const { return m_view; }
    void setView(QObject *view);
    bool canSeeStats() const { return m_canSeeStats; }
    bool canCreate() const { return m_canCreate; }
    bool filtersOpen() const { return m_filtersOpen; }
    void setFiltersOpen(bool open);
    int storeGeneration() const { return m_storeGeneration; }
    void setStoreGeneration(int generation);
    // { key, label (upper case) } of "today", "week", "month", "year", "custom".
    QVariantList presets() const;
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

    // A preset pill: "custom" answers true, the caller then opens the range picker (from 768
    // the panel opens first); any other sets the preset.
    Q_INVOKABLE bool tapPreset(const QString &preset, bool wide);
    Q_INVOKABLE void toggleFilters();
    // The wide row's clear: every filter back to its start, and the panel closes.
    Q_INVOKABLE void clearFilters();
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
    Q_INVOKABLE void dispose();

    QCoro::Task<void> refresh() override;

signals:
    void changed();
    void viewChanged();

private:
    QCoro::Task<void> runBulkPay();
    std::optional<StockPurchase> purchaseAt(int index) const;
    bool shown() const;
    void onSynced();
    LocationNavigator *navigator() const;

    bool m_canSeeStats = false;
    bool m_canCreate = false;
    PurchasesProvider *m_provider;
    QPointer<SyncEngine> m_engine;
    QPointer<QObject> m_view;
    LocationNavigator *m_navigator = nullptr;
    BulkPaySheet m_bulkPaySheet;
    bool m_filtersOpen = false;
    int m_storeGeneration = 0;
    bool m_disposed = false;
};

} // namespace tillora
