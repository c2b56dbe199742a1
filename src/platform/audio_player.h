#pragma once

#include <QString>

namespace tillora {

// Plays one short sound shipped with the app (a resource path such as
// ":/assets/sounds/success.mp3"). Fire and forget: a machine without an audio device stays
// silent, and no failure reaches the caller.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const QString &assetPath) = 0;
};

} // namespace tillora
