#pragma once

#include "platform/shared_instance.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace tillora {

class ApiCacheManager;

// Counts store switches and identity changes (sign-in, sign-out), so that screens and the live
// catalogue can tell that what they loaded belongs to another store or user: each compares the
// generation it loaded for with the current one and reloads when it moved. The counters start
// at 0 and only grow.
class AppStateProvider final : public QObject, public SharedInstance<AppStateProvider> {
    Q_OBJECT
    Q_PROPERTY(int storeGeneration READ storeGeneration NOTIFY changed)
    Q_PROPERTY(int identityGeneration READ identityGeneration NOTIFY changed)
    QML_ELEMENT
    QML_SINGLETON
public:
    // cache: the API response cache that an identity change empties.
    explicit AppStateProvider(ApiCacheManager &cache, QObject *parent = nullptr);

    int storeGeneration() const { return m_storeGeneration; }
    int identityGeneration() const { return m_identityGeneration; }

    // After the active store changed.
    void bumpStoreGeneration();
    // On sign-in and sign-out. The response cache is empty before anyone is told, so no
    // listener can read the previous user's answers.
    void resetForIdentityChange();

signals:
    void changed();

private:
    ApiCacheManager &m_cache;
    int m_storeGeneration = 0;
    int m_identityGeneration = 0;
};

} // namespace tillora
