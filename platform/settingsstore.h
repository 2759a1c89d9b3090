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
    // What of the store this run cannot use and what follows from it, in a sentence or two for
    // the user (a settings file that is no regular file, say). Empty when all of it is in use.
    virtual QString trouble() const { return {}; }
};

} // namespace platform
