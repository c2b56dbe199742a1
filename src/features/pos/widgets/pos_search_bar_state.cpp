/*
 * Works out what the sale screen's search bar shows from the catalogue, cart, keyboard and layout
 * inputs. The free functions decide from their arguments alone; figures() gathers those arguments
 * afresh on each read, so no derived value is stored that could go stale. Every input setter emits
 * inputsChanged, which the constructor chains to changed. The providers, the keyboard and the
 * locale feed the same changed signal, so one notification makes QML read all derived properties
 * again.
 */
#include "pos_search_bar_state.h"

#include "core/services/translations.h"
#include "core/utils/i18n_params.h"
#include "core/utils/money.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

namespace tillora {

QString searchHintKey(bool cartHasLines)
{
    return cartHasLines ? QStringLiteral("pos.quickSearch") : QStringLiteral("pos.searchProducts");
}

QString quickActionsMode(qsizetype actionCount)
{
    // Zero and negative counts both give "none"; 1 gives "single" and 2 or more "menu".
    if (actionCount <= 0)
        return QStringLiteral("none");
    return actionCount == 1 ? QStringLiteral("single") : QStringLiteral("menu");
}

bool showLooseChips(const SearchBarFigures &figures)
{
    return figures.loose > 0;
}

bool showViewToggle(const SearchBarFigures &figures)
{
    // Tests the catalogue and not the listed count, so a search without hits (0 listed of 340)
    // keeps the toggle on screen.
    return figures.narrow && !figures.mobileView.isEmpty() && figures.catalogue > 0;
}

bool showChipRow(const SearchBarFigures &figures)
{
    return showLooseChips(figures) || showViewToggle(figures);
}

QString productCountText(const SearchBarFigures &figures)
{
    const QString count = QString::number(figures.listed);
    // With 12 listed of 340 both numbers go into the text; with 340 of 340 only the one count
    // does. QString::number adds no digit grouping, so 1200 stays "1200".
    if (figures.listed < figures.catalogue)
        return trParams(QStringLiteral("pos.itemsCountOf"),
                        {{QStringLiteral("count"), count}, {QStringLiteral("total"), QString::number(figures.catalogue)}})
            .toUpper();
    return trCount(QStringLiteral("pos.itemsCount"), double(figures.listed), {{QStringLiteral("count"), count}}).toUpper();
}

PosSearchBarState::PosSearchBarState(QObject *parent) : QObject(parent)
{
    // Chains signal to signal: a setter needs to emit only inputsChanged for the derived
    // properties to be read again as well.
    connect(this, &PosSearchBarState::inputsChanged, this, &PosSearchBarState::changed);
    // The texts are translated when read, so a locale change has to announce them although no
    // input changed.
    if (Translations *translations = Translations::shared())
        connect(translations, &Translations::localeChanged, this, &PosSearchBarState::changed);
}

ProductProvider *PosSearchBarState::products() const
{
    return m_products;
}

CartProvider *PosSearchBarState::cart() const
{
    return m_cart;
}

PosKeyboard *PosSearchBarState::keyboard() const
{
    return m_keyboard;
}

void PosSearchBarState::setProducts(ProductProvider *products)
{
    if (products == m_products)
        return;
    // Dropped before the new provider is stored, or the old one would go on triggering changed. On
    // the first call the connection is still empty and disconnecting it does nothing.
    QObject::disconnect(m_productsConnection);
    m_products = products;
    // Null is accepted: it detaches the provider, and the bar falls back to zero counts.
    if (products)
        m_productsConnection = connect(products, &ProductProvider::changed, this, &PosSearchBarState::changed);
    emit inputsChanged();
}

void PosSearchBarState::setCart(CartProvider *cart)
{
    if (cart == m_cart)
        return;
    QObject::disconnect(m_cartConnection);
    m_cart = cart;
    if (cart)
        m_cartConnection = connect(cart, &CartProvider::changed, this, &PosSearchBarState::changed);
    emit inputsChanged();
}

void PosSearchBarState::setKeyboard(PosKeyboard *keyboard)
{
    if (keyboard == m_keyboard)
        return;
    QObject::disconnect(m_keyboardConnection);
    m_keyboard = keyboard;
    if (keyboard)
        m_keyboardConnection = connect(keyboard, &PosKeyboard::changed, this, &PosSearchBarState::changed);
    emit inputsChanged();
}

void PosSearchBarState::setNarrow(bool narrow)
{
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    emit inputsChanged();
}

void PosSearchBarState::setMobileView(const QString &view)
{
    if (view == m_mobileView)
        return;
    m_mobileView = view;
    emit inputsChanged();
}

void PosSearchBarState::setQuickActionCount(int count)
{
    if (count == m_quickActionCount)
        return;
    m_quickActionCount = count;
    emit inputsChanged();
}

SearchBarFigures PosSearchBarState::figures() const
{
    SearchBarFigures out;
    // Without a provider the three counts stay 0, which hides the loose chips and the view toggle.
    if (m_products) {
        out.listed = m_products->productCount();
        out.catalogue = m_products->baseCount();
        out.loose = m_products->looseCount();
    }
    out.cartHasLines = m_cart && !m_cart->isEmpty();
    out.narrow = m_narrow;
    // Blank on a wide layout, while m_mobileView keeps the choice for when the bar turns narrow
    // again.
    out.mobileView = m_narrow ? m_mobileView : QString();
    return out;
}

QString PosSearchBarState::language() const
{
    return Translations::currentLocale();
}

QString PosSearchBarState::hint() const
{
    return trParams(searchHintKey(m_cart && !m_cart->isEmpty()));
}

bool PosSearchBarState::showMultiplier() const
{
    return m_keyboard && m_keyboard->pendingQty().has_value();
}

QString PosSearchBarState::multiplierText() const
{
    // Guards the dereference of the optional below; a pending 3 reads "× 3".
    if (!showMultiplier())
        return {};
    return QStringLiteral("\u00D7 ") + formatNumber(*m_keyboard->pendingQty(), language());
}

QString PosSearchBarState::multiplierTooltip() const
{
    if (!showMultiplier())
        return {};
    return trParams(QStringLiteral("shortcuts.multiplierChip"),
                    {{QStringLiteral("count"), formatNumber(*m_keyboard->pendingQty(), language())}});
}

bool PosSearchBarState::looseOnly() const
{
    return m_products && m_products->looseOnly();
}

QString PosSearchBarState::viewToggleText() const
{
    // Names the view a tap leads to, not the current one: in "grid" the label is the list's.
    return trParams(viewToggleToList() ? QStringLiteral("pos.viewList") : QStringLiteral("pos.viewGrid"));
}

void PosSearchBarState::setLooseOnly(bool looseOnly)
{
    // Passes on only a real change, so setting the value already held does not reach the provider.
    if (m_products && m_products->looseOnly() != looseOnly)
        m_products->setLooseOnly(looseOnly);
}

void PosSearchBarState::clearMultiplier()
{
    // Emits nothing itself; the chip is read again when the keyboard's changed signal arrives.
    if (m_keyboard)
        m_keyboard->setPendingQty(std::nullopt);
}

} // namespace tillora
