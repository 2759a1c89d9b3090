#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Helpers shared by the fuzz targets: reading the fuzzer's bytes and stopping on a broken
// promise, so the fuzzer keeps the input that showed it.
namespace fuzz {

// The fuzzer's bytes, read from the front.
class Input
{
public:
    Input(const uint8_t *data, size_t size)
        : m_bytes(reinterpret_cast<const char *>(data), qsizetype(size))
    { }

    // The next byte, 0 when none is left.
    unsigned byte()
    {
        if (m_bytes.isEmpty())
            return 0;
        const unsigned b = static_cast<unsigned char>(m_bytes.front());
        m_bytes = m_bytes.sliced(1);
        return b;
    }
    QByteArrayView rest() const { return m_bytes; }

private:
    QByteArrayView m_bytes;
};

// The bytes as Latin-1 lines, each with the "\r\n" the input road leaves on a line; a line ends
// at LF, LF CR (the server's line end) or CR LF. A last piece without a line end stays as it is.
inline QStringList latin1Lines(QByteArrayView bytes)
{
    QStringList lines;
    while (!bytes.isEmpty()) {
        const qsizetype end = bytes.indexOf('\n');
        if (end < 0) {
            lines << QString::fromLatin1(bytes);
            break;
        }
        QByteArrayView line = bytes.first(end);
        const bool crLf = line.endsWith('\r');
        if (crLf)
            line.chop(1);
        lines << QString::fromLatin1(line) + QStringLiteral("\r\n");
        bytes = bytes.sliced(end + 1);
        if (!crLf && bytes.startsWith('\r'))
            bytes = bytes.sliced(1);
    }
    return lines;
}

// A promise of the code under test did not hold.
inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace fuzz
