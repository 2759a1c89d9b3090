#include <limits>

#include <QTest>

#include "board/logic/clocks.h"

using namespace Qt::StringLiterals;

namespace {

// A label as "text|shade", shade W white, R warning, F button face.
QString shown(const BoardClocks::Label &label)
{
    const char16_t shade = label.shade == BoardClocks::Shade::White     ? u'W'
                           : label.shade == BoardClocks::Shade::Warning ? u'R'
                                                                        : u'F';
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
    void positionResetsWarning();
};

void TestClocks::zTimeFix_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("two minutes five") << 125 << u"2:05"_s;
    QTest::newRow("zero") << 0 << u"0:00"_s;
    QTest::newRow("negative seconds") << -7 << u"-0:07"_s;
    QTest::newRow("an hour in minutes") << 3600 << u"60:00"_s;
    QTest::newRow("last second of a minute") << 59 << u"0:59"_s;
    QTest::newRow("a whole minute") << 60 << u"1:00"_s;
    QTest::newRow("negative minute and a second") << -61 << u"-1:01"_s;
    QTest::newRow("largest clock") << std::numeric_limits<int>::max() << u"35791394:07"_s;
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
    QTest::newRow("below the threshold the label blinks")
        << 0 << 11 << 10 << QList<int>{500, 501, 502, 503, 504}
        << QStringList{u"0:10 |W"_s, u"0:09 |R"_s, u"0:08 |W"_s, u"0:07 |R"_s, u"0:06 |W"_s} << 6;
    QTest::newRow("ticks within one second count once")
        << 0 << 30 << 10 << QList<int>{500, 500, 500, 501}
        << QStringList{u"0:29 |W"_s, u"0:29 |W"_s, u"0:29 |W"_s, u"0:28 |W"_s} << 28;
    QTest::newRow("Black to move counts Black's clock")
        << 1 << 125 << 10 << QList<int>{7, 8} << QStringList{u"2:04 |W"_s, u"2:03 |W"_s} << 123;
    QTest::newRow("the count goes on below zero")
        << 0 << 1 << 0 << QList<int>{10, 11, 12, 13}
        << QStringList{u"0:00 |W"_s, u"-0:01 |R"_s, u"-0:02 |W"_s, u"-0:03 |R"_s} << -3;
    QTest::newRow("midnight is a change of second too")
        << 1 << 60 << 10 << QList<int>{86399, 0, 1}
        << QStringList{u"0:59 |W"_s, u"0:58 |W"_s, u"0:57 |W"_s} << 57;
    QTest::newRow("a minute boundary")
        << 0 << 61 << 10 << QList<int>{1, 2} << QStringList{u"1:00 |W"_s, u"0:59 |W"_s} << 59;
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
    rec.WhiteClock = sideFlag == 0 ? clock : 300;
    rec.BlackClock = sideFlag == 0 ? 300 : clock;
    BoardClocks clocks;
    clocks.showPosition(rec);
    const int mover = sideFlag == 0 ? 0 : 1;
    const QString other = shown(clocks.label(1 - mover));
    QCOMPARE(other, u"5:00 |F"_s);
    int last = -2;
    for (int i = 0; i < seconds.size(); ++i) {
        const int changed = clocks.tick(seconds[i], rec, warnTime);
        QCOMPARE(changed, seconds[i] == last ? -1 : mover);
        last = seconds[i];
        QCOMPARE(shown(clocks.label(mover)), labels[i]);
        QCOMPARE(shown(clocks.label(1 - mover)), other);
    }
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
    QTest::newRow("the next line with it on starts the side to move's clock")
        << QStringList{u"W 300 300 0"_s, u"1"_s, u"2"_s, u"B 300 300 1"_s, u"2"_s, u"3"_s, u"4"_s}
        << u"5:00 |F"_s << u"4:58 |W"_s;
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
            clocks.tick(f[0].toInt(), rec, 10);
            continue;
        }
        rec.SideFlag = f[0] == u"W" ? 0 : 1;
        rec.WhiteClock = f[1].toInt();
        rec.BlackClock = f[2].toInt();
        rec.ClockRunning = f[3] == u"-" ? -1 : f[3].toInt();
        clocks.showPosition(rec);
    }
    QTEST(shown(clocks.label(0)), "white");
    QTEST(shown(clocks.label(1)), "black");
}

void TestClocks::newBoardShowsDesignText()
{
    const BoardClocks clocks;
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
    clocks.tick(1, rec, 10);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |R"_s);
    // White moves: Black's label turns white, White's loses the warning colour.
    rec.SideFlag = 1;
    rec.WhiteClock = 4;
    clocks.showPosition(rec);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |F"_s);
    QCOMPARE(shown(clocks.label(1)), u"1:30 |W"_s);
    // Black moves back into White's low time: the label starts white again.
    rec.SideFlag = 0;
    clocks.showPosition(rec);
    QCOMPARE(shown(clocks.label(0)), u"0:04 |W"_s);
    QCOMPARE(shown(clocks.label(1)), u"1:30 |F"_s);
}

QTEST_APPLESS_MAIN(TestClocks)
#include "tst_clocks.moc"
