#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

// The one timer behind every board's clocks. A board with a running clock asks to be woken at
// the moment its clock can next change what it shows; the ticker sleeps until the earliest such
// moment and then wakes every board that is due, so boards whose clocks change at the same
// second share one wake-up. With no clock running the timer stands.
//
// Time is a monotonic millisecond count (it does not jump when the time of day is set, and is
// never read from the time zone); tests replace it with a virtual clock and call wake().
class ClockTicker : public QObject
{
    Q_OBJECT
public:
    using Due = std::optional<qint64>;
    // Called when a client is due, with the time; returns when it is due next (none: no more).
    using Handler = std::function<Due(qint64 nowMs)>;

    explicit ClockTicker(QObject *parent = nullptr);

    // The pacing clock, in milliseconds.
    qint64 now() const;
    void setClock(std::function<qint64()> clock);

    // Sets when client is due (none: it drops out); handler is kept from the first call.
    void setDue(QObject *client, Due due, Handler handler);
    Due dueOf(const QObject *client) const;
    // The earliest moment any client is due; none when the timer stands.
    Due nextDue() const;
    // Whether the timer runs (on a virtual clock: would run).
    bool isActive() const { return m_armed; }
    // Wakes every client that is due now; the timer's own handler.
    void wake();
    // Times the timer has woken the ticker, or a test called wake().
    int wakeCount() const { return m_wakes; }

private:
    struct Client
    {
        QPointer<QObject> owner;
        Due due;
        Handler handler;
    };
    void rearm();

    QTimer m_timer;
    QElapsedTimer m_elapsed;
    std::function<qint64()> m_clock;
    std::vector<Client> m_clients;
    int m_wakes = 0;
    bool m_armed = false;
    bool m_waking = false;
};
