#pragma once

#include <QString>

#include <QCoroTask>

namespace tillora {

class AudioPlayer;
class Preferences;

// Short feedback sounds: "success" (a product added or scanned, a quick sale, a payment or a
// quick expense recorded), "error" (a scanned code that finds nothing usable) and "checkout"
// (a sale completed). The files are the app's assets "sounds/<name>.mp3".
class AppAudio {
public:
    static constexpr double kVolume = 0.4;
    static inline const QString kSoundEnabledKey = QStringLiteral("sound_enabled");

    // Plays the sound unless "sound_enabled" is stored and is not true (a missing value means
    // on). An unknown name does nothing. Never fails: every error is swallowed.
    static QCoro::Task<void> play(QString name);

    // The resource path of a sound, or an empty text for a name outside the three.
    static QString assetPath(const QString &name);

    // Where sounds go; nullptr restores the built-in player (QtMultimedia, made on first use).
    // Not owned.
    static void setPlayer(AudioPlayer *player);
    // The store "sound_enabled" is read from; nullptr restores Preferences::shared(). Not owned.
    static void setPreferences(Preferences *preferences);
};

} // namespace tillora
