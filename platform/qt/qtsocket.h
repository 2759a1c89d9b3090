#pragma once

#include <QTcpSocket>

#include "platform/socket.h"

namespace platform {

class QtSocket : public Socket
{
    Q_OBJECT
public:
    explicit QtSocket(QObject *parent = nullptr);
    void connectToHost(const QString &host, quint16 port) override;
    void close() override;
    void sendLine(const QString &text) override;
    int state() const override;

private:
    void readAll();
    void onError(QAbstractSocket::SocketError code);
    void onDisconnected();

    QTcpSocket m_socket;
    bool m_failed = false;
};

} // namespace platform
