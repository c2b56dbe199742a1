#pragma once

#include <QString>

namespace tillora {

// Plays one short sound shipped with the app (a resource path such as
// ":/assets/sounds/success.mp3") at a volume from 0 to 1. A sound of the same path that is
// still playing is cut off and started again; different paths may overlap. Fire and forget: a
// machine without an audio device stays silent, and no failure reaches the caller.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    virtual void play(const QString &assetPath, double volume) = 0;
};

} // namespace tillora
