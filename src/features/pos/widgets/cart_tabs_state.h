#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoroTask>

#include <functional>

namespace tillora {

class CartProvider;
struct CartSummary;

// The item count in the close question: whole numbers without decimals ("3"), any other with
// exactly two ("2.50"). Not the locale's number format: the question quotes the cart's count.
QString cartCountText(double itemCount);
// A tab's and a held-cart chip's title: the cart's label, else "#" and its 1-based position.
QString cartTitle(const CartSummary &summary);

// What the cart tabs show and do, over the screen's CartProvider: one tab per open cart, the
// new-cart button (refused at the limit of three carts) and closing a cart, which asks first
// while the cart still holds goods.
class CartTabsState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tillora::CartProvider *cart READ cart WRITE setCart NOTIFY cartChanged)
    // An item of the window the close question opens in.
    Q_PROPERTY(QObject *view READ view WRITE setView NOTIFY cartChanged)
    // Each: id, title, totalText ("" while the cart has no lines), itemCount, isActive.
    Q_PROPERTY(QVariantList tabs READ tabs NOTIFY changed)
    Q_PROPERTY(bool single READ isSingle NOTIFY changed)
    Q_PROPERTY(bool atLimit READ isAtLimit NOTIFY changed)
    Q_PROPERTY(QString newCartTooltip READ newCartTooltip NOTIFY changed)
    // The held carts (not active) as chips, or none while the counter is empty.
    Q_PROPERTY(QVariantList heldChips READ heldChips NOTIFY changed)

public:
    // Asks the close question with this message; true only on an explicit confirmation.
    using Confirm = std::function<QCoro::Task<bool>(QString message)>;

    explicit CartTabsState(QObject *parent = nullptr);

    CartProvider *cart() const { return m_cart; }
    void setCart(CartProvider *cart);
    QObject *view() const { return m_view; }
    void setView(QObject *view) { m_view = view; }
    // Tests: the question without a window.
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }

    QVariantList tabs() const;
    QVariantList heldChips() const;
    bool isSingle() const;
    bool isAtLimit() const;
    QString newCartTooltip() const;

    // Opens a new, empty cart as the active one; emits newCartOpened when one was opened.
    Q_INVOKABLE void newCart();
    Q_INVOKABLE void switchCart(const QString &cartId);
    // Closes the cart, asking first while it holds goods; a dismissal keeps it.
    Q_INVOKABLE void requestClose(const QString &cartId);
    QCoro::Task<bool> close(QString cartId);

signals:
    void cartChanged();
    void changed();
    void newCartOpened();

private:
    QCoro::Task<void> runClose(QString cartId);

    QPointer<CartProvider> m_cart;
    QPointer<QObject> m_view;
    QMetaObject::Connection m_cartConnection;
    Confirm m_confirm;
};

} // namespace tillora
