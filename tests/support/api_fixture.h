#pragma once

#include "fake_backend.h"

#include <QString>

#include <memory>

namespace tillora {
class HttpClient;
}

namespace tillora::testing {

// A fresh fake back-end and an HTTP client on it, with the app's interceptor chain (global
// step and response cache), for the tests of a REST client. start() in init(), stop() in
// cleanup(): every test function begins with no routes, no recorded requests, no cached
// answers and no session token.
class ApiFixture {
public:
    ApiFixture();
    ~ApiFixture();
    ApiFixture(const ApiFixture &) = delete;
    ApiFixture &operator=(const ApiFixture &) = delete;

    bool start();
    void stop();

    FakeBackend &backend() const { return *m_backend; }
    HttpClient &client() const { return *m_client; }

    // Signs the client in as the demo user of a role ("OWNER", "CASHIER", …).
    static void signInAs(const QString &role);

    // The decoded query of the last request to the route ("<none>" when none came), so that
    // key order and values read as the server saw them.
    QString lastQuery(const QString &method, const QString &path) const;

private:
    std::unique_ptr<FakeBackend> m_backend;
    std::unique_ptr<HttpClient> m_client;
};

// The decoded query of one request.
QString queryText(const RecordedRequest &request);

} // namespace tillora::testing
