#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class CartProvider;

// How the sale screen's body is arranged for the width it is given and the shop's layout.
enum class PosArrangement {
    narrow,     // the products alone; the cart is a floating button and a sheet
    bottomBar,  // "big": the products over the cart dock
    cartFirst,  // "cart": the cart card beside the products
    sidebar,    // "grid", "shop": the products and a fixed cart column
    resizable,  // "counter": the products, a drag handle and the cart column
};

// Desktop from AppTheme::kPosDesktopFrom of the width the screen itself gets (the frame's
// navigation already taken off), not the window's. A width that is not a number is narrow.
bool isPosDesktop(double width);
PosArrangement posArrangement(const QString &layoutId, bool desktop);
QString arrangementName(PosArrangement arrangement);

// The "cart" layout's card on a body of width W: 58 % of what the paddings leave, at least the
// layout's minimum cart width, but leaving the products their minimum, and never outside the
// free width (1100 -> 610, 1024 -> 566).
double cartFirstCardWidth(const QString &layoutId, double bodyWidth);

// The "big" layout's bottom bar: taller once the cart has lines, and room for the tabs with two
// or more carts.
int bigDockHeight(bool activeCartEmpty, bool multiCart);
inline constexpr int kBigDockAnimationMs = 300;

// The invoice foot may grow to the panel's height less this, so the lines always keep it.
inline constexpr double kInvoiceLinesReserve = 88;
double invoiceFootMaxHeight(double panelHeight);

// The narrow floating button's chip: with two or more carts the active cart's label, else "#"
// and its 1-based position; empty with a single cart.
QString floatingCartChip(const CartProvider &cart);
// An item count as the badge writes it: 3, not 3.0; 1.5 stays 1.5.
QString itemCountText(double count);

// The same, for the sale screen's views ("PosBodyLayout").
class PosBodyLayout final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit PosBodyLayout(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE bool isDesktop(double width) const { return isPosDesktop(width); }
    Q_INVOKABLE QString arrangement(const QString &layoutId, bool desktop) const
    {
        return arrangementName(posArrangement(layoutId, desktop));
    }
    Q_INVOKABLE double cartFirstCardWidth(const QString &layoutId, double bodyWidth) const
    {
        return tillora::cartFirstCardWidth(layoutId, bodyWidth);
    }
    Q_INVOKABLE int bigDockHeight(bool activeCartEmpty, bool multiCart) const
    {
        return tillora::bigDockHeight(activeCartEmpty, multiCart);
    }
    Q_INVOKABLE double invoiceFootMaxHeight(double panelHeight) const
    {
        return tillora::invoiceFootMaxHeight(panelHeight);
    }
    Q_INVOKABLE QString floatingCartChip(tillora::CartProvider *cart) const;
    // In the interface language's digits (Bengali for "bn").
    Q_INVOKABLE QString itemCountText(double count) const;
};

} // namespace tillora
