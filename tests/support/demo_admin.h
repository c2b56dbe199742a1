#pragma once

#include <QJsonArray>

namespace tillora::testing {

class FakeBackend;

// Registers the organisation's administration on the demo back-end: its stores ("/stores", created and edited in
// memory), its staff ("/users": the demo owner and the demo cashier) and the pending invitations ("/invitations": one,
// expiring in three days), with inviting, resending, revoking and deleting. Owners and admins only, like the shop
// back-end. Everything is kept for the life of the back-end process and starts anew at every seeding.
void seedDemoAdmin(FakeBackend &backend);

// The organisation's stores as they now stand (the demo store until one is added or edited).
QJsonArray demoAdminStores();

} // namespace tillora::testing
