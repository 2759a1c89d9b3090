#pragma once

#include <memory>

#include <QHash>
#include <QSettings>

#include "platform/settingsstore.h"

namespace platform {

// The INI file Quorvalent/Quorvalent.ini in the user's configuration folder.
//
// QSettings reads its files as it is made, and the files it falls back to besides the user's
// own. One that is no regular file (a FIFO, a device) would block the program before its first
// window, so then no file is opened at all: the run starts from the defaults, keeps what it
// saves in memory, and writes nothing over that file.
class QtSettingsStore : public SettingsStore
{
public:
    QtSettingsStore();
    QString get(const QString &section, const QString &key, const QString &fallback) const override;
    bool contains(const QString &section, const QString &key) const override;
    void save(const QString &section, const QString &key, const QString &value) override;
    void flush() override;
    QString unreadFile() const override { return m_unreadFile; }

private:
    QString m_unreadFile;
    std::unique_ptr<QSettings> m_settings; // none when a file was left unread
    QHash<QString, QString> m_inMemory; // the values saved in a run without a file
};

} // namespace platform
