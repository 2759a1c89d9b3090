#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "platform/qt/qtrelay.h"
#include "platform/qt/qtsocket.h"
#include "session/connection/serverconnection.h"
#include "tests/support/clientfixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/serversession.h"
#include "widgets/consolewriter.h"

using namespace Qt::StringLiterals;

// Server text from the socket to the console: when it is parsed, the prompt, the relay.
class TestInputRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void parseTimingAndPrompt();
    void passwordMakesFiveImmediateParses();
    void manyLinesInOrder();
    void consoleAtItsLimitScrolledUp_data();
    void consoleAtItsLimitScrolledUp();
    void splitLineArrivesWhole();
    void throughTheRelay();

private:
    QTemporaryDir m_dir;
};

void TestInputRoad::init()
{
    QDir::setCurrent(m_dir.path());
}

void TestInputRoad::parseTimingAndPrompt()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    // Before a prompt is learned every arrival is parsed at once.
    socket.serverSends("Welcome\n\r");
    QVERIFY(c.console().contains(u"Welcome"_s));
    socket.serverSends("fics% ");
    QVERIFY(c.mod.gPrompt.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(c.mod.gPrompt, u"fics% "_s, 2000);
    QCOMPARE(c.window->lblPrompt->text(), u"fics% "_s);
    QVERIFY(c.console().endsWith(u"fics% "_s));

    // Now text without the prompt waits for a quiet time after the last arrival.
    const int quiet = 1000;
    c.mod.timings.arrivalQuietMs = quiet;
    socket.serverSends("first line\n\r");
    QTest::qWait(quiet / 2);
    socket.serverSends("second line\n\r");
    // The second arrival started the quiet time afresh.
    QVERIFY(c.window->tmrArrival->remainingTime() > quiet * 3 / 4);
    QVERIFY(!c.console().contains(u"first line"_s));
    QTRY_VERIFY_WITH_TIMEOUT(c.console().contains(u"second line"_s), 4 * quiet);
    QVERIFY(c.console().contains(u"first line\nsecond line"_s));

    // Text with the prompt is parsed at once; the same prompt learned again shows "***".
    socket.serverSends("now\n\rfics% ");
    QVERIFY(c.console().contains(u"now"_s));
    QTRY_COMPARE_WITH_TIMEOUT(c.window->lblPrompt->text(), u"***"_s, 2000);
}

void TestInputRoad::passwordMakesFiveImmediateParses()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    c.window->txtSend->setText(u"smith"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    socket.serverSends("password: ");
    QCOMPARE(c.mod.gMyHandle, u"smith"_s);
    for (int i = 1; i <= 5; ++i) {
        socket.serverSends(QByteArray("pass ") + QByteArray::number(i) + "\n\r");
        QVERIFY2(c.console().contains(u"pass %1"_s.arg(i)), qPrintable(QString::number(i)));
    }
    socket.serverSends("sixth waits\n\r");
    QVERIFY(!c.console().contains(u"sixth waits"_s));
}

void TestInputRoad::manyLinesInOrder()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    QByteArray text;
    for (int i = 0; i < 2500; ++i)
        text += "line " + QByteArray::number(i) + "\n\r";
    socket.serverSends(text + "fics% ");
    // A large arrival is parsed a slice at a time, the rest at the next turns of the event loop.
    QStringList numbered;
    auto readNumbered = [&] {
        numbered.clear();
        for (const QString &line : c.console().split(u'\n')) {
            if (line.startsWith(u"line "_s))
                numbered << line;
        }
        return numbered.size();
    };
    QTRY_COMPARE(readNumbered(), 2500);
    for (int i = 0; i < 2500; ++i)
        QCOMPARE(numbered.at(i), u"line %1"_s.arg(i));
}

void TestInputRoad::consoleAtItsLimitScrolledUp_data()
{
    QTest::addColumn<bool>("plainQt"); // the painting helpers off
    QTest::newRow("painting helpers on") << false;
    QTest::newRow("painting helpers off") << true;
}

// The console holds its most recent lines. A user who scrolled up to read keeps the same text
// in view while a burst arrives and the oldest lines are cut beneath it.
void TestInputRoad::consoleAtItsLimitScrolledUp()
{
    QFETCH(bool, plainQt);
    if (plainQt)
        qputenv("QUORV_PLAIN_QT", "1");
    ServerSession s;
    qunsetenv("QUORV_PLAIN_QT");
    QPlainTextEdit *console = s.client.window->txtOutput;
    QScrollBar *bar = console->verticalScrollBar();
    int next = 0;
    // Lines the server sends at once, and the wait until the last is shown.
    const auto burst = [&](int lines) {
        QByteArray text;
        for (int i = 0; i < lines; ++i, ++next)
            text += "chatter line " + QByteArray::number(next) + " from the server\n\r";
        s.server.send(text + "fics% ");
        const QString last = u"chatter line %1 "_s.arg(next - 1);
        return QTest::qWaitFor(
            [&] { return console->document()->lastBlock().previous().text().startsWith(last); },
            60000);
    };
    const auto firstShown = [console] {
        return console->cursorForPosition(QPoint(1, 1)).block().text();
    };
    QVERIFY(burst(ConsoleWriter::kDefaultMaxLines + 100));
    QCOMPARE(console->blockCount(), ConsoleWriter::kDefaultMaxLines);
    // The user pages up a few times with the scroll bar.
    QTRY_COMPARE(bar->value(), bar->maximum());
    for (int i = 0; i < 3; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCoreApplication::processEvents();
    const QString reading = firstShown();
    QVERIFY(reading.startsWith(u"chatter line "_s));
    const int readingAt = bar->value();

    const QString oldest = console->document()->firstBlock().text();
    QVERIFY(burst(2000));
    // Once the view has heard of the burst.
    QTRY_COMPARE(bar->value(), readingAt - 2000);
    QVERIFY(console->document()->firstBlock().text() != oldest);
    QCOMPARE(firstShown(), reading);
    // The window shows what a fresh paint of the console shows, once its repaint is through. The
    // scroll bar looks at its last change first: a fresh paint taken before would count as its
    // repaint (QuietScrollBar).
    QCoreApplication::processEvents();
    const auto shownAsPainted = [&] {
        const QImage shown = console->screen()->grabWindow(s.client.window->winId()).toImage();
        const QImage fresh = s.client.window->grab().toImage().convertToFormat(shown.format());
        return shown.copy(console->geometry()) == fresh.copy(console->geometry());
    };
    QTRY_VERIFY(shownAsPainted());
}

void TestInputRoad::splitLineArrivesWhole()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    socket.serverSends("fics% ");
    QTRY_COMPARE_WITH_TIMEOUT(c.mod.gPrompt, u"fics% "_s, 2000);
    // A board line cut by TCP after a prompt: the first half is not a line of its own (Verbose
    // Mode shows board lines in the console).
    c.window->mnuStupid->setChecked(true);
    socket.serverSends("\n\rfics% \n\r<12> rnbqkbnr pppppppp -------- ");
    socket.serverSends("-------- -------- -------- PPPPPPPP RNBQKBNR W -1 1 1 1 1 0 7 a b 1 2 12 "
                       "39 39 120 120 1 none (0:00) none 0 0 0\n\rfics% ");
    QVERIFY(c.console().contains(
        u"<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP RNBQKBNR W"_s));
}

void TestInputRoad::throughTheRelay()
{
    ScriptedServer server;
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 relayPort = probe.serverPort();
    probe.close();
    QVERIFY(QDir().mkpath(m_dir.filePath(u"install"_s)));
    QVERIFY(
        QFile::link(QStringLiteral(QUORV_TESTRELAY), m_dir.filePath(u"install/timeseal.exe"_s)));
    const QString log = m_dir.filePath(u"relay-log.txt"_s);
    qputenv("QUORV_RELAY_LOG", log.toLocal8Bit());

    PacedRepaints paced;
    fakes::Services fx;
    fx.socketFactory = [] {
        return std::make_unique<platform::QtSocket>();
    };
    fx.relayFactory = [] {
        return std::make_unique<platform::QtRelay>();
    };
    modChess mod(fx.services);
    auto window = std::make_unique<frmChessClient>(mod, relayPort);
    window->connection().setRelayDirectory(m_dir.filePath(u"install"_s));
    window->show();
    mod.gIP = u"127.0.0.1"_s;
    mod.gPort = server.port();
    QVERIFY(window->mnuUseTS->isChecked());
    window->mnuConnect_Click(0);
    QVERIFY(server.waitForClient());
    QTRY_COMPARE(window->windowTitle(), u"Quorvalent - Client     Connected to Timeseal"_s);
    QFile args(log);
    QVERIFY(args.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(args.readAll()).split(u'\n'),
             (QStringList{u"127.0.0.1"_s, QString::number(server.port()), u"-p"_s,
                          QString::number(relayPort), QString(), QString()}));
    server.sendLines({u"Welcome"_s}, "login: ");
    QTRY_COMPARE(window->windowTitle(), u"Connected to FICS"_s);
    QTRY_VERIFY(window->txtOutput->toPlainText().contains(u"Welcome"_s));
    window->txtSend->setText(u"guest"_s);
    QTest::keyClick(window->txtSend, Qt::Key_Return);
    QVERIFY(server.waitForLine(u"guest"_s));

    // Close ends the connection; the relay then ends by itself.
    window->mnuClose_Click();
    QVERIFY(!window->zTimeSealHandle());
    QCOMPARE(window->windowTitle(), u"Quorvalent - Client"_s);
    for (QWidget *w : mod.openWindows())
        delete w;
    qunsetenv("QUORV_RELAY_LOG");
    QFile::remove(m_dir.filePath(u"install/timeseal.exe"_s));
}

QTEST_MAIN(TestInputRoad)
#include "tst_inputroad.moc"
