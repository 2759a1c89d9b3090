#include "platform/qt/sodiumprotection.h"

#include <sodium.h>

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

QByteArray SodiumProtection::key(bool create)
{
    if (!m_key.isEmpty())
        return m_key;
    if (sodium_init() < 0)
        return {};
    // Only a regular file is opened: reading a FIFO or a device in its place would block the
    // program. Such a file is left as it is, and nothing is protected or opened.
    if (const QFileInfo info(m_keyFile); info.exists() && !info.isFile())
        return {};
    QFile file(m_keyFile);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray stored = file.read(crypto_secretbox_KEYBYTES + 1);
        file.close();
        if (stored.size() == crypto_secretbox_KEYBYTES) {
            m_key = stored;
            return m_key;
        }
        // A damaged key opens nothing; a fresh one lets the next save protect again.
        if (!create || !file.remove())
            return {};
    }
    if (!create)
        return {};
    QDir().mkpath(QFileInfo(m_keyFile).absolutePath());
    QByteArray fresh(crypto_secretbox_KEYBYTES, '\0');
    crypto_secretbox_keygen(reinterpret_cast<unsigned char *>(fresh.data()));
    // Created with owner-only permissions before the key is written into it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return {};
    if (file.write(fresh) != fresh.size())
        return {};
    m_key = fresh;
    return m_key;
}

QString SodiumProtection::protect(const QString &clear)
{
    const QByteArray k = key(true);
    if (k.isEmpty())
        return {};
    const QByteArray message = clear.toUtf8();
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + message.size(), '\0');
    auto *nonce = reinterpret_cast<unsigned char *>(box.data());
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
    const QByteArray k = key(false);
    if (k.isEmpty())
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(marked.mid(marker().size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    const QByteArray box = decoded.decoded;
    if (!decoded || box.size() < qsizetype(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES))
        return std::nullopt;
    const auto *nonce = reinterpret_cast<const unsigned char *>(box.constData());
    const qsizetype cipherSize = box.size() - crypto_secretbox_NONCEBYTES;
    QByteArray message(cipherSize - crypto_secretbox_MACBYTES, '\0');
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char *>(message.data()),
                                   nonce + crypto_secretbox_NONCEBYTES,
                                   static_cast<unsigned long long>(cipherSize), nonce,
                                   reinterpret_cast<const unsigned char *>(k.constData()))
        != 0)
        return std::nullopt;
    return QString::fromUtf8(message);
}

} // namespace platform
