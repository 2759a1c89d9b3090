#include "platform/qt/qtsocket.h"

namespace platform {

QtSocket::QtSocket(QObject *parent)
    : Socket(parent)
{
    connect(&m_socket, &QTcpSocket::connected, this, &Socket::connected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &QtSocket::readAll);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &QtSocket::onError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &QtSocket::onDisconnected);
}

void QtSocket::connectToHost(const QString &host, quint16 port)
{
    if (state() != Closed)
        return;
    m_failed = false;
    m_socket.connectToHost(host, port);
}

void QtSocket::close()
{
    m_failed = false;
    m_socket.abort();
}

void QtSocket::sendLine(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    bytes.append('\n');
    m_socket.write(bytes);
}

int QtSocket::state() const
{
    if (m_failed)
        return Error;
    switch (m_socket.state()) {
    case QAbstractSocket::UnconnectedState:
        return Closed;
    case QAbstractSocket::HostLookupState:
        return Resolving;
    case QAbstractSocket::ConnectingState:
        return Connecting;
    case QAbstractSocket::ConnectedState:
        return Connected;
    case QAbstractSocket::BoundState:
        return Open;
    case QAbstractSocket::ListeningState:
        return Listening;
    case QAbstractSocket::ClosingState:
        return Closing;
    }
    return Error;
}

void QtSocket::readAll()
{
    // Everything is read here and handed on through the event loop: readyRead is not raised
    // again while a slot connected to it is still running a nested event loop.
    const QByteArray data = m_socket.readAll();
    if (data.isEmpty())
        return;
    QMetaObject::invokeMethod(
        this, [this, data] { emit dataArrival(data); }, Qt::QueuedConnection);
}

void QtSocket::onError(QAbstractSocket::SocketError code)
{
    // The server ending the connection is a close, not a failure.
    if (code == QAbstractSocket::RemoteHostClosedError)
        return;
    QString description;
    switch (code) {
    case QAbstractSocket::HostNotFoundError:
        description = QStringLiteral("Host not found");
        break;
    case QAbstractSocket::ConnectionRefusedError:
        description = QStringLiteral("Connection is refused");
        break;
    case QAbstractSocket::NetworkError:
        description = QStringLiteral("Connection is reset by peer");
        break;
    case QAbstractSocket::SocketTimeoutError:
        description = QStringLiteral("Connection is timed out");
        break;
    default:
        description = m_socket.errorString();
        break;
    }
    m_failed = true;
    emit error(description);
}

void QtSocket::onDisconnected()
{
    if (m_failed)
        return;
    // Text that came with the close is still delivered before the close itself.
    readAll();
    QMetaObject::invokeMethod(
        this, [this] { emit closed(); }, Qt::QueuedConnection);
}

} // namespace platform
