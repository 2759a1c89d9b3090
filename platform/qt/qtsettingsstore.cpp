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

// The first file QSettings would read for the program's settings that is there but is no
// regular file: the user's own file and the organisation's, then the same two in each shared
// configuration folder. Empty when there is none.
QString irregularFile()
{
    const QStringList folders =
        QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &folder : folders) {
        for (const QString &file :
             {folder + u"/Quorvalent/Quorvalent.ini"_s, folder + u"/Quorvalent.ini"_s}) {
            const QFileInfo info(file);
            if (info.exists() && !info.isFile())
                return file;
        }
    }
    return {};
}
} // namespace

QtSettingsStore::QtSettingsStore()
    : m_unreadFile(irregularFile())
{
    // QSettings keeps the user's folder it found first for the rest of the process; it is
    // given the one just looked at, so that it reads the files that were checked.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    if (m_unreadFile.isEmpty()) {
        m_settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                 u"Quorvalent"_s, u"Quorvalent"_s);
    }
}

QString QtSettingsStore::get(const QString &section, const QString &key,
                             const QString &fallback) const
{
    if (!m_settings)
        return m_inMemory.value(path(section, key), fallback);
    const QVariant value = m_settings->value(path(section, key));
    if (!value.isValid())
        return fallback;
    // A hand-edited value with an unquoted comma comes back as a list; it is one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", "_s);
    return value.toString();
}

bool QtSettingsStore::contains(const QString &section, const QString &key) const
{
    if (!m_settings)
        return m_inMemory.contains(path(section, key));
    return m_settings->contains(path(section, key));
}

void QtSettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    if (!m_settings)
        m_inMemory.insert(path(section, key), value);
    else
        m_settings->setValue(path(section, key), value);
}

void QtSettingsStore::flush()
{
    if (m_settings)
        m_settings->sync();
}

} // namespace platform
