/*
 * Queues commands tagged with the number of the call that added them and sends them one at a time
 * through m_send. The single-shot timer calls sendNext after each pause until the queue is empty.
 */
#include "tools/pacedsender.h"

PacedSender::PacedSender(Send send, QObject *parent)
    : QObject(parent)
    , m_send(std::move(send))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &PacedSender::sendNext);
}

void PacedSender::sendSequence(const QStringList &commands, int pauseMs)
{
    if (commands.isEmpty())
        return;
    // Starts sending only when idle; otherwise the running timer chain reaches the new items.
    const bool idle = m_queue.empty();
    // Each call gets its own number, so a failure drops the rest of that call only.
    const quint64 sequence = ++m_sequences;
    for (const QString &c : commands)
        m_queue.push_back({c, pauseMs, sequence});
    if (idle)
        sendNext();
}

void PacedSender::sendNext()
{
    if (m_queue.empty())
        return;
    const Item item = m_queue.front();
    m_queue.pop_front();
    const bool sent = m_send(item.command);
    if (!sent) {
        // Later sequences stay queued and are still tried.
        while (!m_queue.empty() && m_queue.front().sequence == item.sequence)
            m_queue.pop_front();
    }
    if (m_queue.empty()) {
        emit finished();
        return;
    }
    // The pause follows a command that went out; a dropped sequence leaves none behind it.
    m_timer.start(sent ? item.pauseMs : 0);
}
