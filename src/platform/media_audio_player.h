#pragma once

#include "audio_player.h"

#include <QHash>
#include <QObject>

class QAudioOutput;
class QMediaPlayer;

namespace tillora {

// AudioPlayer over QtMultimedia: one media player per sound, made on its first play and kept
// for the life of this object. Without an audio output device nothing is played; playback
// errors are dropped (a feedback sound is never worth an error).
class MediaAudioPlayer final : public QObject, public AudioPlayer {
    Q_OBJECT
public:
    explicit MediaAudioPlayer(QObject *parent = nullptr);
    ~MediaAudioPlayer() override;

    void play(const QString &assetPath, double volume) override;

    // The sounds that have a player so far.
    int playerCount() const { return int(m_players.size()); }

private:
    struct Slot {
        QMediaPlayer *player = nullptr;
        QAudioOutput *output = nullptr;
    };
    Slot &slotFor(const QString &assetPath);

    QHash<QString, Slot> m_players;
};

} // namespace tillora
