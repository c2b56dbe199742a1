#pragma once

#include <QJsonObject>

namespace tillora::testing {

class FakeBackend;

// Registers the signed-in user's own settings under "/users/me" on the demo back-end: the organisation's tax settings
// (tax off, label "VAT"), the cashier discount limit and the shop clock (automatic, Bangladesh). Each is kept for the
// life of the back-end process and starts anew at every seeding.
void seedDemoSettings(FakeBackend &backend);

// The demo user as the settings now make it: the organisation's tax settings and zone written in.
QJsonObject withDemoSettings(QJsonObject user);

} // namespace tillora::testing
