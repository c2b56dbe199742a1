#pragma once

#include "core/providers/app_state_provider.h"
#include "platform/preferences.h"

#include <memory>

namespace tillora::testing {

class FakeBackend;

// The shared API client on a fresh fake back-end (with the demo shop's answers unless `seeded` is
// false) and a fresh response cache, with the device's preferences and the app state shared:
// start() in init(), stop() in cleanup() once the page and the session are gone. No one is signed
// in.
class DemoShopServer {
public:
    DemoShopServer();
    ~DemoShopServer();
    DemoShopServer(const DemoShopServer &) = delete;
    DemoShopServer &operator=(const DemoShopServer &) = delete;

    [[nodiscard]] bool start(bool seeded = true);
    void stop();

    FakeBackend &backend() const { return *m_backend; }
    AppStateProvider &appState() const { return *m_appState; }

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<AppStateProvider> m_appState;
};

} // namespace tillora::testing
