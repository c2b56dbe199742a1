/*
 * Checks how the app-wide state counts generations and what it does to the response cache. A store
 * switch raises one counter and leaves cached answers alone; an identity change raises the other
 * and empties the cache before listeners are told. Each test builds its own cache, hands it to the
 * provider and then compares counters, cache size or change signals.
 */
#include "core/network/api_cache_manager.h"
#include "core/providers/app_state_provider.h"
#include "fixtures.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace tillora;
using namespace tillora::testing;

namespace {
void seed(ApiCacheManager &cache, const QString &key)
{
    ApiResponse response;
    response.statusCode = 200;
    response.data = QJsonObject{{QStringLiteral("id"), key}};
    cache.putResponse(key, response, QStringLiteral("st-1"));
}
} // namespace

class TestAppStateProvider : public QObject {
    Q_OBJECT

private slots:
    void generationsStartAtZeroAndGrowByOne()
    {
        ApiCacheManager cache;
        AppStateProvider state(cache);
        QCOMPARE(state.storeGeneration(), 0);
        QCOMPARE(state.identityGeneration(), 0);
        QSignalSpy changed(&state, &AppStateProvider::changed);
        state.bumpStoreGeneration();
        state.bumpStoreGeneration();
        state.resetForIdentityChange();
        QCOMPARE(state.storeGeneration(), 2);
        QCOMPARE(state.identityGeneration(), 1);
        // Two store bumps and one reset make three signals, one for each call.
        QCOMPARE(changed.count(), 3);
    }

    void aStoreSwitchKeepsTheCache()
    {
        ManualClock clock;
        ApiCacheManager cache;
        seed(cache, QStringLiteral("a"));
        AppStateProvider state(cache);
        state.bumpStoreGeneration();
        QCOMPARE(cache.size(), 1);
    }

    void listenersOfAnIdentityChangeFindTheCacheEmpty()
    {
        ManualClock clock;
        ApiCacheManager cache;
        seed(cache, QStringLiteral("a"));
        seed(cache, QStringLiteral("b"));
        AppStateProvider state(cache);
        // Neither value can be -1 once the listener has run, so a listener that is never called
        // fails the comparisons; a start value of 0 would pass for an empty cache.
        int sizeSeen = -1;
        int generationSeen = -1;
        connect(&state, &AppStateProvider::changed, this, [&] {
            sizeSeen = cache.size();
            generationSeen = state.identityGeneration();
        });
        state.resetForIdentityChange();
        QCOMPARE(sizeSeen, 0);
        QCOMPARE(generationSeen, 1);
    }
};

QTEST_GUILESS_MAIN(TestAppStateProvider)
#include "test_app_state_provider.moc"
