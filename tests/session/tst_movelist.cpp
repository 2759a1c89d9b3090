/*
 * Checks the move-list parser and its helpers with Qt Test. Lines are fed one at a time to
 * zMovesLines, which fills a MoveListRec, returns true at the list's result line, and empties each
 * line it hides from the console. Reader wraps that one-line protocol, and realListings splits a
 * sample file into one record per listing. The data-driven slots check headers, move rows, which
 * line kinds are hidden or end a list, and the movelistload functions that turn a record into
 * rows, half-moves, captions and titles. Every slot builds its own record, so no state passes
 * between rows.
 */
#include <QFile>
#include <QTest>

#include "board/logic/movelistload.h"
#include "board/logic/replay.h"
#include "session/logic/movelist.h"

using namespace Qt::StringLiterals;

// The server's move lists read into their records: the real listings of the server, the
// variants of their header, and each kind of line the reply holds.
class TestMoveList : public QObject
{
    Q_OBJECT
private slots:
    // Each _data slot fills a table whose rows QTest runs, one at a time, through the slot of the
    // same name without the suffix.
    void realListings_data();
    void realListings();
    void header_data();
    void header();
    void moveLine_data();
    void moveLine();
    void lineKinds_data();
    void lineKinds();
    void rows_data();
    void rows();
    void captions_data();
    void captions();
    void reviewTitle();
    void titleAndEndNotice_data();
    void titleAndEndNotice();
};

namespace {

// Feeds lines (line breaks added) to the parser; returns at the result line.
struct Reader
{
    // Kept across feed calls, so the header, move and result lines of one listing all collect in
    // one record.
    MoveListRec rec;
    int taken = 0; // lines hidden
    // Holds only the last feed's result, which is true once the result line has been read.
    bool complete = false;

    // Wraps the line in a one-line batch with a CRLF ending; the header test shows that stored
    // text such as Header1 keeps that ending.
    void feed(const QString &line)
    {
        LineBatch batch;
        batch.lines = {line + u"\r\n"_s};
        // Index 0 is the batch line to parse; each call overwrites complete, so it reflects only
        // the line just fed.
        complete = zMovesLines(batch, 0, rec);
        // A hidden line comes back empty, which is how taken counts it; a line left for the
        // console keeps its text.
        if (batch.lines.at(0).isEmpty())
            ++taken;
    }
};

// The listings of the real server's move lists, each read with a fresh record. The file's
// sample headers ("%%%%") and one source's case labels ("##") are no server text.
QList<Reader> realListings(bool &found)
{
    // QUORV_REALDATA_DIR joins the path as an adjacent string literal; if the file is absent,
    // found is false and readAll yields one empty line that the started check skips.
    QFile file(QStringLiteral(QUORV_REALDATA_DIR "/fics-samples/moves.txt"));
    found = file.open(QIODevice::ReadOnly);
    QList<Reader> listings;
    Reader reader;
    bool started = false;
    // Latin-1 maps every byte to one character, so no byte can fail to decode; splitting on LF
    // leaves a CR, which is chopped and later added back by feed.
    for (QString line : QString::fromLatin1(file.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(u"%%%%") || line.startsWith(u"##"))
            continue;
        // A listing begins with its header, which holds ") vs. ". Once that is seen, every later
        // line is fed, blank ones included.
        if (!started && !line.contains(u") vs. "))
            continue; // the file's own header before the first listing
        started = true;
        reader.feed(line);
        // The finished reader is appended by value and replaced with a fresh one, so consecutive
        // listings never share moves or counts.
        if (reader.complete) {
            listings.append(reader);
            reader = Reader();
        }
    }
    return listings;
}

} // namespace

// Rows are indexed by a listing's place in the file. In every row but the one without a move,
// plies is twice moveCount: 1.5 gives 3, and 15.5 gives 31.
void TestMoveList::realListings_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("white");
    QTest::addColumn<int>("whiteElo");
    QTest::addColumn<QString>("black");
    QTest::addColumn<int>("blackElo");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("timeControl");
    // Counts full moves, with .5 when White's move is the last one.
    QTest::addColumn<float>("moveCount");
    QTest::addColumn<QString>("endLine");
    QTest::addColumn<int>("plies"); // half-moves the board's rules replay

    QTest::newRow("adjourned blitz game, White's move last")
        << 0 << u"BwanaSlei"_s << 1137 << u"mgatto"_s << 1336 << u"2008.11.05"_s << u"20:56"_s
        << u"Rated blitz match"_s << u"5+0"_s << 1.5f
        << u"      {White lost connection; game adjourned} *\r\n"_s << 3;
    QTest::newRow("below a stored-games listing, adjourned by agreement")
        << 1 << u"mgatto"_s << 1233 << u"BabyLurking"_s << 1455 << u"2010.11.05"_s << u"04:33"_s
        << u"Rated blitz match"_s << u"5+0"_s << 3.0f
        << u"    {Game adjourned by mutual agreement} *\r\n"_s << 6;
    QTest::newRow("36 moves with millisecond times")
        << 2 << u"schachbjm"_s << 2243 << u"Maras"_s << 2158 << u"2016.01.23"_s << u"14:34"_s
        << u"Rated standard match"_s << u"45+45"_s << 36.0f << u"{Still in progress} *\r\n"_s << 72;
    QTest::newRow("the same list seen by an observer")
        << 3 << u"schachbjm"_s << 2243 << u"Maras"_s << 2158 << u"2016.01.23"_s << u"14:34"_s
        << u"Rated standard match"_s << u"45+45"_s << 36.0f << u"{Still in progress} *\r\n"_s << 72;
    QTest::newRow("bughouse drops")
        << 4 << u"SKAcz"_s << 2100 << u"HighContrast"_s << 2100 << u"2015.08.11"_s << u"05:37"_s
        << u"Rated bughouse match"_s << u"2+0"_s << 15.5f << u"      {Still in progress} *\r\n"_s
        << 31;
    QTest::newRow("crazyhouse drops and a promotion")
        << 5 << u"hellokitty"_s << 1811 << u"leilatov"_s << 1911 << u"2015.08.11"_s << u"14:34"_s
        << u"Rated crazyhouse match"_s << u"2+0"_s << 15.5f << u"      {Still in progress} *\r\n"_s
        << 31;
    // Counted as 0.5, so row 1 has a White entry, yet the replay yields no plies from it.
    QTest::newRow("unrated untimed game without a move")
        << 6 << u"Alekhine"_s << 0 << u"LectureBot"_s << 0 << u"2015.08.11"_s << u"06:28"_s
        << u"Unrated untimed match"_s << u"0+0"_s << 0.5f << u"      {Still in progress} *\r\n"_s
        << 0;
    QTest::newRow("2002 game with an increment")
        << 7 << u"homerg"_s << 1626 << u"drakorg"_s << 1678 << u"2002.11.04"_s << u"08:38"_s
        << u"Rated standard match"_s << u"10+12"_s << 9.0f << u"      {Still in progress} *\r\n"_s
        << 18;
    QTest::newRow("2003 game, White's move last")
        << 8 << u"drakorg"_s << 1821 << u"Kornograf"_s << 1808 << u"2003.08.24"_s << u"00:59"_s
        << u"Rated standard match"_s << u"30+20"_s << 3.5f << u"      {Still in progress} *\r\n"_s
        << 7;
}

// Re-reads the whole file for each row, so each row checks one listing against a fresh parse.
void TestMoveList::realListings()
{
    QFETCH(int, index);
    QFETCH(QString, white);
    QFETCH(int, whiteElo);
    QFETCH(QString, black);
    QFETCH(int, blackElo);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, event);
    QFETCH(QString, timeControl);
    QFETCH(float, moveCount);
    QFETCH(QString, endLine);
    QFETCH(int, plies);

    bool found = false;
    const QList<Reader> listings = ::realListings(found);
    // Without the sample file, the row is skipped rather than failed.
    if (!found)
        QSKIP("needs ../shared/realdata/fics-samples/moves.txt");
    // Exactly nine listings must come out; one more or fewer would shift every index in the table
    // above.
    QCOMPARE(listings.size(), 9);
    const MoveListRec &rec = listings.at(index).rec;
    QCOMPARE(rec.White, white);
    QCOMPARE(rec.WhiteElo, whiteElo);
    QCOMPARE(rec.Black, black);
    QCOMPARE(rec.BlackElo, blackElo);
    QCOMPARE(rec.Date, date);
    QCOMPARE(rec.Time, time);
    QCOMPARE(rec.Event, event);
    QCOMPARE(rec.TimeControl, timeControl);
    QCOMPARE(rec.MoveCount, moveCount);
    QCOMPARE(rec.EndLine, endLine);
    // The site is the same fixed text for every listing.
    QCOMPARE(rec.Site, u"FICS, Fremont, California USA"_s);
    QVERIFY(rec.Header1.startsWith(white + u" ("_s));
    QVERIFY(rec.Header2.startsWith(event + u", initial time: "_s));

    // A move and a time for every half-move the count gives, and nothing after.
    const int rows = int(std::ceil(moveCount));
    QStringList halfMoves;
    for (int n = 1; n <= rows; ++n) {
        // Rows are numbered from 1, so index 0 of the move and time arrays is not checked here.
        const auto i = size_t(n);
        QVERIFY2(!rec.WhiteMoves[i].isEmpty(), QByteArray::number(n).constData());
        QVERIFY(rec.WhiteTimes[i].startsWith(u'(') && rec.WhiteTimes[i].endsWith(u')'));
        halfMoves << rec.WhiteMoves[i];
        if (n <= moveCount) {
            QVERIFY(!rec.BlackMoves[i].isEmpty());
            QVERIFY(rec.BlackTimes[i].startsWith(u'(') && rec.BlackTimes[i].endsWith(u')'));
            halfMoves << rec.BlackMoves[i];
        } else {
            QCOMPARE(rec.BlackMoves[i], QString());
        }
    }
    // The row after the last must be empty, showing that nothing was stored past the count.
    QCOMPARE(rec.WhiteMoves[size_t(rows) + 1], QString());
    // The moves are the game's: the board's rules replay them.
    BoardState state;
    PlayState play;
    // plies is the number of half-moves the replay played, so a match means the whole list replays
    // in order on the board.
    QCOMPARE(replay::replayGame(state, play, halfMoves).plies, plies);
}

// rawDate keeps the weekday, month, day and year but drops the time and zone. date rewrites them
// as year.month.day, zero-padding a one-digit day and writing 00 for a month name outside the
// list.
void TestMoveList::header_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("white");
    QTest::addColumn<int>("whiteElo");
    QTest::addColumn<QString>("black");
    QTest::addColumn<int>("blackElo");
    QTest::addColumn<QString>("rawDate");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");

    QTest::newRow("rated players")
        << u"Bob (1500) vs. Alice (1600) --- Sun Dec 14, 14:38 EST 2025"_s << u"Bob"_s << 1500
        << u"Alice"_s << 1600 << u"Sun Dec 14 2025"_s << u"2025.12.14"_s << u"14:38"_s;
    // ++++ in place of a rating reads as 0.
    QTest::newRow("unrated players show ++++")
        << u"GuestABCD (++++) vs. GuestEFGH (++++) --- Mon Mar  3, 09:05 PST 2025"_s
        << u"GuestABCD"_s << 0 << u"GuestEFGH"_s << 0 << u"Mon Mar  3 2025"_s << u"2025.03.03"_s
        << u"09:05"_s;
    QTest::newRow("one-digit day gets its leading 0")
        << u"Bob (1500) vs. Alice (1600) --- Wed Nov  5, 20:56 PST 2008"_s << u"Bob"_s << 1500
        << u"Alice"_s << 1600 << u"Wed Nov  5 2008"_s << u"2008.11.05"_s << u"20:56"_s;
    QTest::newRow("a month not in the list gives 00")
        << u"Bob (1500) vs. Alice (1600) --- Sun Dez 14, 14:38 MEZ 2025"_s << u"Bob"_s << 1500
        << u"Alice"_s << 1600 << u"Sun Dez 14 2025"_s << u"2025.00.14"_s << u"14:38"_s;
    QTest::newRow("no date mark: names and ratings only")
        << u"Bob (1500) vs. Alice (1600)"_s << u"Bob"_s << 1500 << u"Alice"_s << 1600 << QString()
        << QString() << QString();
    // When Black's rating is missing, Black's name and all date fields stay empty, while White's
    // name and rating are still filled.
    QTest::newRow("no rating after the second name")
        << u"Bob (1500) vs. Alice --- Sun Dec 14, 14:38 EST 2025"_s << u"Bob"_s << 1500 << QString()
        << 0 << QString() << QString() << QString();
    // With no name before the first bracket, no field is filled at all.
    QTest::newRow("a bracket at the start names no player")
        << u"(1500) vs. Alice (1600) --- Sun Dec 14, 14:38 EST 2025"_s << QString() << 0
        << QString() << 0 << QString() << QString() << QString();
}

// A header line is hidden, does not end the list, and is stored whole, with its CRLF, as Header1.
void TestMoveList::header()
{
    QFETCH(QString, line);
    QFETCH(QString, white);
    QFETCH(int, whiteElo);
    QFETCH(QString, black);
    QFETCH(int, blackElo);
    QFETCH(QString, rawDate);
    QFETCH(QString, date);
    QFETCH(QString, time);

    Reader r;
    r.feed(line);
    QCOMPARE(r.taken, 1);
    QVERIFY(!r.complete);
    QCOMPARE(r.rec.Header1, line + u"\r\n"_s);
    QCOMPARE(r.rec.White, white);
    QCOMPARE(r.rec.WhiteElo, whiteElo);
    QCOMPARE(r.rec.Black, black);
    QCOMPARE(r.rec.BlackElo, blackElo);
    QCOMPARE(r.rec.RawDate, rawDate);
    QCOMPARE(r.rec.Date, date);
    QCOMPARE(r.rec.Time, time);
}

// read holds White's move, White's time, Black's move and Black's time for row n. moveCount is the
// record's count after the line, starting from 7.
void TestMoveList::moveLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QStringList>("read"); // White's move and time, Black's move and time
    QTest::addColumn<float>("moveCount");

    QTest::newRow("both moves") << u"  1.  e4      (0:00)     e5      (0:00)"_s << 1
                                << QStringList{u"e4"_s, u"(0:00)"_s, u"e5"_s, u"(0:00)"_s} << 1.0f;
    // A row with only White's move sets the count to n - 0.5, so 2 gives 1.5; a row with both
    // moves sets it to n.
    QTest::newRow("White's move only")
        << u"  2.  Nf3     (0:01)"_s << 2 << QStringList{u"Nf3"_s, u"(0:01)"_s, {}, {}} << 1.5f;
    // Longer times push Black's move further right, and the parse still finds it.
    QTest::newRow("millisecond times move Black's column")
        << u"  1.  e4      (0:00.000)      e6      (0:00.000)"_s << 1
        << QStringList{u"e4"_s, u"(0:00.000)"_s, u"e6"_s, u"(0:00.000)"_s} << 1.0f;
    QTest::newRow("blanks after White's move only")
        << u" 16.  Kd2     (0:01.922)   "_s << 16 << QStringList{u"Kd2"_s, u"(0:01.922)"_s, {}, {}}
        << 15.5f;
    // The promotion fills its column up to the time, and the parse still splits it from that time.
    QTest::newRow("a move longer than its column")
        << u" 15.  hxg8=Q  (0:04.426)      Qxg8    (0:00.365)"_s << 15
        << QStringList{u"hxg8=Q"_s, u"(0:04.426)"_s, u"Qxg8"_s, u"(0:00.365)"_s} << 15.0f;
    QTest::newRow("a three-digit move number")
        << u"123.  Kf2     (0:01)     Kf8     (0:02)"_s << 123
        << QStringList{u"Kf2"_s, u"(0:01)"_s, u"Kf8"_s, u"(0:02)"_s} << 123.0f;
    QTest::newRow("leading blanks lost")
        << u"10.  Kb1     (0:01.900)      Qd7     (4:39.500)"_s << 10
        << QStringList{u"Kb1"_s, u"(0:01.900)"_s, u"Qd7"_s, u"(4:39.500)"_s} << 10.0f;
    // With no time after it, White's move is still stored, but the count keeps the 7 left by
    // earlier lines.
    QTest::newRow("no time: White's move only, the count stays")
        << u"  3.  Nc3     and nothing more"_s << 3 << QStringList{u"Nc3"_s, {}, {}, {}} << 7.0f;
    QTest::newRow("Black's move without its time: the count stays")
        << u"  4.  d4      (0:01)     Nf6"_s << 4 << QStringList{u"d4"_s, u"(0:01)"_s, u"Nf6"_s, {}}
        << 7.0f;
    // Nothing is stored for this row. Because n is not below kMoves, index 0 is checked instead
    // and must stay empty.
    QTest::newRow("move 201 does not fit the record")
        << u"201.  Kf2     (0:01)     Kf8     (0:02)"_s << 201 << QStringList{{}, {}, {}, {}}
        << 7.0f;
    // A number too large for int is given as 0 here, so fits holds and index 0 is checked to be
    // empty.
    QTest::newRow("a huge move number is ignored too")
        << u"99999999999.  Kf2     (0:01)     Kf8     (0:02)"_s << 0 << QStringList{{}, {}, {}, {}}
        << 7.0f;
}

void TestMoveList::moveLine()
{
    QFETCH(QString, line);
    QFETCH(int, n);
    QFETCH(QStringList, read);
    QFETCH(float, moveCount);

    Reader r;
    r.rec.MoveCount = 7; // what earlier lines left
    r.feed(line);
    QCOMPARE(r.taken, 1);
    QVERIFY(!r.complete);
    QCOMPARE(r.rec.MoveCount, moveCount);
    // A row outside the record's range is looked up at index 0 instead, so the check becomes that
    // nothing landed there.
    const bool fits = n >= 0 && n < MoveListRec::kMoves;
    const auto i = size_t(fits ? n : 0);
    QCOMPARE(QStringList({r.rec.WhiteMoves[i], r.rec.WhiteTimes[i], r.rec.BlackMoves[i],
                          r.rec.BlackTimes[i]}),
             read);
}

// hidden means the parser emptied the line; ends means it returned true.
void TestMoveList::lineKinds_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("hidden");
    QTest::addColumn<bool>("ends");

    QTest::newRow("the title line reaches the console")
        << u"Movelist for game 12:"_s << false << false;
    QTest::newRow("a blank line is hidden") << QString() << true << false;
    // A prompt this short is neither hidden nor taken as part of the list.
    QTest::newRow("a short line is left alone") << u"fics% "_s << false << false;
    QTest::newRow("column titles are hidden")
        << u"Move  Bob                     Alice"_s << true << false;
    QTest::newRow("the column rule is hidden")
        << u"----  ---------------------   ---------------------"_s << true << false;
    QTest::newRow("the match line is hidden")
        << u"Rated blitz match, initial time: 5 minutes, increment: 2 seconds."_s << true << false;
    QTest::newRow("the result line ends the list")
        << u"      {Still in progress} *"_s << true << true;
    QTest::newRow("a finished game's result line") << u"      {Bob resigns} 0-1"_s << true << true;
    // The notice ends in a result but names the game inside its braces, so it is not the list's
    // own result line.
    QTest::newRow("a game's end notice is no result line")
        << u"{Game 12 (Bob vs. Alice) Alice resigns} 1-0"_s << false << false;
    // A number with a dot and bracketed text still reaches the console when the line is not in
    // move-row form.
    QTest::newRow("a tell is left alone")
        << u"Alice tells you: 1.  e4 is best (really)"_s << false << false;
}

// Each row feeds one line to a fresh Reader, so no header or earlier line is seen before it.
void TestMoveList::lineKinds()
{
    QFETCH(QString, line);
    QFETCH(bool, hidden);
    QFETCH(bool, ends);

    Reader r;
    r.feed(line);
    QCOMPARE(r.taken == 1, hidden);
    QCOMPARE(r.complete, ends);
}

// halfMoves is what halfMoves() returns for the filled record, White then Black for each row. For
// 3.0 the list ends with an empty string, because Black's cleared 3rd entry is still counted.
void TestMoveList::rows_data()
{
    QTest::addColumn<float>("moveCount");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("halfMoves");

    QTest::newRow("3 full moves: 3 rows, Black's missing 3rd move stays empty")
        << 3.0f << 3 << QStringList{u"W1"_s, u"B1"_s, u"W2"_s, u"B2"_s, u"W3"_s, QString()};
    QTest::newRow("White's 3rd move last: 3 rows, no Black move in the last")
        << 2.5f << 3 << QStringList{u"W1"_s, u"B1"_s, u"W2"_s, u"B2"_s, u"W3"_s};
    QTest::newRow("no moves") << 0.0f << 0 << QStringList();
    // The count is capped at 200 rows, and 200 rows of two half-moves give the 400 entries checked
    // below.
    QTest::newRow("a count past the record stops at 200 rows") << 250.0f << 200 << QStringList();
}

void TestMoveList::rows()
{
    QFETCH(float, moveCount);
    QFETCH(int, rows);
    QFETCH(QStringList, halfMoves);

    MoveListRec list;
    // Rows 1 to kMoves - 1 are filled with W<n> and B<n>, so the result shows which rows and sides
    // were read.
    for (size_t i = 1; i < size_t(MoveListRec::kMoves); ++i) {
        list.WhiteMoves[i] = u'W' + QString::number(i);
        list.BlackMoves[i] = u'B' + QString::number(i);
    }
    // Clearing Black's 3rd move tells 3.0 apart from 2.5: the first keeps the empty entry, the
    // second omits it.
    list.BlackMoves[3].clear();
    list.MoveCount = moveCount;
    QCOMPARE(movelistload::rowCount(list), rows);
    const QStringList moves = movelistload::halfMoves(list);
    // At the cap only the size is compared, since the full list would hold 400 names.
    if (rows < 200)
        QCOMPARE(moves, halfMoves);
    else
        QCOMPARE(moves.size(), 400);
}

// A caption is Header1 up to its second closing bracket, or nothing when there is none, followed
// by a suffix. review chooses Reviewing whatever the relation; otherwise 0 gives Observing, 2
// gives Examining and 1 gives no suffix.
void TestMoveList::captions_data()
{
    QTest::addColumn<QString>("header1");
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("relation");
    QTest::addColumn<QString>("caption");

    const QString header = u"Bob (1500) vs. Alice (1600) --- Sun Dec 14, 14:38 EST 2025\r\n"_s;
    QTest::newRow("observing") << header << false << 0
                               << u"Bob (1500) vs. Alice (1600) - Observing"_s;
    QTest::newRow("examining") << header << false << 2
                               << u"Bob (1500) vs. Alice (1600) - Examining"_s;
    QTest::newRow("playing: the names alone")
        << header << false << 1 << u"Bob (1500) vs. Alice (1600)"_s;
    QTest::newRow("a review") << header << true << -100
                              << u"Bob (1500) vs. Alice (1600) - Reviewing"_s;
    QTest::newRow("a header with one bracket: the suffix alone")
        << u"Bob (1500) vs. Alice\r\n"_s << false << 0 << u" - Observing"_s;
}

void TestMoveList::captions()
{
    QFETCH(QString, header1);
    QFETCH(bool, review);
    QFETCH(int, relation);
    QFETCH(QString, caption);
    QCOMPARE(movelistload::caption(header1, review, relation), caption);
}

void TestMoveList::reviewTitle()
{
    // The time control stands in brackets with its increment, alone without one.
    MoveListRec list;
    list.White = u"Bob"_s;
    list.Black = u"Alice"_s;
    list.Header2 = u"Rated blitz match, initial time: 5 minutes, increment: 12 seconds.\r\n"_s;
    list.TimeControl = u"5+12"_s;
    // Rated is the first word of Header2, and 5+12 is shown as [5 12].
    QCOMPARE(movelistload::reviewTitle(list), u"Bob - Alice   [5 12]  Rated"_s);
    list.TimeControl = u"5"_s;
    // Without a '+', the time control is written as it stands, without brackets.
    QCOMPARE(movelistload::reviewTitle(list), u"Bob - Alice   5  Rated"_s);
    list.Header2 = u"Unrated\r\n"_s;
    // firstWord stops before the line ending, so a one-word line gives that word without its CRLF.
    QCOMPARE(movelistload::firstWord(list.Header2), u"Unrated"_s);
}

// zMovesTitleGame gives the game number of a title line, or 0. zEndLineOfNotice gives a game-end
// notice without its game number and players, or an empty string.
void TestMoveList::titleAndEndNotice_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("game"); // the game a move list's title names
    QTest::addColumn<QString>("endLine"); // the end line of a game-end notice
    QTest::newRow("a move list's title") << u"Movelist for game 918:\r\n"_s << 918 << QString();
    // Without the closing colon, no game number is read.
    QTest::newRow("a title without its colon") << u"Movelist for game 918\r\n"_s << 0 << QString();
    // A number too long for int gives 0, not a wrapped value.
    QTest::newRow("a title with too many digits")
        << u"Movelist for game 12345678901:\r\n"_s << 0 << QString();
    QTest::newRow("a resignation")
        << u"{Game 21 (Bob vs. Alice) Alice resigns} 1-0\r\n"_s << 0 << u"{Alice resigns} 1-0"_s;
    // Lines without a trailing CRLF are read too, and the resignation row shows that a CRLF is
    // dropped from the returned end line.
    QTest::newRow("a draw") << u"{Game 7 (Bob vs. Alice) Game drawn by repetition} 1/2-1/2"_s << 0
                            << u"{Game drawn by repetition} 1/2-1/2"_s;
    QTest::newRow("an adjournment")
        << u"{Game 7 (Bob vs. Alice) Game adjourned by mutual agreement} *"_s << 0
        << u"{Game adjourned by mutual agreement} *"_s;
    QTest::newRow("leaving the observation list is no end")
        << u"Removing game 7 from observation list."_s << 0 << QString();
    // With no result after the closing brace, no end line is given.
    QTest::newRow("a notice without a result")
        << u"{Game 7 (Bob vs. Alice) Bob resigns}"_s << 0 << QString();
}

// Every row is checked with both functions, so a title must give no end line and a notice must
// give no game number.
void TestMoveList::titleAndEndNotice()
{
    QFETCH(QString, line);
    QFETCH(int, game);
    QFETCH(QString, endLine);
    QCOMPARE(zMovesTitleGame(line), game);
    QCOMPARE(zEndLineOfNotice(line), endLine);
}

// QTEST_APPLESS_MAIN runs the slots without creating an application object. The moc include
// supplies the meta-object code that Q_OBJECT needs for a class defined in a .cpp file.
QTEST_APPLESS_MAIN(TestMoveList)
#include "tst_movelist.moc"
