#include "board/clockticker.h"

#include <algorithm>

using namespace Qt::StringLiterals;

ClockTicker::ClockTicker(QObject *parent)
    : QObject(parent)
{
    m_timer.setObjectName(u"tmrClock"_s);
    m_timer.setSingleShot(true);
    // A coarse timer may fire a little early, before the second has changed: a wake-up for
    // nothing and another right after it.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ClockTicker::wake);
    m_elapsed.start();
}

qint64 ClockTicker::now() const
{
    return m_clock ? m_clock() : m_elapsed.elapsed();
}

void ClockTicker::setClock(std::function<qint64()> clock)
{
    m_clock = std::move(clock);
    rearm();
}

void ClockTicker::setDue(QObject *client, Due due, Handler handler)
{
    auto it = std::find_if(m_clients.begin(), m_clients.end(),
                           [client](const Client &c) { return c.owner == client; });
    if (it == m_clients.end()) {
        if (!due)
            return;
        m_clients.push_back({client, due, std::move(handler)});
    } else {
        it->due = due;
    }
    rearm();
}

ClockTicker::Due ClockTicker::dueOf(const QObject *client) const
{
    for (const Client &c : m_clients) {
        if (c.owner == client)
            return c.due;
    }
    return std::nullopt;
}

ClockTicker::Due ClockTicker::nextDue() const
{
    Due next;
    for (const Client &c : m_clients) {
        if (c.owner && c.due && (!next || *c.due < *next))
            next = c.due;
    }
    return next;
}

void ClockTicker::wake()
{
    ++m_wakes;
    const qint64 t = now();
    m_waking = true;
    // A handler may close its board or start another board's clock: walk by index and take
    // each handler's answer only for the client it was asked of.
    for (size_t i = 0; i < m_clients.size(); ++i) {
        if (!m_clients[i].owner || !m_clients[i].due || *m_clients[i].due > t)
            continue;
        const Handler handler = m_clients[i].handler;
        QPointer<QObject> owner = m_clients[i].owner;
        const Due next = handler(t);
        for (Client &c : m_clients) {
            if (c.owner == owner)
                c.due = next;
        }
    }
    m_waking = false;
    rearm();
}

void ClockTicker::rearm()
{
    if (m_waking)
        return;
    std::erase_if(m_clients, [](const Client &c) { return !c.owner || !c.due; });
    const Due next = nextDue();
    m_armed = next.has_value();
    if (!next) {
        m_timer.stop();
        return;
    }
    // Virtual time never reaches a due moment by itself: a test wakes the ticker.
    if (m_clock)
        return;
    m_timer.start(int(std::clamp<qint64>(*next - now(), 0, 24 * 3600 * 1000)));
}
