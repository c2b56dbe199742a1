#pragma once

#include <QJsonArray>

#include <functional>

namespace tillora::testing {

class FakeBackend;

// What the activity log reads of the demo shop's book, taken afresh at every request:
// - sales: "/sales" rows with their "lines" ([{ productName, quantity }]) and "subtotal";
// - ledger: customer-ledger entries { type, amount, customerName, notes, createdAt }.
struct DemoActivitySource {
    std::function<QJsonArray()> sales;
    std::function<QJsonArray()> ledger;
};

// Registers GET "/activity/insights", "/activity/feed", "/activity/sale-events",
// "/activity/customer-transactions" and "/activity/stock-adjustments" over the book: each sale
// line is a stock movement (a voided sale's lines come back as returns), beside a few manual
// movements (an addition, a purchase, damage, a removal); the ledger is the customer list; a
// voided sale is a void event, a sale with a discount a discount event, and one discount is
// given on the shop counter's second sale. Dates are read in the shop's wall clock
// (Asia/Dhaka), as the client writes its bounds. Every call needs a demo token.
void seedDemoActivity(FakeBackend &backend, DemoActivitySource source);

} // namespace tillora::testing
