#include "media_audio_player.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

namespace tillora {

MediaAudioPlayer::MediaAudioPlayer(QObject *parent) : QObject(parent) {}

MediaAudioPlayer::~MediaAudioPlayer() = default; // the players are children

MediaAudioPlayer::Slot &MediaAudioPlayer::slotFor(const QString &assetPath)
{
    auto it = m_players.find(assetPath);
    if (it != m_players.end())
        return *it;
    Slot slot;
    slot.output = new QAudioOutput(this);
    slot.player = new QMediaPlayer(this);
    slot.player->setAudioOutput(slot.output);
    // A resource path (":/…") is given to the player as a qrc address.
    const QUrl source = assetPath.startsWith(QLatin1Char(':')) ? QUrl(QStringLiteral("qrc") + assetPath)
                                                               : QUrl::fromLocalFile(assetPath);
    slot.player->setSource(source);
    return *m_players.insert(assetPath, slot);
}

void MediaAudioPlayer::play(const QString &assetPath, double volume)
{
    // No device, or the asset is missing: stay silent without making a player at all.
    if (QMediaDevices::defaultAudioOutput().isNull() || !QFile::exists(assetPath))
        return;
    Slot &slot = slotFor(assetPath);
    slot.player->stop();
    slot.output->setVolume(float(qBound(0.0, volume, 1.0)));
    slot.player->play();
}

} // namespace tillora
