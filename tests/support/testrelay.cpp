// A stand-in for the time-stamp relay in end-to-end tests. Started as "relay HOST PORT -p N",
// it appends its arguments, one a line and an empty line after them, to the file named by
// QUORV_RELAY_LOG (or "relay-args.txt" beside the program), accepts one connection on
// 127.0.0.1:N, connects it to HOST:PORT and forwards bytes both ways. It ends when either side
// closes, or when nobody connects within a minute.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

void recordArguments(const QStringList &arguments)
{
    QString path = qEnvironmentVariable("QUORV_RELAY_LOG");
    if (path.isEmpty())
        path = QDir(QCoreApplication::applicationDirPath()).filePath(u"relay-args.txt"_s);
    QFile log(path);
    if (!log.open(QIODevice::Append))
        return;
    for (const QString &argument : arguments)
        log.write(argument.toLocal8Bit() + '\n');
    log.write("\n");
}

class Relay : public QObject
{
public:
    Relay(const QString &host, quint16 port)
        : m_host(host)
        , m_port(port)
    {
        connect(&m_listener, &QTcpServer::newConnection, this, &Relay::accept);
        connect(&m_upstream, &QTcpSocket::connected, this,
                [this] { forward(m_client, &m_upstream); });
        connect(&m_upstream, &QTcpSocket::readyRead, this,
                [this] { forward(&m_upstream, m_client); });
        connect(&m_upstream, &QTcpSocket::disconnected, this, &Relay::finish);
        connect(&m_upstream, &QTcpSocket::errorOccurred, this, &Relay::finish);
        QTimer::singleShot(60000, this, [this] {
            if (!m_client)
                QCoreApplication::exit(4);
        });
    }

    bool listen(quint16 port) { return m_listener.listen(QHostAddress::LocalHost, port); }

private:
    void accept()
    {
        if (m_client)
            return;
        m_client = m_listener.nextPendingConnection();
        m_listener.close(); // one connection only
        connect(m_client, &QTcpSocket::readyRead, this, [this] { forward(m_client, &m_upstream); });
        connect(m_client, &QTcpSocket::disconnected, this, &Relay::finish);
        m_upstream.connectToHost(m_host, m_port);
    }

    static void forward(QTcpSocket *from, QTcpSocket *to)
    {
        if (from && to && to->state() == QAbstractSocket::ConnectedState
            && from->bytesAvailable() > 0)
            to->write(from->readAll());
    }

    // Either side ended: hand on what is left, close both gracefully, and end once both are
    // closed (or after two seconds).
    void finish()
    {
        if (!m_finishing) {
            m_finishing = true;
            forward(&m_upstream, m_client);
            forward(m_client, &m_upstream);
            m_upstream.disconnectFromHost();
            if (m_client)
                m_client->disconnectFromHost();
            QTimer::singleShot(2000, qApp, &QCoreApplication::quit);
        }
        if (m_upstream.state() == QAbstractSocket::UnconnectedState
            && (!m_client || m_client->state() == QAbstractSocket::UnconnectedState))
            QCoreApplication::quit();
    }

    QString m_host;
    quint16 m_port;
    QTcpServer m_listener;
    QTcpSocket m_upstream;
    QTcpSocket *m_client = nullptr;
    bool m_finishing = false;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    recordArguments(arguments);

    const qsizetype p = arguments.indexOf(u"-p"_s);
    bool serverPortOk = false;
    bool listenPortOk = false;
    const quint16 serverPort = arguments.size() > 1 ? arguments[1].toUShort(&serverPortOk) : 0;
    const quint16 listenPort =
        p >= 0 && p + 1 < arguments.size() ? arguments[p + 1].toUShort(&listenPortOk) : 0;
    if (!serverPortOk || !listenPortOk)
        return 2;

    Relay relay(arguments[0], serverPort);
    if (!relay.listen(listenPort))
        return 3;
    return app.exec();
}
