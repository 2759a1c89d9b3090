/*
 * Tests ServerConnection against the fake sockets, relay processes and dialogs from the test
 * support fakes. Each test runs in a fresh temporary folder holding sibling install and start
 * folders, with start made current, so a relay program can be placed where the connection searches
 * or kept out of it. A Connection bundles the shared settings, the fakes and the connection under
 * test. Tests drive it through connectTo, tick, dataArrived and close, then check what the fake
 * socket was asked to connect to, which arguments the fake relay got, which signals and captions
 * were emitted and what the fake dialogs showed.
 */
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "session/connection/serverconnection.h"
#include "session/logic/sharedstate.h"
#include "tests/support/fakes.h"
#include "tests/support/whenready.h"

using namespace Qt::StringLiterals;

namespace {

// The folder the client is installed in, beside the folder it was started from.
QString installDir()
{
    // Resolved against the current folder at call time, so it follows init's switch into the start
    // folder: a current folder of temp/start gives temp/install.
    return QDir::current().absoluteFilePath(u"../install"_s);
}

// A connection over the fake socket and relay, with the relay waits made short; its relay
// program is looked for in installDir().
struct Connection
{
    Connection()
    {
        // The relay search is pointed at installDir explicitly; relayIsTakenFromTheInstallFolder
        // checks the default used without this call.
        connection.setRelayDirectory(installDir());
        state.gIP = u"10.9.8.7"_s;
        state.gPort = 5001;
        // Values are in milliseconds; some tests lengthen relayStartMs to leave time for events
        // while the relay starts.
        state.timings.beforeRelayMs = 0;
        state.timings.relayStartMs = 10;
        state.timings.relayEndMs = 200;
    }
    // Dereferences the fake's most recent socket, so it is only valid once the fakes have made
    // one.
    fakes::Socket &socket() { return *fx.lastSocket; }

    SharedState state;
    fakes::Services fx;
    ServerConnection connection{state, fx.services, 6000};
};

// Puts an executable relay program into a folder, the install folder unless named.
bool placeRelay(const QString &directory = installDir())
{
    // An empty file is enough, since only its name, place and permissions are checked.
    QFile relay(QDir(directory).filePath(u"timeseal.exe"_s));
    if (!relay.open(QIODevice::WriteOnly))
        return false;
    relay.close();
    // Returns whether the owner-executable permissions took, so callers can QVERIFY the setup.
    return relay.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                | QFileDevice::WriteOwner);
}

} // namespace

class TestServerConnection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void targets_data();
    void targets();
    void stateCaptions_data();
    void stateCaptions();
    void tickAnnouncesEachChangeOnce();
    void errors_data();
    void errors();
    void relayedConnectionNamesItsServer();
    void closeDuringRelayStartConnectsNothing();
    void relayThatDoesNotEndIsStopped();
    void relayThatEndsIsNotConnectedTo_data();
    void relayThatEndsIsNotConnectedTo();
    void relayIsTakenFromTheInstallFolder();

private:
    // Held by pointer so each init can replace it, which deletes the previous test's folder along
    // with any relay placed in it.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestServerConnection::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir(m_dir->path()).mkpath(u"install"_s);
    QDir(m_dir->path()).mkpath(u"start"_s);
    // With start current, installDir resolves to the sibling install folder, while
    // QDir::currentPath names start for the test that plants a relay there.
    QDir::setCurrent(m_dir->filePath(u"start"_s));
}

void TestServerConnection::targets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("useRelay");
    QTest::addColumn<bool>("relayPresent");
    QTest::addColumn<QString>("answer"); // to "Enter IP, Port"
    QTest::addColumn<QStringList>("connects");
    QTest::addColumn<QStringList>("relayArguments");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("messages");

    // An empty expected list means nothing was connected to, or the relay got no arguments.
    const QStringList none;
    const QStringList settingsServer{u"10.9.8.7:5001"_s};
    const QStringList throughRelay{u"127.0.0.1:6000"_s};
    QTest::newRow("first item direct goes to the settings' server")
        << 0 << false << false << QString() << settingsServer << none << u"FICS"_s << none;
    QTest::newRow("FICS direct goes to the settings' server")
        << 1 << false << true << QString() << settingsServer << none << u"FICS"_s << none;
    QTest::newRow("second server, relay or not")
        << 4 << true << true << QString() << QStringList{u"chessclub.com:6000"_s} << none
        << u"ICC"_s << none;
    QTest::newRow("relay item goes to the settings' server")
        << 3 << false << true << QString() << throughRelay
        << QStringList{u"10.9.8.7"_s, u"5001"_s, u"-p"_s, u"6000"_s} << u"Timeseal"_s << none;
    QTest::newRow("first item with the relay ticked goes through it")
        << 0 << true << true << QString() << throughRelay
        << QStringList{u"10.9.8.7"_s, u"5001"_s, u"-p"_s, u"6000"_s} << u"Timeseal"_s << none;
    QTest::newRow("FICS with the relay ticked goes to the default server")
        << 1 << true << true << QString() << throughRelay
        << QStringList{u"freechess.org"_s, u"5000"_s, u"-p"_s, u"6000"_s} << u"Timeseal"_s << none;
    // Unlike the direct FICS row, falling back from a missing relay reaches freechess.org:5000
    // rather than the settings' server, and relayMissing fires once.
    QTest::newRow("missing relay connects direct and says so")
        << 1 << true << false << QString() << QStringList{u"freechess.org:5000"_s} << none
        << u"FICS"_s << QStringList{u"Timeseal.exe not found. TimeSeal is not activated."_s};
    // Index 2 asks the fake input dialog for "host,port". The relay tick does not apply to it, and
    // the label joins host and port.
    QTest::newRow("another server by name and port")
        << 2 << true << true << u"127.0.0.1,5555"_s << QStringList{u"127.0.0.1:5555"_s} << none
        << u"127.0.0.1 Port 5555"_s << none;
    // A port above 65535 or an empty host leaves nothing connected and the label empty.
    QTest::newRow("another server with a port out of range")
        << 2 << false << false << u"127.0.0.1,70000"_s << none << none << QString() << none;
    QTest::newRow("another server without a host")
        << 2 << false << false << u",5000"_s << none << none << QString() << none;
}

void TestServerConnection::targets()
{
    QFETCH(int, index);
    QFETCH(bool, useRelay);
    QFETCH(bool, relayPresent);
    QFETCH(QString, answer);
    QFETCH(QStringList, connects);
    QFETCH(QStringList, relayArguments);
    QFETCH(QString, label);
    QFETCH(QStringList, messages);
    if (relayPresent)
        QVERIFY(placeRelay());
    Connection c;
    // Rows pass QString() for no answer; it is null, which an empty string is not, so no input
    // answer is queued.
    if (!answer.isNull())
        c.fx.dialogs.inputAnswers.push_back(answer);
    QSignalSpy missing(&c.connection, &ServerConnection::relayMissing);
    c.connection.connectTo(index, useRelay);
    QCOMPARE(c.socket().connects, connects);
    QCOMPARE(c.fx.lastRelay->arguments, relayArguments);
    QCOMPARE(c.connection.serverLabel, label);
    QCOMPARE(c.fx.dialogs.messages, messages);
    // relayMissing fires exactly once when the missing-relay notice was shown, and never
    // otherwise.
    QCOMPARE(missing.size(), messages.isEmpty() ? 0 : 1);
    // A second connect while not closed changes nothing.
    if (!connects.isEmpty()) {
        c.connection.connectTo(index, useRelay);
        QCOMPARE(c.socket().connects, connects);
        // The relay start count stays at one, so the repeated connect does not start the relay
        // again.
        QCOMPARE(c.fx.lastRelay->starts, relayArguments.isEmpty() ? 0 : 1);
    }
}

void TestServerConnection::stateCaptions_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("caption");
    // Each caption is the window prefix, five spaces and a state word; state 7 appends the label,
    // and state 2 has only two spaces.
    QTest::newRow("closed") << 0 << u"Quorvalent - Client     Closed"_s;
    QTest::newRow("resolving") << 4 << u"Quorvalent - Client     Resolving host"_s;
    QTest::newRow("connecting") << 6 << u"Quorvalent - Client     Connecting"_s;
    QTest::newRow("connected names the label")
        << 7 << u"Quorvalent - Client     Connected to FICS"_s;
    QTest::newRow("closing") << 8 << u"Quorvalent - Client     Peer is closing the connection"_s;
    QTest::newRow("error") << 9 << u"Quorvalent - Client     Error"_s;
    QTest::newRow("listening has no indent") << 2 << u"Quorvalent - Client  Listening"_s;
}

void TestServerConnection::stateCaptions()
{
    QFETCH(int, state);
    QFETCH(QString, caption);
    QCOMPARE(ServerConnection::stateCaption(state, u"FICS"_s), caption);
}

void TestServerConnection::tickAnnouncesEachChangeOnce()
{
    Connection c;
    QSignalSpy captions(&c.connection, &ServerConnection::captionChanged);
    QSignalSpy closed(&c.connection, &ServerConnection::closed);
    // tick is expected to emit captionChanged only when the socket state differs from the last one
    // it announced.
    c.connection.tick();
    QCOMPARE(captions.size(), 0); // closed from the start: no change
    c.connection.connectTo(1, false);
    // Two ticks after connecting give one caption, because the second tick sees the same state as
    // the first.
    c.connection.tick();
    c.connection.tick();
    QCOMPARE(captions.size(), 1);
    QCOMPARE(captions.at(0).at(0).toString(), u"Quorvalent - Client     Connected to FICS"_s);
    // The server closes: the socket is closed at once, the tick announces it.
    c.socket().serverCloses();
    // State 0 is the one whose caption is Closed, so the socket has closed before any tick runs.
    QCOMPARE(c.socket().state(), 0);
    QCOMPARE(closed.size(), 0);
    c.connection.tick();
    QCOMPARE(closed.size(), 1);
    QCOMPARE(captions.last().at(0).toString(), u"Quorvalent - Client     Closed"_s);
    // A repeated tick in the same closed state must not emit closed again.
    c.connection.tick();
    QCOMPARE(closed.size(), 1);
    QVERIFY(c.fx.dialogs.messages.isEmpty());
}

void TestServerConnection::errors_data()
{
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("message");
    // These three descriptions all become the same notice; any other description is shown
    // unchanged.
    const QString notFound = u"Server not found\nCheck Internet connection"_s;
    QTest::newRow("host not found") << u"Host not found"_s << notFound;
    QTest::newRow("refused") << u"Connection is refused"_s << notFound;
    QTest::newRow("reset") << u"Connection is reset by peer"_s << notFound;
    QTest::newRow("anything else as it is") << u"Network unreachable"_s << u"Network unreachable"_s;
}

void TestServerConnection::errors()
{
    QFETCH(QString, description);
    QFETCH(QString, message);
    Connection c;
    c.connection.connectTo(1, false);
    // The fake socket's error signal is emitted directly. One message is expected, and the socket
    // is left closed.
    emit c.socket().error(description);
    QCOMPARE(c.fx.dialogs.messages, QStringList{message});
    QCOMPARE(c.socket().state(), 0);
}

void TestServerConnection::relayedConnectionNamesItsServer()
{
    QVERIFY(placeRelay());
    Connection c;
    QSignalSpy captions(&c.connection, &ServerConnection::captionChanged);
    c.connection.connectTo(1, true);
    // While relayed, the label names the relay. The first data to arrive swaps in the server's
    // label and announces it once, without the window prefix.
    QCOMPARE(c.connection.serverLabel, u"Timeseal"_s);
    captions.clear();
    c.connection.dataArrived();
    QCOMPARE(c.connection.serverLabel, u"FICS"_s);
    QCOMPARE(captions.size(), 1);
    QCOMPARE(captions.at(0).at(0).toString(), u"Connected to FICS"_s);
    c.connection.dataArrived();
    QCOMPARE(captions.size(), 1);
}

void TestServerConnection::closeDuringRelayStartConnectsNothing()
{
    QVERIFY(placeRelay());
    Connection c;
    // A 300 ms start wait leaves time for the callback below to run while the relay is still
    // starting.
    c.state.timings.relayStartMs = 300;
    // Close while the relay starts; a second connect meanwhile is ignored.
    const WhenReady started([&c] { return c.fx.lastRelay && c.fx.lastRelay->running; },
                            [&c] {
                                // This connect, made while the relay is starting, must be ignored,
                                // which keeps the start count at one.
                                c.connection.connectTo(1, true);
                                c.fx.lastRelay->endLater(0);
                                // Closing mid-start must keep the pending start from connecting
                                // the socket afterwards.
                                c.connection.close();
                            });
    c.connection.connectTo(1, true);
    // The test expects the callback to have run by the time connectTo returns.
    QVERIFY(started.done());
    QVERIFY(c.socket().connects.isEmpty());
    QCOMPARE(c.fx.lastRelay->starts, 1);
    QVERIFY(!c.connection.relayRunning());
    // The next connect works.
    c.connection.connectTo(1, true);
    // After the aborted start, a fresh connect starts the relay and reaches its local port.
    QCOMPARE(c.socket().connects, QStringList{u"127.0.0.1:6000"_s});
}

void TestServerConnection::relayThatDoesNotEndIsStopped()
{
    QVERIFY(placeRelay());
    Connection c;
    // Index 3 starts the relay even with the relay unticked, as in targets_data.
    c.connection.connectTo(3, false);
    QVERIFY(c.connection.relayRunning());
    c.connection.close();
    QVERIFY(!c.connection.relayRunning());
    // Exactly one terminate is expected to stop the relay.
    QCOMPARE(c.fx.lastRelay->terminates, 1);
}

void TestServerConnection::relayThatEndsIsNotConnectedTo_data()
{
    QTest::addColumn<int>("endsAfterMs");
    QTest::newRow("exits at once") << 0;
    QTest::newRow("exits while it should start listening") << 5;
}

void TestServerConnection::relayThatEndsIsNotConnectedTo()
{
    QFETCH(int, endsAfterMs);
    QVERIFY(placeRelay());
    Connection c;
    c.state.timings.relayStartMs = 200;
    // An end 0 ms or 5 ms after starting falls inside the 200 ms start wait, so the relay is gone
    // before any connect.
    c.fx.lastRelay->endsAfterStartMs = endsAfterMs;
    c.connection.connectTo(1, true);
    QCOMPARE(c.fx.lastRelay->starts, 1);
    // Nothing connects to the relay's port, nor anywhere else, and the user is told.
    QVERIFY(c.socket().connects.isEmpty());
    QCOMPARE(c.fx.dialogs.messages,
             QStringList{u"Timeseal.exe stopped. TimeSeal is not connected."_s});
    // A relay that runs again is connected to.
    c.fx.lastRelay->endsAfterStartMs = -1;
    // With endsAfterStartMs at -1 the relay keeps running, so the same connection connects to its
    // port.
    c.connection.connectTo(1, true);
    QCOMPARE(c.socket().connects, QStringList{u"127.0.0.1:6000"_s});
}

void TestServerConnection::relayIsTakenFromTheInstallFolder()
{
    // A relay planted in the folder the client was started from is never run.
    QVERIFY(placeRelay(QDir::currentPath()));
    {
        // Scoped so this first connection and its fakes are destroyed before the second is built.
        Connection c;
        c.connection.connectTo(1, true);
        // No start, because the file planted in the current folder is never found.
        QCOMPARE(c.fx.lastRelay->starts, 0);
        QCOMPARE(c.fx.dialogs.messages,
                 QStringList{u"Timeseal.exe not found. TimeSeal is not activated."_s});
        QCOMPARE(c.socket().connects, QStringList{u"freechess.org:5000"_s});
    }
    // The one in the install folder is.
    QVERIFY(placeRelay());
    Connection c;
    c.connection.connectTo(1, true);
    // The program run is the absolute path of timeseal.exe in the install folder.
    QCOMPARE(c.fx.lastRelay->program, QDir(installDir()).absoluteFilePath(u"timeseal.exe"_s));
    // Where the client is installed is where the program itself lies.
    ServerConnection installed(c.state, c.fx.services, 6000);
    // A connection built without setRelayDirectory searches the test executable's own folder.
    QCOMPARE(installed.relayDirectory(), QCoreApplication::applicationDirPath());
}

// QTEST_GUILESS_MAIN runs the slots above under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestServerConnection)
#include "tst_serverconnection.moc"
