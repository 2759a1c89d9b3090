/*
 * Plays each wave file through one QSoundEffect per absolute path, made on first play and deleted
 * with this object; beep() uses the application's system beep.
 */
#include "platform/qt/qtsound.h"

#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

QtSound::QtSound() = default;

QtSound::~QtSound()
{
    qDeleteAll(m_effects);
}

void QtSound::playWave(const QString &fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile())
        return;
    const QString path = info.absoluteFilePath();
    // A new path inserts a null entry, so each file gets its effect only once; "a.wav" and
    // "./a.wav" share one.
    QSoundEffect *&effect = m_effects[path];
    if (!effect) {
        effect = new QSoundEffect;
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
}

void QtSound::beep()
{
    QApplication::beep();
}

} // namespace platform
