/*
 * Works out the sale screen's measures and short texts from plain values, keeping no state between
 * calls. A width first decides desktop or narrow, and that answer with the layout id picks the
 * arrangement. The PosBodyLayout methods wrap the free functions of the same name, adding a null
 * check or the interface language's digits.
 */
#include "pos_body_layout.h"

#include "core/services/translations.h"
#include "core/theme/app_theme.h"
#include "core/utils/digits.h"
#include "core/utils/pos_layout.h"
#include "features/pos/providers/cart_provider.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace tillora {

namespace {

double roundHalfAway(double value)
{
    return std::round(value); // std::round already rounds halves away from zero
}

} // namespace

bool isPosDesktop(double width)
{
    // An infinite or NaN width counts as not desktop.
    return std::isfinite(width) && width >= AppTheme::kPosDesktopFrom;
}

PosArrangement posArrangement(const QString &layoutId, bool desktop)
{
    if (!desktop)
        return PosArrangement::narrow;
    // The order decides: a bottom cart wins over the id "cart", which wins over the percent test.
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    if (spec.cartSide == QLatin1String("bottom"))
        return PosArrangement::bottomBar;
    if (spec.id == QLatin1String("cart"))
        return PosArrangement::cartFirst;
    if (spec.cartMaxPercent < 1)
        return PosArrangement::sidebar;
    return PosArrangement::resizable;
}

QString arrangementName(PosArrangement arrangement)
{
    switch (arrangement) {
    case PosArrangement::narrow:
        return QStringLiteral("narrow");
    case PosArrangement::bottomBar:
        return QStringLiteral("bottomBar");
    case PosArrangement::cartFirst:
        return QStringLiteral("cartFirst");
    case PosArrangement::sidebar:
        return QStringLiteral("sidebar");
    case PosArrangement::resizable:
        return QStringLiteral("resizable");
    }
    return QStringLiteral("narrow");
}

double cartFirstCardWidth(const QString &layoutId, double bodyWidth)
{
    const PosLayoutSpec &spec = posLayoutSpec(layoutId);
    const double free = std::isfinite(bodyWidth) ? std::max(0.0, bodyWidth - 48) : 0.0;
    // A body 1048 wide leaves 1000 free, so the card starts at 580.
    double card = roundHalfAway(0.58 * free);
    if (card < spec.minCartWidth)
        card = spec.minCartWidth;
    // Checked after the cart's minimum, so the products' minimum wins when both cannot fit. The
    // card may go negative here; the clamp below makes that 0.
    if (card > free - spec.minProductWidth)
        card = free - spec.minProductWidth;
    return std::clamp(card, 0.0, free);
}

int bigDockHeight(bool activeCartEmpty, bool multiCart)
{
    // A filled cart among several gives 120 + 64 = 184.
    return (activeCartEmpty ? 80 : 120) + (multiCart ? 64 : 0);
}

double invoiceFootMaxHeight(double panelHeight)
{
    if (!std::isfinite(panelHeight))
        return 0;
    return std::max(0.0, panelHeight - kInvoiceLinesReserve);
}

QString floatingCartChip(const CartProvider &cart)
{
    const QStringList order = cart.cartOrder();
    if (order.size() < 2)
        return {};
    const std::optional<QString> label = cart.label();
    const QString text = label ? label->trimmed() : QString();
    // A blank label falls through to the cart's place in the order, counted from 1.
    if (!text.isEmpty())
        return text;
    return QStringLiteral("#") + QString::number(order.indexOf(cart.activeCartId()) + 1);
}

QString itemCountText(double count)
{
    if (!std::isfinite(count))
        return QStringLiteral("0");
    // Twelve significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
    return QLocale::c().toString(count, 'g', 12);
}

QString PosBodyLayout::floatingCartChip(CartProvider *cart) const
{
    return cart ? tillora::floatingCartChip(*cart) : QString();
}

QString PosBodyLayout::itemCountText(double count) const
{
    return digitsInLanguage(tillora::itemCountText(count), interfaceLanguage());
}

} // namespace tillora
