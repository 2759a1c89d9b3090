/*
 * Drives one server connection. connectTo() maps a menu index either to a direct connect or to
 * runRelay(), which stops any old relay, pauses, starts the relay program from m_relayDirectory,
 * waits for it to listen and then connects to it at 127.0.0.1. These waits run nested event loops,
 * so close() can come meanwhile: it sets m_connectCancelled, which runRelay() checks after each
 * wait, while m_connecting and m_stoppingRelay turn away a second connect. tick() polls the socket
 * and turns state changes into captions and closed().
 */
#include "session/connection/serverconnection.h"

#include <array>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTimer>

#include "session/logic/sharedstate.h"

using namespace Qt::StringLiterals;

namespace {
const QString kCaption = u"Quorvalent - Client  "_s;
} // namespace

ServerConnection::ServerConnection(SharedState &state, platform::Services &platform,
                                   quint16 relayPort, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_platform(platform)
    , m_socket(platform.makeSocket())
    , m_relay(platform.makeRelay())
    , m_relayPort(relayPort)
    , m_relayDirectory(QCoreApplication::applicationDirPath())
{
    // A peer close leaves the socket to be closed here; the tick then sees it closed.
    connect(m_socket.get(), &platform::Socket::closed, this, [this] { m_socket->close(); });
    connect(m_socket.get(), &platform::Socket::error, this, &ServerConnection::onError);
}

ServerConnection::~ServerConnection() = default;

// Runs a nested event loop for ms milliseconds, so user commands such as close() are handled
// during the pause.
void ServerConnection::wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void ServerConnection::connectDirect(const QString &host, int port, const QString &label)
{
    if (m_socket->state() != platform::Socket::Closed)
        return; // a connect request while not closed changes nothing
    // Stored before connecting; tick() adds it to the caption once the socket reports Connected.
    serverLabel = label;
    m_socket->connectToHost(host, quint16(port));
}

void ServerConnection::connectTo(int index, bool useRelay)
{
    // One connect at a time: the relay steps wait, and a second command meanwhile is ignored.
    if (m_connecting || m_stoppingRelay)
        return;
    // With the relay, index 0 becomes 3 and 1 becomes 5, while 2 and 4 stay; so connectTo(1, true)
    // runs the relay to defaultServerHost() on port 5000.
    int k = index;
    if (useRelay) {
        if (k == 0)
            k = 3;
        else if (k == 1)
            k = 5;
    }
    switch (k) {
    case 0:
    case 1:
        connectDirect(m_state.gIP, m_state.gPort, u"FICS"_s);
        return;
    case 4:
        connectDirect(secondServerHost(), 6000, u"ICC"_s);
        return;
    case 3:
        runRelay(m_state.gIP, QString::number(m_state.gPort));
        return;
    case 5:
        runRelay(defaultServerHost(), u"5000"_s);
        return;
    // Index 2, and any number not listed, asks the user for a server.
    default:
        break;
    }
    const std::optional<QString> answer =
        m_platform.dialogs.input(u"Enter IP, Port"_s, u"Alternate Server"_s);
    if (!answer || answer->isEmpty())
        return;
    // The comma needs text on both sides: "h,23" passes with comma 1, while ",23", "h," and text
    // without a comma (index -1) return silently.
    const qsizetype comma = answer->indexOf(u',');
    if (comma < 1 || comma >= answer->size() - 1)
        return;
    const QString host = answer->left(comma);
    const QString portText = answer->mid(comma + 1);
    bool ok = false;
    // Only the parsed port is trimmed; the label keeps the text as typed, so "h, 23" connects to
    // port 23 and is labelled "h Port  23".
    const int port = portText.trimmed().toInt(&ok);
    if (!ok || port <= 0 || port > 65535)
        return;
    connectDirect(host, port, host + u" Port "_s + portText);
}

void ServerConnection::runRelay(const QString &host, const QString &port)
{
    if (m_socket->state() != platform::Socket::Closed)
        return;
    // Set before the first nested loop, so a connectTo() arriving during the waits below returns
    // at once.
    m_connecting = true;
    m_connectCancelled = false;
    stopRelay();
    wait(m_state.timings.beforeRelayMs);
    const QString program = relayProgram();
    if (m_connectCancelled) {
        m_connecting = false;
        return;
    }
    // Without a relay program the connection goes direct to the same host and port, after the
    // message.
    if (program.isEmpty()) {
        m_connecting = false;
        m_platform.dialogs.message(u"Timeseal.exe not found. TimeSeal is not activated."_s);
        emit relayMissing();
        connectDirect(host, port.toInt(), u"FICS"_s);
        return;
    }
    m_relay->start(program, {host, port, u"-p"_s, QString::number(m_relayPort)});
    {
        // Give the relay its time to listen; one that ends meanwhile is not waited for.
        QEventLoop loop;
        QTimer::singleShot(m_state.timings.relayStartMs, &loop, &QEventLoop::quit);
        connect(m_relay.get(), &platform::Relay::finished, &loop, &QEventLoop::quit);
        // A relay that has already ended skips the loop; one ending during it ends the wait
        // through finished().
        if (m_relay->isRunning())
            loop.exec();
    }
    m_connecting = false;
    // Closed during the wait: the new relay is stopped and nothing connects.
    if (m_connectCancelled) {
        stopRelay();
        return;
    }
    // Only the relay started here may be behind its port: whatever else listens there (another
    // program of the machine) must never see the handle and password.
    if (!m_relay->isRunning()) {
        m_platform.dialogs.message(u"Timeseal.exe stopped. TimeSeal is not connected."_s);
        return;
    }
    connectDirect(u"127.0.0.1"_s, m_relayPort, u"Timeseal"_s);
    serverName = u"FICS"_s;
}

QString ServerConnection::relayProgram() const
{
    // An empty folder yields no program, instead of QDir's reading of it as the current directory.
    if (m_relayDirectory.isEmpty())
        return {};
    const QDir directory(m_relayDirectory);
    for (const QString &name : {u"timeseal.exe"_s, u"timeseal"_s}) {
        const QFileInfo info(directory.absoluteFilePath(name));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return {};
}

void ServerConnection::close()
{
    // Flagged first, so a runRelay() paused in its wait finds the cancel when it resumes and does
    // not connect.
    cancelPending();
    m_socket->close();
    stopRelay();
}

void ServerConnection::cancelPending()
{
    if (m_connecting)
        m_connectCancelled = true;
}

bool ServerConnection::relayRunning() const
{
    return m_relay->isRunning();
}

void ServerConnection::stopRelay()
{
    emit captionChanged(kCaption + u"Closing Timeseal"_s);
    // No connect starts a relay while this one is being waited for.
    const QScopedValueRollback stopping(m_stoppingRelay, true);
    if (m_relay->isRunning()) {
        // The relay ends by itself when its connection closes.
        QEventLoop loop;
        QTimer::singleShot(m_state.timings.relayEndMs, &loop, &QEventLoop::quit);
        connect(m_relay.get(), &platform::Relay::finished, &loop, &QEventLoop::quit);
        if (m_relay->isRunning())
            loop.exec();
    }
    emit captionChanged(u"Quorvalent - Client"_s);
    // Still running after relayEndMs: it is asked to end, without waiting.
    if (m_relay->isRunning())
        m_relay->terminate();
}

void ServerConnection::onError(const QString &description)
{
    // Compared in lower case, so any text containing "host not found" or "connection is" gets the
    // one network message.
    const QString d = description.toLower();
    if (d.contains(u"host not found") || d.contains(u"connection is"))
        m_platform.dialogs.message(u"Server not found\nCheck Internet connection"_s);
    else
        m_platform.dialogs.message(description);
    // Closing returns the socket to Closed, which connectDirect() needs before the next connect.
    m_socket->close();
}

QString ServerConnection::stateCaption(int state, const QString &label)
{
    // By socket state: closed, open, listening, pending, resolving, resolved, connecting,
    // connected, closing.
    static constexpr std::array<QStringView, 9> kStates = {u"   Closed",
                                                           u"   Open",
                                                           u"Listening",
                                                           u"   Connection pending",
                                                           u"   Resolving host",
                                                           u"   Host resolved",
                                                           u"   Connecting",
                                                           u"   Connected to ",
                                                           u"   Peer is closing the connection"};
    // State 9 and any number outside 0..8 give the error caption: stateCaption(9, label) is
    // kCaption + "   Error".
    if (state < 0 || state >= int(kStates.size()))
        return kCaption + u"   Error"_s;
    QString caption = kCaption + kStates[size_t(state)].toString();
    // Only state 7 names the connection: stateCaption(7, "X") is kCaption + "   Connected to X".
    if (state == 7)
        caption += label;
    return caption;
}

void ServerConnection::tick()
{
    const int s = m_socket->state();
    // Only changes are announced; lastSocketState starts at 0, so a socket still closed at the
    // first tick raises nothing.
    if (s == lastSocketState)
        return;
    lastSocketState = s;
    if (s == platform::Socket::Closed)
        emit closed();
    emit captionChanged(stateCaption(s, serverLabel));
}

void ServerConnection::dataArrived()
{
    // Only the first data of a relayed connection changes anything: afterwards serverLabel is
    // serverName and this test returns.
    if (serverLabel != u"Timeseal")
        return;
    serverLabel = serverName;
    emit captionChanged(u"Connected to "_s + serverName);
}
