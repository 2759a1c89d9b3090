#pragma once

#include <optional>

#include <QString>

namespace platform {

// Protects a secret for the current user so the settings file never holds it in the clear.
class DataProtection
{
public:
    virtual ~DataProtection() = default;
    // The protected form, starting with marker(); an empty text when protection fails.
    virtual QString protect(const QString &clear) = 0;
    // The clear text of a marked value; nothing when it cannot be opened.
    virtual std::optional<QString> unprotect(const QString &marked) = 0;
    // What keeps the key from being used, for the user ("the key file F is damaged"); empty
    // while the key is usable or can still be made.
    virtual QString keyTrouble() const { return {}; }

    static QString marker() { return QStringLiteral("enc1:"); }
    static bool isMarked(const QString &value) { return value.startsWith(marker()); }
};

} // namespace platform
