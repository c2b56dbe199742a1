#include "api_fixture.h"

#include "demo_shop.h"

#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"

namespace tillora::testing {

ApiFixture::ApiFixture() = default;

ApiFixture::~ApiFixture()
{
    stop();
}

bool ApiFixture::start()
{
    stop();
    ApiClient::resetForTests();
    ApiCacheManager::instance().clear();
    m_backend = std::make_unique<FakeBackend>();
    if (!m_backend->start())
        return false;
    m_client = std::make_unique<HttpClient>(QUrl(m_backend->baseUrl()));
    // With the response cache in the chain, as in the app.
    ApiClient::initialize(*m_client, [] {});
    return true;
}

void ApiFixture::stop()
{
    if (!m_backend && !m_client)
        return;
    m_client.reset();
    m_backend.reset();
    ApiClient::resetForTests();
    // The response cache is process-wide: a GET still in flight on the released client would
    // otherwise be joined (or completed) by the next test's request of the same key.
    ApiCacheManager::instance().clear();
}

void ApiFixture::signInAs(const QString &role)
{
    ApiClient::setSessionToken(DemoShop::tokenFor(role));
}

QString ApiFixture::lastQuery(const QString &method, const QString &path) const
{
    const QList<RecordedRequest> sent = m_backend->requestsTo(method, path);
    return sent.isEmpty() ? QStringLiteral("<none>") : queryText(sent.last());
}

QString queryText(const RecordedRequest &request)
{
    return request.query.toString(QUrl::FullyDecoded);
}

} // namespace tillora::testing
