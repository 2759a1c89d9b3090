#include <limits>

#include <QFile>
#include <QTest>

#include "session/logic/style12.h"
#include "tests/support/boardlines.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

namespace {

using boardlines::kHead;
using boardlines::kStartBoard;
using boardlines::withFields;

// What the record held before the line: values no test line carries.
Style12Rec priorRecord()
{
    Style12Rec rec;
    rec.Board = u"prior"_s;
    rec.SideFlag = 1;
    rec.GameNumber = 99;
    rec.Relation = 5;
    rec.WhiteClock = 11;
    rec.BlackClock = 22;
    rec.MoveNumber = 33;
    rec.Flip = true;
    return rec;
}

} // namespace

class TestStyle12 : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void clockRunning_data();
    void clockRunning();
    void everyFieldLandsInItsRecordField();
    void everyCutOfALine();
    void realServerLines();
};

void TestStyle12::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<int>("gameNumber");
    QTest::addColumn<int>("relation");
    QTest::addColumn<int>("whiteClock");
    QTest::addColumn<int>("blackClock");
    QTest::addColumn<int>("moveNumber");
    QTest::addColumn<bool>("flip");

    const QString b = kStartBoard;
    QTest::newRow("33 fields are read up to the flip field")
        << (kHead + u" 0 0 0\r\n"_s) << true << true << b << 0 << 7 << 1 << 180 << 180 << 1
        << false;
    QTest::newRow("31 fields: the flip field ends at the line break")
        << (kHead + u" 1\r\n"_s) << true << true << b << 0 << 7 << 1 << 180 << 180 << 1 << true;
    QTest::newRow("31 fields without a line break")
        << (kHead + u" 1"_s) << true << true << b << 0 << 7 << 1 << 180 << 180 << 1 << true;
    QTest::newRow("30 fields is no board line")
        << kHead << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("30 fields and a line break is no board line")
        << (kHead + u"\r\n"_s) << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33
        << true;
    QTest::newRow("text before the tag is ignored")
        << (u"fics% "_s + kHead + u" 0 0 0\r\n"_s) << true << true << b << 0 << 7 << 1 << 180 << 180
        << 1 << false;
    QTest::newRow("a tag without its blank is no board line")
        << (u"<12>"_s + kHead.mid(5) + u" 0 0 0"_s) << true << false << u"prior"_s << 1 << 99 << 5
        << 11 << 22 << 33 << true;
    QTest::newRow("an empty line is no board line")
        << QString() << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("a blank after field 29 gives an empty flip field that keeps the flip")
        << (kHead + u" "_s) << true << true << b << 0 << 7 << 1 << 180 << 180 << 1 << true;
    QTest::newRow("side B is Black to move")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"B"_s}}) << true << true << b << 1 << 7 << 1 << 180
        << 180 << 1 << false;
    QTest::newRow("only an exact W is White to move")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"w"_s}}) << true << true << b << 1 << 7 << 1 << 180
        << 180 << 1 << false;
    QTest::newRow("non-numeric fields keep the previous values")
        << withFields(kHead + u" x 0 0"_s, {{19, u"-"_s}, {24, u"--"_s}, {25, u""_s}, {26, u"."_s}})
        << true << true << b << 0 << 7 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("a game number that is no number is no board line")
        << withFields(kHead + u" 0 0 0"_s, {{16, u"game"_s}}) << true << false << u"prior"_s << 1
        << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("a negative game number is no board line")
        << withFields(kHead + u" 0 0 0"_s, {{16, u"-1"_s}}) << true << false << u"prior"_s << 1
        << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("a game number beyond the int range is no board line")
        << withFields(kHead + u" 0 0 0"_s, {{16, u"2147483648"_s}}) << true << false << u"prior"_s
        << 1 << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("the largest int is a game number")
        << withFields(kHead + u" 0 0 0"_s, {{16, u"2147483647"_s}}) << true << true << b << 0
        << std::numeric_limits<int>::max() << 1 << 180 << 180 << 1 << false;
    QTest::newRow("a number with text after it is its leading number")
        << withFields(kHead + u" 1x 0 0"_s, {{16, u"12abc"_s}, {26, u"3."_s}}) << true << true << b
        << 0 << 12 << 1 << 180 << 180 << 3 << true;
    QTest::newRow("clocks rounded half to even")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"178.5"_s}, {25, u"179.5"_s}}) << true << true
        << b << 0 << 7 << 1 << 178 << 180 << 1 << false;
    QTest::newRow("negative clocks round half to even")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"-7.5"_s}, {25, u"-0.5"_s}}) << true << true << b
        << 0 << 7 << 1 << -8 << 0 << 1 << false;
    QTest::newRow("clocks beyond 16 bits up to 9999:59")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"240000"_s}, {25, u"599999"_s}}) << true << true
        << b << 0 << 7 << 1 << 240000 << 599999 << 1 << false;
    QTest::newRow("clocks down to -9999:59")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"-599999"_s}, {25, u"-599999.4"_s}}) << true
        << true << b << 0 << 7 << 1 << -599999 << -599999 << 1 << false;
    QTest::newRow("clocks past 9999:59 can't be read and keep the previous values")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"600000"_s}, {25, u"-599999.6"_s}}) << true
        << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    QTest::newRow("clocks near the 32-bit limit can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"2147483647"_s}, {25, u"-2147483648"_s}}) << true
        << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    QTest::newRow("clocks beyond the 32-bit range can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"4294967476"_s}, {25, u"-99999999999999"_s}})
        << true << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    QTest::newRow("a negative move number can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"-6"_s}}) << true << true << b << 0 << 7 << 1
        << 180 << 180 << 33 << false;
    QTest::newRow("move number 0 can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"0"_s}}) << true << true << b << 0 << 7 << 1
        << 180 << 180 << 33 << false;
    QTest::newRow("a move number beyond the int range is clamped")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"99999999999999"_s}}) << true << true << b << 0
        << 7 << 1 << 180 << 180 << std::numeric_limits<int>::max() << false;
    QTest::newRow("a short rank is filled with empty squares, a long one cut")
        << withFields(kHead + u" 0 0 0"_s, {{8, u"RNB"_s}, {1, u"rnbqkbnrXX"_s}}) << true << true
        << (u"RNB-----PPPPPPPP"_s + QString(32, u'-') + u"pppppppprnbqkbnr"_s) << 0 << 7 << 1 << 180
        << 180 << 1 << false;
    QTest::newRow("board only: Board, SideFlag and Flip, nothing else")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"B"_s}}) << false << true << b << 1 << 99 << 5
        << 11 << 22 << 33 << false;
}

void TestStyle12::parse()
{
    QFETCH(QString, line);
    QFETCH(bool, full);
    QFETCH(bool, ok);

    Style12Rec rec = priorRecord();
    QCOMPARE(parseStyle12(line, rec, full), ok);
    QTEST(rec.Board, "board");
    QTEST(rec.SideFlag, "sideFlag");
    QTEST(rec.GameNumber, "gameNumber");
    QTEST(rec.Relation, "relation");
    QTEST(rec.WhiteClock, "whiteClock");
    QTEST(rec.BlackClock, "blackClock");
    QTEST(rec.MoveNumber, "moveNumber");
    QTEST(rec.Flip, "flip");
}

// The field after the flip field says whether the side to move's clock runs.
void TestStyle12::clockRunning_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("running");
    QTest::newRow("1 runs") << (kHead + u" 0 1 0\r\n"_s) << 1;
    QTest::newRow("0 stands") << (kHead + u" 0 0 0\r\n"_s) << 0;
    QTest::newRow("last field before the line break") << (kHead + u" 0 1\r\n"_s) << 1;
    QTest::newRow("a line ending at the flip field has none") << (kHead + u" 0\r\n"_s) << -1;
    QTest::newRow("a field that is no number is none") << (kHead + u" 0 x 0"_s) << -1;
}

void TestStyle12::clockRunning()
{
    QFETCH(QString, line);
    Style12Rec rec;
    rec.ClockRunning = 7;
    QVERIFY(parseStyle12(line, rec));
    QTEST(rec.ClockRunning, "running");
}

void TestStyle12::everyFieldLandsInItsRecordField()
{
    const QString line = u"<12> rnbqkbnr pppppppp -------- -------- ----P--- -------- PPPP-PPP "
                         "RNBQKBNR B 4 1 0 0 1 3 12 GuestCCCC GuestDDDD -1 5 12 39 38 300 298 1 "
                         "P/e2-e4 (0:02) e4 1 0 0\r\n"_s;
    Style12Rec rec = priorRecord();
    QVERIFY(parseStyle12(line, rec));
    QCOMPARE(rec.Board, u"RNBQKBNRPPPP-PPP------------P-------------------pppppppprnbqkbnr"_s);
    QCOMPARE(rec.SideFlag, 1);
    QCOMPARE(rec.DoublePushFile, 4);
    QCOMPARE(rec.WhiteShort, true);
    QCOMPARE(rec.WhiteLong, false);
    QCOMPARE(rec.BlackShort, false);
    QCOMPARE(rec.BlackLong, true);
    QCOMPARE(rec.Irreversible, 3);
    QCOMPARE(rec.GameNumber, 12);
    QCOMPARE(rec.WhiteName, u"GuestCCCC"_s);
    QCOMPARE(rec.BlackName, u"GuestDDDD"_s);
    QCOMPARE(rec.Relation, -1);
    QCOMPARE(rec.InitialTime, 5);
    QCOMPARE(rec.Increment, 12);
    QCOMPARE(rec.WhiteMaterial, 39);
    QCOMPARE(rec.BlackMaterial, 38);
    QCOMPARE(rec.WhiteClock, 300);
    QCOMPARE(rec.BlackClock, 298);
    QCOMPARE(rec.MoveNumber, 1);
    QCOMPARE(rec.VerboseMove, u"P/e2-e4"_s);
    QCOMPARE(rec.MoveTime, u"(0:02)"_s);
    QCOMPARE(rec.PrettyMove, u"e4"_s);
    QCOMPARE(rec.Flip, true);
}

// A line cut anywhere, as a broken connection leaves it, is a board line exactly when it still
// holds 31 fields, and its board is always 64 squares.
void TestStyle12::everyCutOfALine()
{
    const QString line = kHead + u" 1 0 0\r\n"_s;
    for (qsizetype n = 0; n <= line.size(); ++n) {
        const QStringView cut = QStringView(line).first(n);
        Style12Rec rec;
        const bool ok = parseStyle12(cut, rec);
        QCOMPARE(ok, cut.count(u' ') >= 30);
        QCOMPARE(rec.Board.size(), ok ? 64 : 0);
    }
}

// Every board line of the captured server text parses, as it stands and with the CR LF the
// input road leaves on each line; the board reads a1 first and the numbers come through whole.
void TestStyle12::realServerLines()
{
    QFile file(realdata::path(u"fics-samples/style12.txt"_s));
    QUORV_SKIP_WITHOUT_REALDATA();
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    int boardLines = 0;
    while (!file.atEnd()) {
        QString text = QString::fromLatin1(file.readLine());
        if (text.endsWith(u'\n'))
            text.chop(1);
        const qsizetype tag = text.indexOf(u"<12> "_s);
        if (tag < 0)
            continue;
        Style12Rec rec;
        const bool ok = parseStyle12(text, rec);
        // Board lines start a line, after the server's CR or a "#" of a quoting test file;
        // elsewhere the tag stands in the server's help text and in quoted source code.
        const QStringView before = QStringView(text).first(tag);
        if (!before.isEmpty() && before != u"\r" && before != u"#")
            continue;
        ++boardLines;
        QVERIFY2(ok, qPrintable(text));
        Style12Rec withLineBreak;
        QVERIFY2(parseStyle12(text + u"\r\n"_s, withLineBreak), qPrintable(text));

        const QStringList fields = text.mid(tag).split(u' ');
        QString board;
        for (int k = 8; k >= 1; --k)
            board += fields[k];
        QCOMPARE(rec.Board, board);
        QCOMPARE(rec.SideFlag, fields[9] == u"W"_s ? 0 : 1);
        QCOMPARE(rec.GameNumber, fields[16].toInt());
        QCOMPARE(rec.WhiteName, fields[17]);
        QCOMPARE(rec.WhiteClock, fields[24].toInt());
        QCOMPARE(rec.BlackClock, fields[25].toInt());
        QCOMPARE(rec.MoveNumber, fields[26].toInt());
        QCOMPARE(rec.PrettyMove, fields[29]);
        QCOMPARE(rec.Flip, fields[30] != u"0"_s);
        QCOMPARE(withLineBreak.Board, rec.Board);
        QCOMPARE(withLineBreak.Flip, rec.Flip);
        QCOMPARE(withLineBreak.BlackClock, rec.BlackClock);
    }
    QCOMPARE(boardLines, 96);
}

QTEST_APPLESS_MAIN(TestStyle12)
#include "tst_style12.moc"
