#pragma once

// The demo back-end, a client of it as the demo owner, a session over in-memory stores, and the toasts raised: what
// the settings cards and dialogs are tested against.
#include "await_task.h"
#include "demo_shop.h"
#include "fake_backend.h"
#include "fixtures.h"
#include "view_rig.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/printing/printer_prefs.h"
#include "core/providers/auth_provider.h"
#include "core/services/day_summary_prefs.h"
#include "core/services/pos_layout_prefs.h"
#include "core/services/translations.h"
#include "core/widgets/app_toast.h"
#include "domain/clock.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QTest>

#include <memory>

namespace tillora::testing {

inline QString settingsTestToken(const QString &subject = QStringLiteral("u-1"))
{
    const auto part = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject claims{{"sub", subject}, {"exp", 4102444800.0}};
    return part("{\"alg\":\"HS256\"}") + QLatin1Char('.') + part(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
           QStringLiteral(".c2ln");
}

inline UserInfo settingsTestOwner()
{
    UserInfo u;
    u.id = QStringLiteral("u-1");
    u.name = QStringLiteral("Rina");
    u.email = QStringLiteral("rina@shop.test");
    u.organizationId = QStringLiteral("org-1");
    u.role = Role::owner;
    u.roles = {Role::owner};
    u.organizationTimezone = QStringLiteral("Asia/Dhaka");
    u.hasSecurityPin = false;
    return u;
}

struct SettingsRig {
    FakeBackend backend;
    std::unique_ptr<HttpClient> client;
    MemorySecureStore secrets;
    Preferences prefs;
    std::unique_ptr<AuthProvider> auth;
    QObject toastStack;

    explicit SettingsRig(const QString &role = QStringLiteral("OWNER"))
    {
        if (!backend.start())
            qFatal("the fake back-end did not start");
        seedDemoShop(backend);
        client = std::make_unique<HttpClient>(QUrl(backend.baseUrl()));
        client->setDefaultHeaders({{"Content-Type", "application/json"},
                                   {"Authorization", "Bearer " + DemoShop::tokenFor(role).toUtf8()}});
        auth = std::make_unique<AuthProvider>(secrets, prefs, Clock::shared(), *client);
        AuthProvider::setShared(auth.get());
        AppToast::instance().resetForTests();
        AppToast::instance().attachStack(&toastStack);
    }
    ~SettingsRig()
    {
        AppToast::instance().resetForTests();
        AuthProvider::setShared(nullptr);
    }

    void signIn(UserInfo user = settingsTestOwner())
    {
        QTRY_VERIFY(auth->isLoaded());
        awaitTask(auth->setAuth(settingsTestToken(), user, {}));
    }

    // Views make their own states, and those talk through the app's shared client, not `client`: point the shared
    // one at this back-end, signed in as the demo owner. ApiClient::resetForTests() undoes the sign-in.
    void shareClient()
    {
        ApiClient::client().setBaseUrl(QUrl(backend.baseUrl()));
        ApiClient::initialize([] {});
        ApiClient::setSessionToken(DemoShop::token());
    }

    // Newest last: "success: …" or "error: …".
    QStringList toasts() const { return toastsWithKind(); }
};

// The device's preferences and the settings over them, shared as the app's while this lives: the day summary, the
// sale layouts, the printers, and the interface language in English.
struct DevicePrefsRig {
    Preferences prefs;
    DaySummaryPrefs daySummary{prefs};
    PosLayoutPrefs layouts{prefs};
    PrinterPrefs printers{prefs};
    Translations translations{prefs};

    DevicePrefsRig()
    {
        Preferences::setShared(&prefs);
        DaySummaryPrefs::setShared(&daySummary);
        PosLayoutPrefs::setShared(&layouts);
        PrinterPrefs::setShared(&printers);
        translations.initialize(QStringLiteral("en"));
        Translations::setShared(&translations);
    }
    ~DevicePrefsRig()
    {
        Translations::setShared(nullptr);
        PrinterPrefs::setShared(nullptr);
        PosLayoutPrefs::setShared(nullptr);
        DaySummaryPrefs::setShared(nullptr);
        Preferences::setShared(nullptr);
    }
    DevicePrefsRig(const DevicePrefsRig &) = delete;
    DevicePrefsRig &operator=(const DevicePrefsRig &) = delete;
};

} // namespace tillora::testing
