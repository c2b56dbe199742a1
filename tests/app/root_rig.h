#pragma once

// What the root view's tests stand on: the holders the root view (TilloraApp.qml) reads, or the
// whole app started as the program starts it.

#include "app/app_entry.h"
#include "app/router/app_router.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "core/providers/update_provider.h"
#include "core/services/update_service.h"
#include "fixtures.h"
#include "platform/platform_host.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QQuickView>
#include <QString>
#include <QUrl>

#include <memory>

namespace tillora::testing {

// A signed-out session on a device of its own, the router over it and the update gate over
// `updates`, shared as the app's while this lives.
struct SharedRootHolders {
    explicit SharedRootHolders(UpdateService &updates) : gate(updates)
    {
        AppRouter::setShared(&router);
        UpdateProvider::setShared(&gate);
    }
    ~SharedRootHolders()
    {
        AppRouter::setShared(nullptr);
        UpdateProvider::setShared(nullptr);
    }
    SharedRootHolders(const SharedRootHolders &) = delete;
    SharedRootHolders &operator=(const SharedRootHolders &) = delete;

    MemorySecureStore secrets;
    Preferences prefs;
    // The root view never makes the session talk to the back-end.
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    AuthProvider session{secrets, prefs, Clock::shared(), http};
    AppRouter router{&session};
    UpdateProvider gate;
};

// The app started in a window of its own (not shown yet) on a fresh data folder, `dataFolder`
// inside a temporary folder ("" : the temporary folder itself), with a secure store in memory.
struct StartedApp {
    explicit StartedApp(const QString &dataFolder = {})
    {
        host.dataDir = dataFolder.isEmpty() ? dir.path() : dir.file(dataFolder);
        host.secureStore = &secrets;
        runtime = startApp(host, view);
    }
    StartedApp(const StartedApp &) = delete;
    StartedApp &operator=(const StartedApp &) = delete;

    TempDataDir dir;
    MemorySecureStore secrets;
    PlatformHost host;
    QQuickView view;
    std::unique_ptr<AppRuntime> runtime;
};

} // namespace tillora::testing
