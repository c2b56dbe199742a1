/*
 * Builds the three supplier records from JSON objects, each through a JsonReader laid over the
 * object. Keys read with str are required, those read with strOrNull may be absent and then leave
 * the optional empty, and counts and amounts fall back to 0.
 */
#include "supplier.h"

#include "json_reader.h"

namespace tillora {

Supplier Supplier::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Supplier s;
    s.id = r.str(QStringLiteral("id"));
    s.name = r.str(QStringLiteral("name"));
    s.phone = r.strOrNull(QStringLiteral("phone"));
    s.notes = r.strOrNull(QStringLiteral("notes"));
    s.purchaseCount = r.integer(QStringLiteral("purchaseCount"), 0);
    s.totalPurchased = r.dbl(QStringLiteral("totalPurchased"), 0);
    s.totalPaid = r.dbl(QStringLiteral("totalPaid"), 0);
    // The server's own figure, not worked out from totalPurchased and totalPaid, so nothing here
    // makes the three agree.
    s.outstanding = r.dbl(QStringLiteral("outstanding"), 0);
    s.lastPurchaseAt = r.strOrNull(QStringLiteral("lastPurchaseAt"));
    return s;
}

SupplierProduct SupplierProduct::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SupplierProduct p;
    p.productId = r.str(QStringLiteral("productId"));
    p.productName = r.str(QStringLiteral("productName"));
    p.lastUnitCost = r.dbl(QStringLiteral("lastUnitCost"), 0);
    p.lastPurchasedAt = r.str(QStringLiteral("lastPurchasedAt"));
    p.timesBought = r.integer(QStringLiteral("timesBought"), 0);
    return p;
}

DuplicateInvoice DuplicateInvoice::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    DuplicateInvoice d;
    d.id = r.str(QStringLiteral("id"));
    // Optional, while the id and the date of the same purchase are required.
    d.invoiceNumber = r.strOrNull(QStringLiteral("invoiceNumber"));
    d.purchaseDate = r.str(QStringLiteral("purchaseDate"));
    d.totalAmount = r.dbl(QStringLiteral("totalAmount"), 0);
    return d;
}

} // namespace tillora
