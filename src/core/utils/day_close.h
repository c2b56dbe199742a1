#pragma once

#include "money.h" // toMoney: the day's arithmetic rounds every step to cents

namespace tillora {

// The drawer's cash movements of one day: the opening float the cashier entered and the
// server's cash figures. Sales, cash taken on credit accounts and collections add to the
// drawer; expenses and purchases paid in cash take from it.
struct CashParts {
    double openingFloat = 0;
    double cashSales = 0;
    double cashOnCredit = 0;
    double cashCollections = 0;
    double cashExpenses = 0;
    double cashPurchases = 0;
};

enum class DifferenceKind { Over, Short, Exact };

// The cash that should be in the drawer, rounded to cents.
double expectedCash(const CashParts &parts);
// Counted minus expected, judged in cents: 0.004 is exact, 0.005 is over. NaN is exact.
DifferenceKind differenceKind(double difference);

} // namespace tillora
