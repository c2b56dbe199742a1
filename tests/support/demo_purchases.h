#pragma once

#include <memory>

namespace tillora::testing {

class FakeBackend;
class DemoWrites;

// Registers the demo shop's stock purchases, their payments and its suppliers on the back-end:
// three suppliers (one owed money, one settled, one without a phone) and purchases of the demo
// products in every payment state, one paid today. Purchases the outbox delivers through
// `writes` (and direct creates) join the list, the figures and the supplier totals.
//
// Roles as the shop back-end enforces them: a cashier may read purchases but writes nothing and
// sees no supplier; only owner and admin delete a purchase or undo a payment.
void seedDemoPurchases(FakeBackend &backend, std::shared_ptr<DemoWrites> writes);

} // namespace tillora::testing
