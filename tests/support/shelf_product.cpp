/*
 * Builds catalogue products in which only the arguments vary, so results are repeatable, and
 * reduces a product list to its ids for short, order-sensitive checks.
 */
#include "shelf_product.h"

#include "domain/date_time.h"

#include <QDateTime>

namespace tillora::testing {

Product shelfProduct(const QString &store, const QString &id, const QString &name, double stock, qint64 threshold)
{
    Product p;
    p.id = id;
    p.storeId = store;
    p.name = name;
    p.sku = id.toUpper();
    p.stock = stock;
    p.lowStockThreshold = threshold;
    p.unit = QStringLiteral("pcs");
    p.isActive = true;
    p.createdAt = DateTime(QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    // Copied from the creation time, so the product counts as unchanged since it was made.
    p.updatedAt = p.createdAt;
    return p;
}

QStringList idsOf(const QList<Product> &products)
{
    QStringList ids;
    for (const Product &p : products)
        ids.append(p.id);
    return ids;
}

} // namespace tillora::testing
