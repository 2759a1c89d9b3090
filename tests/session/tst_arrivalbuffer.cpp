/*
 * Tests ArrivalBuffer, which turns received bytes into lines ending in CR LF, strips telnet
 * commands and control characters, decides when waiting text is handed on and learns the prompt.
 * Driver replays the main window's handling. Each arrival appends bytes and asks decide() with the
 * known prompt. The buffer then drains at once or arms an arrival timer. A drain that leaves an
 * unterminated piece arms a prompt timer, which flushes that piece and tries to learn it as the
 * prompt. Both timers run on a virtual clock moved only by advance(), so timings compare exactly.
 */
#include <algorithm>
#include <functional>

#include <QFile>
#include <QTest>

#include "session/logic/arrivalbuffer.h"
#include "session/logic/linedispatch.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

// Registers Decision so it can be a QTest data column.
Q_DECLARE_METATYPE(ArrivalBuffer::Decision)

namespace {

using Decision = ArrivalBuffer::Decision;

// One board line tagged "<12> ", used to check that a line cut between arrivals reaches the
// dispatcher whole.
const QByteArray kBoard = "<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP "
                          "RNBQKBNR W -1 1 1 1 1 0 107 gbtami ggbtami 1 5 0 39 39 300000 300000 "
                          "1 none (0:00.000) none 0 0 0"_ba;

QString boardLine()
{
    // The form the buffer hands the board line on in: Latin-1 text with CR LF appended.
    return QString::fromLatin1(kBoard) + u"\r\n"_s;
}

// The main window's use of the buffer, with tmrArrival and tmrPrompt on a virtual clock.
class Driver
{
public:
    // The lines of one drain callback, with the virtual time at which they were handed on.
    struct Batch
    {
        qint64 at;
        QStringList lines;
    };

    void arrive(const QByteArray &bytes)
    {
        buffer.append(bytes);
        // While a parse runs, for example when onBatch arrives from inside the dispatcher, bytes
        // are only appended and the running drain picks them up.
        if (buffer.parseBusy())
            return;
        // Any new arrival disarms both timers before deciding again.
        m_promptAt = -1;
        m_arrivalAt = -1;
        const Decision decision = buffer.decide(prompt);
        decisions << decision;
        if (decision == Decision::Wait) {
            // Each waiting arrival pushes the deadline to arrivalQuietMs after itself. In
            // parseTiming, 3000 after the arrival at 1000 gives a flush at 4000.
            m_arrivalAt = now + timings.arrivalQuietMs;
            return;
        }
        // Every other decision drains at once, but without flushing an unterminated tail.
        drain(false);
    }

    // Lets time pass, firing the timers that fall due on the way.
    void advance(qint64 ms)
    {
        const qint64 until = now + ms;
        for (;;) {
            qint64 next = -1;
            // Picks the earlier of the two armed deadlines; -1 means disarmed.
            for (const qint64 at : {m_arrivalAt, m_promptAt}) {
                if (at >= 0 && (next < 0 || at < next))
                    next = at;
            }
            // A deadline past until stays armed for a later advance.
            if (next < 0 || next > until)
                break;
            now = next;
            // When both fall due together the arrival timer runs first. A timer can arm the other,
            // so the loop looks again after each one.
            if (next == m_arrivalAt)
                arrivalTimer();
            else
                promptTimer();
        }
        // The clock ends at until even when no timer fired.
        now = until;
    }

    QStringList lines() const
    {
        QStringList all;
        // Joins the batches in order; their times are dropped.
        for (const Batch &batch : batches)
            all += batch.lines;
        return all;
    }

    ArrivalBuffer buffer;
    Timings timings;
    QString prompt; // gPrompt
    QString label = u"p"_s; // lblPrompt
    // Virtual milliseconds; only advance() moves it.
    qint64 now = 0;
    QList<Batch> batches;
    QList<Decision> decisions;
    std::function<void(const QStringList &)> onBatch; // runs inside the dispatcher

private:
    void dispatch(bool flushTail)
    {
        // Each batch is recorded before onBatch runs. Lines from arrivals made inside onBatch
        // therefore come in a later batch of the same drain.
        buffer.drain(flushTail, [this](QStringList &batch) {
            batches.append({now, batch});
            if (onBatch)
                onBatch(batch);
        });
    }
    void drain(bool flushTail)
    {
        dispatch(flushTail);
        // Arms the prompt timer only when the last batch ended in an unterminated piece,
        // promptQuietMs from now.
        if (buffer.promptTimerWanted())
            m_promptAt = now + timings.promptQuietMs;
    }
    void arrivalTimer()
    {
        // The quiet time has passed, so the buffer drains with the tail flushed, unless a parse is
        // still running.
        m_arrivalAt = -1;
        if (!buffer.parseBusy())
            drain(true);
    }
    void promptTimer()
    {
        m_promptAt = -1;
        // First hands on a tail held back by the earlier drain, then asks whether that tail is a
        // prompt. A learned prompt replaces the known one, and the label is recomputed from the
        // previous label.
        if (buffer.hasHeldTail() && !buffer.parseBusy())
            dispatch(true);
        if (const auto learned = buffer.learnPrompt()) {
            prompt = *learned;
            label = ArrivalBuffer::promptLabel(label, prompt);
        }
    }

    // -1 marks a timer that is not armed.
    qint64 m_arrivalAt = -1;
    qint64 m_promptAt = -1;
};

// Every line a parse of the whole text hands on, in one or more batches.
QStringList drainAll(ArrivalBuffer &buffer, bool flushTail = true)
{
    QStringList lines;
    // One drain; with the default flushTail, an unterminated piece comes out as the last line.
    buffer.drain(flushTail, [&lines](QStringList &batch) { lines += batch; });
    return lines;
}

// The two-sided sessions of the real captures, as the server sent them: lines end with LF CR
// and the final prompt has no line end. Lines the client sent are left out.
QList<QStringList> realSessions()
{
    // A row starting "%%%% " opens a session, except a "%%%%   fidelity:" row, which is skipped.
    // "@@@@ sent:" rows are left out, and every other row after the first header goes to the
    // current session.
    QFile file(realdata::path(u"fics-samples/raw-captures.txt"_s));
    // A file that cannot be opened gives no sessions, so no rows.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QStringList> sessions;
    bool inSample = false;
    const QList<QByteArray> rows = file.readAll().split('\n');
    for (const QByteArray &row : rows) {
        if (row.startsWith("%%%%   fidelity:"))
            continue;
        if (row.startsWith("%%%% ")) {
            sessions.append(QStringList());
            inSample = true;
            continue;
        }
        if (inSample && !row.startsWith("@@@@ sent:"))
            sessions.last() << QString::fromLatin1(row);
    }
    for (QStringList &lines : sessions) {
        // Trailing empty rows, such as one after the file's final line end, are dropped so each
        // session ends with its last real line.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
    }
    return sessions;
}

QStringList boardLines(const QStringList &lines)
{
    QStringList boards;
    for (const QString &line : lines) {
        // Board lines are kept in order by their "<12> " tag.
        if (line.startsWith(u"<12> "_s))
            boards << line;
    }
    return boards;
}

// All lines as one text without control characters other than the line breaks.
QString printable(const QStringList &lines)
{
    // Joined with no separator, so each line keeps its own line end.
    QString text = lines.join(QString());
    // Removes every character below 32 except CR and LF, tab included.
    text.removeIf([](QChar c) { return c.unicode() < 32 && c != u'\r' && c != u'\n'; });
    return text;
}

} // namespace

class TestArrivalBuffer : public QObject
{
    Q_OBJECT
private slots:
    void lineEnds_data();
    void lineEnds();
    void lineEndsAcrossArrivals_data();
    void lineEndsAcrossArrivals();
    void batchesInOrder_data();
    void batchesInOrder();
    void decisions_data();
    void decisions();
    void passesAfterPassword();
    void parseTiming();
    void promptRule_data();
    void promptRule();
    void promptLabelAlternates();
    void quietSecondInterrupted();
    void cutLineArrivesWhole_data();
    void cutLineArrivesWhole();
    void loginPromptNotHeld_data();
    void loginPromptNotHeld();
    void arrivalsDuringDispatch();
    void floodTakenWhileArriving();
    void realCaptures_data();
    void realCaptures();
    void telnetLoginCutAnywhere();
};

// Each row is one arrival, drained with the tail flushed. It gives the expected lines, each ending
// in CR LF except a final unterminated piece, and the tail left as promptTail(). CR LF, LF CR,
// lone CR and lone LF each count as one break. A control character other than a bell at the start
// of a line blanks that line, telnet commands vanish, and bytes are read as Latin-1.
void TestArrivalBuffer::lineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("tail");

    QTest::newRow("CR LF, LF CR and an unterminated piece")
        << "a\r\nb\n\rc"_ba << QStringList{u"a\r\n"_s, u"b\r\n"_s, u"c"_s} << u"c"_s;
    QTest::newRow("CR CR gives an empty line between")
        << "a\r\rb"_ba << QStringList{u"a\r\n"_s, u"\r\n"_s, u"b"_s} << u"b"_s;
    QTest::newRow("LF LF gives an empty line between")
        << "a\n\nb\n"_ba << QStringList{u"a\r\n"_s, u"\r\n"_s, u"b\r\n"_s} << QString();
    QTest::newRow("lone CR ends a line")
        << "a\rb\r"_ba << QStringList{u"a\r\n"_s, u"b\r\n"_s} << QString();
    QTest::newRow("lone LF ends a line")
        << "a\nb\n"_ba << QStringList{u"a\r\n"_s, u"b\r\n"_s} << QString();
    QTest::newRow("LF CR LF CR is two breaks")
        << "a\n\r\n\rb"_ba << QStringList{u"a\r\n"_s, u"\r\n"_s, u"b"_s} << u"b"_s;
    QTest::newRow("CR LF then lone CR")
        << "a\r\n\r"_ba << QStringList{u"a\r\n"_s, u"\r\n"_s} << QString();
    QTest::newRow("bell first is left out, its text shows")
        << "\a"
           "ding\r\nx\r\n"_ba
        << QStringList{u"ding\r\n"_s, u"x\r\n"_s} << QString();
    QTest::newRow("a bell alone gives an empty line")
        << "\a\n\rfics% \a\n\r"_ba << QStringList{u"\r\n"_s, u"fics% \r\n"_s} << QString();
    QTest::newRow("block-mode byte first drops the text") << "\x15"
                                                             "52\x16"
                                                             "11\x16You accept.\n\r"_ba
                                                          << QStringList{u"\r\n"_s} << QString();
    QTest::newRow("tab first is a control character")
        << "\tx\n\r"_ba << QStringList{u"\r\n"_s} << QString();
    QTest::newRow("tab inside a line stays")
        << "a\tb\n\r"_ba << QStringList{u"a\tb\r\n"_s} << QString();
    QTest::newRow("control characters inside a line are left out")
        << "fi\x01"
           "cs\x1b% \x7f\x85\x9f\n\r"_ba
        << QStringList{u"fics% \r\n"_s} << QString();
    // The blanked piece still comes out as a line, but as a null string with no line end, and no
    // tail is kept.
    QTest::newRow("unterminated piece starting with a control character is empty")
        << "x\n\r\x01"_ba << QStringList{u"x\r\n"_s, QString()} << QString();
    QTest::newRow("bytes above 159 are Latin-1")
        << "caf\xe9 \xa0\n\r"_ba << QStringList{u"caf\u00e9 \u00a0\r\n"_s} << QString();
    QTest::newRow("NUL inside a line is left out")
        << QByteArray("a\0b\n\r", 5) << QStringList{u"ab\r\n"_s} << QString();
    QTest::newRow("telnet WILL ECHO before the password prompt")
        << "\xff\xfb\x01password: "_ba << QStringList{u"password: "_s} << u"password: "_s;
    QTest::newRow("telnet WONT ECHO, DO and DONT inside a line")
        << "a\xff\xfc\x01"
           "b\xff\xfd\x18\xff\xfe\x1f"
           "c\n\r"_ba
        << QStringList{u"abc\r\n"_s} << QString();
    QTest::newRow("telnet command without option") << "a\xff\xf1"
                                                      "b\n\r"_ba
                                                   << QStringList{u"ab\r\n"_s} << QString();
    QTest::newRow("doubled IAC is the byte 255")
        << "\xff\xffx\n\r"_ba << QStringList{u"\u00ffx\r\n"_s} << QString();
    QTest::newRow("subnegotiation up to IAC SE") << "a\xff\xfa\x18\x01\xff\xf0"
                                                    "b\n\r"_ba
                                                 << QStringList{u"ab\r\n"_s} << QString();
    // No IAC SE ever comes; the 256 z bytes are dropped, while b and the line end still come
    // through.
    QTest::newRow("subnegotiation that never ends stops swallowing")
        << "a\xff\xfa"_ba + QByteArray(256, 'z') + "b\n\r"_ba << QStringList{u"ab\r\n"_s}
        << QString();
    QTest::newRow("telnet option byte that is a line break")
        << "a\xff\xfb\nb\n\r"_ba << QStringList{u"ab\r\n"_s} << QString();
    QTest::newRow("only the prompt") << "fics% "_ba << QStringList{u"fics% "_s} << u"fics% "_s;
}

void TestArrivalBuffer::lineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, tail);

    ArrivalBuffer buffer;
    buffer.append(text);
    QCOMPARE(drainAll(buffer), lines);
    // promptTail() is the last unterminated piece as handed on, and is empty when the text ended
    // in a break.
    QCOMPARE(buffer.promptTail(), tail);
    // tmrPrompt runs only after a batch that ended in an unterminated piece.
    QCOMPARE(buffer.promptTimerWanted(), !lines.last().endsWith(u"\r\n"_s));
    // The flushing drain leaves nothing behind.
    QVERIFY(buffer.isEmpty());
}

// A CR or LF ending one arrival must pair with its partner at the start of the next rather than
// give an extra empty line, while CR then CR stays two breaks. A telnet command cut between
// arrivals must still be removed whole.
void TestArrivalBuffer::lineEndsAcrossArrivals_data()
{
    QTest::addColumn<QList<QByteArray>>("arrivals");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("LF CR cut between LF and CR")
        << QList<QByteArray>{"a\n"_ba, "\rb\n\r"_ba} << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("CR LF cut between CR and LF")
        << QList<QByteArray>{"a\r"_ba, "\nb\r\n"_ba} << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("CR then CR is still two breaks")
        << QList<QByteArray>{"a\r"_ba, "\rb\r\n"_ba}
        << QStringList{u"a\r\n"_s, u"\r\n"_s, u"b\r\n"_s};
    QTest::newRow("a lone LF then text")
        << QList<QByteArray>{"a\n"_ba, "b\n"_ba} << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("the partner alone, then text")
        << QList<QByteArray>{"a\n"_ba, "\r"_ba, "b\n\r"_ba} << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("telnet command cut after IAC") << QList<QByteArray>{"a\n\r\xff"_ba, "\xfb\x01"
                                                                                       "b\n\r"_ba}
                                                  << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("telnet command cut before its option")
        << QList<QByteArray>{"a\n\r\xff\xfb"_ba, "\x01"
                                                 "b\n\r"_ba}
        << QStringList{u"a\r\n"_s, u"b\r\n"_s};
    QTest::newRow("doubled IAC cut in two") << QList<QByteArray>{"a\n\r\xff"_ba, "\xff\n\r"_ba}
                                            << QStringList{u"a\r\n"_s, u"\u00ff\r\n"_s};
    QTest::newRow("an arrival of telnet bytes alone between CR and LF")
        << QList<QByteArray>{"a\r"_ba, "\xff\xfc\x01"_ba, "\nb\n\r"_ba}
        << QStringList{u"a\r\n"_s, u"b\r\n"_s};
}

void TestArrivalBuffer::lineEndsAcrossArrivals()
{
    QFETCH(QList<QByteArray>, arrivals);
    QFETCH(QStringList, lines);

    ArrivalBuffer buffer;
    QStringList got;
    for (const QByteArray &bytes : arrivals) {
        buffer.append(bytes);
        // drainAll flushes after each arrival, so the buffer must keep a trailing CR or LF, or a
        // partial telnet command, across the flush.
        got += drainAll(buffer);
    }
    QCOMPARE(got, lines);
}

// Batches hold at most 1001 lines: 2500 lines give 1001 + 1001 + 498. A trailing prompt adds one
// line to the last batch, making it 499. With exactly 1001 lines, the prompt goes alone in a
// second batch.
void TestArrivalBuffer::batchesInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QList<int>>("sizes");

    QTest::newRow("2500 lines") << 2500 << QByteArray() << QList<int>{1001, 1001, 498};
    QTest::newRow("2500 lines and the prompt")
        << 2500 << "fics% "_ba << QList<int>{1001, 1001, 499};
    QTest::newRow("exactly 1001 lines and the prompt")
        << 1001 << "fics% "_ba << QList<int>{1001, 1};
    QTest::newRow("1001 lines") << 1001 << QByteArray() << QList<int>{1001};
}

void TestArrivalBuffer::batchesInOrder()
{
    QFETCH(int, count);
    QFETCH(QByteArray, tail);
    QFETCH(QList<int>, sizes);

    QByteArray text;
    QStringList expected;
    for (int i = 0; i < count; ++i) {
        text += "line " + QByteArray::number(i) + "\n\r";
        expected << u"line %1\r\n"_s.arg(i);
    }
    text += tail;
    if (!tail.isEmpty())
        expected << QString::fromLatin1(tail);

    ArrivalBuffer buffer;
    buffer.append(text);
    // A trailing known prompt makes decide() answer Prompt; without it the text waits.
    QCOMPARE(buffer.decide(u"fics% "_s), tail.isEmpty() ? Decision::Wait : Decision::Prompt);
    QList<int> got;
    QStringList lines;
    // Even without flushing, the final "fics% " comes out in the last batch once decide() has
    // found it as the prompt.
    buffer.drain(false, [&](QStringList &batch) {
        got << int(batch.size());
        lines += batch;
        // While the dispatcher runs, arrivals only append.
        QVERIFY(buffer.parseBusy());
    });
    QCOMPARE(got, sizes);
    QCOMPARE(lines, expected);
    // parseBusy ends with the drain.
    QVERIFY(!buffer.parseBusy());
}

// An earlier arrival, if there is one, is decided first against earlierPrompt and must wait. The
// second decision then sees both arrivals together, so a prompt or "password:" cut over the two is
// still found. No known prompt always gives Prompt, and login: beats password:, which beats the
// prompt.
void TestArrivalBuffer::decisions_data()
{
    QTest::addColumn<QString>("earlierPrompt");
    QTest::addColumn<QByteArray>("earlier"); // an arrival that was left waiting
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QByteArray>("arrival");
    QTest::addColumn<Decision>("decision");

    const QString p = u"fics% "_s;
    QTest::newRow("no prompt learned: everything parses now")
        << QString() << QByteArray() << QString() << "hello\n\r"_ba << Decision::Prompt;
    QTest::newRow("prompt learned: other text waits")
        << p << QByteArray() << p << "hello\n\r"_ba << Decision::Wait;
    QTest::newRow("prompt in the middle of the buffer")
        << p << QByteArray() << p << "a\n\rfics% b\n\r"_ba << Decision::Prompt;
    QTest::newRow("prompt cut over two arrivals")
        << p << "abc\n\rfic"_ba << p << "s% "_ba << Decision::Prompt;
    QTest::newRow("prompt without its blank is not the prompt")
        << p << QByteArray() << p << "fics%\n\r"_ba << Decision::Wait;
    QTest::newRow("login: with a prompt learned")
        << p << QByteArray() << p << "\n\rlogin: "_ba << Decision::Login;
    QTest::newRow("login: is case-sensitive")
        << p << QByteArray() << p << "Login: "_ba << Decision::Wait;
    QTest::newRow("password: cut over two arrivals")
        << p << "pass"_ba << p << "word: "_ba << Decision::Password;
    QTest::newRow("login: wins over password:")
        << p << QByteArray() << p << "password: login: "_ba << Decision::Login;
    QTest::newRow("password: wins over the prompt")
        << p << QByteArray() << p << "fics% password: "_ba << Decision::Password;
    // The waiting text contains the new prompt, so it must be searched again, although it was
    // already searched under the old one.
    QTest::newRow("prompt changed since the waiting text was searched")
        << u"aics% "_s << "x fics% "_ba << p << "y"_ba << Decision::Prompt;
    // kFullBytes - 10 bytes plus ten more make exactly kFullBytes, which gives Full even without
    // the prompt.
    QTest::newRow("64 KiB without the prompt parses now")
        << p << QByteArray(ArrivalBuffer::kFullBytes - 10, 'x') << p << "0123456789"_ba
        << Decision::Full;
}

void TestArrivalBuffer::decisions()
{
    QFETCH(QString, earlierPrompt);
    QFETCH(QByteArray, earlier);
    QFETCH(QString, prompt);
    QFETCH(QByteArray, arrival);
    QFETCH(Decision, decision);

    ArrivalBuffer buffer;
    if (!earlier.isEmpty()) {
        buffer.append(earlier);
        QCOMPARE(buffer.decide(earlierPrompt), Decision::Wait);
    }
    buffer.append(arrival);
    QCOMPARE(buffer.decide(prompt), decision);
    // Only a Password decision starts the passes, kPasses of them; every other decision leaves the
    // count at 0.
    QCOMPARE(buffer.passCount(), decision == Decision::Password ? ArrivalBuffer::kPasses : 0);
}

void TestArrivalBuffer::passesAfterPassword()
{
    Driver session;
    session.prompt = u"fics% "_s;
    // After "password:", the next five arrivals each decide Pass and are handed on at once; the
    // arrival after them waits again.
    session.arrive("\n\rpassword: "_ba);
    for (int i = 0; i < 3; ++i)
        session.arrive("text\n\r"_ba);
    // Another "password:" during the passes is one of them and does not restart them.
    session.arrive("password: "_ba);
    session.arrive("text\n\r"_ba);
    session.arrive("text\n\r"_ba);
    QCOMPARE(session.decisions,
             (QList<Decision>{Decision::Password, Decision::Pass, Decision::Pass, Decision::Pass,
                              Decision::Pass, Decision::Pass, Decision::Wait}));
    // Everything up to the sixth arrival was handed on at once.
    QCOMPARE(session.batches.size(), 6);
    // The seventh arrival waited, so the last batch holds the sixth arrival's line.
    QCOMPARE(session.batches.last().lines, (QStringList{u"text\r\n"_s}));
}

void TestArrivalBuffer::parseTiming()
{
    Driver session;
    // No prompt learned yet: every arrival is handed on at once.
    session.arrive("one\n\r"_ba);
    session.arrive("two\n\r"_ba);
    QCOMPARE(session.batches.size(), 2);
    session.prompt = u"fics% "_s;

    // Text without the prompt waits three seconds after the last arrival.
    session.batches.clear();
    session.arrive("three\n\r"_ba);
    session.advance(1000);
    session.arrive("four\n\r"_ba);
    session.advance(2999);
    QVERIFY(session.batches.isEmpty());
    // The arrival at 1000 restarted the wait, so nothing goes until 1000 + 3000 = 4000, one
    // millisecond after the 3999 reached so far.
    session.advance(1);
    QCOMPARE(session.batches.size(), 1);
    QCOMPARE(session.batches[0].at, 4000);
    QCOMPARE(session.batches[0].lines, (QStringList{u"three\r\n"_s, u"four\r\n"_s}));

    // The prompt brings everything waiting with it at once.
    session.arrive("five\n\r"_ba);
    session.arrive("six\n\rfics% "_ba);
    // The two waiting lines and the prompt come together at 4000, and no timer is left to hand
    // anything on later.
    QCOMPARE(session.batches.size(), 2);
    QCOMPARE(session.batches[1].at, 4000);
    QCOMPARE(session.batches[1].lines, (QStringList{u"five\r\n"_s, u"six\r\n"_s, u"fics% "_s}));
    session.advance(10000);
    QCOMPARE(session.batches.size(), 2);
}

// After promptQuietMs of quiet, the unterminated piece is learned as the prompt only if it has at
// least two characters and ends in a blank. Text ending in a break leaves nothing to learn.
void TestArrivalBuffer::promptRule_data()
{
    QTest::addColumn<QByteArray>("arrival");
    QTest::addColumn<QString>("prompt");

    QTest::newRow("word and a blank") << "fics% "_ba << u"fics% "_s;
    QTest::newRow("two characters ending in a blank") << "> "_ba << u"> "_s;
    QTest::newRow("after lines") << "You are logged in.\n\rfics% "_ba << u"fics% "_s;
    QTest::newRow("a single blank is never a prompt") << " "_ba << QString();
    QTest::newRow("a single character is never a prompt") << "x"_ba << QString();
    QTest::newRow("no trailing blank") << "fics%"_ba << QString();
    QTest::newRow("text ending in a line break leaves none") << "fics% \n\r"_ba << QString();
    QTest::newRow("a control character first empties the piece") << "\x01"
                                                                    "fics% "_ba
                                                                 << QString();
    QTest::newRow("a bell is left out of the prompt") << "\afics% "_ba << u"fics% "_s;
}

void TestArrivalBuffer::promptRule()
{
    QFETCH(QByteArray, arrival);
    QFETCH(QString, prompt);

    Driver session;
    session.arrive(arrival);
    // One millisecond before the prompt timer fires, nothing has been learned.
    session.advance(session.timings.promptQuietMs - 1);
    QVERIFY(session.prompt.isEmpty());
    session.advance(1);
    QCOMPARE(session.prompt, prompt);
    // From the starting label "p", learning a prompt sets the label to that prompt; learning
    // nothing leaves "p".
    QCOMPARE(session.label, prompt.isEmpty() ? u"p"_s : prompt);
    // Whatever came is handed on by then, the unterminated piece included.
    QVERIFY(session.buffer.isEmpty());
    QVERIFY(!session.lines().isEmpty());
}

void TestArrivalBuffer::promptLabelAlternates()
{
    Driver session;
    QStringList labels;
    for (int i = 0; i < 3; ++i) {
        // The first round learns the prompt after its quiet time; in later rounds it is already
        // known.
        session.arrive("text\n\rfics% "_ba);
        session.advance(session.timings.promptQuietMs);
        labels << session.label;
    }
    QCOMPARE(labels, (QStringList{u"fics% "_s, u"***"_s, u"fics% "_s}));
    // Once known the prompt is handed on at once, before its quiet second.
    QCOMPARE(session.batches.last().lines.last(), u"fics% "_s);
    // Each round advances promptQuietMs, so the third round's arrival, and with it the last batch,
    // comes at 2 × promptQuietMs.
    QCOMPARE(session.batches.last().at, 2 * session.timings.promptQuietMs);
}

void TestArrivalBuffer::quietSecondInterrupted()
{
    Driver session;
    session.arrive("fics% "_ba);
    session.advance(500);
    // More text on the same line: the piece was no prompt.
    session.arrive("is a word\n\r"_ba);
    session.advance(5000);
    QVERIFY(session.prompt.isEmpty());
    QCOMPARE(session.lines(), QStringList{u"fics% is a word\r\n"_s});
}

// The board line is cut after 40 bytes, after its tag or just before its break. The second half
// reaches the buffer with no prompt known, after a prompt earlier in the first arrival, during the
// passes, or without the prompt so that only the arrival timer flushes it.
void TestArrivalBuffer::cutLineArrivesWhole_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QByteArray>("before"); // arrivals before the cut line
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");

    const QByteArray half1 = kBoard.left(40);
    const QByteArray half2 = kBoard.mid(40) + "\n\rfics% ";
    QTest::newRow("no prompt learned yet") << QString() << QByteArray() << half1 << half2;
    QTest::newRow("prompt earlier in the same arrival")
        << u"fics% "_s << QByteArray() << "fics% \n\r"_ba + half1 << half2;
    QTest::newRow("during the passes after password:")
        << u"fics% "_s << "password: "_ba << half1 << half2;
    QTest::newRow("rest without the prompt waits for the flush")
        << u"fics% "_s << QByteArray() << "fics% \n\r"_ba + half1 << kBoard.mid(40) + "\n\r";
    QTest::newRow("cut right after the tag")
        << QString() << QByteArray() << "<12> "_ba << kBoard.mid(5) + "\n\r";
    QTest::newRow("cut just before the line break")
        << QString() << QByteArray() << kBoard << "\n\rfics% "_ba;
}

void TestArrivalBuffer::cutLineArrivesWhole()
{
    QFETCH(QString, prompt);
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);

    Driver session;
    session.prompt = prompt;
    if (!before.isEmpty())
        session.arrive(before);
    session.arrive(first);
    session.advance(20); // the rest of the line comes a moment later
    session.arrive(second);
    session.advance(5000);
    const QStringList lines = session.lines();
    // The whole board line appears exactly once, and no other line starts with the board tag.
    QCOMPARE(lines.count(boardLine()), 1);
    for (const QString &line : lines)
        QVERIFY2(!line.startsWith(u"<12>"_s) || line == boardLine(), qPrintable(line));
}

void TestArrivalBuffer::loginPromptNotHeld_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QByteArray>("arrival");

    QTest::newRow("login: before any prompt") << QString() << "Welcome\n\rlogin: "_ba;
    QTest::newRow("password: before any prompt") << QString() << "\n\rpassword: "_ba;
    QTest::newRow("the learned prompt") << u"fics% "_s << "done\n\rfics% "_ba;
}

void TestArrivalBuffer::loginPromptNotHeld()
{
    QFETCH(QString, prompt);
    QFETCH(QByteArray, arrival);

    Driver session;
    session.prompt = prompt;
    session.arrive(arrival);
    // login:, password: and a known prompt are each handed on at time 0 in the arrival's own
    // batch, without a line end, and nothing stays held.
    QCOMPARE(session.batches.size(), 1);
    QCOMPARE(session.batches[0].at, 0);
    QVERIFY(!session.batches[0].lines.last().endsWith(u"\r\n"_s));
    QVERIFY(session.buffer.isEmpty());
}

void TestArrivalBuffer::arrivalsDuringDispatch()
{
    // The dispatcher yields (a board window opens) and more text arrives meanwhile: it is
    // handed on by the same drain, after the batch, once, and a line cut there is whole.
    Driver session;
    session.prompt = u"fics% "_s;
    int nested = 0;
    session.onBatch = [&](const QStringList &) {
        // Only the first batch adds more text, so the nested arrivals happen once.
        if (nested++ == 0) {
            session.arrive(kBoard.left(30));
            session.arrive(kBoard.mid(30) + "\n\rafter\n\rfics% ");
        }
    };
    session.arrive("first\n\rfics% \n\r"_ba);
    // The nested arrivals come while parseBusy is set, so they record no decision of their own.
    QCOMPARE(session.decisions.size(), 1);
    QCOMPARE(session.lines(), (QStringList{u"first\r\n"_s, u"fics% \r\n"_s, boardLine(),
                                           u"after\r\n"_s, u"fics% "_s}));
    // The original text and the nested text come in two batches of the one drain.
    QCOMPARE(session.batches.size(), 2);
    QVERIFY(!session.buffer.parseBusy());
}

void TestArrivalBuffer::floodTakenWhileArriving()
{
    // A flood of 3 MB arrives in pieces while its first batches are taken, first faster than
    // they are taken, then slower: whatever the buffer keeps of its front or gives back, every
    // line comes out once, whole and in order, with bells, telnet commands and line breaks cut
    // between arrivals.
    QByteArray text;
    QStringList expected;
    for (int i = 0; i < 30000; ++i) {
        const QByteArray body =
            "line " + QByteArray::number(i) + ' ' + QByteArray(60 + i % 50, 'x');
        text += body;
        if (i % 97 == 0)
            text += "\a\xFF\xFB\x01"_ba; // a bell and IAC WILL ECHO
        text += "\n\r";
        expected << QString::fromLatin1(body) + u"\r\n"_s;
    }
    text += "fics% ";
    expected << u"fics% "_s;

    constexpr qsizetype kPiece = 7919; // cuts lines, pairs and commands anywhere
    ArrivalBuffer buffer;
    qsizetype sent = 0;
    const auto arrive = [&](int pieces) {
        for (int k = 0; k < pieces && sent < text.size(); ++k) {
            const qsizetype size = std::min(kPiece, text.size() - sent);
            buffer.append(QByteArrayView(text).sliced(sent, size));
            sent += size;
        }
    };
    // Ten pieces make 79190 bytes, past kFullBytes and still without the prompt, so decide() gives
    // Full.
    arrive(10);
    QCOMPARE(buffer.decide(u"fics% "_s), Decision::Full);
    // The parse is driven step by step here instead of through drain(), so pieces can be appended
    // between batches taken.
    buffer.beginParse(false);
    QStringList lines;
    while (sent < text.size() || buffer.hasBatch()) {
        if (buffer.hasBatch())
            lines += buffer.takeBatch();
        // Twenty pieces per batch outrun the taking until 15000 lines are out; after that, five
        // per batch let the taking catch up.
        arrive(lines.size() < 15000 ? 20 : 5);
    }
    buffer.endParse();
    QCOMPARE(lines.size(), expected.size());
    QCOMPARE(lines, expected);
    QVERIFY(buffer.isEmpty());
    // Nothing of the flood stays held after the parse ends.
    QVERIFY(!buffer.hasHeldTail());
}

void TestArrivalBuffer::realCaptures_data()
{
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("chunk");
    QTest::addColumn<QString>("prompt");

    QUORV_SKIP_WITHOUT_REALDATA();
    const QList<QStringList> sessions = realSessions();
    for (qsizetype s = 0; s < sessions.size(); ++s) {
        // Every session is replayed in six piece sizes from one byte up to 100000, both with no
        // prompt known and with it known.
        for (const int chunk : {1, 2, 7, 64, 1460, 100000}) {
            for (const QString &prompt : {QString(), u"fics% "_s}) {
                QTest::addRow("session %d, %d-byte pieces, %s", int(s), chunk,
                              prompt.isEmpty() ? "no prompt yet" : "prompt known")
                    << sessions[s] << chunk << prompt;
            }
        }
    }
}

void TestArrivalBuffer::realCaptures()
{
    QFETCH(QStringList, sent);
    QFETCH(int, chunk);
    QFETCH(QString, prompt);

    // The server's bytes: lines end with LF CR, the final prompt has none.
    QByteArray stream = sent.join(u"\n\r"_s).toLatin1();
    // A session that ends in the prompt gets no final break, as the server sends it.
    if (sent.last() != u"fics% "_s)
        stream += "\n\r";
    QStringList expected;
    for (QString line : sent) {
        // Bells are sounds; a line starting with another control character shows nothing, and
        // control characters inside a line are left out.
        line.remove(u'\a');
        if (!line.isEmpty() && line.at(0).unicode() < 32)
            line.clear();
        line.removeIf([](QChar c) {
            return (c.unicode() < 32 && c != u'\t') || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
        });
        expected << line + u"\r\n"_s;
    }
    // The final prompt is expected just as sent, without CR LF.
    if (sent.last() == u"fics% "_s)
        expected.last() = sent.last();

    Driver session;
    session.prompt = prompt;
    for (qsizetype at = 0; at < stream.size(); at += chunk)
        session.arrive(stream.mid(at, chunk));
    session.advance(5000);
    const QStringList lines = session.lines();
    // Either way, the prompt has been learned by the end.
    QCOMPARE(session.prompt, u"fics% "_s);
    // Every board line reached the dispatcher whole.
    QVERIFY(boardLines(expected).size() >= 4);
    QCOMPARE(boardLines(lines), boardLines(expected));
    if (prompt.isEmpty()) {
        QCOMPARE(lines, expected);
    } else {
        // A known prompt goes at once when a piece ends with it, and text that follows on its
        // line comes as a line of its own; the text itself is the same.
        QCOMPARE(printable(lines), printable(expected));
    }
}

// The server's login exchange with its telnet bytes (WILL ECHO before "password:", WONT ECHO
// after it) and a bell, cut in two at every byte: the console shows the prompts and the notice
// without a stray character, and both prompts are still answered by the auto-logon.
void TestArrivalBuffer::telnetLoginCutAnywhere()
{
    // What the server sends: the user's handle goes out after "login: ", the password after
    // "password: ".
    const QByteArray stream = "Welcome\n\rlogin: "
                              "\n\r\xff\xfb\x01password: "
                              "\xff\xfc\x01\n\r**** Starting FICS session as Ann ****\n\r"
                              "\aNotification: Bob has arrived.\n\rfics% "_ba;
    // Console text as expected: telnet bytes and the bell gone, each break turned into CR LF, and
    // the final prompt with no break.
    const QString console = u"Welcome\r\nlogin: \r\npassword: \r\n**** Starting FICS session "
                            u"as Ann ****\r\nNotification: Bob has arrived.\r\nfics% "_s;
    // The dispatcher's actions, in the order expected for every cut.
    const QStringList actions{u"login 1"_s, u"auto-logon"_s, u"login 2"_s, u"mask"_s,
                              u"auto-logon"_s};
    // Cuts from 1 to size − 1 place every byte boundary between the two arrivals, including those
    // inside each telnet command and between LF and CR.
    for (qsizetype cut = 1; cut < stream.size(); ++cut) {
        SharedState state;
        LineDispatcher dispatcher(state);
        DispatchContext context;
        context.verbose = true; // every line reaches the console as it came
        context.autoLogon = context.haveHandle = context.havePassword = true;
        Driver session;
        QString written;
        QStringList done;
        session.onBatch = [&](const QStringList &batch) {
            // The dispatcher reads the prompt from shared state, so the prompt the driver has
            // learned is copied in before each batch.
            state.gPrompt = session.prompt;
            for (const DispatchEffect &e : dispatcher.zDataParse(batch, context).effects) {
                if (e.kind == DispatchEffect::Write)
                    written += e.text;
                else if (e.kind == DispatchEffect::SetLogin)
                    done << u"login "_s + QString::number(e.number);
                else if (e.kind == DispatchEffect::MaskPassword)
                    done << u"mask"_s;
                else if (e.kind == DispatchEffect::AutoLogon)
                    done << u"auto-logon"_s;
            }
        };
        session.arrive(stream.first(cut));
        session.arrive(stream.sliced(cut));
        session.advance(5000);
        // The cut position is printed when a check fails.
        QVERIFY2(session.lines().join(QString()) == console, qPrintable(QString::number(cut)));
        QVERIFY2(written.contains(u"login: \r\npassword: "_s), qPrintable(QString::number(cut)));
        QVERIFY2(written.contains(u"\nNotification: Bob has arrived.\r"_s),
                 qPrintable(QString::number(cut)));
        QCOMPARE(done, actions);
    }
}

QTEST_APPLESS_MAIN(TestArrivalBuffer)
#include "tst_arrivalbuffer.moc"
