/*
 * Seals text with libsodium's secretbox under one random key kept in its own file, and opens it
 * again. key() reads that key once through readKeyFile(), which inspects the path first so that a
 * folder, FIFO or device is reported in m_trouble instead of being read, and it creates a key only
 * when the file is absent. protect() returns the marker followed by base64 of nonce, MAC and
 * ciphertext; unprotect() undoes each step and gives nothing on any mismatch.
 */
#include "platform/qt/sodiumprotection.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace platform {

SodiumProtection::SodiumProtection(QString keyFile)
    : m_keyFile(std::move(keyFile))
{
    if (m_keyFile.isEmpty()) {
        m_keyFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                    + u"/Quorvalent/user.key"_s;
    }
}

std::optional<QByteArray> SodiumProtection::readKeyFile()
{
    const QFileInfo info(m_keyFile);
    // A missing file leaves m_trouble empty, which key() takes as leave to create a key.
    if (!info.exists())
        return std::nullopt;
    if (info.isDir()) {
        m_trouble = u"the key file "_s + m_keyFile + u" is a folder"_s;
        return std::nullopt;
    }
    // Opened without waiting and read only when it is a regular file: a FIFO or a device in the
    // key's place would otherwise hold the program up before its first window.
    const int fd =
        ::open(QFile::encodeName(m_keyFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status = {};
    // A failed open skips this branch and is reported as unreadable below.
    if (fd >= 0 && (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
        ::close(fd);
        m_trouble = u"the key file "_s + m_keyFile + u" is not a regular file"_s;
        return std::nullopt;
    }
    std::optional<QByteArray> bytes;
    if (QFile file; fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        bytes = file.read(crypto_secretbox_KEYBYTES + 1);
    if (fd >= 0)
        ::close(fd);
    if (!bytes)
        m_trouble = u"the key file "_s + m_keyFile + u" cannot be read"_s;
    return bytes;
}

QByteArray SodiumProtection::key(bool create)
{
    // A cached key is reused; a failed attempt is not cached, so each call looks at the file
    // again.
    if (!m_key.isEmpty())
        return m_key;
    if (sodium_init() < 0)
        return {};
    // Cleared so that the test below sees only this attempt's trouble.
    m_trouble.clear();
    if (const std::optional<QByteArray> stored = readKeyFile()) {
        // Any other size, an empty file included, counts as damaged and is never overwritten.
        if (stored->size() == crypto_secretbox_KEYBYTES) {
            m_key = *stored;
            return m_key;
        }
        m_trouble = u"the key file "_s + m_keyFile + u" is damaged"_s;
        return {};
    }
    // Only a missing key is made: one that is there but unusable stays for the user to restore.
    if (!m_trouble.isEmpty() || !create)
        return {};
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray fresh(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(fresh.data()));
    // Created new with owner-only permissions before the key is written into it; NewOnly never
    // opens what another program put there meanwhile.
    QFile file(m_keyFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    if (file.write(fresh) != fresh.size() || !file.flush()) {
        file.remove(); // half a key would read as a damaged one next time
        return {};
    }
    m_key = fresh;
    return m_key;
}

QString SodiumProtection::protect(const QString &clear)
{
    // This may create the key; with none, the caller gets an empty string, never the clear text.
    const QByteArray k = key(true);
    if (k.isEmpty())
        return {};
    const QByteArray message = clear.toUtf8();
    // The layout is the nonce, then MAC and ciphertext as crypto_secretbox_easy writes them: a
    // five-byte password gives 24 + 16 + 5 = 45 bytes, 60 base64 characters.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
    // A fresh nonce per call, so sealing the same text twice gives different results.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<unsigned long long>(message.size()), nonce,
                          reinterpret_cast<const unsigned char *>(k.constData()));
    return marker() + QString::fromLatin1(box.toBase64());
}

std::optional<QString> SodiumProtection::unprotect(const QString &marked)
{
    if (!isMarked(marked))
        return std::nullopt;
    // Never creates a key here: a fresh random one could open nothing sealed before.
    const QByteArray k = key(false);
    if (k.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(marked.mid(marker().size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray box = decoded.decoded;
    // Boxes shorter than nonce plus MAC are refused before the subtraction below, which would
    // otherwise give a negative size.
    if (!decoded || box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, '\0');
    // This fails on a wrong key or altered bytes, because the MAC is checked before anything is
    // written out.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char *>(k.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace platform
