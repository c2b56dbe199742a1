/*
 * Presents the carts of a CartProvider as tabs and chips and passes the user's actions back to it.
 * Nothing about the carts is cached: each property is worked out from the provider when read, and
 * the changed signal, sent on a change of provider, cart data or language, tells the view to read
 * again. Closing is a coroutine, since it may have to wait for an answer, and state and provider
 * can both disappear during that wait.
 */
#include "cart_tabs_state.h"

#include "core/services/follow_language.h"
#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "platform/detached_task.h"
#include "core/widgets/confirmation_dialog.h"
#include "features/pos/providers/cart_provider.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <cmath>

namespace tillora {

namespace {

// Gives a copy of the summary, or none when there is no cart provider or no cart has this id.
std::optional<CartSummary> summaryOf(const CartProvider *cart, const QString &cartId)
{
    if (!cart)
        return std::nullopt;
    for (const CartSummary &summary : cart->cartSummaries())
        if (summary.id == cartId)
            return summary;
    return std::nullopt;
}

QVariantMap tabOf(const CartSummary &summary, const QString &language)
{
    return {{QStringLiteral("id"), summary.id},
            {QStringLiteral("title"), cartTitle(summary)},
            {QStringLiteral("totalText"), summary.itemCount > 0 ? formatTotal(summary.total, language) : QString()},
            {QStringLiteral("itemCount"), summary.itemCount},
            {QStringLiteral("isActive"), summary.isActive}};
}

} // namespace

QString cartCountText(double itemCount)
{
    if (std::isfinite(itemCount) && itemCount == std::trunc(itemCount))
        return QString::number(itemCount, 'f', 0);
    return QString::number(itemCount, 'f', 2);
}

QString cartTitle(const CartSummary &summary)
{
    // An empty label counts as no label, so a cart with index 2 is then titled "#2".
    if (summary.label && !summary.label->isEmpty())
        return *summary.label;
    return QStringLiteral("#") + QString::number(summary.index);
}

CartTabsState::CartTabsState(QObject *parent) : QObject(parent)
{
    // The tabs' totals and the tooltip are written when read, in the interface language.
    followLanguage(this, &CartTabsState::changed);
}

void CartTabsState::setCart(CartProvider *cart)
{
    if (m_cart == cart)
        return;
    // Without this the previous provider would go on triggering changed after being replaced.
    disconnect(m_cartConnection);
    m_cart = cart;
    if (cart)
        m_cartConnection = connect(cart, &CartProvider::changed, this, &CartTabsState::changed);
    emit cartChanged();
    // The tabs, chips and limit properties notify through changed, not cartChanged, so both
    // signals are needed.
    emit changed();
}

QVariantList CartTabsState::tabs() const
{
    QVariantList out;
    if (!m_cart)
        return out;
    const QString language = interfaceLanguage();
    for (const CartSummary &summary : m_cart->cartSummaries())
        out.append(tabOf(summary, language));
    return out;
}

QVariantList CartTabsState::heldChips() const
{
    QVariantList out;
    if (!m_cart || m_cart->isCounterEmpty())
        return out;
    const QString language = interfaceLanguage();
    for (const CartSummary &summary : m_cart->cartSummaries())
        if (!summary.isActive)
            out.append(tabOf(summary, language));
    return out;
}

bool CartTabsState::isSingle() const
{
    return !m_cart || m_cart->cartCount() <= 1;
}

bool CartTabsState::isAtLimit() const
{
    return m_cart && m_cart->cartCount() >= CartProvider::kMaxCarts;
}

QString CartTabsState::newCartTooltip() const
{
    // The 3 is written out here, not taken from CartProvider::kMaxCarts, so the two must be
    // changed together.
    if (isAtLimit())
        return trParams(QStringLiteral("pos.cartLimit"), {{QStringLiteral("count"), QStringLiteral("3")}});
    return tr("pos.newCart");
}

void CartTabsState::newCart()
{
    if (!m_cart || isAtLimit())
        return;
    // Comparing the count before and after shows whether a cart was really added. m_cart is tested
    // again because it is a QPointer and turns null if the provider is destroyed during the call.
    const int before = m_cart->cartCount();
    m_cart->newCart();
    if (m_cart && m_cart->cartCount() > before)
        emit newCartOpened();
}

void CartTabsState::switchCart(const QString &cartId)
{
    if (m_cart)
        m_cart->switchCart(cartId);
}

void CartTabsState::requestClose(const QString &cartId)
{
    QCoro::Task<void> closing = runClose(cartId);
    runDetached(std::move(closing), QStringLiteral("cart tabs: close"));
}

// Takes the id by value: the coroutine can outlive the call to requestClose, and a reference to
// the caller's string would then dangle.
QCoro::Task<void> CartTabsState::runClose(QString cartId)
{
    QCoro::Task<bool> closing = close(std::move(cartId));
    co_await std::move(closing);
}

QCoro::Task<bool> CartTabsState::close(QString cartId)
{
    QPointer<CartTabsState> self(this);
    const std::optional<CartSummary> summary = summaryOf(m_cart, cartId);
    if (!summary)
        co_return false;
    // An empty cart is closed without a question.
    if (summary->itemCount != 0) {
        const QString message =
            trCount(QStringLiteral("pos.closeCartConfirm"), summary->itemCount,
                    {{QStringLiteral("count"), cartCountText(summary->itemCount)}});
        bool confirmed = false;
        if (m_confirm) {
            QCoro::Task<bool> asking = m_confirm(message);
            confirmed = co_await std::move(asking);
        } else {
            ConfirmationDialogState::Options options;
            options.title = tr("pos.closeCartTitle");
            options.message = message;
            options.confirmText = tr("pos.closeCart");
            options.variant = ConfirmationDialogState::Variant::Destructive;
            // The dialog needs an object to find its window by; this state stands in while no view
            // is set or the view is gone.
            QCoro::Task<bool> asking = showConfirmationDialog(m_view ? m_view.data() : this, std::move(options));
            confirmed = co_await std::move(asking);
        }
        // self must be tested first: if the state died while the question was open, reading m_cart
        // would touch freed memory.
        if (!self || !confirmed || !m_cart)
            co_return false;
    }
    // Goes by id, not position, so carts opened or closed during the question do not redirect it.
    m_cart->closeCart(cartId);
    co_return true;
}

} // namespace tillora
