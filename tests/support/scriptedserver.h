#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

// A FICS-like server on 127.0.0.1 (a free port) for end-to-end tests. It sends text when
// told to, answers lines it is scripted for, and records every line the client sends.
class ScriptedServer : public QObject
{
    Q_OBJECT
public:
    explicit ScriptedServer(QObject *parent = nullptr);
    quint16 port() const { return m_server.serverPort(); }

    // Sends bytes to the connected client as they are (no line end added).
    void send(const QByteArray &bytes);
    // Sends each line with the server's line end (LF CR), then the prompt if given.
    void sendLines(const QStringList &lines, const QByteArray &prompt = {});
    // When the client sends exactly this line, answer with these bytes.
    void answer(const QString &line, const QByteArray &reply);
    // Ends the connection from the server side.
    void disconnectClient();

    bool waitForClient(int ms = 5000);
    // Waits until the client has sent this line (counting earlier ones too).
    bool waitForLine(const QString &line, int ms = 5000);
    // Waits until at least count lines have arrived.
    bool waitForLines(int count, int ms = 5000);
    // Waits until every line the client has sent so far has arrived, without a fixed wait:
    // sendLine sends a marker line through the client's socket, which arrives after them; the
    // server takes it as the sign and records nothing of it.
    bool waitForAllSent(const std::function<void(const QString &)> &sendLine, int ms = 5000);
    bool hasClient() const
    {
        return m_client && m_client->state() == QAbstractSocket::ConnectedState;
    }
    int connections() const { return m_connections; }

    QStringList received() const { return m_received; }
    // Every byte the client sent, as it came.
    QByteArray receivedBytes() const { return m_bytes; }
    void clearReceived()
    {
        m_received.clear();
        m_bytes.clear();
    }

    // Reads a transcript file's bytes exactly as stored.
    static QByteArray readFile(const QString &path);

signals:
    void lineReceived(const QString &line);

private:
    void accept();
    void readClient();

    QTcpServer m_server;
    QPointer<QTcpSocket> m_client;
    QByteArray m_partial;
    QByteArray m_bytes;
    QStringList m_received;
    QList<QPair<QString, QByteArray>> m_answers;
    int m_connections = 0;
    int m_markers = 0; // marker lines received
};
