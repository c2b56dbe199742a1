#pragma once

// The market-prices tests' shelf: three loose goods and one packed product in a temporary
// product cache, over the promotions tests' rig (fake back-end with a quiet delta sync).
#include "../promotions/promo_test_util.h"

namespace market_test {

using namespace promo_test;

inline Product loose(const QString &id, const QString &name, double cost, double selling,
                     std::optional<double> promo = std::nullopt)
{
    Product p = product(id, name, cost, selling, promo);
    p.isLooseGood = true;
    p.unit = QStringLiteral("kg");
    p.stock = 40.5;
    return p;
}

// a, b, c: loose goods (b on a promotion at 45); d: sold by the piece.
inline QList<Product> looseShelf()
{
    return {loose("a", "Basmati rice", 95, 110), loose("b", "Chickpeas", 40, 50, 45.0),
            loose("c", "Red lentils", 100, 120), product("d", "Cola 1 L", 25, 40)};
}

} // namespace market_test
