#pragma once

#include <QPointer>

namespace tillora {

class AppDatabase;
class ConnectivityMonitor;
class SyncEngine;

// The offline data layer's process-wide objects as the shared views find them: the local
// database, the sync engine and the connectivity monitor the engine listens to (one monitor
// for the whole process, so that the bars and the engine agree). Start-up registers them
// once; a view created without them (a view tested alone, a start-up that failed) finds
// none and degrades: no bar, no notice, a send-now that does nothing.
//
// The views read them when they are created and keep no listener here: nothing announces a
// change. Pointers are guarded: an object destroyed without unregistering reads as none.
class OfflineServices {
public:
    static AppDatabase *database();
    static SyncEngine *syncEngine();
    static ConnectivityMonitor *connectivity();

    static void setDatabase(AppDatabase *database);
    static void setSyncEngine(SyncEngine *engine);
    static void setConnectivity(ConnectivityMonitor *monitor);
    // Forgets all three.
    static void clear();
};

} // namespace tillora
