/*
 * Reads purchases with their lines, payments and allocations from JSON, and works out what is
 * still owed. A plain purchase and a detail share readFields; the detail then fills its lists
 * through readList, which calls the row type's own fromJson, as a payment does for its
 * allocations. The derived amounts are computed on each call from the stored ones and rounded by
 * toTwoDecimals, so there is no cached figure to keep in step.
 */
#include "stock_purchase.h"

#include "json_reader.h"

namespace tillora {

double toTwoDecimals(double value)
{
    // Adding 0.0 looks redundant but drops the sign of a negative zero, which a tiny negative
    // value such as -0.001 can leave after rounding.
    return QString::number(value, 'f', 2).toDouble() + 0.0;
}

namespace {

// T needs a static fromJson taking a QJsonObject. Rows keep their order, and an exception from one
// row is not caught here, so no partial list is returned.
template <typename T> QList<T> readList(const JsonReader &r, const QString &key)
{
    QList<T> out;
    const QList<QJsonObject> rows = r.objects(key);
    out.reserve(rows.size());
    for (const QJsonObject &row : rows)
        out.append(T::fromJson(row));
    return out;
}

} // namespace

// Fills the object in place instead of returning a new one, so that a StockPurchaseDetail can use
// it for its inherited part.
void StockPurchase::readFields(const QJsonObject &json)
{
    const JsonReader r(json);
    id = r.str(QStringLiteral("id"));
    storeId = r.str(QStringLiteral("storeId"));
    userId = r.str(QStringLiteral("userId"));
    userName = r.strOrNull(QStringLiteral("userName"));
    vendorName = r.strOrNull(QStringLiteral("vendorName"));
    supplierId = r.strOrNull(QStringLiteral("supplierId"));
    invoiceNumber = r.strOrNull(QStringLiteral("invoiceNumber"));
    purchaseDate = r.str(QStringLiteral("purchaseDate"));
    totalAmount = r.dbl(QStringLiteral("totalAmount"), 0);
    paymentMethod = r.str(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
    paymentStatus = r.str(QStringLiteral("paymentStatus"), QStringLiteral("UNPAID"));
    paidAmount = r.dbl(QStringLiteral("paidAmount"), 0);
    notes = r.strOrNull(QStringLiteral("notes"));
    createdAt = r.str(QStringLiteral("createdAt"));
    updatedAt = r.str(QStringLiteral("updatedAt"));
}

StockPurchase StockPurchase::fromJson(const QJsonObject &json)
{
    StockPurchase p;
    p.readFields(json);
    return p;
}

// Not floored at 0, unlike due and unallocated: 100 bought and 120 paid gives -20.
double StockPurchase::outstanding() const
{
    return toTwoDecimals(totalAmount - paidAmount);
}

StockPurchaseItem StockPurchaseItem::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StockPurchaseItem item;
    item.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("purchaseId"));
    r.str(QStringLiteral("productId"));
    item.productName = r.str(QStringLiteral("productName"), QString());
    item.quantity = r.dbl(QStringLiteral("quantity"), 0);
    item.unitCost = r.dbl(QStringLiteral("unitCost"), 0);
    item.total = r.dbl(QStringLiteral("total"), 0);
    item.paidAmount = r.dbl(QStringLiteral("paidAmount"), 0);
    return item;
}

double StockPurchaseItem::due() const
{
    // Rounding comes before the floor and clears binary noise: 0.3 - 0.1 falls just short of 0.2
    // and becomes 0.2. A line overpaid by 5 gives -5, then 0.
    const double d = toTwoDecimals(total - paidAmount);
    return d < 0 ? 0.0 : d;
}

StockPurchasePaymentAllocation StockPurchasePaymentAllocation::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StockPurchasePaymentAllocation a;
    r.str(QStringLiteral("id"));
    r.str(QStringLiteral("paymentId"));
    r.str(QStringLiteral("purchaseItemId"));
    a.productName = r.str(QStringLiteral("productName"), QString());
    a.amount = r.dbl(QStringLiteral("amount"), 0);
    return a;
}

StockPurchasePayment StockPurchasePayment::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StockPurchasePayment p;
    p.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("purchaseId"));
    p.userName = r.strOrNull(QStringLiteral("userName"));
    p.amount = r.dbl(QStringLiteral("amount"), 0);
    p.paymentMethod = r.str(QStringLiteral("paymentMethod"), QStringLiteral("CASH"));
    p.notes = r.strOrNull(QStringLiteral("notes"));
    // "createdAt" may be read twice, here to stand in for "paidAt" and below for its own member,
    // so both can hold the same text.
    if (const auto paidAt = r.strOrNull(QStringLiteral("paidAt")))
        p.paidAt = *paidAt;
    else
        p.paidAt = r.str(QStringLiteral("createdAt"), QString());
    p.createdAt = r.str(QStringLiteral("createdAt"), QString());
    p.allocations = readList<StockPurchasePaymentAllocation>(r, QStringLiteral("allocations"));
    return p;
}

QVariantList StockPurchasePayment::qmlAllocations() const
{
    return gadgetList(allocations);
}

StockPurchaseDetail StockPurchaseDetail::fromJson(const QJsonObject &json)
{
    StockPurchaseDetail d;
    d.readFields(json);
    const JsonReader r(json);
    d.items = readList<StockPurchaseItem>(r, QStringLiteral("items"));
    d.payments = readList<StockPurchasePayment>(r, QStringLiteral("payments"));
    return d;
}

double StockPurchaseDetail::unallocated() const
{
    double carried = 0;
    for (const StockPurchaseItem &item : items)
        carried += item.paidAmount;
    // The lines' amounts are summed unrounded and only the difference is rounded. With 100 paid
    // and lines carrying 60 and 25, 15 is left; lines carrying 110 give 0.
    const double u = toTwoDecimals(paidAmount - carried);
    return u < 0 ? 0.0 : u;
}

QVariantList StockPurchaseDetail::qmlItems() const
{
    return gadgetList(items);
}
QVariantList StockPurchaseDetail::qmlPayments() const
{
    return gadgetList(payments);
}

// outstandingTotal is taken as sent, not calculated from "total" and "paidTotal".
StockPurchaseSummary StockPurchaseSummary::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    StockPurchaseSummary s;
    s.total = r.dbl(QStringLiteral("total"), 0);
    r.dbl(QStringLiteral("paidTotal"), 0);
    s.outstandingTotal = r.dbl(QStringLiteral("outstandingTotal"), 0);
    s.count = r.integer(QStringLiteral("count"), 0);
    return s;
}

} // namespace tillora
