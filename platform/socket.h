#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace platform {

// The server connection. State numbers: 0 closed, 1 open, 2 listening, 3 connection pending,
// 4 resolving the host, 5 host resolved, 6 connecting, 7 connected, 8 the peer is closing,
// 9 error.
class Socket : public QObject
{
    Q_OBJECT
public:
    enum State
    {
        Closed = 0,
        Open = 1,
        Listening = 2,
        Pending = 3,
        Resolving = 4,
        Resolved = 5,
        Connecting = 6,
        Connected = 7,
        Closing = 8,
        Error = 9
    };

    using QObject::QObject;
    // Starts a connection; ignored unless the socket is closed.
    virtual void connectToHost(const QString &host, quint16 port) = 0;
    virtual void close() = 0;
    // Writes the text as single-byte characters followed by one line feed.
    virtual void sendLine(const QString &text) = 0;
    virtual int state() const = 0;

signals:
    void connected();
    // The peer or the relay closed the connection.
    void closed();
    // Received bytes, delivered through the event loop after they were read.
    void dataArrival(const QByteArray &data);
    void error(const QString &description);
};

} // namespace platform
