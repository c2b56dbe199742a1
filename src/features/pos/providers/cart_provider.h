#pragma once

#include "core/utils/tax.h"
#include "domain/cart_item.h"
#include "domain/json_writer.h"
#include "domain/shop_tax.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QJsonObject;

namespace tillora {

class JsonReader;
class Preferences;

// A cart held aside while another one is active: a value, replaced as a whole.
struct ParkedCart {
    std::optional<QString> label;
    qint64 createdAt = 0; // ms since the epoch
    QList<CartItem> items;
    double discount = 0;
    std::optional<QString> customerId;

    bool operator==(const ParkedCart &) const = default;
};

// One cart as the tabs and the held-carts rail show it.
struct CartSummary {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QVariant label READ qmlLabel CONSTANT)
    Q_PROPERTY(int index MEMBER index CONSTANT)
    Q_PROPERTY(double itemCount MEMBER itemCount CONSTANT)
    Q_PROPERTY(double total MEMBER total CONSTANT)
    Q_PROPERTY(bool isActive MEMBER isActive CONSTANT)

public:
    QString id;
    std::optional<QString> label;
    int index = 0;        // 1-based position in the tab order
    double itemCount = 0; // sum of the line quantities
    double total = 0;     // under the current tax mode and this cart's own discount
    bool isActive = false;

    bool operator==(const CartSummary &) const = default;

private:
    QVariant qmlLabel() const { return label ? QVariant(*label) : QVariant(); }
};

// Tax and amount to pay of a list of lines: each line's unit price, quantity and tax rate, in
// line order, with one cart-level discount.
SaleTaxResult cartTotals(const QList<CartItem> &lines, TaxMode taxMode, double discount);
double cartTotal(const QList<CartItem> &lines, TaxMode taxMode, double discount);
double cartItemCount(const QList<CartItem> &lines);

// The counter's state: the active cart's lines, up to two parked carts, their tab order, the
// discount, the tax mode and the recently sold product ids. One per sale screen.
//
// Every change notifies (changed) and then saves the whole counter as the draft
// "pos_cart_draft". Draft writes are coalesced onto the event loop: a burst of changes writes
// once, and the last change's draft is always the one that stands. The file itself is written
// on the preferences' own thread, off the path of the next scan. A pending write is done when
// the app quits and at destruction too, so leaving right after a change loses nothing.
//
// The draft of an earlier run is restored once, on the first turn of the event loop after
// construction; draftRestored turns true (and draftRestoredChanged fires once) when that
// attempt has ended, whatever its outcome.
class CartProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList items READ qmlItems NOTIFY changed)
    Q_PROPERTY(QStringList lineIds READ lineIds NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(bool isCounterEmpty READ isCounterEmpty NOTIFY changed)
    Q_PROPERTY(double itemCount READ itemCount NOTIFY changed)
    Q_PROPERTY(double subtotal READ subtotal NOTIFY changed)
    Q_PROPERTY(double total READ total NOTIFY changed)
    Q_PROPERTY(double taxTotal READ taxTotal NOTIFY changed)
    Q_PROPERTY(QStringList cartOrder READ cartOrder NOTIFY changed)
    Q_PROPERTY(int cartCount READ cartCount NOTIFY changed)
    Q_PROPERTY(QVariantList cartSummaries READ qmlCartSummaries NOTIFY changed)
    Q_PROPERTY(QString activeCartId READ activeCartId NOTIFY changed)
    Q_PROPERTY(double discount READ discount NOTIFY changed)
    Q_PROPERTY(QVariant customerId READ qmlCustomerId NOTIFY changed)
    Q_PROPERTY(QVariant label READ qmlLabel NOTIFY changed)
    Q_PROPERTY(QString taxMode READ qmlTaxMode NOTIFY changed)
    Q_PROPERTY(QStringList recentProductIds READ recentProductIds NOTIFY changed)
    Q_PROPERTY(bool draftRestored READ isDraftRestored NOTIFY draftRestoredChanged)

public:
    static constexpr double kMaxLineQuantity = 10000;
    static constexpr int kMaxCarts = 3;
    static constexpr qint64 kDraftMaxAgeMs = 12LL * 60 * 60 * 1000;
    static constexpr int kMinRecentProducts = 6;
    static const QString kDraftKey;          // "pos_cart_draft"
    static const QString kRecentProductsKey; // "pos_recent_product_ids"
    static const QString kActiveStoreKey;    // "active_store_id"

    // On the process-wide preferences store.
    explicit CartProvider(QObject *parent = nullptr);
    explicit CartProvider(Preferences &preferences, QObject *parent = nullptr);
    ~CartProvider() override;

    // ---- the active cart
    // Merges into the first line of the same product (quantity summed, capped at 10000; stock,
    // tax rate and loose-good flag from this call) or appends a line whose id is the product id.
    // A quantity that is not above 0 adds nothing.
    void addItem(const QString &productId, const QString &productName, const std::optional<QString> &imageUrl,
                 double unitPrice, std::optional<double> originalUnitPrice, std::optional<double> costPrice,
                 double quantity, double stock, const QString &unit, bool isLooseGood, double taxRate);
    // 0 or less removes the line; otherwise rounded to 3 decimals and capped at 10000. An
    // unknown line id (with a positive quantity) or a quantity that is not a number does nothing.
    Q_INVOKABLE void updateQuantity(const QString &lineId, double quantity);
    // Removes every line with that id; commits even when none matched.
    Q_INVOKABLE void removeItem(const QString &lineId);
    // A custom-amount line ("quick-<ms>-<n>", 1 pcs, no stock limit, price in cents); an amount
    // that is not a finite number above 0 adds nothing. Quick lines never merge.
    Q_INVOKABLE void addQuickItem(const QString &name, double amount, double taxRate);
    // Clamped to [0, subtotal]; a value that is not a number does nothing.
    Q_INVOKABLE void setDiscount(double amount);
    // Notifies only when the mode changes; the draft does not hold the mode.
    void setTaxMode(TaxMode mode);
    // The first line of that product gets the stock; nothing without such a line.
    void syncLineStock(const QString &productId, double stock);
    // Every matching line of every cart gets the catalogue's stock; commits only on a change.
    void syncStockFromCatalog(const QHash<QString, double> &stockByProductId);

    // ---- the carts
    Q_INVOKABLE void newCart();
    Q_INVOKABLE void switchCart(const QString &cartId);
    Q_INVOKABLE void closeCart(const QString &cartId);
    Q_INVOKABLE void resetAllCarts();
    Q_INVOKABLE void addRecentProducts(const QStringList &productIds);
    // No notification is sent afterwards; changes are still saved to the draft.
    Q_INVOKABLE void dispose();

    // ---- reading
    QList<CartItem> items() const { return m_items; }
    QStringList lineIds() const;
    // The catalogue products on the lines of every cart, active and parked.
    QSet<QString> productIds() const;
    std::optional<CartItem> itemFor(const QString &lineId) const;
    Q_INVOKABLE double getQuantity(const QString &productId) const;
    bool isEmpty() const { return m_items.isEmpty(); }
    bool isCounterEmpty() const;
    double itemCount() const { return cartItemCount(m_items); }
    double subtotal() const;
    SaleTaxResult totals() const { return cartTotals(m_items, m_taxMode, m_discount); }
    double total() const { return totals().total; }
    double taxTotal() const { return totals().tax; }
    QStringList cartOrder() const { return m_cartOrder; }
    int cartCount() const { return static_cast<int>(m_cartOrder.size()); }
    QList<CartSummary> cartSummaries() const;
    // Ids of the parked carts (any order); with the active id they make up the cart order.
    QStringList parkedCartIds() const { return m_parked.keys(); }
    QString activeCartId() const { return m_activeCartId; }
    double discount() const { return m_discount; }
    std::optional<QString> customerId() const { return m_customerId; }
    std::optional<QString> label() const { return m_label; }
    qint64 createdAt() const { return m_createdAt; }
    TaxMode taxMode() const { return m_taxMode; }
    QStringList recentProductIds() const { return m_recentProductIds; }
    bool isDraftRestored() const { return m_draftRestored; }

signals:
    void changed();
    // Once, when the restore attempt has ended.
    void draftRestoredChanged();

private:
    struct DraftSnapshot {
        bool anyLines = false;
        QString activeCartId;
        QList<OrderedJson> carts;
    };

    void commit();
    void notify();
    ParkedCart snapshotActive() const;
    void becomeEmpty(const QString &cartId);
    void becomeCart(const QString &cartId, const ParkedCart &cart);
    QString nextQuickLineId() const;
    qint64 nowMs() const;

    void saveDraft();
    void flushDraft();
    void restoreDraft();
    void applyStoredDraft();
    ParkedCart readCart(const JsonReader &reader) const;
    void loadRecentProducts();

    QVariantList qmlItems() const;
    QVariantList qmlCartSummaries() const;
    QVariant qmlCustomerId() const;
    QVariant qmlLabel() const;
    QString qmlTaxMode() const { return taxModeWire(m_taxMode); }

    QPointer<Preferences> m_preferences;

    QList<CartItem> m_items;
    double m_discount = 0;
    std::optional<QString> m_customerId;
    TaxMode m_taxMode = TaxMode::none;
    QString m_activeCartId;
    std::optional<QString> m_label;
    qint64 m_createdAt = 0;
    QHash<QString, ParkedCart> m_parked;
    QStringList m_cartOrder;
    QStringList m_recentProductIds;
    bool m_disposed = false;
    bool m_draftRestored = false;

    std::optional<DraftSnapshot> m_pendingDraft;
    bool m_flushScheduled = false;
};

} // namespace tillora
