#pragma once

#include <QString>

namespace tillora {

struct AppMenu;
class AudioPlayer;
class ChannelRegistry;
class MotionSettings;
class SecureStore;
class SystemPrintService;
class UrlLauncher;

// What the runner hands the app at start: the platform's services, as interfaces. Not owned;
// the runner keeps them alive until the process exits. A service the platform lacks is null,
// and the app degrades (no sound, links not opened) instead of failing.
struct PlatformHost {
    // The app data folder, readable by the user only: database, preferences, secret fallback.
    QString dataDir;
    SecureStore *secureStore = nullptr;
    UrlLauncher *urlLauncher = nullptr;
    AudioPlayer *audioPlayer = nullptr;
    // Native ends of the message channels; null means the process-wide registry.
    ChannelRegistry *channels = nullptr;
    // The desktop's reduced-motion setting; null means animations stay on.
    MotionSettings *motion = nullptr;
    // The operating system's printers and print dialog; null: system printing fails
    // "unavailable".
    SystemPrintService *systemPrint = nullptr;
    // The window's application menu, drawn as a menu bar above the pages; null: no menu bar.
    const AppMenu *appMenu = nullptr;
};

// The app data folder of this user (created, mode 0700).
QString defaultDataDir();

// Creates the folder when missing and makes it readable by the user only.
bool ensurePrivateDir(const QString &path);

} // namespace tillora
