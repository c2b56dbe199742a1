#pragma once

#include "../core/sync/sync_fixture.h"

#include "core/providers/app_state_provider.h"
#include "domain/store_info.h"
#include "domain/user_info.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QList>
#include <QString>

#include <memory>

namespace tillora {
class AuthProvider;
}

namespace tillora::testing {

// The demo user of a role as the screens' tests sign in: id "u-demo-<role>", name "Demo", that one
// role. demoRole is the demo shop's name of it ("OWNER", "STOCK_MANAGER", …).
UserInfo demoUser(Role role, const QString &demoRole);
// The demo shop's stores, as a session lists them.
QList<StoreInfo> demoStores();

// A device signed in to the demo shop: its session is the shared AuthProvider while this lives,
// over the device's own secure store and preferences, and the demo token of the role is on the
// shared API client. A later signIn() replaces the session on the same device.
class DemoSession {
public:
    DemoSession();
    ~DemoSession();
    DemoSession(const DemoSession &) = delete;
    DemoSession &operator=(const DemoSession &) = delete;

    // activeStore: the store chosen before the session is shared ("" leaves the session's own).
    // False when the new session did not finish reading the device's stored one in time.
    [[nodiscard]] bool signIn(const UserInfo &user, const QString &demoRole, const QList<StoreInfo> &stores = {},
                              const QString &activeStore = {});
    AuthProvider &auth() const { return *m_auth; }

private:
    MemorySecureStore m_secrets;
    Preferences m_prefs;
    std::unique_ptr<AuthProvider> m_auth;
};

// A till of the demo shop for the screens' tests, shared as the app's while it lives: the device's
// database and sync engine on the fake back-end (`rig`, its clock at the real time, from which the
// demo shop's book is dated) with the demo shop's answers, the shared API client on that back-end,
// the device's preferences with `store` active, the app state, and the offline services.
struct DemoShopTill {
    explicit DemoShopTill(const QString &store);
    ~DemoShopTill();
    DemoShopTill(const DemoShopTill &) = delete;
    DemoShopTill &operator=(const DemoShopTill &) = delete;

    std::unique_ptr<SyncRig> rig;
    std::unique_ptr<Preferences> prefs;
    std::unique_ptr<AppStateProvider> appState;
};

} // namespace tillora::testing
