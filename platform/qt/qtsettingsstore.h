#pragma once

#include <memory>
#include <vector>

#include <QHash>
#include <QSettings>

#include "platform/settingsstore.h"

namespace platform {

// The INI file Quorvalent/Quorvalent.ini in the user's configuration folder, over the shared
// files QSettings falls back to (the organisation's file beside it, the same two in each
// system configuration folder).
//
// QSettings reads its files as it is made and takes a lock file beside the user's file to write.
// A FIFO or a device in place of a file would block the program, a folder in place of the lock
// file would make it wait for ever, and a file in place of the user's folder hides the settings.
// So each is looked at first: a file that is no regular file is not read, the others still are,
// and the user's file is written only when it, its folder and its lock file are sound. What
// cannot be written is kept in memory for the run.
class QtSettingsStore : public SettingsStore
{
public:
    QtSettingsStore();
    QString get(const QString &section, const QString &key, const QString &fallback) const override;
    bool contains(const QString &section, const QString &key) const override;
    void save(const QString &section, const QString &key, const QString &value) override;
    void flush() override;
    QString trouble() const override { return m_trouble; }

private:
    QString m_trouble;
    // The files read, the one that wins first; when every file is sound, one QSettings over all.
    std::vector<std::unique_ptr<QSettings>> m_readers;
    bool m_writable = false; // m_readers.front() is the user's file and may be written
    QHash<QString, QString> m_inMemory; // the values saved in a run that writes no file
};

} // namespace platform
