#include "platform/qt/qtsettingsstore.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QString path(const QString &section, const QString &key)
{
    return section + u'/' + key;
}
} // namespace

QtSettingsStore::QtSettingsStore()
    : m_settings(QSettings::IniFormat, QSettings::UserScope, u"Quorvalent"_s, u"Quorvalent"_s)
{ }

QString QtSettingsStore::get(const QString &section, const QString &key,
                             const QString &fallback) const
{
    const QVariant value = m_settings.value(path(section, key));
    if (!value.isValid())
        return fallback;
    // A hand-edited value with an unquoted comma comes back as a list; it is one text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(u", "_s);
    return value.toString();
}

bool QtSettingsStore::contains(const QString &section, const QString &key) const
{
    return m_settings.contains(path(section, key));
}

void QtSettingsStore::save(const QString &section, const QString &key, const QString &value)
{
    m_settings.setValue(path(section, key), value);
}

void QtSettingsStore::flush()
{
    m_settings.sync();
}

} // namespace platform
