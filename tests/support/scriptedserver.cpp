/*
 * Listens on the local machine, keeps one client at a time, splits its bytes into LF-ended lines,
 * records them, sends the replies scripted for them and emits each line. The wait methods spin the
 * event loop through QTest::qWaitFor until their condition holds or time runs out. The marker line
 * that waitForAllSent sends is counted but left out of both records.
 */
#include "tests/support/scriptedserver.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTest>

namespace {

// The line by which waitForAllSent knows that what the client sent before it has arrived.
const QString kMarker = QStringLiteral("test marker: all sent");

} // namespace

ScriptedServer::ScriptedServer(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &ScriptedServer::accept);
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
}

void ScriptedServer::accept()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        // A newer connection replaces the older one, and the partial line is cleared so old bytes
        // never join the new client's first line.
        if (m_client)
            m_client->deleteLater();
        m_client = socket;
        m_partial.clear();
        ++m_connections;
        connect(socket, &QTcpSocket::readyRead, this, &ScriptedServer::readClient);
    }
}

void ScriptedServer::readClient()
{
    if (!m_client)
        return;
    const QByteArray bytes = m_client->readAll();
    m_bytes += bytes;
    m_partial += bytes;
    qsizetype end;
    // Splits on LF only: bytes after the last LF wait in m_partial for more, and a CR before the
    // LF stays in the line, so answer rules must match it exactly.
    while ((end = m_partial.indexOf('\n')) >= 0) {
        const QString line = QString::fromLatin1(m_partial.left(end));
        m_partial.remove(0, end + 1);
        if (line == kMarker) {
            ++m_markers;
            // Removes every marker from the raw record, so receivedBytes shows only the client's
            // own text.
            m_bytes.replace(kMarker.toLatin1() + '\n', QByteArray());
            continue;
        }
        m_received << line;
        // Each rule matching the line sends its reply, in the order added; a rule added twice
        // replies twice.
        for (const auto &rule : std::as_const(m_answers)) {
            if (rule.first == line)
                send(rule.second);
        }
        emit lineReceived(line);
    }
}

void ScriptedServer::send(const QByteArray &bytes)
{
    // With no client the bytes are dropped.
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void ScriptedServer::sendLines(const QStringList &lines, const QByteArray &prompt)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\n\r";
    bytes += prompt;
    send(bytes);
}

void ScriptedServer::answer(const QString &line, const QByteArray &reply)
{
    m_answers.append({line, reply});
}

void ScriptedServer::disconnectClient()
{
    if (m_client)
        m_client->disconnectFromHost();
}

bool ScriptedServer::waitForClient(int ms)
{
    return QTest::qWaitFor([this] { return hasClient(); }, ms);
}

bool ScriptedServer::waitForLine(const QString &line, int ms)
{
    return QTest::qWaitFor([this, &line] { return m_received.contains(line); }, ms);
}

bool ScriptedServer::waitForLines(int count, int ms)
{
    return QTest::qWaitFor([this, count] { return m_received.size() >= count; }, ms);
}

bool ScriptedServer::waitForAllSent(const std::function<void(const QString &)> &sendLine, int ms)
{
    // The count taken before sending means only this call's marker ends the wait, not one from an
    // earlier call.
    const int markers = m_markers;
    sendLine(kMarker);
    return QTest::qWaitFor([this, markers] { return m_markers > markers; }, ms);
}

QByteArray ScriptedServer::readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
