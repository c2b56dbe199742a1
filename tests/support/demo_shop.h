#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace tillora::testing {

class FakeBackend;

// The demo shop: one owner, one store and a handful of products, answered the way the shop
// back-end answers. Sign in as demoEmail() / demoPassword().
struct DemoShop {
    static QString email();
    static QString password();
    // A JSON Web Token whose claims name the owner (unsigned: the demo back-end checks it by
    // equality, and the client never trusts claims for access).
    static QString token();
    static QJsonObject user();
    static QJsonArray stores();
    static QJsonArray products();
    // Credit customers of the store.
    static QJsonArray customers();
};

// Registers the demo shop's endpoints on the back-end.
void seedDemoShop(FakeBackend &backend);

} // namespace tillora::testing
