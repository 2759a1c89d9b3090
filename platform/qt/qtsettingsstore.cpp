#include "platform/qt/qtsettingsstore.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QString path(const QString &section, const QString &key)
{
    return section + u'/' + key;
}

// There, and no regular file (a FIFO, a device, a folder).
bool irregular(const QString &file)
{
    const QFileInfo info(file);
    return info.exists() && !info.isFile();
}
} // namespace

QtSettingsStore::QtSettingsStore()
{
    const QString home = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // QSettings keeps the user's folder it found first for the rest of the process; it is
    // given the one looked at here, so that it reads the files that were checked.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home);
    const QString folder = home + u"/Quorvalent"_s;
    const QString own = folder + u"/Quorvalent.ini"_s;
    const QString lock = own + u".lock"_s;

    QStringList trouble;
    bool ownRead = true;
    if (const QFileInfo info(folder); info.exists() && !info.isDir()) {
        trouble << folder
                       + u" is not a folder: the settings are not read from it, and this run's "
                         u"settings are not saved."_s;
        ownRead = false;
    } else if (irregular(own)) {
        trouble << u"The settings file "_s + own
                       + u" is not a regular file: it is not read, and this run's settings are "
                         u"not saved."_s;
        ownRead = false;
    } else if (irregular(lock)) {
        trouble << u"The settings lock file "_s + lock
                       + u" is not a regular file: the settings are read, but this run's "
                         u"settings are not saved."_s;
    }
    m_writable = trouble.isEmpty();

    // The shared files in the order QSettings reads them after the user's own: the
    // organisation's file beside it, then the program's file in each system folder, then the
    // organisation's file in each.
    QStringList system = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    system.removeAll(home);
    QStringList shared{home + u"/Quorvalent.ini"_s};
    for (const QString &dir : std::as_const(system))
        shared << dir + u"/Quorvalent/Quorvalent.ini"_s;
    for (const QString &dir : std::as_const(system))
        shared << dir + u"/Quorvalent.ini"_s;
    QStringList sharedRead;
    for (const QString &file : std::as_const(shared)) {
        if (irregular(file))
            trouble << u"The shared settings file "_s + file
                           + u" is not a regular file: it is not read."_s;
        else
            sharedRead << file;
    }

    if (trouble.isEmpty()) {
        m_readers.push_back(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                        u"Quorvalent"_s, u"Quorvalent"_s));
        return;
    }
    m_trouble = trouble.join(u'\n');
    // Each sound file on its own, in the same order, so that the unsound ones are never opened.
    if (ownRead)
        sharedRead.prepend(own);
    for (const QString &file : std::as_const(sharedRead))
        m_readers.push_back(std::make_unique<QSettings>(file, QSettings::IniFormat));
}

QString QtSettingsStore::get(const QString &section, const QString &key,
                             const QString &fallback) const
{
    if (const auto kept = m_inMemory.constFind(path(section, key)); kept != m_inMemory.cend())
        return *kept;
    for (const auto &settings : m_readers) {
        const QVariant value = settings->value(path(section, key));
        if (!value.isValid())
            continue;
        // A hand-edited value with an unquoted comma comes back as a list; it is one text.
        if (value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(u", "_s);
        return value.toString();
    }
    return fallback;
}

bool QtSettingsStore::contains(const QString &section, const QString &key) const
{
    if (m_inMemory.contains(path(section, key)))
        return true;
    for (const auto &settings : m_readers) {
        if (settings->contains(path(section, key)))
            return true;
    }
    return false;
}

void QtSettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    if (m_writable)
        m_readers.front()->setValue(path(section, key), value);
    else
        m_inMemory.insert(path(section, key), value);
}

void QtSettingsStore::flush()
{
    if (m_writable)
        m_readers.front()->sync();
}

} // namespace platform
