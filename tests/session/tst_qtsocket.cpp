/*
 * Exercises platform::QtSocket against a ScriptedServer on the loopback address, through the
 * Socket signals and state(). It covers connecting, sending lines, receiving data in order,
 * closing from either end, and a connection that is refused. Received gathers every dataArrival
 * chunk so a test can wait for a byte count. The last test starts the QUORV_TESTRELAY program
 * through platform::QtRelay and connects through it to the scripted server. It checks that text
 * passes both ways, that the relay ends when the connection closes, and which arguments the relay
 * was given.
 */
#include <QEventLoop>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "platform/qt/qtrelay.h"
#include "platform/qt/qtsocket.h"
#include "tests/support/scriptedserver.h"

using namespace Qt::StringLiterals;
using platform::Socket;

namespace {

// A port on 127.0.0.1 that nothing listens on (free a moment ago).
quint16 freePort()
{
    QTcpServer probe;
    // Port 0 lets the system pick any free port; once the probe closes, the port is merely unused,
    // and nothing stops something else from taking it.
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

// Every byte handed on by dataArrival, in order.
class Received : public QObject
{
public:
    explicit Received(Socket &socket)
    {
        // A write from the server may arrive split over several chunks or merged into one, so
        // bytes gathers them all and arrivals only counts the calls.
        connect(&socket, &Socket::dataArrival, this, [this](const QByteArray &data) {
            bytes += data;
            ++arrivals;
        });
    }
    bool waitFor(qsizetype size, int ms = 5000)
    {
        // The wait ends once at least size bytes have arrived; it returns false if ms milliseconds
        // pass first.
        return QTest::qWaitFor([this, size] { return bytes.size() >= size; }, ms);
    }
    QByteArray bytes;
    int arrivals = 0;
};

bool connectTo(Socket &socket, quint16 port)
{
    socket.connectToHost(u"127.0.0.1"_s, port);
    return QTest::qWaitFor([&socket] { return socket.state() == Socket::Connected; }, 5000);
}

} // namespace

class TestQtSocket : public QObject
{
    Q_OBJECT
private slots:
    void connectReachesConnected();
    void secondConnectIgnored();
    void sendLine_data();
    void sendLine();
    void dataArrivesWhole();
    void nestedLoopInHandler();
    void refusedConnection();
    void serverCloses();
    void clientCloses();
    void relayForwardsBothWays_data();
    void relayForwardsBothWays();
};

void TestQtSocket::connectReachesConnected()
{
    ScriptedServer server;
    platform::QtSocket socket;
    QSignalSpy connected(&socket, &Socket::connected);
    QCOMPARE(socket.state(), int(Socket::Closed));
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    // connectToHost returns before the connection is made; connected is emitted later from the
    // event loop.
    QVERIFY(socket.state() == Socket::Resolving || socket.state() == Socket::Connecting);
    QVERIFY(connected.wait(5000));
    QCOMPARE(socket.state(), int(Socket::Connected));
    QVERIFY(server.waitForClient());
}

void TestQtSocket::secondConnectIgnored()
{
    ScriptedServer server;
    platform::QtSocket socket;
    QVERIFY(connectTo(socket, server.port()));
    // A second connectToHost while connected opens no new connection and leaves the state as it
    // is.
    socket.connectToHost(u"127.0.0.1"_s, server.port());
    // A line sent now arrives on the connection there is.
    QVERIFY(server.waitForAllSent([&socket](const QString &line) { socket.sendLine(line); }));
    QCOMPARE(server.connections(), 1);
    QCOMPARE(socket.state(), int(Socket::Connected));
}

void TestQtSocket::sendLine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("command ends with LF only") << u"set style 12"_s << "set style 12\n"_ba;
    QTest::newRow("empty line is a lone LF") << QString() << "\n"_ba;
    QTest::newRow("Latin-1 letter is one byte")
        << u"tell bob caf\u00e9"_s << "tell bob caf\xe9\n"_ba;
    // A character beyond Latin-1 is sent as a question mark.
    QTest::newRow("character beyond Latin-1") << u"say \u20ac"_s << "say ?\n"_ba;
}

void TestQtSocket::sendLine()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);

    ScriptedServer server;
    platform::QtSocket socket;
    QVERIFY(connectTo(socket, server.port()));
    socket.sendLine(text);
    // The wait only ensures enough bytes have come; the exact compare then rejects any extra bytes
    // that have arrived by then.
    QVERIFY(QTest::qWaitFor([&] { return server.receivedBytes().size() >= bytes.size(); }, 5000));
    QCOMPARE(server.receivedBytes(), bytes);
}

void TestQtSocket::dataArrivesWhole()
{
    ScriptedServer server;
    platform::QtSocket socket;
    Received received(socket);
    QVERIFY(connectTo(socket, server.port()));
    QVERIFY(server.waitForClient());

    QByteArray sent;
    // 20000 lines of 12 to 17 bytes make 328,890 bytes in all. The 7000-byte chunks do not fall on
    // line ends, so every byte must be handed on in order, whatever the split.
    for (int i = 0; i < 20000; ++i)
        sent += "<12> line " + QByteArray::number(i) + "\n\r";
    for (qsizetype at = 0; at < sent.size(); at += 7000)
        server.send(sent.mid(at, 7000));
    QVERIFY(received.waitFor(sent.size()));
    QCOMPARE(received.bytes, sent);
}

void TestQtSocket::nestedLoopInHandler()
{
    // The first handler opens a nested loop (a board window being shown) while the server
    // sends more: that text still arrives, inside the nested loop, and nothing is lost.
    ScriptedServer server;
    platform::QtSocket socket;
    QVERIFY(connectTo(socket, server.port()));
    QVERIFY(server.waitForClient());

    QByteArray bytes;
    int depth = 0;
    int deepest = 0;
    connect(&socket, &Socket::dataArrival, this, [&](const QByteArray &data) {
        ++depth;
        deepest = std::max(deepest, depth);
        bytes += data;
        // The nested loop opens only on the handler's first call, when exactly the first line has
        // arrived.
        if (bytes == "first\n\r") {
            server.send("second\n\r");
            QEventLoop loop;
            QTimer::singleShot(3000, &loop, &QEventLoop::quit);
            // The queued quit ends the nested loop after the second chunk has been handled inside
            // it; the three-second timer ends it if nothing comes.
            const auto until = connect(&socket, &Socket::dataArrival, &loop, &QEventLoop::quit,
                                       Qt::QueuedConnection);
            loop.exec();
            disconnect(until);
        }
        --depth;
    });
    server.send("first\n\r");
    // 15 bytes is the length of both lines together, seven and eight bytes.
    QVERIFY(QTest::qWaitFor([&] { return bytes.size() >= 15; }, 5000));
    QCOMPARE(bytes, "first\n\rsecond\n\r"_ba);
    // A depth of 2 shows the second chunk was handled inside the first call to the handler.
    QCOMPARE(deepest, 2);
}

void TestQtSocket::refusedConnection()
{
    platform::QtSocket socket;
    QSignalSpy errors(&socket, &Socket::error);
    QSignalSpy closed(&socket, &Socket::closed);
    // Nothing listens on the port picked, so the connection is refused.
    socket.connectToHost(u"127.0.0.1"_s, freePort());
    QVERIFY(errors.wait(5000));
    QCOMPARE(errors.size(), 1);
    // Only part of the error text is checked, with case ignored.
    QVERIFY2(errors[0][0].toString().toLower().contains(u"connection is"_s),
             qPrintable(errors[0][0].toString()));
    QCOMPARE(socket.state(), int(Socket::Error));
    // A failed socket takes no new connect until it is closed.
    socket.connectToHost(u"127.0.0.1"_s, freePort());
    QCOMPARE(socket.state(), int(Socket::Error));
    socket.close();
    QCOMPARE(socket.state(), int(Socket::Closed));
    // Closing after an error raises no closed signal, even for events the socket posted before the
    // close.
    QCoreApplication::processEvents(); // what the socket posted before the close
    QCOMPARE(closed.size(), 0);
}

void TestQtSocket::serverCloses()
{
    ScriptedServer server;
    platform::QtSocket socket;
    Received received(socket);
    QSignalSpy errors(&socket, &Socket::error);
    QVector<int> order; // 1 data, 2 close
    connect(&socket, &Socket::dataArrival, this, [&order] { order << 1; });
    connect(&socket, &Socket::closed, this, [&order] { order << 2; });
    QVERIFY(connectTo(socket, server.port()));
    QVERIFY(server.waitForClient());

    server.send("Logging you out.\n\r");
    server.disconnectClient();
    QVERIFY(QTest::qWaitFor([&order] { return order.contains(2); }, 5000));
    QCoreApplication::processEvents(); // whatever the socket posted after it
    QCOMPARE(received.bytes, "Logging you out.\n\r"_ba);
    // closed is raised exactly once, and only after all the data that came before it.
    QCOMPARE(order.count(2), 1);
    QCOMPARE(order.last(), 2);
    QCOMPARE(errors.size(), 0);
    socket.close();
    QCOMPARE(socket.state(), int(Socket::Closed));
}

void TestQtSocket::clientCloses()
{
    ScriptedServer server;
    platform::QtSocket socket;
    QSignalSpy closed(&socket, &Socket::closed);
    QSignalSpy errors(&socket, &Socket::error);
    QVERIFY(connectTo(socket, server.port()));
    QVERIFY(server.waitForClient());

    // A line written just before closing still reaches the server.
    socket.sendLine(u"quit"_s);
    // The close comes straight after sendLine, so the line must be written before the connection
    // goes.
    socket.close();
    QCOMPARE(socket.state(), int(Socket::Closed));
    QVERIFY(server.waitForLine(u"quit"_s));
    // Text the server sends meanwhile, and the close itself, raise nothing.
    server.send("late\n\r");
    QVERIFY(QTest::qWaitFor([&server] { return !server.hasClient(); }, 5000));
    QCoreApplication::processEvents(); // whatever the socket posted meanwhile
    // A close made by the client raises neither closed nor error.
    QCOMPARE(closed.size(), 0);
    QCOMPARE(errors.size(), 0);
    // And it connects again.
    QVERIFY(connectTo(socket, server.port()));
    // The server counting a second connection shows that the same socket connects again after a
    // close.
    QVERIFY(QTest::qWaitFor([&server] { return server.connections() == 2; }, 5000));
}

void TestQtSocket::relayForwardsBothWays_data()
{
    QTest::addColumn<bool>("serverEnds");
    QTest::newRow("the server ends the session") << true;
    QTest::newRow("the client closes") << false;
}

void TestQtSocket::relayForwardsBothWays()
{
    QFETCH(bool, serverEnds);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString log = dir.filePath(u"relay-args.txt"_s);
    // The relay writes the arguments it was given to this file, which the check at the end
    // compares.
    qputenv("QUORV_RELAY_LOG", QFile::encodeName(log));

    ScriptedServer server;
    server.answer(u"finger"_s, "Finger of guest:\n\rfics% "_ba);
    // The relay listens on this port, passed to it after -p.
    const quint16 relayPort = freePort();
    const QStringList arguments{u"127.0.0.1"_s, QString::number(server.port()), u"-p"_s,
                                QString::number(relayPort)};
    platform::QtRelay relay;
    QSignalSpy finished(&relay, &platform::Relay::finished);
    QVERIFY(relay.start(QStringLiteral(QUORV_TESTRELAY), arguments));
    QVERIFY(relay.isRunning());

    // The relay needs a moment before it listens.
    platform::QtSocket socket;
    Received received(socket);
    QSignalSpy closed(&socket, &Socket::closed);
    // Attempts are refused until the relay listens. A refused socket must be closed before it
    // takes a new connect, so each round closes it and tries again.
    QVERIFY(QTest::qWaitFor(
        [&] {
            if (socket.state() == Socket::Error)
                socket.close();
            if (socket.state() == Socket::Closed)
                socket.connectToHost(u"127.0.0.1"_s, relayPort);
            return socket.state() == Socket::Connected;
        },
        5000));
    QVERIFY(server.waitForClient());

    server.send("login: "_ba);
    // 7 bytes is the length of the login prompt.
    QVERIFY(received.waitFor(7));
    socket.sendLine(u"finger"_s);
    QVERIFY(server.waitForLine(u"finger"_s));
    // The finger answer adds 24 bytes after the prompt.
    QVERIFY(received.waitFor(7 + 24));
    QCOMPARE(received.bytes, "login: Finger of guest:\n\rfics% "_ba);

    if (serverEnds) {
        server.disconnectClient();
        QVERIFY(closed.wait(5000));
    } else {
        socket.close();
        QVERIFY(QTest::qWaitFor([&server] { return !server.hasClient(); }, 5000));
    }
    // The relay ends by itself when its connection closes.
    QVERIFY(finished.size() == 1 || finished.wait(5000));
    QVERIFY(!relay.isRunning());

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The log holds each argument on a line of its own, then one empty line.
    QCOMPARE(file.readAll(), (arguments.join(u'\n') + u"\n\n"_s).toLatin1());
}

// No GUI application is created; the sockets and the relay process need only the event loop.
QTEST_GUILESS_MAIN(TestQtSocket)
#include "tst_qtsocket.moc"
