#include "app_state_provider.h"

#include "core/network/api_cache_manager.h"
#include "platform/shared_instance_impl.h"

namespace tillora {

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

template class SharedInstance<AppStateProvider>;

} // namespace tillora
