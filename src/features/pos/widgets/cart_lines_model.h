#pragma once

#include "domain/cart_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class CartProvider;

// The one way a cart view raises or sets a line quantity: above 10000 nothing changes and the
// "line-cap" toast says so (10000 itself is allowed); otherwise the cart takes it (rounded to
// 3 decimals, the line removed at 0 or less). False when refused.
bool setLineQuantity(CartProvider &cart, const QString &lineId, double quantity, const QString &language);
// The typed text cut to its longest leading part of digits, one point and 3 decimals.
QString cutQuantityText(const QString &text);
// A typed quantity to commit: parsed, above 0, rounded to 3 decimals; none otherwise.
std::optional<double> typedQuantity(const QString &text);

// The active cart's lines for the cart views, keyed by line id. On every change of the cart
// it diffs the new lines against the rows it holds: a changed line is one dataChanged row, a
// new or removed line one inserted or removed row; only a reordering (a cart switch) resets.
// It also carries the summary texts and the line actions the cart views share.
class CartLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::CartProvider *cart READ cart WRITE setCart NOTIFY cartChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY countChanged)
    Q_PROPERTY(QString subtotalText READ subtotalText NOTIFY summaryChanged)
    Q_PROPERTY(QString totalText READ totalText NOTIFY summaryChanged)
    Q_PROPERTY(bool showExclusiveTax READ showExclusiveTax NOTIFY summaryChanged)
    Q_PROPERTY(bool showInclusiveTax READ showInclusiveTax NOTIFY summaryChanged)
    Q_PROPERTY(QString exclusiveTaxText READ exclusiveTaxText NOTIFY summaryChanged)
    Q_PROPERTY(QString taxAmountText READ taxAmountText NOTIFY summaryChanged)
    Q_PROPERTY(QString inclusiveTaxText READ inclusiveTaxText NOTIFY summaryChanged)
    // The dock's tape lists the newest line first; the other views keep the cart's order.
    Q_PROPERTY(bool newestFirst READ newestFirst WRITE setNewestFirst NOTIFY newestFirstChanged)
    // The id of the line added last ("" for an empty cart).
    Q_PROPERTY(QString newestLineId READ newestLineId NOTIFY summaryChanged)
    // "3 items", and "−৳10" while the cart has a discount ("" otherwise).
    Q_PROPERTY(QString itemsCountText READ itemsCountText NOTIFY summaryChanged)
    Q_PROPERTY(QString discountText READ discountText NOTIFY summaryChanged)
    // Another cart may be opened (fewer than 3); the limit's text while it may not.
    Q_PROPERTY(bool canOpenCart READ canOpenCart NOTIFY summaryChanged)
    Q_PROPERTY(QString cartLimitText READ cartLimitText NOTIFY summaryChanged)

public:
    enum Role {
        LineIdRole = Qt::UserRole + 1,
        ProductIdRole,
        ProductNameRole,
        ImageUrlRole,
        UnitPriceRole,
        HasListPriceRole,
        QuantityRole,
        UnitRole,
        UnitNameRole,
        IsLooseGoodRole,
        StepRole,
        OverstockRole,
        PriceTextRole,
        ListPriceTextRole,
        QuantityTextRole,
        EditTextRole,
        LineTotalTextRole,
        CompactPriceTextRole,
        OverstockTextRole,
    };

    explicit CartLinesModel(QObject *parent = nullptr);

    CartProvider *cart() const { return m_cart; }
    void setCart(CartProvider *cart);
    int count() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }
    const QList<CartItem> &lines() const { return m_lines; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString subtotalText() const;
    QString totalText() const;
    bool showExclusiveTax() const;
    bool showInclusiveTax() const;
    QString exclusiveTaxText() const;
    QString taxAmountText() const;
    QString inclusiveTaxText() const;
    bool newestFirst() const { return m_newestFirst; }
    void setNewestFirst(bool newestFirst);
    QString newestLineId() const;
    QString itemsCountText() const;
    QString discountText() const;
    bool canOpenCart() const;
    QString cartLimitText() const;

    // The line actions of the cart views.
    Q_INVOKABLE bool setLineQuantity(const QString &lineId, double quantity);
    Q_INVOKABLE void increment(const QString &lineId);
    Q_INVOKABLE void decrement(const QString &lineId);
    // The edit field's commit: a typed quantity above 0 goes through setLineQuantity.
    Q_INVOKABLE bool commitTypedQuantity(const QString &lineId, const QString &text);
    Q_INVOKABLE QString cutTyped(const QString &text) const { return cutQuantityText(text); }
    Q_INVOKABLE void remove(const QString &lineId);
    // Clear: closes the active cart at once.
    Q_INVOKABLE void clearCart();
    // The accessible label of a step button.
    Q_INVOKABLE static QString stepLabel(const QString &icon);

    // The quantity step of a line: 1, or the unit's first preset for a loose good.
    static double stepOf(const CartItem &line);

signals:
    void cartChanged();
    void countChanged();
    void summaryChanged();
    void newestFirstChanged();

private:
    void reload();
    void relabel();
    QString language() const;
    QString unitName(const QString &unit) const;
    QString taxLabel() const;

    QPointer<CartProvider> m_cart;
    QMetaObject::Connection m_connection;
    QList<CartItem> m_lines;
    bool m_newestFirst = false;
};

} // namespace tillora
