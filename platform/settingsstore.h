#pragma once

#include <QString>

namespace platform {

// The per-user settings store: text values addressed by section and key.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;
    // The stored text, or fallback when the key is absent.
    virtual QString get(const QString &section, const QString &key,
                        const QString &fallback) const = 0;
    virtual bool contains(const QString &section, const QString &key) const = 0;
    virtual void save(const QString &section, const QString &key, const QString &value) = 0;
    // Writes pending values to permanent storage.
    virtual void flush() { }
    // A file of the store that is no regular file and was therefore left unread: the run keeps
    // its settings in memory and writes none. Empty when the store is in use.
    virtual QString unreadFile() const { return {}; }
};

} // namespace platform
