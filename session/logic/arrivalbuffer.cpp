#include "session/logic/arrivalbuffer.h"

#include <algorithm>
#include <cstring>

#include <QLatin1StringView>

using namespace Qt::StringLiterals;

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

// The taken front of the buffer is given back from this size on (when it outweighs the rest).
constexpr qsizetype kCompactBytes = 64 * 1024;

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
    const auto isSpecial = [](char byte) {
        return static_cast<unsigned char>(byte) == kIac || byte == kBell;
    };
    const char *p = bytes.begin();
    const char *const end = bytes.end();
    while (p != end) {
        const char byte = *p;
        const auto c = static_cast<unsigned char>(byte);
        switch (m_telnet) {
        case Telnet::Data: {
            // Plain text goes in as one piece up to the next telnet command or bell.
            const char *const run = std::find_if(p, end, isSpecial);
            m_recvBuffer.append(p, run - p);
            if (run == end)
                return;
            p = run;
            takeData(*p);
            break;
        }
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
        ++p;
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
    const QByteArrayView text = unread();
    if (text.indexOf(kLogin, from) >= 0)
        return Decision::Login;
    if (text.indexOf(kPassword, from) >= 0) {
        m_passCount = kPasses;
        return Decision::Password;
    }
    // Until a prompt is learned every arrival counts as holding it.
    if (m_prompt.isEmpty() ? !text.isEmpty() : text.indexOf(m_prompt, from) >= 0)
        return Decision::Prompt;
    if (text.size() >= kFullBytes)
        return Decision::Full;
    m_scanned = text.size();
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
    m_held = !isEmpty();
    if (m_held)
        m_promptWanted = true;
}

// Whether the unterminated piece [start, end) of the unread bytes is handed on now. It is held back
// as the start of a line TCP cut in two unless it is a prompt the user waits for. A piece that
// long is no line in transit any more.
bool ArrivalBuffer::tailGoesNow(qsizetype start, qsizetype end) const
{
    if (m_flushTail || end - start >= kFullBytes)
        return true;
    const QByteArrayView piece = unread().sliced(start, end - start);
    return (!m_prompt.isEmpty() && piece.endsWith(m_prompt)) || piece.contains(kLogin)
           || piece.contains(kPassword);
}

bool ArrivalBuffer::hasBatch() const
{
    const QByteArrayView text = unread();
    if (text.isEmpty())
        return false;
    return std::any_of(text.begin(), text.end(), isBreak) || tailGoesNow(0, text.size());
}

QStringList ArrivalBuffer::takeBatch()
{
    QStringList batch;
    const QByteArrayView text = unread();
    const char *data = text.data();
    const qsizetype size = text.size();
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
    consume(pos);
    m_scanned = 0;
    return batch;
}

void ArrivalBuffer::consume(qsizetype count)
{
    m_head += count;
    const qsizetype rest = m_recvBuffer.size() - m_head;
    if (rest == 0) {
        m_recvBuffer.clear();
        m_head = 0;
    } else if (m_head >= kCompactBytes && m_head >= rest) {
        // Moving the rest costs no more than what was taken since the last move.
        char *data = m_recvBuffer.data();
        std::memmove(data, data + m_head, rest);
        m_recvBuffer.truncate(rest);
        m_head = 0;
    }
}

std::optional<QString> ArrivalBuffer::learnPrompt() const
{
    if (m_promptTail.size() > 1 && m_promptTail.endsWith(u' '))
        return m_promptTail;
    return std::nullopt;
}

QString ArrivalBuffer::promptLabel(const QString &shown, const QString &prompt)
{
    return shown == prompt ? u"***"_s : prompt;
}
