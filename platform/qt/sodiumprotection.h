#pragma once

#include <QByteArray>

#include "platform/dataprotection.h"

namespace platform {

// Secret-key encryption with a random key kept in a file of its own (mode 0600) in the user's
// configuration folder, never beside the values in the settings file.
class SodiumProtection : public DataProtection
{
public:
    // keyFile empty: Quorvalent/user.key in the user's configuration folder.
    explicit SodiumProtection(QString keyFile = {});
    QString protect(const QString &clear) override;
    std::optional<QString> unprotect(const QString &marked) override;

private:
    // The key, made and stored on first use; empty when it can be neither read nor made.
    QByteArray key(bool create);

    QString m_keyFile;
    QByteArray m_key;
};

} // namespace platform
