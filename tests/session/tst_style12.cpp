/*
 * Tests parseStyle12, which reads a server board line starting with "<12> " into a Style12Rec, and
 * isHoldingsLine. Lines are built from the start-position head kHead by replacing, inserting or
 * removing blank-separated fields, counted with the tag as field 0; each test then checks the
 * return value and which record fields changed. A rejected line must leave the record as
 * priorRecord set it, while an accepted line may still keep single values it can't read. The third
 * argument chooses reading every field or only board, side and flip; the fourth is the learned
 * prompt that may stand before the tag.
 */
#include <initializer_list>
#include <limits>
#include <utility>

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

// The prompt the server puts before its lines.
const QString kPrompt = u"fics% "_s;

// What the record held before the line: values no test line carries.
Style12Rec priorRecord()
{
    // SideFlag 1 and Flip true are the opposite of what the start line carries, so an overwrite of
    // either shows too.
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

// A whole line of the start position with its line break.
QString line(std::initializer_list<std::pair<int, QString>> changes = {})
{
    // kHead runs up to the move in algebraic form, field 29, which makes 30 fields; the three
    // zeros add the flip, clock-running and lag fields for 33. Each change is a field index and
    // its new text, e.g. {9, "B"} sets the side to move.
    return withFields(kHead + u" 0 0 0"_s, changes) + u"\r\n"_s;
}

// The line with a token put in before field k, or with field k left out.
QString withTokenBefore(int k, const QString &token)
{
    // The line break stays on the last token, so inserting at k shifts field k and every field
    // after it by one: withTokenBefore(30, "1") makes 34 fields with the 1 where the flip field
    // was.
    QStringList fields = line().split(u' ');
    fields.insert(k, token);
    return fields.join(u' ');
}
QString withoutField(int k)
{
    // Removing field k pulls every later field down one, leaving 32.
    QStringList fields = line().split(u' ');
    fields.removeAt(k);
    return fields.join(u' ');
}

} // namespace

// Each _data slot feeds rows to the slot of the same name; everyFieldLandsInItsRecordField and
// everyCutOfALine run once.
class TestStyle12 : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void clockRunning_data();
    void clockRunning();
    void misshapenLineIsNoBoardLine_data();
    void misshapenLineIsNoBoardLine();
    void promptsBeforeTheTag_data();
    void promptsBeforeTheTag();
    void everyFieldLandsInItsRecordField();
    void everyCutOfALine();
    void realServerLines_data();
    void realServerLines();
};

// After the line, the full flag and the expected return come the record's expected values after
// the call; every row with ok false expects priorRecord's values, so nothing was written.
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
    QTest::newRow("33 fields without a line break, flip field 1")
        << (kHead + u" 1 0 0"_s) << true << true << b << 0 << 7 << 1 << 180 << 180 << 1 << true;
    // kHead alone is 30 fields and each appended token adds one, so only exactly 33 fields is
    // accepted: these rows give 34, 32, 31 and 30.
    QTest::newRow("34 fields is no board line")
        << (kHead + u" 0 0 0 0\r\n"_s) << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22
        << 33 << true;
    QTest::newRow("32 fields is no board line")
        << (kHead + u" 0 0\r\n"_s) << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33
        << true;
    QTest::newRow("31 fields is no board line")
        << (kHead + u" 1\r\n"_s) << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33
        << true;
    QTest::newRow("30 fields is no board line")
        << kHead << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("30 fields and a line break is no board line")
        << (kHead + u"\r\n"_s) << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33
        << true;
    QTest::newRow("the prompt before the tag is passed over")
        << (kPrompt + kHead + u" 0 0 0\r\n"_s) << true << true << b << 0 << 7 << 1 << 180 << 180
        << 1 << false;
    QTest::newRow("other text before the tag: no board line")
        << (u"Mallory(U) shouts: "_s + kHead + u" 0 0 0\r\n"_s) << true << false << u"prior"_s << 1
        << 99 << 5 << 11 << 22 << 33 << true;
    // mid(5) drops the tag and its blank from kHead, gluing the first rank onto "<12>".
    QTest::newRow("a tag without its blank is no board line")
        << (u"<12>"_s + kHead.mid(5) + u" 0 0 0"_s) << true << false << u"prior"_s << 1 << 99 << 5
        << 11 << 22 << 33 << true;
    QTest::newRow("an empty line is no board line")
        << QString() << true << false << u"prior"_s << 1 << 99 << 5 << 11 << 22 << 33 << true;
    QTest::newRow("side B is Black to move")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"B"_s}}) << true << true << b << 1 << 7 << 1 << 180
        << 180 << 1 << false;
    // The game number must be a non-negative int: 2147483648 is one past the largest int and
    // rejects the whole line, while 2147483647 itself is read.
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
    // Clocks are rounded half to even: 178.5 gives 178 and 179.5 gives 180; below zero, -7.5 gives
    // -8 and -0.5 gives 0.
    QTest::newRow("clocks rounded half to even")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"178.5"_s}, {25, u"179.5"_s}}) << true << true
        << b << 0 << 7 << 1 << 178 << 180 << 1 << false;
    QTest::newRow("negative clocks round half to even")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"-7.5"_s}, {25, u"-0.5"_s}}) << true << true << b
        << 0 << 7 << 1 << -8 << 0 << 1 << false;
    // 9999:59 is 9999 * 60 + 59 = 599999 seconds, the largest clock kept either way; 240000
    // already needs more than 16 bits.
    QTest::newRow("clocks beyond 16 bits up to 9999:59")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"240000"_s}, {25, u"599999"_s}}) << true << true
        << b << 0 << 7 << 1 << 240000 << 599999 << 1 << false;
    QTest::newRow("clocks down to -9999:59")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"-599999"_s}, {25, u"-599999.4"_s}}) << true
        << true << b << 0 << 7 << 1 << -599999 << -599999 << 1 << false;
    // Here -599999.6 rounds to -600000, one past the bound, so both clocks keep 11 and 22, yet the
    // line is still accepted and its other fields written.
    QTest::newRow("clocks past 9999:59 can't be read and keep the previous values")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"600000"_s}, {25, u"-599999.6"_s}}) << true
        << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    QTest::newRow("clocks near the 32-bit limit can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"2147483647"_s}, {25, u"-2147483648"_s}}) << true
        << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    QTest::newRow("clocks beyond the 32-bit range can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{24, u"4294967476"_s}, {25, u"-99999999999999"_s}})
        << true << true << b << 0 << 7 << 1 << 11 << 22 << 1 << false;
    // The move number must be at least 1; 0 or a negative one keeps the prior 33 without rejecting
    // the line, whereas one too large for an int is clamped to the largest int.
    QTest::newRow("a negative move number can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"-6"_s}}) << true << true << b << 0 << 7 << 1
        << 180 << 180 << 33 << false;
    QTest::newRow("move number 0 can't be read")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"0"_s}}) << true << true << b << 0 << 7 << 1
        << 180 << 180 << 33 << false;
    QTest::newRow("a move number beyond the int range is clamped")
        << withFields(kHead + u" 0 0 0"_s, {{26, u"99999999999999"_s}}) << true << true << b << 0
        << 7 << 1 << 180 << 180 << std::numeric_limits<int>::max() << false;
    // With full false only Board, SideFlag and Flip are written: SideFlag becomes 1 from side B
    // and Flip false from the line, while the other values stay as priorRecord set them.
    QTest::newRow("board only: Board, SideFlag and Flip, nothing else")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"B"_s}}) << false << true << b << 1 << 99 << 5
        << 11 << 22 << 33 << false;
}

void TestStyle12::parse()
{
    QFETCH(QString, line);
    QFETCH(bool, full);
    QFETCH(bool, ok);

    // The record starts as priorRecord, so a field the parser left alone shows its prior value;
    // QTEST compares each field with the column of that name.
    Style12Rec rec = priorRecord();
    QCOMPARE(parseStyle12(line, rec, full, kPrompt), ok);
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
    QTest::newRow("1 runs, no line break") << (kHead + u" 1 1 818"_s) << 1;
}

void TestStyle12::clockRunning()
{
    QFETCH(QString, line);
    Style12Rec rec;
    // 7 is neither value the field is given by these rows, so both show a write; the third row
    // also carries a lag of 818 and no line break.
    rec.ClockRunning = 7;
    QVERIFY(parseStyle12(line, rec));
    QTEST(rec.ClockRunning, "running");
}

// A line whose fields don't all have the shape of their place is no board line, and the record
// keeps what it held: a token too many or too few (a prompt glued in) shifts every field after it.
// Nor is a line that holds the tag anywhere but at its start, after the prompts: a shout of a
// made-up position for the user's own game.
void TestStyle12::misshapenLineIsNoBoardLine_data()
{
    QTest::addColumn<QString>("line");
    // game40 is a well-formed line with game 40 and relation 1, so only the text before its tag
    // makes the first rows fail.
    const QString game40 = line({{16, u"40"_s}, {19, u"1"_s}});
    QTest::newRow("a shout holding a board line") << (u"Mallory(U) shouts: "_s + game40);
    QTest::newRow("a shout holding a board line, after the prompt")
        << (kPrompt + u"Mallory(U) shouts: "_s + game40);
    QTest::newRow("a tell quoting a board line")
        << (u"Mallory tells you: "_s + line({{16, u"300"_s}}));
    QTest::newRow("a blank before the tag") << (u" "_s + game40);
    QTest::newRow("a prompt and a blank before the tag") << (kPrompt + u" "_s + game40);
    QTest::newRow("a prompt without its blank before the tag") << (u"fics%"_s + game40);
    QTest::newRow("the pretty move left out") << withoutField(29);
    QTest::newRow("the lag left out") << (kHead + u" 0 0\r\n"_s);
    QTest::newRow("clock and lag left out") << (kHead + u" 0\r\n"_s);
    // The inserted 1 has the shape of a flip field, so this row is rejected by the count of 34
    // fields alone.
    QTest::newRow("an integer put in before the flip field") << withTokenBefore(30, u"1"_s);
    QTest::newRow("a field after the lag") << (kHead + u" 0 0 0 0\r\n"_s);
    // The trailing blank splits off an empty 34th field.
    QTest::newRow("a blank after the lag") << (kHead + u" 0 0 0 \r\n"_s);
    // The start line's relation 1 and the -1 read in everyFieldLandsInItsRecordField are accepted,
    // while -100, 7, 3 and -4 are rejected.
    QTest::newRow("relation -100") << line({{19, u"-100"_s}});
    QTest::newRow("relation 7") << line({{19, u"7"_s}});
    QTest::newRow("relation 3") << line({{19, u"3"_s}});
    QTest::newRow("relation -4") << line({{19, u"-4"_s}});
    // A double-push file of 4 is read, while 8 and -2 are rejected.
    QTest::newRow("a double-push file of 8") << line({{10, u"8"_s}});
    QTest::newRow("a double-push file of -2") << line({{10, u"-2"_s}});
    // The flip and clock-running fields take only 0 or 1.
    QTest::newRow("a flip field of 2") << (kHead + u" 2 0 0"_s);
    QTest::newRow("a clock field of 2") << (kHead + u" 0 2 0"_s);
    QTest::newRow("a clock field that is no number") << (kHead + u" 0 x 0"_s);
    QTest::newRow("a lag that is no number") << (kHead + u" 0 0 x"_s);
    // A glued-in prompt adds a token and every later field lands one place off; inserted before
    // field 5, it pushes the last rank into the side field.
    QTest::newRow("a prompt glued in among the ranks") << withTokenBefore(5, u"fics%"_s);
    QTest::newRow("a prompt glued in before the first rank") << withTokenBefore(1, u"fics%"_s);
    QTest::newRow("a prompt glued in between the names") << withTokenBefore(18, u"fics%"_s);
    QTest::newRow("a prompt glued in before the move's time") << withTokenBefore(28, u"fics%"_s);
    QTest::newRow("a prompt glued in before the flip field") << withTokenBefore(30, u"fics%"_s);
    QTest::newRow("a rank left out") << withoutField(4);
    QTest::newRow("a player left out") << withoutField(17);
    // A rank must be exactly eight piece letters or hyphens.
    QTest::newRow("a rank of seven squares") << line({{8, u"RNBQKBN"_s}});
    QTest::newRow("a rank of nine squares") << line({{1, u"rnbqkbnrr"_s}});
    QTest::newRow("a rank with a letter that is no piece") << line({{4, u"---x----"_s}});
    // The side to move must be an upper-case W or B.
    QTest::newRow("side w in lower case") << line({{9, u"w"_s}});
    QTest::newRow("an empty side") << line({{9, QString()}});
    QTest::newRow("a double-push file that is no number") << line({{10, u"e"_s}});
    QTest::newRow("a castling right of 2") << line({{12, u"2"_s}});
    QTest::newRow("a castling right that is empty") << line({{14, QString()}});
    // The game number must be plain decimal digits above zero: 0, a sign, trailing text or a
    // fraction each reject the line.
    QTest::newRow("game number 0") << line({{16, u"0"_s}});
    QTest::newRow("a game number with a sign") << line({{16, u"+7"_s}});
    QTest::newRow("a game number with text after it") << line({{16, u"12abc"_s}});
    QTest::newRow("a game number with a fraction") << line({{16, u"7.0"_s}});
    QTest::newRow("an empty name") << line({{18, QString()}});
    QTest::newRow("a relation that is no number") << line({{19, u"-"_s}});
    QTest::newRow("an initial time with text after it") << line({{20, u"3m"_s}});
    QTest::newRow("material that is no number") << line({{23, u"x"_s}});
    QTest::newRow("a clock of two hyphens") << line({{24, u"--"_s}});
    QTest::newRow("an empty clock") << line({{25, QString()}});
    // Clocks are plain decimal numbers: "3:00" and a point with nothing after it are rejected,
    // though "178.5" is read.
    QTest::newRow("a clock as minutes and seconds") << line({{25, u"3:00"_s}});
    QTest::newRow("a clock with a bare point") << line({{24, u"178."_s}});
    QTest::newRow("a move number with a point") << line({{26, u"3."_s}});
    QTest::newRow("an empty move") << line({{27, QString()}});
    // The move time must keep its brackets, as in "(0:02)".
    QTest::newRow("a move time without brackets") << line({{28, u"0:00"_s}});
    QTest::newRow("an empty move in algebraic form") << line({{29, QString()}});
    QTest::newRow("a flip field that is no number") << (kHead + u" x 0 0"_s);
    QTest::newRow("a flip field with text after it") << (kHead + u" 1x 0 0"_s);
    // Two blanks in a row make the flip field empty.
    QTest::newRow("an empty flip field") << (kHead + u"  0 0"_s);
}

void TestStyle12::misshapenLineIsNoBoardLine()
{
    QFETCH(QString, line);
    Style12Rec rec = priorRecord();
    // Board, GameNumber, Relation, WhiteClock and Flip are compared with priorRecord's values, so
    // a rejected line must not have written any of them in passing.
    QVERIFY(!parseStyle12(line, rec, true, kPrompt));
    QCOMPARE(rec.Board, u"prior"_s);
    QCOMPARE(rec.GameNumber, 99);
    QCOMPARE(rec.Relation, 5);
    QCOMPARE(rec.WhiteClock, 11);
    QCOMPARE(rec.Flip, true);
}

// A board line and a holdings line alike begin with their tag once the prompts the server put
// before them are passed over; with anything else before the tag they are text.
void TestStyle12::promptsBeforeTheTag_data()
{
    QTest::addColumn<QString>("prompt"); // the learned prompt
    QTest::addColumn<QString>("before"); // the text before the tag
    QTest::addColumn<bool>("tagged");
    // Only repeats of exactly the learned prompt may stand before the tag: three are passed over,
    // another server's prompt works once it is the learned one, and with no prompt learned nothing
    // may come before.
    QTest::newRow("the tag first") << kPrompt << QString() << true;
    QTest::newRow("after the prompt") << kPrompt << kPrompt << true;
    QTest::newRow("after three prompts") << kPrompt << (kPrompt + kPrompt + kPrompt) << true;
    QTest::newRow("another server's prompt") << u"aics% "_s << u"aics% "_s << true;
    QTest::newRow("no prompt learned yet, the tag first") << QString() << QString() << true;
    QTest::newRow("no prompt learned yet, a prompt before") << QString() << kPrompt << false;
    QTest::newRow("a prompt that is not the learned one") << u"aics% "_s << kPrompt << false;
    QTest::newRow("a shout") << kPrompt << u"Mallory(U) shouts: "_s << false;
    QTest::newRow("a prompt, then a shout")
        << kPrompt << (kPrompt + u"Mallory(U) shouts: "_s) << false;
    QTest::newRow("a kibitz") << kPrompt << u"Mallory(1500)[40] kibitzes: "_s << false;
    QTest::newRow("a channel message") << kPrompt << u"Mallory(50): "_s << false;
    QTest::newRow("a quotation mark") << kPrompt << u"\""_s << false;
}

void TestStyle12::promptsBeforeTheTag()
{
    QFETCH(QString, prompt);
    QFETCH(QString, before);
    QFETCH(bool, tagged);
    Style12Rec rec = priorRecord();
    QCOMPARE(parseStyle12(before + line(), rec, true, prompt), tagged);
    // Game number 7 comes from the start line, so 99 shows the line was not read.
    QCOMPARE(rec.GameNumber, tagged ? 7 : 99);
    // Text before a holdings tag "<b1>" must be judged by the same rule as before a board tag.
    QCOMPARE(isHoldingsLine(before + u"<b1> game 7 white [QQ] black []\r\n"_s, prompt), tagged);
}

void TestStyle12::everyFieldLandsInItsRecordField()
{
    const QString line = u"<12> rnbqkbnr pppppppp -------- -------- ----P--- -------- PPPP-PPP "
                         "RNBQKBNR B 4 1 0 0 1 3 12 GuestCCCC GuestDDDD -1 5 12 39 38 300 298 1 "
                         "P/e2-e4 (0:02) e4 1 0 0\r\n"_s;
    // Each field differs from priorRecord and, where it can, from the start line, so a value read
    // into the wrong record field shows up.
    Style12Rec rec = priorRecord();
    QVERIFY(parseStyle12(line, rec));
    // Ranks are stored from field 8 down to field 1, so the board reads a1 first: "RNBQKBNR", then
    // "PPPP-PPP" and so on, 64 squares.
    QCOMPARE(rec.Board, u"RNBQKBNRPPPP-PPP------------P-------------------pppppppprnbqkbnr"_s);
    QCOMPARE(rec.SideFlag, 1);
    QCOMPARE(rec.DoublePushFile, 4);
    // Fields 11 to 14, here 1 0 0 1, give white short, white long, black short and black long
    // castling.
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

// A line cut anywhere, as a broken connection leaves it, is a board line exactly when nothing
// but (part of) its line break is cut away, and its board is then 64 squares.
void TestStyle12::everyCutOfALine()
{
    const QString line = kHead + u" 1 0 0\r\n"_s;
    // The line ends "1 0 0\r\n"; the loop takes every prefix, from empty to the whole line.
    for (qsizetype n = 0; n <= line.size(); ++n) {
        const QStringView cut = QStringView(line).first(n);
        Style12Rec rec;
        const bool ok = parseStyle12(cut, rec);
        // Only three lengths pass: the whole line, the line without "\n" and the line without
        // "\r\n"; n = size - 3 drops the last lag digit and leaves an empty last field, which is
        // rejected.
        QCOMPARE(ok, n >= line.size() - 2);
        // A fresh record's Board is empty and stays empty on every rejected cut.
        QCOMPARE(rec.Board.size(), ok ? 64 : 0);
    }
}

// Every board line of the captured server text parses, as it stands and with the CR LF the
// input road leaves on each line; the board reads a1 first and the numbers come through whole.
// The shapes a board line's fields must have reject none of them.
void TestStyle12::realServerLines_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<int>("count"); // board lines in the file
    // Each count is the number of board lines the file holds at a line's start, as counted below.
    QTest::newRow("board lines") << u"style12.txt"_s << 96;
    QTest::newRow("game starts and ends") << u"game-start-end.txt"_s << 82;
    QTest::newRow("examining and observing") << u"examine-observe.txt"_s << 39;
    QTest::newRow("challenges and offers") << u"challenges-offers.txt"_s << 21;
    QTest::newRow("tells among board lines") << u"tells-chat.txt"_s << 21;
    QTest::newRow("seeks among board lines") << u"seeks-sought.txt"_s << 15;
    QTest::newRow("whole sessions") << u"raw-captures.txt"_s << 10;
    QTest::newRow("holdings") << u"holdings-b1.txt"_s << 1;
}

void TestStyle12::realServerLines()
{
    QFETCH(QString, fileName);
    QFETCH(int, count);
    QFile file(realdata::path(u"fics-samples/"_s + fileName));
    QUORV_SKIP_WITHOUT_REALDATA();
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    int boardLines = 0;
    while (!file.atEnd()) {
        // fromLatin1 reads each byte as one character; the newline is dropped so the test can add
        // its own line break later.
        QString text = QString::fromLatin1(file.readLine());
        if (text.endsWith(u'\n'))
            text.chop(1);
        const qsizetype tag = text.indexOf(u"<12> "_s);
        if (tag < 0)
            continue;
        // Board lines start a line, after the server's CR (its lines end in LF CR) or a "#" of a
        // quoting test file; elsewhere the tag stands in the server's help text and in quoted
        // source code, and that is no board line.
        const QStringView before = QStringView(text).first(tag);
        Style12Rec rec;
        // With any other text before the tag the parser, given the whole line, must reject it, and
        // the line is not counted.
        if (!before.isEmpty() && before != u"\r" && before != u"#") {
            QVERIFY2(!parseStyle12(text, rec, true, kPrompt), qPrintable(text));
            continue;
        }
        // The line is cut to start at its tag, dropping a "\r" or "#" before it.
        text.remove(0, tag);
        const bool ok = parseStyle12(text, rec, true, kPrompt);
        ++boardLines;
        QVERIFY2(ok, qPrintable(text));
        // After the prompt too, as when the server's prompt stands before it on its line.
        Style12Rec afterPrompt;
        // Each variant is parsed into a fresh record of its own.
        QVERIFY2(parseStyle12(kPrompt + text, afterPrompt, true, kPrompt), qPrintable(text));
        Style12Rec withLineBreak;
        QVERIFY2(parseStyle12(text + u"\r\n"_s, withLineBreak, true, kPrompt), qPrintable(text));

        // Splitting the same text gives the expected values: ranks 8 down to 1 form the board, W
        // gives SideFlag 0, and any flip text but "0" gives true.
        const QStringList fields = text.split(u' ');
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
        // The variant with a line break must give the same board, flip and black clock.
        QCOMPARE(withLineBreak.Board, rec.Board);
        QCOMPARE(withLineBreak.Flip, rec.Flip);
        QCOMPARE(withLineBreak.BlackClock, rec.BlackClock);
    }
    // Only lines that reached the full parse are counted, so a board line wrongly treated as
    // quoted text shows up as a count mismatch.
    QCOMPARE(boardLines, count);
}

// QTEST_APPLESS_MAIN creates no application object; parsing needs none.
QTEST_APPLESS_MAIN(TestStyle12)
#include "tst_style12.moc"
