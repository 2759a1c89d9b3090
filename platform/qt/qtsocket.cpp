#include "platform/qt/qtsocket.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
// Bytes the socket takes from the system at one time. What a flood sends beyond them waits in
// the system's buffers, so that no single turn of the event loop copies megabytes at once.
constexpr qint64 kReadBytes = 256 * 1024;
} // namespace

QtSocket::QtSocket(QObject *parent)
    : Socket(parent)
{
    m_socket.setReadBufferSize(kReadBytes);
    connect(&m_socket, &QTcpSocket::connected, this, &Socket::connected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &QtSocket::readAll);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, &QtSocket::onError);
    connect(&m_socket, &QTcpSocket::disconnected, this, &QtSocket::onDisconnected);
}

QtSocket::~QtSocket()
{
    // The socket's own teardown reports a disconnect; this object is half gone by then.
    m_socket.disconnect(this);
    m_socket.abort();
}

void QtSocket::connectToHost(const QString &host, quint16 port)
{
    if (state() != Closed)
        return;
    m_open = true;
    m_failed = false;
    m_socket.connectToHost(host, port);
}

void QtSocket::close()
{
    // Lines written just before are still sent: write what the system takes without waiting.
    if (m_socket.state() == QAbstractSocket::ConnectedState)
        m_socket.flush();
    m_open = false;
    m_socket.abort();
    // Nothing of this connection reaches the handlers any more, and our own close raises no
    // Close event.
    ++m_generation;
    m_pending.clear();
    m_deliveryQueued = false;
    m_failed = false;
}

void QtSocket::sendLine(const QString &text)
{
    if (m_socket.state() != QAbstractSocket::ConnectedState)
        return;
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

// Runs emitter from the event loop unless the connection was closed meanwhile.
template<typename Emit>
void QtSocket::post(Emit &&emitter)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation = m_generation, emitter = std::forward<Emit>(emitter)] {
            if (generation == m_generation)
                emitter();
        },
        Qt::QueuedConnection);
}

void QtSocket::readAll()
{
    // Everything is read here and handed on through the event loop: readyRead is not raised
    // again while a slot connected to it is still running a nested event loop. Reads that come
    // before the hand-on runs join it.
    if (m_socket.bytesAvailable() > 0)
        m_pending += m_socket.readAll();
    if (m_pending.isEmpty() || m_deliveryQueued)
        return;
    m_deliveryQueued = true;
    post([this] { deliver(); });
}

void QtSocket::deliver()
{
    m_deliveryQueued = false;
    const QByteArray data = std::exchange(m_pending, {});
    if (!data.isEmpty())
        emit dataArrival(data);
}

void QtSocket::onError(QAbstractSocket::SocketError code)
{
    // The server ending the connection is a close, not a failure.
    if (code == QAbstractSocket::RemoteHostClosedError || !m_open)
        return;
    QString description;
    switch (code) {
    case QAbstractSocket::HostNotFoundError:
        description = u"Host not found"_s;
        break;
    case QAbstractSocket::ConnectionRefusedError:
        description = u"Connection is refused"_s;
        break;
    case QAbstractSocket::NetworkError:
        description = u"Connection is reset by peer"_s;
        break;
    case QAbstractSocket::SocketTimeoutError:
        description = u"Connection is timed out"_s;
        break;
    default:
        description = m_socket.errorString();
        break;
    }
    m_failed = true;
    post([this, description] { emit error(description); });
}

void QtSocket::onDisconnected()
{
    if (!m_open || m_failed)
        return;
    // Text that came with the close is handed on before the close itself.
    readAll();
    post([this] { emit closed(); });
}

} // namespace platform
