#pragma once

#include <QHash>

#include "platform/sound.h"

class QSoundEffect;

namespace platform {

// Wave files looked up in the current directory; each file is loaded once and reused.
class QtSound : public Sound
{
public:
    QtSound();
    ~QtSound() override;
    void playWave(const QString &fileName) override;
    void beep() override;

private:
    QHash<QString, QSoundEffect *> m_effects;
};

} // namespace platform
