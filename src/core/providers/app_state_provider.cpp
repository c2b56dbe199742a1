#include "app_state_provider.h"

#include "core/network/api_cache_manager.h"

#include <QJSEngine>

namespace tillora {

namespace {
AppStateProvider *sharedProvider = nullptr;
} // namespace

AppStateProvider::AppStateProvider(ApiCacheManager &cache, QObject *parent) : QObject(parent), m_cache(cache) {}

void AppStateProvider::bumpStoreGeneration()
{
    ++m_storeGeneration;
    emit changed();
}

void AppStateProvider::resetForIdentityChange()
{
    ++m_identityGeneration;
    m_cache.clear();
    emit changed();
}

AppStateProvider *AppStateProvider::shared()
{
    return sharedProvider;
}

void AppStateProvider::setShared(AppStateProvider *provider)
{
    sharedProvider = provider;
}

AppStateProvider *AppStateProvider::create(QQmlEngine *, QJSEngine *)
{
    if (sharedProvider)
        QJSEngine::setObjectOwnership(sharedProvider, QJSEngine::CppOwnership);
    return sharedProvider;
}

} // namespace tillora
