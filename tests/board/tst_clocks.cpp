/*
 * Unit tests for BoardClocks, which turns clock seconds into minute:second text and counts down
 * the clock of the side to move once per new second of the day, shading each side's label white,
 * warning or button face. Data-driven cases feed Style12Rec positions through showPosition and
 * tick, then check each label's text and shade as rendered by shown. The later tests replay
 * scripted games millisecond by millisecond twice. One run uses a fixed timer that calls tick
 * every kLookMs. The other uses start, follow, nextLook, look and stop. Both runs must log the
 * same label changes at the same moments.
 */
#include <limits>

#include <QTest>

#include "board/logic/clocks.h"

using namespace Qt::StringLiterals;

namespace {

// A label as "text|shade", shade W white, R warning, F button face.
QString shown(const BoardClocks::Label &label)
{
    // Any shade other than White or Warning prints as F, so a further Shade value would read as
    // button face here.
    const char16_t shade = label.shade == BoardClocks::Shade::White     ? u'W'
                           : label.shade == BoardClocks::Shade::Warning ? u'R'
                                                                        : u'F';
    // The label text keeps its own trailing space, which is why expected strings read like "0:10
    // |W".
    return label.text + u'|' + QChar(shade);
}

} // namespace

class TestClocks : public QObject
{
    Q_OBJECT
private slots:
    void zTimeFix_data();
    void zTimeFix();
    void countdown_data();
    void countdown();
    void serverSaysWhetherTheClockRuns_data();
    void serverSaysWhetherTheClockRuns();
    void newBoardShowsDesignText();
    void looksOnlyWhenTheTextChanges_data();
    void looksOnlyWhenTheTextChanges();
    void standingClockWantsNoLook_data();
    void standingClockWantsNoLook();
    void positionResetsWarning();
};

void TestClocks::zTimeFix_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("two minutes five") << 125 << u"2:05"_s;
    QTest::newRow("zero") << 0 << u"0:00"_s;
    // A negative value gets one minus sign in front of the minutes, even when the minutes are
    // zero.
    QTest::newRow("negative seconds") << -7 << u"-0:07"_s;
    QTest::newRow("an hour in minutes") << 3600 << u"60:00"_s;
    QTest::newRow("last second of a minute") << 59 << u"0:59"_s;
    QTest::newRow("a whole minute") << 60 << u"1:00"_s;
    QTest::newRow("negative minute and a second") << -61 << u"-1:01"_s;
    // INT_MAX is 2147483647 = 35791394 * 60 + 7, so the minutes field simply grows and never rolls
    // over into hours.
    QTest::newRow("largest clock") << std::numeric_limits<int>::max() << u"35791394:07"_s;
    // INT_MIN is -2147483648, whose magnitude is 35791394 * 60 + 8; that magnitude does not fit in
    // an int, yet the expected text shows it exactly.
    QTest::newRow("most negative clock") << std::numeric_limits<int>::min() << u"-35791394:08"_s;
}

void TestClocks::zTimeFix()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(BoardClocks::zTimeFix(seconds), text);
}

void TestClocks::countdown_data()
{
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<int>("clock");
    QTest::addColumn<int>("warnTime");
    QTest::addColumn<QList<int>>("seconds");
    QTest::addColumn<QStringList>("labels"); // the moving side's label after each tick
    QTest::addColumn<int>("finalClock");
    // Clock 11 with warnTime 10: each new second takes one off, and from 0:10 on the expected
    // shade alternates W and R at every counted second.
    QTest::newRow("below the threshold the label blinks")
        << 0 << 11 << 10 << QList<int>{500, 501, 502, 503, 504}
        << QStringList{u"0:10 |W"_s, u"0:09 |R"_s, u"0:08 |W"_s, u"0:07 |R"_s, u"0:06 |W"_s} << 6;
    // Repeated seconds return -1 and leave the clock alone, so only the step to 501 takes a second
    // off: 30, 29, 29, 29, 28.
    QTest::newRow("ticks within one second count once")
        << 0 << 30 << 10 << QList<int>{500, 500, 500, 501}
        << QStringList{u"0:29 |W"_s, u"0:29 |W"_s, u"0:29 |W"_s, u"0:28 |W"_s} << 28;
    QTest::newRow("Black to move counts Black's clock")
        << 1 << 125 << 10 << QList<int>{7, 8} << QStringList{u"2:04 |W"_s, u"2:03 |W"_s} << 123;
    QTest::newRow("the count goes on below zero")
        << 0 << 1 << 0 << QList<int>{10, 11, 12, 13}
        << QStringList{u"0:00 |W"_s, u"-0:01 |R"_s, u"-0:02 |W"_s, u"-0:03 |R"_s} << -3;
    // 86399 is the last second of a day; wrapping to 0 still differs from the previous second, so
    // it counts like any other change.
    QTest::newRow("midnight is a change of second too")
        << 1 << 60 << 10 << QList<int>{86399, 0, 1}
        << QStringList{u"0:59 |W"_s, u"0:58 |W"_s, u"0:57 |W"_s} << 57;
    QTest::newRow("a minute boundary")
        << 0 << 61 << 10 << QList<int>{1, 2} << QStringList{u"1:00 |W"_s, u"0:59 |W"_s} << 59;
    // Starting at INT_MIN the clock is not decremented, so it cannot wrap round to INT_MAX; the
    // label keeps the warning shade.
    QTest::newRow("the most negative clock stops counting")
        << 0 << std::numeric_limits<int>::min() << 10 << QList<int>{1}
        << QStringList{u"-35791394:08 |R"_s} << std::numeric_limits<int>::min();
}

void TestClocks::countdown()
{
    QFETCH(int, sideFlag);
    QFETCH(int, clock);
    QFETCH(int, warnTime);
    QFETCH(QList<int>, seconds);
    QFETCH(QStringList, labels);
    QFETCH(int, finalClock);
    Style12Rec rec;
    rec.SideFlag = sideFlag;
    // The idle side always holds 300 seconds, so its label must stay 5:00 in button face through
    // every tick.
    rec.WhiteClock = sideFlag == 0 ? clock : 300;
    rec.BlackClock = sideFlag == 0 ? 300 : clock;
    BoardClocks clocks;
    clocks.showPosition(rec);
    const int mover = sideFlag == 0 ? 0 : 1;
    const QString other = shown(clocks.label(1 - mover));
    QCOMPARE(other, u"5:00 |F"_s);
    // -2 is no second of the day, so the first tick always differs from last and must report the
    // mover.
    int last = -2;
    for (int i = 0; i < seconds.size(); ++i) {
        const int changed = clocks.tick(seconds[i], rec, warnTime);
        // tick returns the index of the label it changed, or -1 when the second equals the
        // previous tick's.
        QCOMPARE(changed, seconds[i] == last ? -1 : mover);
        last = seconds[i];
        QCOMPARE(shown(clocks.label(mover)), labels[i]);
        QCOMPARE(shown(clocks.label(1 - mover)), other);
    }
    // tick writes the decremented time back into rec, so the record itself holds the final count.
    QCOMPARE(mover == 0 ? rec.WhiteClock : rec.BlackClock, finalClock);
    QCOMPARE(mover == 0 ? rec.BlackClock : rec.WhiteClock, 300);
}

void TestClocks::serverSaysWhetherTheClockRuns_data()
{
    // Steps: "W 300 290 0" a position (side to move, White's and Black's clock, the clock field:
    // 1 runs, 0 stands, - not in the line); "5" a tick at second 5 of the day.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    QTest::newRow("a new game's first line with the clock off leaves both clocks still")
        << QStringList{u"W 300 300 0"_s, u"1"_s, u"2"_s, u"3"_s} << u"5:00 |W"_s << u"5:00 |F"_s;
    // After ticks at 1 and 2 with the clock standing, Black's running clock ends at 4:58: of the
    // ticks at 2, 3 and 4 after the running line, only two take a second off.
    QTest::newRow("the next line with it on starts the side to move's clock")
        << QStringList{u"W 300 300 0"_s, u"1"_s, u"2"_s, u"B 300 300 1"_s, u"2"_s, u"3"_s, u"4"_s}
        << u"5:00 |F"_s << u"4:58 |W"_s;
    // White reaches 298 from the ticks at 1 and 2; the standing line's ticks at 3 and 4 leave it
    // there.
    QTest::newRow("a line with the clock off stops the count")
        << QStringList{u"W 300 300 1"_s, u"1"_s, u"2"_s, u"W 298 300 0"_s, u"3"_s, u"4"_s}
        << u"4:58 |W"_s << u"5:00 |F"_s;
    QTest::newRow("a line without the field counts as always")
        << QStringList{u"W 300 300 -"_s, u"1"_s, u"2"_s} << u"4:58 |W"_s << u"5:00 |F"_s;
}

void TestClocks::serverSaysWhetherTheClockRuns()
{
    QFETCH(QStringList, steps);
    Style12Rec rec;
    BoardClocks clocks;
    for (const QString &step : steps) {
        const QStringList f = step.split(u' ');
        if (f.size() == 1) {
            // warnTime 10 never comes into play here, since every clock stays above it.
            clocks.tick(f[0].toInt(), rec, 10);
            continue;
        }
        rec.SideFlag = f[0] == u"W" ? 0 : 1;
        rec.WhiteClock = f[1].toInt();
        rec.BlackClock = f[2].toInt();
        // -1 marks a line without the clock field, and the last row expects such a line to run the
        // clock.
        rec.ClockRunning = f[3] == u"-" ? -1 : f[3].toInt();
        clocks.showPosition(rec);
    }
    QTEST(shown(clocks.label(0)), "white");
    QTEST(shown(clocks.label(1)), "black");
}

void TestClocks::newBoardShowsDesignText()
{
    const BoardClocks clocks;
    // Before any position both labels carry "00:00 ", with two minute digits, unlike anything
    // zTimeFix produces.
    QCOMPARE(clocks.label(0).text, u"00:00 "_s);
    QCOMPARE(clocks.label(1).text, u"00:00 "_s);
}

void TestClocks::positionResetsWarning()
{
    Style12Rec rec;
    rec.WhiteClock = 5;
    rec.BlackClock = 90;
    BoardClocks clocks;
    clocks.showPosition(rec);
    // One tick takes White from 5 to 4, below warnTime 10, and the first warning shows as R.
    clocks.tick(1, rec, 10);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |R"_s);
    // White moves: Black's label turns white, White's loses the warning colour.
    rec.SideFlag = 1;
    rec.WhiteClock = 4;
    // The shade follows the side to move alone: the side not moving gets button face even in low
    // time.
    clocks.showPosition(rec);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |F"_s);
    QCOMPARE(shown(clocks.label(1)), u"1:30 |W"_s);
    // Black moves back into White's low time: the label starts white again.
    rec.SideFlag = 0;
    clocks.showPosition(rec);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |W"_s);
    QCOMPARE(shown(clocks.label(1)), u"1:30 |F"_s);
}

namespace {

// A game told as timed steps: "1250 start W 300 300 0" a played or observed game begins with a
// position (side to move, White's and Black's clock, the clock field: 1 runs, 0 stands);
// "1250 W 298 300 1" a further position; "1250 end" the game ends. Times in ms of the pacing
// clock, in order.
struct Step
{
    // Pacing-clock millisecond at which the step is handled; steps must be in non-decreasing
    // order, since both drivers walk them with one forward index.
    qint64 at = 0;
    bool start = false;
    bool end = false;
    // Left default for end steps, which carry no position.
    Style12Rec rec;
};

QList<Step> readSteps(const QStringList &script)
{
    QList<Step> steps;
    for (const QString &line : script) {
        QStringList f = line.split(u' ');
        Step step;
        // Removing the time, and below the optional start word, leaves the four position fields at
        // indexes 0 to 3.
        step.at = f.takeFirst().toLongLong();
        if (f.first() == u"end") {
            step.end = true;
        } else {
            if (f.first() == u"start") {
                step.start = true;
                f.removeFirst();
            }
            step.rec.SideFlag = f[0] == u"W" ? 0 : 1;
            step.rec.WhiteClock = f[1].toInt();
            step.rec.BlackClock = f[2].toInt();
            step.rec.ClockRunning = f[3].toInt();
        }
        steps << step;
    }
    return steps;
}

// What both labels show, and from when.
struct Shown
{
    qint64 at = 0;
    QString labels;
    // Defaulted equality compares the moment as well as the text, so the drivers must agree on
    // when a change appears, not only on what it shows.
    bool operator==(const Shown &) const = default;
};

QString bothLabels(const BoardClocks &clocks)
{
    return shown(clocks.label(0)) + u' ' + shown(clocks.label(1));
}

void note(QList<Shown> &log, qint64 at, const BoardClocks &clocks)
{
    const QString now = bothLabels(clocks);
    // Only changes are logged: a position or tick that leaves both labels as they were adds
    // nothing, so a driver looking every kLookMs and one looking rarely can produce equal logs.
    if (log.isEmpty() || log.last().labels != now)
        log << Shown{at, now};
}

// The countdown as a timer looking every 100 ms drove it: from the first step of 100 ms after
// the game began until it ended, a look at each step, the count by the second of each look.
QList<Shown> byTimer(const QList<Step> &steps, qint64 until, int warnTime)
{
    BoardClocks clocks;
    Style12Rec rec;
    QList<Shown> log;
    qint64 startedAt = -1; // when the timer started; -1 while it stands
    qsizetype next = 0;
    // Every millisecond from 0 through until inclusive is simulated.
    for (qint64 t = 0; t <= until; ++t) {
        // What arrives at a millisecond is handled before the timer's tick of that millisecond.
        for (; next < steps.size() && steps[next].at == t; ++next) {
            const Step &s = steps[next];
            if (s.end) {
                // An end only halts the timer; the labels keep what they last showed.
                startedAt = -1;
                continue;
            }
            rec = s.rec;
            // A start restarts the timer from t, even in the middle of a game.
            if (s.start)
                startedAt = t;
            clocks.showPosition(rec);
            note(log, t, clocks);
        }
        // t > startedAt skips the start millisecond itself, so after a start at 1010 the first
        // look falls at 1100. ClockRunning is not checked here; a standing clock is left to tick
        // itself.
        if (startedAt >= 0 && t > startedAt && t % BoardClocks::kLookMs == 0) {
            // secondOf maps the millisecond to the second that tick compares, so the looks within
            // one second change the count at most once.
            clocks.tick(BoardClocks::secondOf(t), rec, warnTime);
            note(log, t, clocks);
        }
    }
    return log;
}

// The countdown as it runs now: a look only when nextLook says one is due. Counts the looks
// and those that changed nothing.
QList<Shown> byNextLook(const QList<Step> &steps, qint64 until, int warnTime, int &looks,
                        int &idleLooks)
{
    BoardClocks clocks;
    Style12Rec rec;
    QList<Shown> log;
    looks = 0;
    idleLooks = 0;
    qsizetype next = 0;
    // Empty while no look is wanted; otherwise the millisecond from which the next look is due.
    std::optional<qint64> due;
    for (qint64 t = 0; t <= until; ++t) {
        for (; next < steps.size() && steps[next].at == t; ++next) {
            const Step &s = steps[next];
            if (s.end) {
                clocks.stop();
            } else {
                rec = s.rec;
                if (s.start)
                    clocks.start(t);
                clocks.showPosition(rec);
                // follow gets the same position and millisecond just after showPosition, the order
                // standingClockWantsNoLook uses too.
                clocks.follow(rec, t);
            }
            // Any step, ends included, may change when a look is wanted, so due is recomputed
            // after each one.
            due = clocks.nextLook(rec, warnTime);
            note(log, t, clocks);
        }
        // A due time already passed still brings just one look, at the current millisecond.
        if (due && *due <= t) {
            ++looks;
            const QString before = bothLabels(clocks);
            clocks.look(t, rec, warnTime);
            due = clocks.nextLook(rec, warnTime);
            // A look that leaves a look due at or before t would repeat without end in the same
            // millisecond; the test aborts instead.
            if (due && *due <= t)
                qFatal("a look asks for another at once");
            // A look that leaves both labels unchanged counts as idle, and the test demands none.
            if (bothLabels(clocks) == before)
                ++idleLooks;
            note(log, t, clocks);
        }
    }
    return log;
}

QString describe(const QList<Shown> &log)
{
    QStringList parts;
    for (const Shown &s : log)
        parts << u"%1: %2"_s.arg(s.at).arg(s.labels);
    return parts.join(u"\n"_s);
}

} // namespace

void TestClocks::looksOnlyWhenTheTextChanges_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<qint64>("until");
    QTest::addColumn<int>("warnTime");
    QTest::newRow("a game whose clock runs from its first position")
        << QStringList{u"1234 start W 180 180 1"_s} << qint64(6000) << 10;
    // The moves at 5999 and 6000 land just before and exactly on a second boundary.
    QTest::newRow("standing first, running after the first move")
        << QStringList{u"1234 start W 180 180 0"_s, u"3333 B 177 180 1"_s, u"5999 W 177 178 1"_s,
                       u"6000 B 175 178 1"_s}
        << qint64(9000) << 10;
    QTest::newRow("moves on the change of a second and just after it")
        << QStringList{u"500 start W 60 60 1"_s, u"2000 B 58 60 1"_s, u"2001 W 58 59 1"_s,
                       u"2099 B 57 59 1"_s, u"2100 W 57 58 1"_s}
        << qint64(5000) << 10;
    // Black starts at 12 with warnTime 10, and the second position leaves Black 1 second, so the
    // count runs through the blinking range and below zero by 16000.
    QTest::newRow("low time blinks, below zero too")
        << QStringList{u"40 start B 90 12 1"_s, u"7777 W 90 1 1"_s} << qint64(16000) << 10;
    QTest::newRow("a game paused and resumed")
        << QStringList{u"100 start W 300 300 1"_s, u"2450 W 298 300 0"_s, u"6450 W 298 300 1"_s}
        << qint64(9000) << 10;
    QTest::newRow("resumed before the first look")
        << QStringList{u"1010 start W 30 30 0"_s, u"1050 W 30 30 1"_s} << qint64(4000) << 10;
    // 1100 is the first multiple of kLookMs after the start at 1010; the position at that
    // millisecond is handled before its look.
    QTest::newRow("resumed on the first look's millisecond")
        << QStringList{u"1010 start W 30 30 0"_s, u"1100 W 30 30 1"_s} << qint64(4000) << 10;
    QTest::newRow("the game ends and the clocks stand")
        << QStringList{u"300 start W 20 20 1"_s, u"3500 end"_s} << qint64(7000) << 30;
    // Each new start after an end on the same BoardClocks must count afresh.
    QTest::newRow("a second game on the same board")
        << QStringList{u"300 start W 20 20 1"_s, u"2500 end"_s, u"2600 start B 40 40 1"_s,
                       u"4700 end"_s, u"4720 start W 9 9 1"_s}
        << qint64(8000) << 10;
    // warnTime 0 with 2-second clocks: the warning can only appear once the count reaches zero and
    // below.
    QTest::newRow("the warning time at zero and negative clocks")
        << QStringList{u"0 start W 2 2 1"_s} << qint64(6000) << 0;
}

void TestClocks::looksOnlyWhenTheTextChanges()
{
    QFETCH(QStringList, script);
    QFETCH(qint64, until);
    QFETCH(int, warnTime);
    const QList<Step> steps = readSteps(script);
    const QList<Shown> timer = byTimer(steps, until, warnTime);
    int looks = 0;
    int idleLooks = 0;
    const QList<Shown> looked = byNextLook(steps, until, warnTime, looks, idleLooks);
    // The same texts and shades at the same moments.
    QVERIFY2(looked == timer,
             qPrintable(u"looks:\n"_s + describe(looked) + u"\ntimer:\n"_s + describe(timer)));
    // Every look changed what a label shows: at most one look per shown change.
    QVERIFY(looks > 0);
    QCOMPARE(idleLooks, 0);
}

void TestClocks::standingClockWantsNoLook_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::newRow("the first position's clock stands") << QStringList{u"1234 start W 180 180 0"_s};
    QTest::newRow("the server stops the clock")
        << QStringList{u"1234 start W 180 180 1"_s, u"3000 W 178 180 0"_s};
    QTest::newRow("the game ended") << QStringList{u"1234 start W 180 180 1"_s, u"3000 end"_s};
    // start is never called, so running clock fields alone must not make the clocks count.
    QTest::newRow("positions without a game begun (examined, isolated)")
        << QStringList{u"1234 W 180 180 1"_s, u"3000 B 180 180 1"_s};
}

void TestClocks::standingClockWantsNoLook()
{
    QFETCH(QStringList, script);
    BoardClocks clocks;
    Style12Rec rec;
    for (const Step &s : readSteps(script)) {
        if (s.end) {
            clocks.stop();
            continue;
        }
        rec = s.rec;
        if (s.start)
            clocks.start(s.at);
        clocks.showPosition(rec);
        clocks.follow(rec, s.at);
    }
    // A standing clock reports that it is not counting and wants no further look.
    QVERIFY(!clocks.counting());
    QCOMPARE(clocks.nextLook(rec, 10), std::nullopt);
}

QTEST_APPLESS_MAIN(TestClocks)
#include "tst_clocks.moc"
