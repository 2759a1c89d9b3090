#pragma once

#include <QString>

namespace platform {

class Sound
{
public:
    virtual ~Sound() = default;
    // Plays a wave file asynchronously; a missing or unplayable file is silent.
    virtual void playWave(const QString &fileName) = 0;
    virtual void beep() = 0;
};

} // namespace platform
