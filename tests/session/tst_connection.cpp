/*
 * Drives the main client window's connect, close and shutdown against a scripted loopback server
 * or fake services, and checks prompts, messages, window titles, connect targets and how the relay
 * program is started and stopped. Each test builds a ClientFixture. useRealSocket swaps its socket
 * factory for a real QtSocket where bytes must reach a ScriptedServer; otherwise the fake socket
 * records connect targets in lastSocket. Relay tests use placeRelay to write a small shell script
 * under the relay's name and point the connection's relay directory at the install folder. init
 * gives every test an empty install folder and a separate start folder as the working directory,
 * so a relay that sits only in the working directory can be told apart from the installed one.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include "platform/qt/qtrelay.h"
#include "platform/qt/qtsocket.h"
#include "session/connection/serverconnection.h"
#include "tests/support/clientfixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/whenready.h"

using namespace Qt::StringLiterals;

// The main window's connection against a scripted server on loopback, through the real socket.
class TestConnection : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void otherConnectsAndSendsLines();
    void malformedOtherAnswersDoNothing_data();
    void malformedOtherAnswersDoNothing();
    void refusedConnectionShowsMessage();
    void serverCloseIsNoError();
    void missingRelayConnectsDirectly();
    void relayTargets_data();
    void relayTargets();
    void commandsDuringRelayStart();
    void shutDownStopsTheRelay();
    void deadRelayIsNeverLoggedInto_data();
    void deadRelayIsNeverLoggedInto();

private:
    QString installDir() const { return m_dir.filePath(u"install"_s); }
    // Puts an executable relay program, a shell script of the given body, into a folder.
    static bool placeRelay(const QString &directory, const QByteArray &body = {})
    {
        // The file name has to match what the connection looks for: relayTargets expects this
        // exact absolute path as the started program.
        QFile relay(QDir(directory).filePath(u"timeseal.exe"_s));
        if (!relay.open(QIODevice::WriteOnly))
            return false;
        relay.write("#!/bin/sh\n" + body);
        relay.close();
        // Sets owner-only read, write and execute bits; without the execute bit the real relay in
        // deadRelayIsNeverLoggedInto could not run the script. Returns false if the file can't be
        // created or its permissions can't be set.
        return relay.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                    | QFileDevice::WriteOwner);
    }
    static void useRealSocket(fakes::Services &fx)
    {
        // Every socket the client asks for is then a real TCP socket. Tests that use this check
        // the server side and the window rather than lastSocket.
        fx.socketFactory = [] {
            return std::make_unique<platform::QtSocket>();
        };
    }
    QTemporaryDir m_dir;
};

void TestConnection::init()
{
    // The client is installed in one folder and started from another.
    QDir(m_dir.path()).removeRecursively();
    QVERIFY(QDir().mkpath(installDir()));
    QVERIFY(QDir().mkpath(m_dir.filePath(u"start"_s)));
    QDir::setCurrent(m_dir.filePath(u"start"_s));
}

void TestConnection::otherConnectsAndSendsLines()
{
    ScriptedServer server;
    ClientFixture c(useRealSocket);
    const QString port = QString::number(server.port());
    // Index 2 asks for "IP, Port" in one answer. The fake dialog hands back the loopback address
    // and the listening port joined by a comma.
    c.fx.dialogs.inputAnswers.push_back(u"127.0.0.1,"_s + port);
    c.window->mnuConnect_Click(2);
    QCOMPARE(c.fx.dialogs.prompts, QStringList{u"Enter IP, Port"_s});
    QVERIFY(server.waitForClient());
    QTRY_COMPARE(c.window->windowTitle(),
                 u"Quorvalent - Client     Connected to 127.0.0.1 Port "_s + port);
    c.window->txtSend->setText(u"finger"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QVERIFY(server.waitForLine(u"finger"_s));
    // Choosing a server while connected changes nothing.
    c.window->mnuConnect_Click(2);
    QCOMPARE(server.connections(), 1);
}

void TestConnection::malformedOtherAnswersDoNothing_data()
{
    QTest::addColumn<QString>("answer");
    // Every answer here must fail parsing: each side of the comma has to be present and the port
    // numeric. The test expects no connect and no message.
    QTest::newRow("no comma") << u"127.0.0.1"_s;
    QTest::newRow("comma first") << u",5000"_s;
    QTest::newRow("comma last") << u"127.0.0.1,"_s;
    QTest::newRow("port not a number") << u"127.0.0.1,abc"_s;
    QTest::newRow("empty") << QString();
}

void TestConnection::malformedOtherAnswersDoNothing()
{
    QFETCH(QString, answer);
    ClientFixture c;
    c.fx.dialogs.inputAnswers.push_back(answer);
    c.window->mnuConnect_Click(2);
    QVERIFY(c.fx.lastSocket->connects.isEmpty());
    QVERIFY(c.fx.dialogs.messages.isEmpty());
}

void TestConnection::refusedConnectionShowsMessage()
{
    // A port that was just free: nothing listens there.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    // Port 0 lets the system pick a free port. Closing the probe leaves that port unused, so the
    // connect is refused and the failure message is shown.
    const quint16 port = probe.serverPort();
    probe.close();
    ClientFixture c(useRealSocket);
    c.fx.dialogs.inputAnswers.push_back(u"127.0.0.1,%1"_s.arg(port));
    c.window->mnuConnect_Click(2);
    QTRY_COMPARE(c.fx.dialogs.messages,
                 QStringList{u"Server not found\nCheck Internet connection"_s});
    QCOMPARE(c.window->tcpClient().state(), 0);
}

void TestConnection::serverCloseIsNoError()
{
    ScriptedServer server;
    ClientFixture c(useRealSocket);
    c.mod.gIP = u"127.0.0.1"_s;
    c.mod.gPort = server.port();
    // With the relay menu unchecked, index 1 connects straight to gIP and gPort, which point at
    // the scripted server. The title still names FICS.
    c.window->mnuUseTS->setChecked(false);
    c.window->mnuConnect_Click(1);
    QVERIFY(server.waitForClient());
    QTRY_VERIFY(c.window->windowTitle().endsWith(u"Connected to FICS"_s));
    QCOMPARE(c.window->windowTitle(), u"Quorvalent - Client     Connected to FICS"_s);
    c.mod.gMyHandle = u"smith"_s;
    // The sound list is cleared so only sounds from the disconnect are counted. A server that
    // closes the connection must give one beep, clear the handle and show no message.
    c.fx.sound.played.clear();
    server.disconnectClient();
    QTRY_COMPARE_WITH_TIMEOUT(c.window->windowTitle(), u"Quorvalent - Client     Closed"_s, 3000);
    QCOMPARE(c.fx.sound.played, QStringList{u"<beep>"_s});
    QCOMPARE(c.mod.gMyHandle, QString());
    QVERIFY(c.fx.dialogs.messages.isEmpty());
}

void TestConnection::missingRelayConnectsDirectly()
{
    ClientFixture c;
    c.mod.gIP = u"10.9.8.7"_s;
    c.mod.gPort = 5001;
    // The relay option starts checked. With no relay script placed, connecting reports it, turns
    // the option off and falls back to a direct connection to gIP:gPort.
    QVERIFY(c.window->mnuUseTS->isChecked());
    c.window->mnuConnect_Click(0); // auto-connect's index goes through the relay
    QCOMPARE(c.fx.dialogs.messages,
             QStringList{u"Timeseal.exe not found. TimeSeal is not activated."_s});
    QVERIFY(!c.window->mnuUseTS->isChecked());
    QCOMPARE(c.fx.lastSocket->connects, QStringList{u"10.9.8.7:5001"_s});
    QCOMPARE(c.window->connection().serverLabel, u"FICS"_s);
}

void TestConnection::relayTargets_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("FICS goes to the default server at 5000")
        << 1 << QStringList{u"freechess.org"_s, u"5000"_s, u"-p"_s, u"6000"_s};
    QTest::newRow("auto-connect goes to the IP and Port settings")
        << 0 << QStringList{u"10.9.8.7"_s, u"5001"_s, u"-p"_s, u"6000"_s};
}

void TestConnection::relayTargets()
{
    QFETCH(int, index);
    QFETCH(QStringList, arguments);
    QVERIFY(placeRelay(installDir()));
    ClientFixture c;
    c.window->connection().setRelayDirectory(installDir());
    c.mod.gIP = u"10.9.8.7"_s;
    c.mod.gPort = 5001;
    c.window->mnuConnect_Click(index);
    QCOMPARE(c.fx.lastRelay->arguments, arguments);
    QCOMPARE(c.fx.lastRelay->program, QDir(installDir()).absoluteFilePath(u"timeseal.exe"_s));
    QCOMPARE(c.fx.lastSocket->connects, QStringList{u"127.0.0.1:6000"_s});
    QCOMPARE(c.window->connection().serverLabel, u"Timeseal"_s);
    // Close waits for the relay to end by itself and does not need to stop it.
    c.fx.lastRelay->endLater(200);
    // endLater(200) makes the fake relay stop after 200 ms. The close has to block until then: on
    // return the relay is not running and terminates is still 0.
    c.window->mnuClose_Click();
    QVERIFY(!c.fx.lastRelay->running);
    QCOMPARE(c.fx.lastRelay->terminates, 0);
    QCOMPARE(c.fx.lastRelay->starts, 1);
}

void TestConnection::commandsDuringRelayStart()
{
    QVERIFY(placeRelay(installDir()));
    ClientFixture c;
    c.window->connection().setRelayDirectory(installDir());
    c.mod.timings.relayStartMs = 600; // the commands below come while the relay starts
    // A second connect while the relay starts is ignored: one relay, one connection.
    const auto relayStarting = [&c] {
        return c.fx.lastRelay && c.fx.lastRelay->running;
    };
    // The action is meant to fire once the fake relay reports running, which falls inside the 600
    // ms start wait of the outer connect. done() confirms that it fired.
    const WhenReady again(relayStarting, [&c] { c.window->mnuConnect_Click(1); });
    c.window->mnuConnect_Click(1);
    QVERIFY(again.done());
    QCOMPARE(c.fx.lastRelay->starts, 1);
    QCOMPARE(c.fx.lastSocket->connects.size(), 1);
    // The socket is closed and the relay set to end at once, so this close returns without waiting
    // and the next round starts from a closed connection.
    c.fx.lastSocket->close();
    c.fx.lastRelay->endLater(0);
    c.window->mnuClose_Click();

    // "Close" while the relay starts: no connection afterwards, and the relay is stopped (it
    // ends by itself once its connection is closed).
    c.fx.lastSocket->connects.clear();
    const WhenReady closed(relayStarting, [&c] {
        c.fx.lastRelay->endLater(0);
        c.window->mnuClose_Click();
    });
    c.window->mnuConnect_Click(1);
    QVERIFY(closed.done());
    QVERIFY(c.fx.lastSocket->connects.isEmpty());
    QVERIFY(!c.fx.lastRelay->running);
}

void TestConnection::shutDownStopsTheRelay()
{
    QVERIFY(placeRelay(installDir()));
    ClientFixture c;
    c.window->connection().setRelayDirectory(installDir());
    // The relay is given 300 ms to end on its own, and this fake relay does not end by itself.
    c.mod.timings.relayEndMs = 300;
    c.window->mnuConnect_Click(1);
    QVERIFY(c.fx.lastRelay->running);
    // A relay that does not end by itself is given its time, then stopped.
    QElapsedTimer clock;
    clock.start();
    c.window->close();
    QVERIFY(!c.fx.lastRelay->running);
    QCOMPARE(c.fx.lastRelay->terminates, 1);
    // Elapsed time must reach 270 ms (300 * 9 / 10); the tenth of slack absorbs timer rounding.
    QVERIFY(clock.elapsed() >= c.mod.timings.relayEndMs * 9 / 10);
}

void TestConnection::deadRelayIsNeverLoggedInto_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("message");
    QTest::newRow("a relay that exits at once")
        << true << u"Timeseal.exe stopped. TimeSeal is not connected."_s;
    QTest::newRow("a relay only in the start folder")
        << false << u"Timeseal.exe not found. TimeSeal is not activated."_s;
}

void TestConnection::deadRelayIsNeverLoggedInto()
{
    QFETCH(bool, installed);
    QFETCH(QString, message);
    // Another program of the machine listens on the relay's port.
    QTcpServer other;
    QVERIFY(other.listen(QHostAddress::LocalHost, 0));
    // Each relay leaves a mark when it runs; the planted one must never run.
    const QString ran = m_dir.filePath(u"ran"_s);
    // The planted script in the start folder writes "planted" and the installed one writes
    // "installed". Only "installed" may ever appear in the mark file.
    QVERIFY(placeRelay(QDir::currentPath(), "echo planted >> '" + ran.toLocal8Bit() + "'\n"));
    if (installed)
        QVERIFY(placeRelay(installDir(), "echo installed >> '" + ran.toLocal8Bit() + "'\n"));

    PacedRepaints paced;
    fakes::Services fx;
    // Only the relay is real here, started as a process. The socket stays fake, so direct connects
    // are recorded in lastSocket.
    fx.relayFactory = [] {
        return std::make_unique<platform::QtRelay>();
    };
    modChess mod(fx.services);
    mod.timings = ClientFixture::quickTimings();
    mod.timings.relayStartMs = 1000; // long enough for the relay to have ended
    // The port of other is handed to the window here, so a login attempt through a relay would
    // reach other and show up in waitForNewConnection below.
    auto window = std::make_unique<frmChessClient>(mod, other.serverPort());
    window->connection().setRelayDirectory(installDir());
    window->show();
    window->mnuConnect_Click(1);
    // An installed relay that exits at once is reported as stopped. When none is installed, the
    // copy in the start folder is not used and the relay is reported as not found.
    QCOMPARE(fx.dialogs.messages, QStringList{message});
    QFile marks(ran);
    QCOMPARE(marks.open(QIODevice::ReadOnly) ? marks.readAll() : QByteArray(),
             installed ? QByteArray("installed\n") : QByteArray());
    // Nothing may connect to other's port. With a dead installed relay no socket connect happens
    // at all; with no installed relay the client connects straight to the default server.
    QVERIFY(!other.waitForNewConnection(100));
    QCOMPARE(fx.lastSocket->connects,
             installed ? QStringList() : QStringList{u"freechess.org:5000"_s});
    for (QWidget *w : mod.openWindows())
        delete w;
}

QTEST_MAIN(TestConnection)
#include "tst_connection.moc"
