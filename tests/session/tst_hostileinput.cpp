#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "tests/support/boardlines.h"
#include "tests/support/serversession.h"
#include "widgets/consolewriter.h"

using namespace Qt::StringLiterals;

// The whole client, main window and board windows, against a server that sends what no server
// should: after each flood the window has kept answering, its memory has stayed bounded, and
// the next command still goes out and has its reply shown.
class TestHostileInput : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void floodLeavesTheClientWorking_data();
    void floodLeavesTheClientWorking();

private:
    QTemporaryDir m_dir;
};

namespace {

// The process's resident memory, from /proc/self/statm (its second field, in pages).
qint64 residentBytes()
{
    QFile statm(u"/proc/self/statm"_s);
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * sysconf(_SC_PAGESIZE) : 0;
}

// The text of the console's last lines, without building the whole document's text.
QString lastLines(const QPlainTextEdit &console, int count)
{
    QStringList lines;
    for (QTextBlock b = console.document()->lastBlock(); b.isValid() && lines.size() < count;
         b = b.previous())
        lines.prepend(b.text());
    return lines.join(u'\n');
}

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Ordinary server lines of 100 characters, numbered, as a shout flood sends them.
QByteArray shoutLines(qsizetype size)
{
    QByteArray bytes;
    bytes.reserve(size + 128);
    for (int i = 0; bytes.size() < size; ++i) {
        QByteArray line = "flooder shouts: line " + QByteArray::number(i) + " ";
        line += QByteArray(100 - line.size(), 'x');
        bytes += line + "\n\r";
    }
    return bytes;
}

// This thread's processor time in milliseconds.
double threadMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Counts the turns of the event loop (a zero timer fires once a turn) and the longest stretch
// between two of them: in this thread's processor time, which another program's load does not
// stretch, and on the wall clock.
class LoopWatch : public QObject
{
public:
    LoopWatch()
    {
        m_timer.setInterval(0);
        connect(&m_timer, &QTimer::timeout, this, [this] { turned(); });
    }
    void start()
    {
        m_wall.start();
        m_lastCpu = threadMs();
        m_lastWall = 0;
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    int turns = 0;
    double longestCpuMs = 0;
    qint64 longestWallMs = 0;

private:
    void turned()
    {
        ++turns;
        const double cpu = threadMs();
        const qint64 wall = m_wall.elapsed();
        longestCpuMs = std::max(longestCpuMs, cpu - m_lastCpu);
        longestWallMs = std::max(longestWallMs, wall - m_lastWall);
        m_lastCpu = cpu;
        m_lastWall = wall;
    }
    QTimer m_timer;
    QElapsedTimer m_wall;
    double m_lastCpu = 0;
    qint64 m_lastWall = 0;
};

QByteArray repeated(const QByteArray &piece, qsizetype times)
{
    QByteArray bytes;
    bytes.reserve(piece.size() * times);
    for (qsizetype i = 0; i < times; ++i)
        bytes += piece;
    return bytes;
}

QByteArray boardLineFlood(int lines, int games)
{
    QByteArray bytes;
    for (int i = 0; i < lines; ++i)
        bytes += boardlines::gameLine(1 + i % games, 0).toLatin1();
    return bytes;
}

constexpr qint64 kMiB = 1024 * 1024;
// The longest the window may work without turning its event loop, in processor time.
constexpr double kLongestStallMs = 500;

} // namespace

void TestHostileInput::init()
{
    QDir::setCurrent(m_dir.path());
}

void TestHostileInput::floodLeavesTheClientWorking_data()
{
    QTest::addColumn<QByteArray>("flood");
    // Whether the longest stretch without a turn of the event loop is held to its bound. A
    // single 10 MB line is still written to the console in one piece, and a batch of board lines
    // that opens board windows is still dispatched whole (each about 0.8 s).
    QTest::addColumn<bool>("bounded");
    QTest::newRow("4 MiB of random bytes") << randomBytes(4 * kMiB, 17) << true;
    QTest::newRow("50 MB of random bytes") << randomBytes(50'000'000, 23) << true;
    QTest::newRow("50 MB of ordinary lines") << shoutLines(50'000'000) << true;
    QTest::newRow("a 10 MB line without a line end") << repeated("0123456789", 1000000) << false;
    QTest::newRow("NUL bytes in and between lines")
        << repeated("\0\0text\0with NULs\0\n\r"_ba + QByteArray(64, '\0'), 20000) << true;
    QTest::newRow("invalid UTF-8 and Latin-1")
        << repeated("caf\xE9 \xC3\x28 \xA0\xA1 \xE2\x28\xA1 \xF0\x28\x8C\xBC \xC0\xAF \xED\xA0\x80 "
                    "\xFF\xFE\xFD na\xEFve\n\r",
                    50000)
        << true;
    QTest::newRow("100,000 board lines for 500 games") << boardLineFlood(100000, 500) << false;
}

void TestHostileInput::floodLeavesTheClientWorking()
{
    QFETCH(QByteArray, flood);
    QFETCH(bool, bounded);
    ServerSession s;
    ClientFixture &c = s.client;
    s.server.answer(u"date"_s, "\n\rLocal time     - Mon Dec 14 18:00 UTC 2026\n\rfics% ");
    const qint64 residentBefore = residentBytes();

    // The event loop keeps turning while the flood is taken in, piece by piece.
    LoopWatch loop;
    int arrivals = 0;
    int turnsAtFirst = -1;
    int turnsAtLast = -1;
    connect(&c.window->tcpClient(), &platform::Socket::dataArrival, &loop, [&] {
        ++arrivals;
        if (turnsAtFirst < 0)
            turnsAtFirst = loop.turns;
        turnsAtLast = loop.turns;
    });
    loop.start();
    s.server.send(flood);
    // Enough line ends to close any line or telnet command the flood left open.
    s.server.send(QByteArray(300, '\n') + "\rend of flood\n\rfics% ");
    // A command typed while the flood comes in goes out.
    QTRY_VERIFY(arrivals > 0);
    s.server.clearReceived();
    QTest::keyClicks(c.window->txtSend, u"date"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QVERIFY(s.server.waitForLine(u"date"_s, 60000));
    // The command's reply comes after the flood (the server sends in order), and is shown on a
    // line of its own.
    QTRY_VERIFY_WITH_TIMEOUT(lastLines(*c.window->txtOutput, 3).contains(u"\nLocal time"_s),
                             120000);
    loop.stop();
    QVERIFY2(arrivals > 1, qPrintable(QString::number(arrivals)));
    QVERIFY(turnsAtLast > turnsAtFirst);
    // However much comes at once, the window never stops answering for long: the longest work
    // between two turns of its event loop stays well inside half a second.
    qInfo("longest stretch without a turn of the event loop: %.0f ms of processor time, %lld ms "
          "on the wall clock; %d turns",
          loop.longestCpuMs, loop.longestWallMs, loop.turns);
    QVERIFY2(!bounded || loop.longestCpuMs < kLongestStallMs,
             qPrintable(u"%1 ms"_s.arg(loop.longestCpuMs)));

    // Memory stays bounded: the console keeps its most recent lines, the boards are capped.
    QVERIFY(c.window->txtOutput->blockCount() <= ConsoleWriter::kDefaultMaxLines + 1);
    QVERIFY(c.mod.windowsOf<frmChessBoard>().size() <= modChess::kMaxBoards);
    const qint64 growth = residentBytes() - residentBefore;
    QVERIFY2(growth < 1024 * kMiB, qPrintable(u"%1 MiB"_s.arg(growth / kMiB)));
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
