#pragma once

#include <QTcpSocket>

#include "platform/socket.h"

namespace platform {

// The server connection over QTcpSocket. Received bytes and errors are handed on through the
// event loop, so a handler may open a window or a message box (a nested loop) safely.
class QtSocket : public Socket
{
    Q_OBJECT
public:
    explicit QtSocket(QObject *parent = nullptr);
    ~QtSocket() override;
    void connectToHost(const QString &host, quint16 port) override;
    void close() override;
    void sendLine(const QString &text) override;
    int state() const override;

private:
    void readAll();
    void deliver();
    void onError(QAbstractSocket::SocketError code);
    void onDisconnected();
    template<typename Emit>
    void post(Emit &&emitter);

    QTcpSocket m_socket;
    QByteArray m_pending; // read from the socket, not yet handed on
    quint64 m_generation = 0; // raised by close(): calls queued before it are dropped
    bool m_open = false; // between connectToHost() and close()
    bool m_deliveryQueued = false;
    bool m_failed = false; // an error was reported: state 9 until close()
};

} // namespace platform
