#pragma once

#include <QSettings>

#include "platform/settingsstore.h"

namespace platform {

// The INI file Quorvalent/Quorvalent.ini in the user's configuration folder.
class QtSettingsStore : public SettingsStore
{
public:
    QtSettingsStore();
    QString get(const QString &section, const QString &key, const QString &fallback) const override;
    bool contains(const QString &section, const QString &key) const override;
    void save(const QString &section, const QString &key, const QString &value) override;
    void flush() override;

private:
    mutable QSettings m_settings;
};

} // namespace platform
