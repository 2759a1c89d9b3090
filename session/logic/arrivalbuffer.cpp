#include "session/logic/arrivalbuffer.h"

#include <algorithm>

#include <QLatin1StringView>

namespace {

constexpr QByteArrayView kLogin("login:");
constexpr QByteArrayView kPassword("password:");

bool isBreak(char c)
{
    return c == '\r' || c == '\n';
}

// One line of a batch as text: Latin-1, "\r\n" appended when the line was terminated. A line
// that starts with a control character keeps only its line break.
QString lineText(const char *data, qsizetype length, bool terminated)
{
    if (length > 0 && static_cast<unsigned char>(data[0]) < 32)
        length = 0;
    QString line;
    line.reserve(length + 2);
    line.append(QLatin1StringView(data, length));
    if (terminated)
        line.append(u"\r\n");
    return line;
}

} // namespace

void ArrivalBuffer::append(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    // The second half of a CR LF or LF CR pair whose first half ended the last batch.
    if (m_pairOf != 0 && bytes.front() == m_pairOf)
        bytes = bytes.sliced(1);
    m_pairOf = 0;
    m_held = false;
    m_recvBuffer.append(bytes);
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
