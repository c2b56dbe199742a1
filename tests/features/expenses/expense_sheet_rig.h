#pragma once

// What the tests of the expense sheet and its category dialogs share, as states and as views: the
// categories as the back-end sends them, the answers the sheets read, a signed-in user, and the
// discard question answered by a double.

#include "await_task.h"
#include "fake_backend.h"

#include "core/layout/back_chain.h"
#include "core/network/http_client.h"
#include "core/providers/auth_provider.h"
#include "domain/clock.h"
#include "platform/preferences.h"
#include "platform/secure_store.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>

namespace tillora::testing {

inline QJsonObject categoryJson(const QString &id, const QString &name, bool archived = false, int count = 0)
{
    return QJsonObject{{"id", id}, {"name", name}, {"color", "amber"}, {"isArchived", archived}, {"expenseCount", count}};
}

// A session token (signed with nothing) that runs out at `exp`, in seconds since the epoch.
inline QString tokenUntil(qint64 exp)
{
    auto b64 = [](const QByteArray &bytes) {
        return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QJsonObject claims{{"sub", "u1"}, {"exp", exp}};
    return b64("{\"alg\":\"HS256\",\"typ\":\"JWT\"}") + '.' + b64(QJsonDocument(claims).toJson(QJsonDocument::Compact)) +
           ".c2ln";
}

// No expenses and no figures, and three categories: "Old" archived, "Rent" with `rentEntries`
// expenses, "Tea".
inline void serveExpenseSheets(FakeBackend &backend, int rentEntries)
{
    backend.on("GET", "/expenses", FakeResponse::json(QJsonObject{{"data", QJsonArray{}}, {"total", 0}, {"totalPages", 1}}));
    backend.on("GET", "/expenses/summary", FakeResponse::json(QJsonObject{{"total", 0}, {"count", 0}}));
    backend.on("GET", "/expense-categories",
               FakeResponse::json(QJsonArray{categoryJson("cat-0", "Old", true), categoryJson("cat-1", "Rent", false, rentEntries),
                                             categoryJson("cat-2", "Tea")}));
}

// Rina of org-1 signed in with one role for an hour, as AuthProvider::shared() answers while this
// lives. `loaded`: the session had read the device's stored one before signing in.
struct SignedInUser {
    MemorySecureStore secrets;
    Preferences prefs;
    HttpClient http{QUrl(QStringLiteral("https://shop.example/api"))};
    AuthProvider auth{secrets, prefs, Clock::shared(), http};
    bool loaded = false;

    explicit SignedInUser(Role role)
    {
        loaded = QTest::qWaitFor([this] { return auth.isLoaded(); }, 5000);
        UserInfo user;
        user.id = "u1";
        user.name = "Rina";
        user.organizationId = "org-1";
        user.roles = {role};
        user.role = role;
        awaitTask(auth.setAuth(tokenUntil(Clock::shared().now().toSecsSinceEpoch() + 3600), user, {}));
        AuthProvider::setShared(&auth);
    }
    ~SignedInUser() { AuthProvider::setShared(nullptr); }
    SignedInUser(const SignedInUser &) = delete;
    SignedInUser &operator=(const SignedInUser &) = delete;
};

// Every confirmation question answered by the next of `answers` (no, once they run out);
// `asked` counts the discard questions among them. install() in initTestCase(), reset() in init().
struct DiscardQuestion {
    QList<bool> answers;
    int asked = 0;

    void install()
    {
        setConfirmationPresenter(
            [this](QPointer<QObject>, ConfirmationRequest request) { return answer(this, std::move(request)); });
    }
    void reset()
    {
        answers.clear();
        asked = 0;
    }

private:
    static QCoro::Task<bool> answer(DiscardQuestion *self, ConfirmationRequest request)
    {
        if (request == discardChangesRequest())
            ++self->asked;
        const bool given = self->answers.isEmpty() ? false : self->answers.takeFirst();
        co_return given;
    }
};

} // namespace tillora::testing
