/*
 * Holds three process-wide pointers that start-up sets and views look up. The setters take no
 * ownership, so whoever registers an object keeps it alive and destroys it.
 */
#include "offline_services.h"

#include "core/db/app_database.h"
#include "core/sync/sync_engine.h"
#include "platform/connectivity_monitor.h"

namespace tillora {

namespace {

// QPointer turns null by itself when its object is destroyed, so callers must check for null.
QPointer<AppDatabase> sharedDatabase;
QPointer<SyncEngine> sharedEngine;
QPointer<ConnectivityMonitor> sharedConnectivity;

} // namespace

AppDatabase *OfflineServices::database()
{
    return sharedDatabase.data();
}

SyncEngine *OfflineServices::syncEngine()
{
    return sharedEngine.data();
}

ConnectivityMonitor *OfflineServices::connectivity()
{
    return sharedConnectivity.data();
}

void OfflineServices::setDatabase(AppDatabase *database)
{
    sharedDatabase = database;
}

void OfflineServices::setSyncEngine(SyncEngine *engine)
{
    sharedEngine = engine;
}

void OfflineServices::setConnectivity(ConnectivityMonitor *monitor)
{
    sharedConnectivity = monitor;
}

// Only the pointers are reset; the objects live on.
void OfflineServices::clear()
{
    sharedDatabase.clear();
    sharedEngine.clear();
    sharedConnectivity.clear();
}

} // namespace tillora
