#include "session/logic/arrivalbuffer.h"

#include <algorithm>

#include <QLatin1StringView>

namespace {

constexpr QByteArrayView kLogin("login:");
constexpr QByteArrayView kPassword("password:");

// Telnet's command bytes.
constexpr unsigned char kIac = 255;
constexpr unsigned char kSubBegin = 250; // SB
constexpr unsigned char kSubEnd = 240; // SE
constexpr unsigned char kWill = 251; // WILL, WONT, DO, DONT: 251 to 254, each with an option
constexpr int kSubLimit = 256; // bytes of a subnegotiation at the most

constexpr char kBell = 7;

// Bytes the console never draws: C0 controls but line breaks and TAB, DEL, and Latin-1's C1.
bool isDropped(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    return (c < 32 && c != '\r' && c != '\n' && c != '\t') || (c >= 0x7F && c <= 0x9F);
}

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// One line of a batch as text: Latin-1, "\r\n" appended when the line was terminated. A line
// that starts with a control character keeps only its line break; control characters further
// on are left out of the text.
QString lineText(const char *data, qsizetype length, bool terminated)
{
    if (length > 0 && static_cast<unsigned char>(data[0]) < 32)
        length = 0;
    QString line;
    line.reserve(length + 2);
    const QByteArrayView bytes(data, length);
    if (std::none_of(bytes.begin(), bytes.end(), isDropped)) {
        line.append(QLatin1StringView(bytes));
    } else {
        for (const char c : bytes) {
            if (!isDropped(c))
                line.append(QLatin1Char(c));
        }
    }
    if (terminated)
        line.append(u"\r\n");
    return line;
}

} // namespace

void ArrivalBuffer::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    m_held = false;
    const qsizetype before = m_recvBuffer.size();
    appendText(bytes);
    if (m_recvBuffer.size() == before)
        return; // nothing but telnet commands or dropped bytes: a pair may still complete
    // The second half of a CR LF or LF CR pair whose first half ended the last batch.
    if (m_pairOf != 0 && m_recvBuffer.at(before) == m_pairOf)
        m_recvBuffer.remove(before, 1);
    m_pairOf = 0;
}

void ArrivalBuffer::appendText(QByteArrayView bytes)
{
    // No reserve for exactly this arrival: a buffer that a flood keeps long grows by half its
    // size at a time, not by a copy of itself at every arrival.
    // A bell is a sound, not text: a notice that rings one is still read as its text.
    const auto takeData = [this](char byte) {
        if (static_cast<unsigned char>(byte) == kIac)
            m_telnet = Telnet::Command;
        else if (byte != kBell)
            m_recvBuffer.append(byte);
    };
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        switch (m_telnet) {
        case Telnet::Data:
            takeData(byte);
            break;
        case Telnet::Command:
            if (c == kIac) {
                // A doubled IAC is the byte 255 itself.
                m_recvBuffer.append(byte);
                m_telnet = Telnet::Data;
            } else if (c == kSubBegin) {
                m_telnet = Telnet::Sub;
                m_subBytes = 0;
            } else if (c >= kWill) {
                m_telnet = Telnet::Option;
            } else {
                m_telnet = Telnet::Data;
            }
            break;
        case Telnet::Option:
            m_telnet = Telnet::Data;
            break;
        case Telnet::Sub:
            // A subnegotiation holds a few bytes; one that never ends must not swallow the
            // rest of the session: past its limit the bytes are text again.
            if (c == kIac) {
                m_telnet = Telnet::SubCommand;
            } else if (m_subBytes < kSubLimit) {
                ++m_subBytes;
            } else {
                m_telnet = Telnet::Data;
                takeData(byte);
            }
            break;
        case Telnet::SubCommand:
            m_telnet = c == kSubEnd ? Telnet::Data : Telnet::Sub;
            break;
        }
    }
}

ArrivalBuffer::Decision ArrivalBuffer::decide(const QString &prompt)
{
    if (prompt.size() != m_prompt.size() || QLatin1StringView(m_prompt) != prompt) {
        m_prompt = prompt.toLatin1();
        m_scanned = 0;
    }
    if (m_passCount != 0) {
        --m_passCount;
        return Decision::Pass;
    }
    // Bytes searched by an earlier decision without a match need no second look, except for a
    // word that may begin there and end in the new bytes.
    const qsizetype overlap = std::max(kPassword.size(), m_prompt.size()) - 1;
    const qsizetype from = std::max<qsizetype>(0, m_scanned - overlap);
    if (m_recvBuffer.indexOf(kLogin, from) >= 0)
        return Decision::Login;
    if (m_recvBuffer.indexOf(kPassword, from) >= 0) {
        m_passCount = kPasses;
        return Decision::Password;
    }
    // Until a prompt is learned every arrival counts as holding it.
    if (m_prompt.isEmpty() ? !m_recvBuffer.isEmpty() : m_recvBuffer.indexOf(m_prompt, from) >= 0)
        return Decision::Prompt;
    if (m_recvBuffer.size() >= kFullBytes)
        return Decision::Full;
    m_scanned = m_recvBuffer.size();
    return Decision::Wait;
}

void ArrivalBuffer::beginParse(bool flushTail)
{
    m_parseBusy = true;
    m_flushTail = flushTail;
    m_held = false;
    m_promptWanted = false;
}

void ArrivalBuffer::endParse()
{
    m_parseBusy = false;
    m_flushTail = false;
    m_scanned = 0;
    m_held = !m_recvBuffer.isEmpty();
    if (m_held)
        m_promptWanted = true;
}

// Whether the unterminated piece [start, end) of the buffer is handed on now. It is held back
// as the start of a line TCP cut in two unless it is a prompt the user waits for. A piece that
// long is no line in transit any more.
bool ArrivalBuffer::tailGoesNow(qsizetype start, qsizetype end) const
{
    if (m_flushTail || end - start >= kFullBytes)
        return true;
    const QByteArrayView piece = QByteArrayView(m_recvBuffer).sliced(start, end - start);
    return (!m_prompt.isEmpty() && piece.endsWith(m_prompt)) || piece.contains(kLogin)
           || piece.contains(kPassword);
}

bool ArrivalBuffer::hasBatch() const
{
    if (m_recvBuffer.isEmpty())
        return false;
    const char *data = m_recvBuffer.constData();
    const qsizetype size = m_recvBuffer.size();
    return std::any_of(data, data + size, isBreak) || tailGoesNow(0, size);
}

QStringList ArrivalBuffer::takeBatch()
{
    QStringList batch;
    const char *data = m_recvBuffer.constData();
    const qsizetype size = m_recvBuffer.size();
    qsizetype pos = 0;
    while (pos < size && batch.size() < kBatchLines) {
        const qsizetype end = std::find_if(data + pos, data + size, isBreak) - data;
        if (end == size) {
            if (!tailGoesNow(pos, size))
                break;
            m_promptTail = lineText(data + pos, end - pos, false);
            m_promptWanted = true;
            batch.append(m_promptTail);
            pos = size;
            break;
        }
        batch.append(lineText(data + pos, end - pos, true));
        // CR LF and LF CR are one break; CR CR and LF LF are two.
        const char partner = data[end] == '\r' ? '\n' : '\r';
        if (end + 1 < size) {
            pos = data[end + 1] == partner ? end + 2 : end + 1;
        } else {
            pos = size;
            m_pairOf = partner;
        }
    }
    m_recvBuffer.remove(0, pos);
    m_scanned = 0;
    return batch;
}

std::optional<QString> ArrivalBuffer::learnPrompt() const
{
    if (m_promptTail.size() > 1 && m_promptTail.endsWith(u' '))
        return m_promptTail;
    return std::nullopt;
}

QString ArrivalBuffer::promptLabel(const QString &shown, const QString &prompt)
{
    return shown == prompt ? QStringLiteral("***") : prompt;
}
