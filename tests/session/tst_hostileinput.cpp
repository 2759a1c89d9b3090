#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>

#include "session/consolewriter.h"
#include "tests/session/serversession.h"
#include "tests/support/boardlines.h"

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

} // namespace

void TestHostileInput::init()
{
    QDir::setCurrent(m_dir.path());
}

void TestHostileInput::floodLeavesTheClientWorking_data()
{
    QTest::addColumn<QByteArray>("flood");
    QTest::newRow("4 MiB of random bytes") << randomBytes(4 * kMiB, 17);
    QTest::newRow("a 10 MB line without a line end") << repeated("0123456789", 1000000);
    QTest::newRow("NUL bytes in and between lines")
        << repeated("\0\0text\0with NULs\0\n\r"_ba + QByteArray(64, '\0'), 20000);
    QTest::newRow("invalid UTF-8 and Latin-1")
        << repeated("caf\xE9 \xC3\x28 \xA0\xA1 \xE2\x28\xA1 \xF0\x28\x8C\xBC \xC0\xAF \xED\xA0\x80 "
                    "\xFF\xFE\xFD na\xEFve\n\r",
                    50000);
    QTest::newRow("100,000 board lines for 500 games") << boardLineFlood(100000, 500);
}

void TestHostileInput::floodLeavesTheClientWorking()
{
    QFETCH(QByteArray, flood);
    ServerSession s;
    ClientFixture &c = s.client;
    s.server.answer(u"date"_s, "\n\rLocal time     - Mon Dec 14 18:00 UTC 2026\n\rfics% ");
    const qint64 residentBefore = residentBytes();

    // The event loop turns while the flood is taken in, piece by piece: a zero timer fires
    // between the first arrival and the last.
    int turns = 0;
    QTimer turn;
    turn.setInterval(0);
    connect(&turn, &QTimer::timeout, &turn, [&turns] { ++turns; });
    int arrivals = 0;
    int turnsAtFirst = -1;
    int turnsAtLast = -1;
    connect(&c.window->tcpClient(), &platform::Socket::dataArrival, &turn, [&] {
        ++arrivals;
        if (turnsAtFirst < 0)
            turnsAtFirst = turns;
        turnsAtLast = turns;
    });
    turn.start();
    s.server.send(flood);
    // Enough line ends to close any line or telnet command the flood left open.
    s.server.send(QByteArray(300, '\n') + "\rend of flood\n\rfics% ");
    QTRY_VERIFY_WITH_TIMEOUT(lastLines(*c.window->txtOutput, 3).contains(u"end of flood"_s), 60000);
    turn.stop();
    QVERIFY2(arrivals > 1, qPrintable(QString::number(arrivals)));
    QVERIFY(turnsAtLast > turnsAtFirst);

    // Memory stays bounded: the console keeps its most recent lines, the boards are capped.
    QVERIFY(c.window->txtOutput->blockCount() <= ConsoleWriter::kDefaultMaxLines + 1);
    QVERIFY(c.mod.windowsOf<frmChessBoard>().size() <= modChess::kMaxBoards);
    const qint64 growth = residentBytes() - residentBefore;
    QVERIFY2(growth < 1024 * kMiB, qPrintable(u"%1 MiB"_s.arg(growth / kMiB)));

    // The next command goes out and its reply is shown on a line of its own.
    s.server.clearReceived();
    QTest::keyClicks(c.window->txtSend, u"date"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QVERIFY(s.server.waitForLine(u"date"_s));
    QTRY_VERIFY_WITH_TIMEOUT(lastLines(*c.window->txtOutput, 3).contains(u"\nLocal time"_s), 10000);
}

QTEST_MAIN(TestHostileInput)
#include "tst_hostileinput.moc"
