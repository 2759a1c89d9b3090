#pragma once

#include <deque>
#include <functional>

#include <QObject>
#include <QStringList>
#include <QTimer>

// Sends a sequence of commands with a pause between them ("Set Time 5", then "Set Shout 0"
// 0.22 s later...). The session owns it, so a sequence goes on after the window that started
// it has closed. Sequences started while one runs follow it in order.
class PacedSender : public QObject
{
    Q_OBJECT
public:
    // send writes one command and says whether it went out.
    using Send = std::function<bool(const QString &)>;
    static constexpr int kPauseMs = 220;

    explicit PacedSender(Send send, QObject *parent = nullptr);

    // The first command goes out at once (when nothing is under way), each next one pauseMs
    // after the one before. When a command cannot go out (the connection is down), the rest of
    // its sequence is dropped: it must not reach the server of a later session.
    void sendSequence(const QStringList &commands, int pauseMs = kPauseMs);
    bool busy() const { return !m_queue.empty(); }

signals:
    // Every queued command has been sent or dropped.
    void finished();

private:
    struct Item
    {
        QString command;
        int pauseMs = 0;
        quint64 sequence = 0;
    };
    void sendNext();

    Send m_send;
    QTimer m_timer;
    std::deque<Item> m_queue;
    quint64 m_sequences = 0;
};
