#include "app_audio.h"

#include "platform/media_audio_player.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QPointer>

namespace tillora {

namespace {

AudioPlayer *g_player = nullptr;
Preferences *g_preferences = nullptr;

// The built-in player lives with the application object (its media players are QObjects and
// must go before it) and is never released before that.
AudioPlayer *builtInPlayer()
{
    static QPointer<MediaAudioPlayer> player;
    if (!player && QCoreApplication::instance())
        player = new MediaAudioPlayer(QCoreApplication::instance());
    return player.data();
}

} // namespace

QString AppAudio::assetPath(const QString &name)
{
    if (name == QLatin1String("success") || name == QLatin1String("error") || name == QLatin1String("checkout"))
        return QStringLiteral(":/assets/sounds/") + name + QStringLiteral(".mp3");
    return {};
}

void AppAudio::setPlayer(AudioPlayer *player)
{
    g_player = player;
}

void AppAudio::setPreferences(Preferences *preferences)
{
    g_preferences = preferences;
}

QCoro::Task<void> AppAudio::play(QString name)
{
    try {
        const Preferences &preferences = g_preferences ? *g_preferences : Preferences::shared();
        if (preferences.contains(kSoundEnabledKey) && preferences.value(kSoundEnabledKey) != QJsonValue(true))
            co_return;
        const QString path = assetPath(name);
        if (path.isEmpty())
            co_return;
        if (AudioPlayer *player = g_player ? g_player : builtInPlayer())
            player->play(path, kVolume);
    } catch (...) {
        // A sound is feedback only: nothing about it may disturb the caller.
    }
    co_return;
}

} // namespace tillora
