#pragma once

#include "core/utils/tax.h"
#include "domain/shop_tax.h"

#include <QList>
#include <QString>

#include <optional>

namespace tillora {

// One line of a printed receipt.
struct ReceiptItem {
    QString name;
    double quantity = 0;
    double unitPrice = 0; // charged per unit
    // The list price before a promotion; struck through when above the unit price.
    std::optional<double> originalUnitPrice;

    bool operator==(const ReceiptItem &) const = default;
};

// Everything a printed receipt shows; made by the payment screen after a sale, by the sale
// detail screen for a reprint and by the printers' test page.
struct ReceiptData {
    QString receiptNumber;
    QString shopName;
    std::optional<QString> address;
    std::optional<QString> phone;
    QList<ReceiptItem> items;
    double subtotal = 0;
    double discount = 0;
    double total = 0;
    QString paymentMethod; // printed as given
    std::optional<double> cashReceived; // cash sales: received and change rows
    std::optional<double> change;       // 0 when absent and cash was received
    QString dateText;                   // printed as given
    TaxMode taxMode = TaxMode::none;
    std::optional<QString> taxLabel;
    std::optional<QString> taxIdLabel;
    std::optional<QString> taxId;
    QList<TaxBreakdownRow> taxBreakdown;

    bool operator==(const ReceiptData &) const = default;
};

} // namespace tillora
