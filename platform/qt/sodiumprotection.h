#pragma once

#include <QByteArray>

#include "platform/dataprotection.h"

namespace platform {

// Secret-key encryption with a random key kept in a file of its own (mode 0600) in the user's
// configuration folder, never beside the values in the settings file.
//
// A key file that is there but cannot be read as a key (damaged, unreadable, a FIFO or a
// folder) is left exactly as it is: nothing is sealed or opened, and no fresh key is written in
// its place, so the passwords it sealed open again once the file is restored.
class SodiumProtection : public DataProtection
{
public:
    // keyFile empty: Quorvalent/user.key in the user's configuration folder.
    explicit SodiumProtection(QString keyFile = {});
    QString protect(const QString &clear) override;
    std::optional<QString> unprotect(const QString &marked) override;
    QString keyTrouble() const override { return m_trouble; }

private:
    // The key, read or (when there is no key file and create is set) made and stored; empty
    // when there is none to use.
    QByteArray key(bool create);
    // The key file's bytes (up to one more than a key holds); nothing when it is missing or
    // cannot be read, with m_trouble saying why in the second case.
    std::optional<QByteArray> readKeyFile();

    QString m_keyFile;
    QByteArray m_key;
    QString m_trouble;
};

} // namespace platform
