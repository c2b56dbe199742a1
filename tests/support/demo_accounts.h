#pragma once

#include <memory>

namespace tillora::testing {

class FakeBackend;
class DemoWrites;

// Registers the demo shop's sales, customers, expenses and reports on the back-end, over one
// book so that they agree with each other:
// - sales of the last days (one voided, one on credit), joined by the sales the outbox
//   delivers through `writes`; a sale is voided once, and a repeated void answers the voided
//   sale without counting anything twice;
// - the credit customers with their ledgers, their credit sales and payments; a payment is
//   recorded once per "offlineSyncId" and may not exceed the customer's due;
// - expense categories (one archived) and expenses, joined by the expenses the outbox delivers
//   and by direct creates; category names are unique per store;
// - the activity log (demo_activity.h) over the same sales and ledgers;
// - report figures computed from the completed sales and the expenses of the asked range,
//   read in the shop's wall clock (Asia/Dhaka), as the client writes its bounds.
//
// Roles: every signed-in role reads; only owner and admin void a sale or delete an expense.
void seedDemoAccounts(FakeBackend &backend, std::shared_ptr<DemoWrites> writes);

} // namespace tillora::testing
