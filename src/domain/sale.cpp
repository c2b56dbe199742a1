/*
 * Builds a Sale and its SaleItem lines from JSON. Sale::fromJson reads the plain fields, hands the
 * nested payment details to PaymentDetails, and passes each row of "items" to SaleItem::fromJson.
 * The optional list keeps "no lines given" apart from "no lines in the sale".
 */
#include "sale.h"

#include "json_reader.h"

namespace tillora {

SaleItem SaleItem::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    SaleItem item;
    r.str(QStringLiteral("id"));
    r.str(QStringLiteral("saleId"), QString());
    r.str(QStringLiteral("productId"), QString());
    item.productName = r.str(QStringLiteral("productName"), QString());
    item.quantity = r.dbl(QStringLiteral("quantity"), 0);
    item.unitPrice = r.dbl(QStringLiteral("unitPrice"), 0);
    item.originalUnitPrice = r.dblOrNull(QStringLiteral("originalUnitPrice"));
    r.dbl(QStringLiteral("costPrice"), 0);
    item.total = r.dbl(QStringLiteral("total"), 0);
    item.taxRate = r.dbl(QStringLiteral("taxRate"), 0);
    item.taxAmount = r.dbl(QStringLiteral("taxAmount"), 0);
    return item;
}

Sale Sale::fromJson(const QJsonObject &json)
{
    const JsonReader r(json);
    Sale sale;
    sale.id = r.str(QStringLiteral("id"));
    r.str(QStringLiteral("storeId"), QString());
    r.str(QStringLiteral("userId"), QString());
    sale.userName = r.strOrNull(QStringLiteral("userName"));
    // Tests presence, not content: a userName that holds an empty text would still keep the
    // fallback from running.
    if (!sale.userName) {
        if (const auto user = r.objOrNull(QStringLiteral("user")))
            sale.userName = JsonReader(*user).strOrNull(QStringLiteral("name"));
    }
    sale.receiptNumber = r.str(QStringLiteral("receiptNumber"), QString());
    sale.subtotal = r.dbl(QStringLiteral("subtotal"), 0);
    sale.discount = r.dbl(QStringLiteral("discount"), 0);
    sale.total = r.dbl(QStringLiteral("total"), 0);
    r.dbl(QStringLiteral("taxTotal"), 0);
    sale.taxMode = r.str(QStringLiteral("taxMode"), QStringLiteral("none"));
    sale.paymentMethod = r.str(QStringLiteral("paymentMethod"), QString());
    // The optional object is passed on as it is, so PaymentDetails also decides what a sale
    // without details gets.
    sale.paymentDetails = PaymentDetails::fromJson(r.objOrNull(QStringLiteral("paymentDetails")));
    sale.status = r.str(QStringLiteral("status"), QStringLiteral("COMPLETED"));
    r.strOrNull(QStringLiteral("offlineSyncId"));
    sale.createdAt = r.date(QStringLiteral("createdAt"));
    // An empty list still sets items, so hasItems() is then true with zero lines.
    if (const auto rows = r.objectsOrNull(QStringLiteral("items"))) {
        QList<SaleItem> items;
        items.reserve(rows->size());
        for (const QJsonObject &row : *rows)
            items.append(SaleItem::fromJson(row));
        sale.items = std::move(items);
    }
    return sale;
}

// Absent lines and an empty list both come out as an empty QVariantList; only hasItems tells them
// apart.
QVariantList Sale::qmlItems() const
{
    return items ? gadgetList(*items) : QVariantList();
}

} // namespace tillora
