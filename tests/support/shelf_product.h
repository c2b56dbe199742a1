#pragma once

// Products as the device's cache holds them, for the tests over the catalogue.
#include "domain/product.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tillora::testing {

// An active product of `store` as the cache holds it, counted in pieces, its code the id in
// capitals, created and last changed at 08:00 UTC on 1 January 2026; no prices.
Product shelfProduct(const QString &store, const QString &id, const QString &name, double stock, qint64 threshold);
// The ids of the products, in order.
QStringList idsOf(const QList<Product> &products);

} // namespace tillora::testing
