/*
 * Checks the PGN reader end to end. A LineReader turns a QIODevice's bytes into lines, fQuote
 * reads tag lines, and indexGames and indexFile build an Index that keeps up to a hundred records
 * while counting every game. readGameMovetext and readMovetext fetch a game's movetext from its
 * start line, and parseMovetext turns that text into half-moves that replay::replayGame plays. The
 * helpers wrap in-memory bytes in a read-only QBuffer before a LineReader is built over it.
 * Records are indexed from 1, and record 0 stays empty. Real-data tests are skipped when the
 * folder named by QUORV_REALDATA_DIR has no pgn folder, and they compare main lines with the
 * separate reader in pgnmoves.h.
 */
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include "board/logic/pgnreader.h"
#include "board/logic/replay.h"
#include "board/logic/san.h"
#include "fentext.h"
#include "gamepositions.h"
#include "pgnmoves.h"

using namespace Qt::StringLiterals;
using namespace pgnreader;
using gamepositions::words;

namespace {

// Builds a path inside the real-data pgn folder; with an empty name it gives the folder itself,
// trailing slash included, as everyRealFileIsListed uses.
QString realDataFile(const QString &name)
{
    return QStringLiteral(QUORV_REALDATA_DIR "/pgn/") + name;
}

// Every real-data test checks this first, so a checkout without the data skips those tests rather
// than failing them.
bool realDataPresent()
{
    return QDir(QStringLiteral(QUORV_REALDATA_DIR "/pgn")).exists();
}

// Collects every line the reader gives from in-memory bytes until readLine returns false, so an
// empty input yields an empty list.
QStringList linesOf(const QByteArray &bytes)
{
    // The buffer gets its data and is opened read-only before the LineReader is made over it, in
    // this helper and in the others alike.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer);
    QStringList lines;
    QString line;
    while (reader.readLine(line))
        lines << line;
    return lines;
}

// Indexes in-memory bytes as a file would be indexed; when bytesRead is given, it receives the
// reader's byte count after indexing, which the large test compares with the input size.
Index indexOf(const QByteArray &bytes, qint64 *bytesRead = nullptr)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer);
    Index index;
    indexGames(reader, index);
    if (bytesRead)
        *bytesRead = reader.bytesRead();
    return index;
}

// A game with seven tags and a short movetext; n tells the games apart.
QByteArray gameBytes(int n, int movetextLines = 1)
{
    QByteArray game = "[Event \"Club ch\"]\n[Site \"Here\"]\n[Date \"2024.03.09\"]\n"
                      "[Round \""
                      + QByteArray::number(n) + "\"]\n[White \"White " + QByteArray::number(n)
                      + "\"]\n[Black \"Black " + QByteArray::number(n)
                      + "\"]\n[Result \"1-0\"]\n\n";
    // Adds movetextLines - 1 lines of moves before the last line with the result, so a game has
    // movetextLines + 9 lines in all: 10 for one line, 29 for 20, 409 for 400.
    for (int i = 1; i < movetextLines; ++i)
        game += "1. e4 e5 2. Nf3 Nc6\n";
    return game + "1. e4 e5 1-0\n\n";
}

// Game n carries n in its Round tag and in the White and Black names, so a record's White value
// shows which game it came from.
QByteArray manyGames(int count, int movetextLines = 1)
{
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += gameBytes(n, movetextLines);
    return text;
}

// Every PGN file of the real data: what indexing it gives, with the white, black, event, date and
// result tags of one of its games.
struct RealFile
{
    const char *caseName;
    QString file;
    // count is the number of records the index keeps for the file, game is the record whose tags
    // are checked, and tags holds white, black, event, date and result in that order.
    int count;
    int game;
    QStringList tags;
};

// One row per .pgn file in the real-data folder. everyRealFileIsListed fails when a file there has
// no row, and the two other real-data tests each run once per row.
QList<RealFile> realFiles()
{
    return {
        // Five games have tags spoilt by a trailing blank: each is read as a game without tags
        // after the result of the game before.
        {"annotations",
         u"ictk-test_annotation.pgn"_s,
         16,
         1,
         {u"?"_s, u"?"_s, u"?"_s, u"????.??.??"_s, u"*"_s}},
        {"bad moves, a game cut off at the end",
         u"ictk-test_bad.pgn"_s,
         2,
         2,
         {u"Aleksandrov, A."_s, u"Milos, G."_s, u"FIDE World Cup Gp A"_s, u"2000.09.03"_s,
          u"0-1"_s}},
        {"Chess960 without names",
         u"ictk-test_chess960.pgn"_s,
         2,
         2,
         {QString(), QString(), QString(), QString(), u"1-0"_s}},
        // Game 7 has tags spoilt by a trailing blank, and is read without them.
        {"variations",
         u"ictk-test_variation.pgn"_s,
         10,
         10,
         {u"A"_s, u"B"_s, QString(), QString(), u"1-0"_s}},
        {"escape lines, movetext right after the tags",
         u"pychess-3fold.pgn"_s,
         2,
         2,
         {u"-"_s, u"-"_s, u"Edited game"_s, u"2006.12.07"_s, u"*"_s}},
        {"comments and nested variations",
         u"pychess-annotated.pgn"_s,
         1,
         1,
         {u"Test Player1"_s, u"Test Player2"_s, QString(), u"2011"_s, u"*"_s}},
        {"a broken tag and no moves",
         u"pychess-badpgn.pgn"_s,
         1,
         1,
         {QString(), QString(), QString(), QString(), QString()}},
        {"348 half-moves",
         u"pychess-bilbao.pgn"_s,
         1,
         1,
         {u"Shirov, Alexei"_s, u"Carlsen, Magnus"_s, u"Grand Slam Final Masters"_s, u"2010.10.11"_s,
          u"1/2-1/2"_s}},
        {"Chess960 with FEN tags",
         u"pychess-chess960rwch.pgn"_s,
         20,
         20,
         {u"Movsesian, Sergei"_s, u"Bologan, Viktor"_s, u"CCM9 - Chess960 Rapid WCh"_s,
          u"2009.07.30"_s, u"1/2-1/2"_s}},
        {"FEN start",
         u"pychess-fenSetup.pgn"_s,
         1,
         1,
         {u"Human"_s, u"Human"_s, u"Lokalt spil"_s, u"2007.02.06"_s, u"*"_s}},
        {"empty tag values",
         u"pychess-promotion.pgn"_s,
         1,
         1,
         {QString(), u"GNU Chess 5.07"_s, QString(), u"2004.05.24"_s, QString()}},
        {"83 crazyhouse games, the last",
         u"pychess-zh.pgn"_s,
         83,
         83,
         {u"gbtami"_s, u"Atryst"_s, u"FICS rated crazyhouse game"_s, u"2013.03.24"_s, u"1-0"_s}},
        {"twelve games, the last",
         u"raptor-afewgames.pgn"_s,
         12,
         12,
         {u"Asztalos, Lajos"_s, u"Prokes, Ladislav"_s, u"Bardejov"_s, u"1926.07.29"_s, u"1-0"_s}},
        {"one game",
         u"raptor-error.pgn"_s,
         1,
         1,
         {u"Chandler, Murray G"_s, u"Kengis, Edvins"_s, u"Jurmala"_s, u"1983.??.??"_s, u"1-0"_s}},
        // Two tags on one line make one tag line whose value runs to the second tag's quote.
        {"two tags on a line, a game on one line",
         u"raptor-malformed.pgn"_s,
         2,
         2,
         {u"cday"_s, u"cday"_s, u"ICC"_s, u"2009.03.20"_s, u"*\"][ECO \"C01"_s}},
        {"nested variations",
         u"raptor-nestedsublines.pgn"_s,
         1,
         1,
         {u"cday"_s, u"cday"_s, u"ICC"_s, u"2009.03.20"_s, u"*"_s}},
        {"comments with markup",
         u"raptor-test2.pgn"_s,
         3,
         3,
         {u"cday"_s, u"cday"_s, u"ICC"_s, u"2009.03.20"_s, u"*"_s}},
    };
}

} // namespace

// QTest runs the slots in declaration order, and each _data slot fills the rows that its namesake
// slot reads with QFETCH.
class TestPgnReader : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives raw bytes and the lines expected back: LF, CR LF and a lone CR each end a
    // line, a last line without an end still counts, and an empty line comes back as an empty
    // string.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList abc{u"a"_s, u"b"_s, QString(), u"c"_s};
        QTest::newRow("LF") << QByteArray("a\nb\n\nc\n") << abc;
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nc\r\n") << abc;
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc\r") << abc;
        // After b's LF, the CR stands alone and ends an empty line; a CR pairs with an LF only
        // when the LF follows it directly.
        QTest::newRow("mixed, last line without an end") << QByteArray("a\r\nb\n\rc") << abc;
        // The three bytes of a UTF-8 byte-order mark at the start are dropped and never reach the
        // first line.
        QTest::newRow("byte-order mark dropped")
            << QByteArray("\xEF\xBB\xBF[a]\n") << QStringList{u"[a]"_s};
        QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller\n") << QStringList{u"Müller"_s};
        // The byte 0xFC is not valid UTF-8, so it is read as Latin-1 and the name matches the
        // UTF-8 row above.
        QTest::newRow("Latin-1") << QByteArray("M\xFCller\n") << QStringList{u"Müller"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        // A file holding only a byte-order mark gives no line at all, not one empty line.
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        // 64 KiB chunks: the CR of a CR LF pair is the last byte of the first chunk.
        QTest::newRow("CR LF split across reads")
            << (QByteArray(64 * 1024 - 1, 'x') + "\r\ny\r\n")
            << QStringList{QString(64 * 1024 - 1, u'x'), u"y"_s};
        // A 200 KiB line spans several 64 KiB reads and still comes back whole when readLine gets
        // no limit; the lone CR then ends it, and q is the last line.
        QTest::newRow("a line longer than a read")
            << (QByteArray(200 * 1024, 'z') + "\rq")
            << QStringList{QString(200 * 1024, u'z'), u"q"_s};
    }
    void lineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(linesOf(bytes), lines);
    }

    // readLine(line, 10) keeps the first ten characters of the 300 KiB line and sets lineCut, and
    // the next readLine clears it. skipLine then passes over the last line, which has no end, and
    // lineCount counts the skipped line too, for three in all.
    void longLinesKeepTheirStart()
    {
        // A line longer than what the reader keeps costs no more than that: its start is kept,
        // the rest passed over, and the next line reads as usual.
        QBuffer buffer;
        buffer.setData(QByteArray(300 * 1024, 'n') + "\r\nnext\n" + QByteArray(50, 's'));
        buffer.open(QIODevice::ReadOnly);
        LineReader reader(buffer);
        QString line;
        QVERIFY(reader.readLine(line, 10));
        QCOMPARE(line, QString(10, u'n'));
        QVERIFY(reader.lineCut());
        QVERIFY(reader.readLine(line, 10));
        QCOMPARE(line, u"next"_s);
        QVERIFY(!reader.lineCut());
        QVERIFY(reader.skipLine());
        QCOMPARE(reader.lineCount(), 3);
        // Once the input is used up, readLine returns false.
        QVERIFY(!reader.readLine(line));
    }

    // Rows give a line, whether fQuote takes it as a tag line, and the Event and White values it
    // leaves in the record. Tag names match in any case, and a blank outside the brackets means
    // the line is no tag line.
    void tagLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("isTag");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("white");
        QTest::newRow("Event") << u"[Event \"Casual game\"]"_s << true << u"Casual game"_s
                               << QString();
        QTest::newRow("lower-case name")
            << u"[event \"Casual game\"]"_s << true << u"Casual game"_s << QString();
        QTest::newRow("upper-case name")
            << u"[EVENT \"Casual game\"]"_s << true << u"Casual game"_s << QString();
        QTest::newRow("leading blank: no tag line")
            << u" [Event \"Casual game\"]"_s << false << QString() << QString();
        QTest::newRow("trailing blank: no tag line")
            << u"[Event \"Casual game\"] "_s << false << QString() << QString();
        // A backslash before a quote or before another backslash escapes it, while one before any
        // other character stays as written, so the path part of the line reads C:\x\y.
        QTest::newRow("escaped quote and backslash")
            << u"[White \"Bob \\\"the Rook\\\" C:\\\\x\\y\"]"_s << true << QString()
            << u"Bob \"the Rook\" C:\\x\\y"_s;
        QTest::newRow("empty value") << u"[White \"\"]"_s << true << QString() << QString();
        // A tag name followed by something unquoted still makes a tag line; its value is left
        // empty.
        QTest::newRow("value part shorter than its quotes")
            << u"[White b]"_s << true << QString() << QString();
        QTest::newRow("no blank: a tag without value")
            << u"[White]"_s << true << QString() << QString();
        // Tags the record does not keep still count as tag lines, and nothing of them reaches
        // event or white.
        QTest::newRow("other tags are read and dropped")
            << u"[ECO \"C01\"]"_s << true << QString() << QString();
        // Brackets at both ends make a tag line even with nothing between them; one bracket alone
        // does not.
        QTest::newRow("brackets alone") << u"[]"_s << true << QString() << QString();
        QTest::newRow("one bracket") << u"["_s << false << QString() << QString();
    }
    void tagLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, isTag);
        QFETCH(QString, event);
        QFETCH(QString, white);
        IndexRecord rec;
        QCOMPARE(fQuote(line, &rec), isTag);
        QCOMPARE(rec.event, event);
        QCOMPARE(rec.white, white);
        // With no record to fill, fQuote must still give the same answer about the line.
        QCOMPARE(fQuote(line, nullptr), isTag);
    }

    // Rows give bytes, the records kept (count), the games counted (total), one game to check, its
    // White value and its start line. The start line is the 1-based number of the first line after
    // the game's tags, or the line its reading starts from when it has no tags.
    void indexing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("white");
        QTest::addColumn<qint64>("startLine");
        const QByteArray tagless = "1. e4 e5 2. Nf3 Nc6\n\n3. Bb5 a6 *\n";
        QTest::newRow("three games, the second")
            << manyGames(3) << 3 << qint64(3) << 2 << u"White 2"_s << qint64(18);
        // CR LF line ends must give the same line numbers as LF.
        QTest::newRow("three games with CR LF") << manyGames(3).replace("\n", "\r\n") << 3
                                                << qint64(3) << 2 << u"White 2"_s << qint64(18);
        QTest::newRow("three games after a byte-order mark")
            << ("\xEF\xBB\xBF" + manyGames(3)) << 3 << qint64(3) << 2 << u"White 2"_s << qint64(18);
        // Only the first hundred games get records, and the 101st is counted in total alone, so
        // record 100 is the last one that holds data.
        QTest::newRow("101 games list the first 100 and count the last")
            << manyGames(101) << 100 << qint64(101) << 100 << u"White 100"_s << qint64(998);
        QTest::newRow("150 games list the first 100")
            << manyGames(150) << 100 << qint64(150) << 100 << u"White 100"_s << qint64(998);
        // Past the hundredth game, games are told apart as before: a bracketed line in a
        // comment starts none.
        QTest::newRow("past the hundredth, a tag line in a comment starts no game")
            << (manyGames(100) + "[White \"A\"]\n\n1. e4 {a note\n[White \"Not a game\"]\n} *\n\n"
                + gameBytes(102))
            << 100 << qint64(102) << 100 << u"White 100"_s << qint64(998);
        // Movetext may follow the tags with no empty line between; the start line is then the
        // movetext line itself, here 2.
        QTest::newRow("movetext right after the tags")
            << QByteArray("[White \"A\"]\n1. e4 *\n") << 1 << qint64(1) << 1 << u"A"_s << qint64(2);
        QTest::newRow("a blank line among the moves starts no game")
            << (QByteArray("[White \"A\"]\n\n1. e4 e5 2. Nf3 Nc6\n\n3. Bb5 a6 *\n\n")
                + gameBytes(2))
            << 2 << qint64(2) << 2 << u"White 2"_s << qint64(14);
        QTest::newRow("tag section reaching the end is not counted")
            << (gameBytes(1) + "[White \"Late\"]\n") << 1 << qint64(1) << 2 << QString()
            << qint64(0);
        // Moves without tags are one game, blank lines and all, whose players are unknown.
        QTest::newRow("no tag line: one game from the top")
            << tagless << 1 << qint64(1) << 1 << u"?"_s << qint64(1);
        QTest::newRow("moves before the first tags are a game of their own")
            << (QByteArray("\n% a program's note\n") + tagless + "\n" + manyGames(3)) << 4
            << qint64(4) << 1 << u"?"_s << qint64(1);
        // The three tagless lines and one empty line push the tagged games down by four lines, so
        // the third record, White 2, starts at 4 + 10 + 8 = 22.
        QTest::newRow("the game after them is the second")
            << (tagless + "\n" + manyGames(3)) << 4 << qint64(4) << 3 << u"White 2"_s << qint64(22);
        QTest::newRow("numbers against the moves, no tags")
            << QByteArray("1.e4 e5 2.Nf3 *") << 1 << qint64(1) << 1 << u"?"_s << qint64(1);
        QTest::newRow("words and a comment before the first tags are no game")
            << (QByteArray("Games of the club\n{ 1. e4 }\n; 1. d4\n\n") + manyGames(3)) << 3
            << qint64(3) << 1 << u"White 1"_s << qint64(12);
        QTest::newRow("empty file")
            << QByteArray() << 0 << qint64(0) << 1 << QString() << qint64(0);
        QTest::newRow("only empty lines and a comment")
            << QByteArray("\n\n{ nothing here }\n\n") << 0 << qint64(0) << 1 << QString()
            << qint64(0);
        // Bracketed lines in a comment or a side line are no game's tags.
        QTest::newRow("a tag line inside a comment")
            << QByteArray("[White \"A\"]\n\n1. e4 {a note\n[White \"Not a game\"]\n} e5 *\n") << 1
            << qint64(1) << 1 << u"A"_s << qint64(2);
        // A comment opened on the line right after the last tag still hides the bracketed line
        // inside it.
        QTest::newRow("a comment opened on the line that ends the tags")
            << QByteArray("[White \"A\"]\n{a note\n[White \"Not a game\"]\n}\n1. e4 *\n") << 1
            << qint64(1) << 1 << u"A"_s << qint64(2);
        QTest::newRow("a tag line inside a side line")
            << QByteArray("[White \"A\"]\n\n1. e4 (1. d4\n[White \"Not a game\"]\n) e5 *\n") << 1
            << qint64(1) << 1 << u"A"_s << qint64(2);
        // Start lines past 32767 must not wrap.
        QTest::newRow("100th game after line 40000")
            << manyGames(101, 400) << 100 << qint64(101) << 100 << u"White 100"_s
            << qint64(99 * 409 + 8);
    }
    // records is indexed by game number, so record 0 is never filled and its White value stays
    // empty.
    void indexing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(qint64, total);
        QFETCH(int, game);
        QFETCH(QString, white);
        QFETCH(qint64, startLine);
        const Index index = indexOf(bytes);
        QCOMPARE(index.count, count);
        QCOMPARE(index.total, total);
        const IndexRecord &rec = index.records[size_t(game)];
        QCOMPARE(rec.white, white);
        QCOMPARE(rec.startLine, startLine);
        QCOMPARE(index.records[0].white, QString());
        if (white == u"?"_s) {
            // A game without tags: nothing else is known of it but the result its moves end with.
            QCOMPARE(rec.black, u"?"_s);
            QCOMPARE((QStringList{rec.event, rec.date}), (QStringList{QString(), QString()}));
            QCOMPARE(rec.result, u"*"_s);
        }
        // Rows whose second record is gameBytes' second game also check the other tags it writes:
        // event, date, result, round and Black.
        if (count >= 2 && index.records[2].white == u"White 2"_s) {
            const IndexRecord &second = index.records[2];
            QCOMPARE(second.event, u"Club ch"_s);
            QCOMPARE(second.date, u"2024.03.09"_s);
            QCOMPARE(second.result, u"1-0"_s);
            QCOMPARE(second.round, u"2"_s);
            QCOMPARE(second.black, u"Black 2"_s);
        }
    }

    // Each listed game is its White, Black, result and start line joined by single blanks. A game
    // with tags but no Result tag has an empty result, hence the two blanks in A B  3.
    void gamesWithoutTags_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Each game listed: white, black, result and start line.
        QTest::addColumn<QStringList>("games");
        QTest::newRow("two games without tags")
            << QByteArray("1. e4 e5 2. Nf3 1-0\n\n1. d4 d5 0-1\n")
            << QStringList{u"? ? 1-0 1"_s, u"? ? 0-1 3"_s};
        // A result at the end of a line ends the game, so the next line starts another game even
        // with no empty line between.
        QTest::newRow("no empty line between them") << QByteArray("1. e4 e5 1-0\n1. d4 d5 *\n")
                                                    << QStringList{u"? ? 1-0 1"_s, u"? ? * 2"_s};
        QTest::newRow("a game without tags after one with tags")
            << QByteArray("[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n1. e4 e5 1-0\n\n"
                          "1. d4 d5 1/2-1/2\n")
            << QStringList{u"A B 1-0 4"_s, u"? ? 1/2-1/2 7"_s};
        // A line with a blank after its bracket is no tag line: the moves after the result are
        // the next game's, no longer read as the first game's.
        QTest::newRow("tags spoilt by a trailing blank")
            << QByteArray("[White \"A\"]\n[Black \"B\"]\n\n1. e4 *\n\n[White \"C\"] \n\n"
                          "1. d4 d5 0-1\n")
            << QStringList{u"A B  3"_s, u"? ? 0-1 8"_s};
        QTest::newRow("a number against its move begins a game")
            << QByteArray("1.e4 e5 1-0\n\n1.d4 *\n") << QStringList{u"? ? 1-0 1"_s, u"? ? * 3"_s};
        // Moves after the result on the same line start no game, so only one game is listed.
        QTest::newRow("moves after the result on its own line begin nothing")
            << QByteArray("1. e4 e5 1-0 1. d4 d5\n") << QStringList{u"? ? 1-0 1"_s};
        QTest::newRow("words and comments after the result begin nothing")
            << QByteArray("[White \"A\"]\n[Black \"B\"]\n\n1. e4 1-0\n{a note}\nThe end\n")
            << QStringList{u"A B  3"_s};
        // A result inside braces or parentheses ends nothing, so the whole text is one game that
        // ends with *.
        QTest::newRow("a result in a comment or a side line ends nothing")
            << QByteArray("1. e4 {1-0}\ne5 (1... c5 0-1)\n2. Nf3 *\n") << QStringList{u"? ? * 1"_s};
    }
    void gamesWithoutTags()
    {
        // A result ends a game: moves after it, before any tags, are a game of their own,
        // counted alike within the games kept and past them.
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, games);
        const Index index = indexOf(bytes);
        QStringList listed;
        for (int n = 1; n <= index.count; ++n) {
            const IndexRecord &rec = index.records[size_t(n)];
            listed << QStringList{rec.white, rec.black, rec.result, QString::number(rec.startLine)}
                          .join(u' ');
        }
        QCOMPARE(listed, games);
        QCOMPARE(index.total, qint64(games.size()));
        // The same bytes after a hundred games must add the same number of games to total,
        // although no record is kept for any of them.
        const Index past = indexOf(manyGames(100) + bytes);
        QCOMPARE(past.total, qint64(100 + games.size()));
    }

    // Each copy of gameBytes(1, 20) has 29 lines, so the hundredth game's start line is 99 × 29 +
    // 8 = 2879. bytesRead equal to the input size shows that indexing read to the end.
    void indexCountsEveryGameAndKeepsTheFirstHundred()
    {
        // About 50 MB of 100,000 games: every game is counted, and the first hundred are kept.
        const QByteArray one = gameBytes(1, 20);
        QByteArray big;
        // Reserving the whole size first spares repeated growth while about 50 MB are appended.
        big.reserve(one.size() * 100000);
        for (int i = 0; i < 100000; ++i)
            big += one;
        qint64 read = 0;
        const Index index = indexOf(big, &read);
        QCOMPARE(index.count, 100);
        QCOMPARE(index.total, qint64(100000));
        QCOMPARE(read, qint64(big.size()));
        QCOMPARE(index.records[100].startLine, qint64(99 * 29 + 8));
    }

    void gamesPastTheHundredthAreCountedAsListed_data()
    {
        // Games past the ones kept are counted on the file's bytes: the same text tells the
        // games apart alike, within the first hundred and past them.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("games");
        QTest::newRow("tag lines in side lines and comments start no game")
            << QByteArray("[White \"A\"]\n\n1. e4 (1. d4\n[White \"No\"]\n) e5 {a\n[White \"No\"]\n"
                          "} *\n[White \"B\"]\n\n1. d4 *\n")
            << 2;
        // A brace after a semicolon lies in a comment that runs to the line end, and one on a line
        // starting with % lies in an escape line, so neither opens a braced comment that would
        // hide B's tags.
        QTest::newRow("a brace after a semicolon or in an escape line opens no comment")
            << QByteArray("[White \"A\"]\n\n1. e4 ; a { here\n% and { here\ne5 *\n[White \"B\"]\n\n"
                          "1. d4 *\n")
            << 2;
        // The empty line ends the unclosed comment as far as finding games goes, so B's tags after
        // it still start a game.
        QTest::newRow("an empty line in an unclosed comment, then tags")
            << QByteArray("[White \"A\"]\n\n1. e4 {never closed\n\n[White \"B\"]\n\n1. d4 *\n")
            << 2;
        // A bracketed line whose name does not begin with a letter, here %clk, is not taken as the
        // next game's tags even after an empty line in an open comment, so one game is counted.
        QTest::newRow("bracketed commands in a comment after an empty line")
            << QByteArray("[White \"A\"]\n\n1. e4 {a\n\n[%clk 0:01:00]\n} *\n") << 1;
        // The first letter of the tag name takes two bytes in UTF-8 and must still count as a
        // letter for the second game's tags to be found.
        QTest::newRow("UTF-8: a tag name that begins with a letter of two bytes") << QByteArray(
            "[White \"Sch\xC3\xA4"
            "fer\"]\n\n1. e4 {\xC3\xA9t\xC3\xA9}\n*\n[\xC3\x89v\xC3\xA9nement \"x\"]\n\n"
            "1. d4 *\n") << 2;
        // Here the tag name's first letter is one Latin-1 byte, which must count as a letter too.
        QTest::newRow("Latin-1: a tag name that begins with a letter")
            << QByteArray("[White \"A\"]\n\n1. e4 *\n[\xC9v\xE9nement \"x\"]\n\n1. d4 *\n") << 2;
        // The moves after it follow the first game's result: they are a game without tags.
        QTest::newRow("a long line is cut: its tag end is lost")
            << (QByteArray("[White \"A\"]\n\n1. e4 *\n[White \"")
                + QByteArray(LineReader::kMaxLineBytes, 'x') + "\"]\n\n1. d4 *\n")
            << 2;
    }
    // The bytes alone give the expected count, and after a hundred games they must raise total by
    // the same number while count stays at 100.
    void gamesPastTheHundredthAreCountedAsListed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, games);
        const Index first = indexOf(bytes);
        QCOMPARE(first.count, games);
        const Index past = indexOf(manyGames(100) + bytes);
        QCOMPARE(past.count, 100);
        QCOMPARE(past.total, qint64(100 + games));
    }

    // indexGames clears every record before it indexes, including fields the new file never sets,
    // such as timeControl, and records past the new count.
    void newFileClearsEveryRecord()
    {
        Index index;
        index.records[1].timeControl = u"5+0"_s;
        index.records[7].white = u"Old"_s;
        QBuffer buffer;
        buffer.setData(QByteArray("[White \"New\"]\n\n1. e4 *\n"));
        buffer.open(QIODevice::ReadOnly);
        LineReader reader(buffer);
        indexGames(reader, index);
        QCOMPARE(index.count, 1);
        QCOMPARE(index.records[1].white, u"New"_s);
        QCOMPARE(index.records[1].timeControl, QString());
        QCOMPARE(index.records[7].white, QString());
    }

    // Movetext comes back with each kept line ended by a newline, the last line of the file
    // included. Empty lines and lines starting with % are dropped, inside comments and side lines
    // too.
    void movetextOfAGame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("movetext");
        // Each of the three games has two movetext lines, so game 2's text is the extra moves line
        // followed by the line with the result.
        const QByteArray three = manyGames(3, 2);
        QTest::newRow("lines joined, each with its line end")
            << three << 2 << u"1. e4 e5 2. Nf3 Nc6\n1. e4 e5 1-0\n"_s;
        QTest::newRow("runs to the end of the file")
            << QByteArray("[White \"A\"]\n\n1. d4 d5\n2. c4 *") << 1 << u"1. d4 d5\n2. c4 *\n"_s;
        QTest::newRow("no movetext at all") << QByteArray("[White \"A\"]\n\n\n") << 1 << QString();
        // Lone CR line ends are read as line ends, and the text comes back with LF only.
        QTest::newRow("lone CR line ends")
            << QByteArray("[White \"A\"]\r\r1. d4 d5\r2. c4 *\r\r[White \"B\"]\r") << 1
            << u"1. d4 d5\n2. c4 *\n"_s;
        QTest::newRow("escape lines dropped, the moves after them read")
            << QByteArray("[White \"A\"]\n% a program's note\n%another\n\n1. d4 *\n") << 1
            << u"1. d4 *\n"_s;
        QTest::newRow("empty lines inside a comment")
            << QByteArray("[White \"A\"]\n\n1. d4 {a note\n\n[%clk 0:01:00]\n\nends} d5 "
                          "*\n\n[White \"B\"]\n")
            << 1 << u"1. d4 {a note\n[%clk 0:01:00]\nends} d5 *\n"_s;
        QTest::newRow("empty line inside a side line")
            << QByteArray("[White \"A\"]\n\n1. d4 (1. e4\n\ne5) d5 *\n\n[White \"B\"]\n") << 1
            << u"1. d4 (1. e4\ne5) d5 *\n"_s;
        // An empty line among the moves ends nothing: the moves after it are the same game's.
        QTest::newRow("a blank line among the moves")
            << QByteArray("[White \"A\"]\n\n1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. c3 d6 5. O-O f6\n\n"
                          "6. d4 exd4 7. cxd4 Bb6 1-0\n\n[White \"B\"]\n\n1. d4 *\n")
            << 1
            << u"1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. c3 d6 5. O-O f6\n6. d4 exd4 7. cxd4 Bb6 1-0\n"_s;
        QTest::newRow("blank lines before more moves and at the end of the file")
            << QByteArray("[White \"A\"]\n\n1. d4 d5\n\n\n2. c4 *\n\n\n") << 1
            << u"1. d4 d5\n2. c4 *\n"_s;
        // A game without tags starts at the top, and its empty line among the moves does not end
        // it; B's tags do.
        const QByteArray taglessFirst = "1. e4 e5\n\n2. Nf3 *\n\n[White \"B\"]\n\n1. d4 *\n";
        QTest::newRow("a game without tags, read from the top")
            << taglessFirst << 1 << u"1. e4 e5\n2. Nf3 *\n"_s;
        QTest::newRow("the game after one without tags") << taglessFirst << 2 << u"1. d4 *\n"_s;
        // Without tags, the result 1-0 ends the first game, and the next line starts the second.
        const QByteArray twoTagless = "1. e4 e5\n2. Nf3 1-0\n\n1. d4 d5 0-1\n";
        QTest::newRow("a game without tags ends at its result")
            << twoTagless << 1 << u"1. e4 e5\n2. Nf3 1-0\n"_s;
        QTest::newRow("the game without tags after a result")
            << twoTagless << 2 << u"1. d4 d5 0-1\n"_s;
        // B's tag line ends game A even with no empty line before it.
        QTest::newRow("the next game's tags end it without an empty line")
            << QByteArray("[White \"A\"]\n1. d4 d5 *\n[White \"B\"]\n\n1. e4 *\n") << 1
            << u"1. d4 d5 *\n"_s;
        QTest::newRow("a tag line inside a comment belongs to it")
            << QByteArray("[White \"A\"]\n\n1. e4 {a note\n[White \"X\"]\n} e5 *\n\n"
                          "[White \"B\"]\n\n1. d4 *\n")
            << 2 << u"1. d4 *\n"_s;
        QTest::newRow("a brace in a line comment opens nothing")
            << QByteArray("[White \"A\"]\n1. e4 ; a { here\n[White \"B\"]\n1. d4 *\n") << 2
            << u"1. d4 *\n"_s;
        // The unclosed comment stops at B's tags, and the empty line inside it is dropped, so only
        // the line that opened the comment is left.
        QTest::newRow("an unclosed comment ends at the next game's tags")
            << QByteArray("[White \"A\"]\n\n1. d4 {open\n\n[White \"B\"]\n\n1. e4 *\n") << 1
            << u"1. d4 {open\n"_s;
    }
    // The bytes are written to a file in a temporary folder because indexFile and readGameMovetext
    // take a path; the start line comes from the index, so the two calls must agree on line
    // numbers.
    void movetextOfAGame()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, game);
        QFETCH(QString, movetext);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        Index index;
        QVERIFY(indexFile(path, index));
        QString text;
        QVERIFY(readGameMovetext(path, index.records[size_t(game)].startLine, text));
        QCOMPARE(text, movetext);
    }

    // When the file cannot be opened, both calls return false and still reset their output: count
    // to 0 and the text to empty.
    void missingFile()
    {
        Index index;
        index.count = 3;
        QVERIFY(!indexFile(u"/no/such/file.pgn"_s, index));
        QCOMPARE(index.count, 0);
        QString text = u"old"_s;
        QVERIFY(!readGameMovetext(u"/no/such/file.pgn"_s, 1, text));
        QCOMPARE(text, QString());
    }

    void movetext_data()
    {
        // Final positions worked out by hand, square by square.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<int>("played"); // half-moves the movement rules make of them
        QTest::addColumn<QString>("final");
        // stopToken is the token reading stopped on: a result, a token it could not take, or empty
        // when the text ran out. complete is false in these rows where the stop is on a token such
        // as Vxc4, -- or 201.
        QTest::addColumn<QString>("stopToken");
        QTest::addColumn<bool>("complete");
        const QString fourKnights = u"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"_s;
        const QString kingsPawns = u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s;
        const QStringList knights = words(u"e4 e5 Nf3 Nc6"_s);
        // The placement field of the start FEN, the part before its first blank, serves as the
        // final position for rows where nothing is played.
        const QString start = fentext::kStart.first(fentext::kStart.indexOf(u' ')).toString();
        QTest::newRow("two full moves")
            << u"1. e4 e5 2. Nf3 Nc6 1-0 "_s << knights << 4 << fourKnights << u"1-0"_s << true;
        QTest::newRow("ends on White's move")
            << u"1. d4 d5 2. c4 * "_s << words(u"d4 d5 c4"_s) << 3
            << u"rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR"_s << u"*"_s << true;
        // Without a result the text ends after the last move, so stopToken is empty and reading
        // counts as complete.
        QTest::newRow("no result: the last move is read")
            << u"1. d4 d5 2. c4\n"_s << words(u"d4 d5 c4"_s) << 3
            << u"rnbqkbnr/ppp1pppp/8/3p4/2PP4/8/PP2PPPP/RNBQKBNR"_s << QString() << true;
        QTest::newRow("comment on one line") << u"1. e4 {best by test} e5 * "_s << words(u"e4 e5"_s)
                                             << 2 << kingsPawns << u"*"_s << true;
        // Braces may span lines and empty lines, and a semicolon hides the rest of its line,
        // braces included; the {Before} comment ahead of the first move number is skipped.
        QTest::newRow("comments over several lines, and ; to the line end")
            << u"{Before} 1. d4 {a comment\nover\n\nlines} d5 ; rest {not a comment\n2. c4 ;x\ne6 *"_s
            << words(u"d4 d5 c4 e6"_s) << 4 << u"rnbqkbnr/ppp2ppp/4p3/3p4/2PP4/8/PP2PPPP/RNBQKBNR"_s
            << u"*"_s << true;
        // Glyphs such as !, ?!, $14 and the lone +- or = are passed over, whether they stand apart
        // or stick to the move, and only the moves are kept.
        QTest::newRow("glyphs and suffixes")
            << u"1. e4! $1 c5?! $6 2. Nf3!! d6?? 3. d4!? cxd4 $14 4. Nxd4$1 +- Nf6 = *"_s
            << words(u"e4 c5 Nf3 d6 d4 cxd4 Nxd4 Nf6"_s) << 8
            << u"rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R"_s << u"*"_s << true;
        QTest::newRow("a side line, then Black's move numbered")
            << u"1. e4 e5 2. Nf3 (2. f4 exf4 3. Nf3) 2... Nc6 *"_s << knights << 4 << fourKnights
            << u"*"_s << true;
        QTest::newRow("nested side lines")
            << u"1. e4 e5 (1... c5 2. Nf3 (2. c3 d5 (2... Nf6 3. e5)) 2... d6) 2. Nf3 Nc6 *"_s
            << knights << 4 << fourKnights << u"*"_s << true;
        // A closing parenthesis with no side line open is passed over.
        QTest::newRow("side lines against the moves, a stray parenthesis")
            << u"1.e4 e5(1...c5 2.Nf3)2.Nf3) Nc6 *"_s << knights << 4 << fourKnights << u"*"_s
            << true;
        QTest::newRow("dots on their own, Black's move after a comment")
            << u"1. e4 {c} 1... e5 2. Nf3 {c} 2. ... Nc6 *"_s << knights << 4 << fourKnights
            << u"*"_s << true;
        QTest::newRow("a result inside a comment and a side line")
            << u"1. f3 e5 (1... d5 2. e4 1-0) 2. g4 {0-1 is near} Qh4#\n{White checkmated} 0-1\n"_s
            << words(u"f3 e5 g4 Qh4#"_s) << 4
            << u"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR"_s << u"0-1"_s << true;
        // Castling written with zeros comes back as O-O.
        QTest::newRow("castling with zeros, numbers against the moves")
            << u"1.e4 e5 2.Nf3 Nc6 3.Bc4 Bc5 4.0-0 Nf6 5.d3 0-0 *"_s
            << words(u"e4 e5 Nf3 Nc6 Bc4 Bc5 O-O Nf6 d3 O-O"_s) << 10
            << u"r1bq1rk1/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQ1RK1"_s << u"*"_s << true;
        // An unclosed comment swallows everything after it, the result too, yet reading counts as
        // complete with no stop token.
        QTest::newRow("an unclosed comment runs to the end")
            << u"1. e4 e5 {never closed 2. Nf3 Nc6 *"_s << words(u"e4 e5"_s) << 2 << kingsPawns
            << QString() << true;
        QTest::newRow("a token that is no move ends reading")
            << u"1. e4 e5 2. Vxc4 Nc6 *"_s << words(u"e4 e5"_s) << 2 << kingsPawns << u"Vxc4"_s
            << false;
        QTest::newRow("a null move ends reading") << u"1. e4 e5 2. -- Nc6 *"_s << words(u"e4 e5"_s)
                                                  << 2 << kingsPawns << u"--"_s << false;
        // parseMovetext takes Ke3 as a move, but the replay plays only two half-moves and stops
        // there, so the final position is the one after e5.
        QTest::newRow("a move that cannot be played is read, and the replay stops there")
            << u"1. e4 e5 2. Ke3 Nc6 *"_s << words(u"e4 e5 Ke3 Nc6"_s) << 2 << kingsPawns << u"*"_s
            << true;
        // Jumping from move 1 to move 3 leaves both half-moves of move 2 empty; halfMoves keeps
        // the gaps as empty strings, and the replay stops at the first of them.
        QTest::newRow("a missing move stops the replay")
            << u"1. e4 e5 3. Nf3 *"_s
            << QStringList{u"e4"_s, u"e5"_s, QString(), QString(), u"Nf3"_s} << 2 << kingsPawns
            << u"*"_s << true;
        // A move number above 200 stops reading at the number itself, and the moves before it stay
        // read.
        QTest::newRow("move number past 200") << u"1. e4 e5 201. Nf3 Nf6 * "_s << words(u"e4 e5"_s)
                                              << 2 << kingsPawns << u"201."_s << false;
        QTest::newRow("extra blanks between tokens")
            << u"1.   e4    e5   *  "_s << words(u"e4 e5"_s) << 2 << kingsPawns << u"*"_s << true;
        // Empty text gives no moves, no stop token and the start position.
        QTest::newRow("empty text")
            << QString() << QStringList{} << 0 << start << QString() << true;
        QTest::newRow("only a result") << u"*"_s << QStringList{} << 0 << start << u"*"_s << true;
    }
    // replayGame runs on a fresh BoardState and PlayState, so its ply count and final placement
    // come from these moves alone.
    void movetext()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, moves);
        QFETCH(int, played);
        QFETCH(QString, final);
        QFETCH(QString, stopToken);
        QFETCH(bool, complete);
        const Moves read = parseMovetext(text);
        QCOMPARE(halfMoves(read), moves);
        QCOMPARE(read.stopToken, stopToken);
        QCOMPARE(read.complete(), complete);
        BoardState state;
        PlayState play;
        QCOMPARE(replay::replayGame(state, play, halfMoves(read)).plies, played);
        QCOMPARE(fentext::placement(state.board()), final);
    }

    // texts is indexed by move number, with White's text at 0 and Black's at 1; lastColumn is 0
    // for White and 1 for Black.
    void moveNumbersPlaceTheMoves_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("move");
        QTest::addColumn<QStringList>("texts"); // White's and Black's of that move
        QTest::addColumn<int>("lastMoveNo");
        QTest::addColumn<int>("lastColumn");
        // 12... after a comment puts h6 as Black's move 12, beside White's h3.
        QTest::newRow("12... puts Black's move of 12") << u"11. a3 a6 12. h3 {c} 12... h6 *"_s << 12
                                                       << QStringList{u"h3"_s, u"h6"_s} << 12 << 1;
        // An unnumbered move after Black's goes to White's next move: Nf3 lands in move 2, column
        // 0.
        QTest::newRow("a move after Black's follows as White's next")
            << u"1. e4 e5 Nf3 *"_s << 2 << QStringList{u"Nf3"_s, QString()} << 2 << 0;
        QTest::newRow("12. puts White's move of 12")
            << u"12. h3 *"_s << 12 << QStringList{u"h3"_s, QString()} << 12 << 0;
    }
    void moveNumbersPlaceTheMoves()
    {
        QFETCH(QString, text);
        QFETCH(int, move);
        QFETCH(QStringList, texts);
        QFETCH(int, lastMoveNo);
        QFETCH(int, lastColumn);
        const Moves read = parseMovetext(text);
        const auto &cell = read.texts[size_t(move)];
        QCOMPARE((QStringList{cell[0], cell[1]}), texts);
        QCOMPARE(read.lastMoveNo, lastMoveNo);
        QCOMPARE(read.lastColumn, lastColumn);
    }

    void twoHundredMovesAndNoMore_data()
    {
        QTest::addColumn<QString>("after"); // what follows Black's 200th move
        QTest::addColumn<QString>("stopToken");
        QTest::newRow("numbered") << u"201. Nf3 *"_s << u"201."_s;
        QTest::newRow("not numbered") << u"Nf3 *"_s << u"Nf3"_s;
    }
    void twoHundredMovesAndNoMore()
    {
        QFETCH(QString, after);
        QFETCH(QString, stopToken);
        QString text;
        const QStringList cycle{u"Nf3"_s, u"Nf6"_s, u"Ng1"_s, u"Ng8"_s};
        // For move n, White plays cycle[(2n-2) % 4] and Black plays cycle[(2n-1) % 4], so every
        // move is legal, the start position comes back after each even move, and move 200 is Ng1
        // Ng8.
        for (int n = 1; n <= 200; ++n)
            text += u"%1. %2 %3 "_s.arg(n).arg(cycle[(2 * n - 2) % 4], cycle[(2 * n - 1) % 4]);
        // Whether the 201st move is numbered or not, reading stops with MoveNumberOutOfRange on
        // that token and keeps move 200 whole.
        const Moves read = parseMovetext(text + after);
        QCOMPARE(read.stop, Moves::Stop::MoveNumberOutOfRange);
        QCOMPARE(read.stopToken, stopToken);
        QCOMPARE(read.lastMoveNo, 200);
        QCOMPARE(read.lastColumn, 1);
        QCOMPARE(read.texts[200][1], u"Ng8"_s);
    }

    // Tokens for pawn, piece, castling and drop moves pass; a token with an unknown first letter,
    // a lone piece letter or a leading bracket does not.
    void looksLikeMove_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("move");
        QTest::newRow("pawn") << u"e4"_s << true;
        QTest::newRow("pawn takes") << u"exd5"_s << true;
        QTest::newRow("piece") << u"Nf3"_s << true;
        QTest::newRow("piece with a file") << u"Nbd7"_s << true;
        QTest::newRow("castling") << u"O-O-O"_s << true;
        QTest::newRow("drop") << u"N@f3"_s << true;
        QTest::newRow("pawn drop") << u"P@e5"_s << true;
        QTest::newRow("no piece letter") << u"Vxc4"_s << false;
        QTest::newRow("one letter") << u"N"_s << false;
        QTest::newRow("bracket") << u"[%clk"_s << false;
    }
    void looksLikeMove()
    {
        QFETCH(QString, token);
        QFETCH(bool, move);
        QCOMPARE(pgnreader::looksLikeMove(token), move);
    }

    // A FEN tag, SetUp 1 or a Variant other than standard gives notReadReason a reason. SetUp 0,
    // and a Standard variant even under a lower-case tag name, leave it empty.
    void setUpGamesAndVariantsAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("tags");
        QTest::addColumn<bool>("read");
        QTest::newRow("no such tag") << QByteArray("[White \"A\"]\n") << true;
        QTest::newRow("a FEN tag") << QByteArray(
            "[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2\"]\n")
                                   << false;
        QTest::newRow("SetUp 1 alone") << QByteArray("[SetUp \"1\"]\n") << false;
        QTest::newRow("SetUp 0") << QByteArray("[SetUp \"0\"]\n") << true;
        QTest::newRow("crazyhouse") << QByteArray("[Variant \"crazyhouse\"]\n") << false;
        QTest::newRow("Chess960") << QByteArray("[Variant \"chess 960\"]\n") << false;
        QTest::newRow("standard chess named") << QByteArray("[variant \"Standard\"]\n") << true;
    }
    void setUpGamesAndVariantsAreNotRead()
    {
        QFETCH(QByteArray, tags);
        QFETCH(bool, read);
        // The tags under test come first, then Black and a one-move movetext, so the index holds
        // exactly one record to ask about.
        const Index index = indexOf(tags + "[Black \"B\"]\n\n1. e4 *\n");
        QCOMPARE(index.count, 1);
        QCOMPARE(notReadReason(index.records[1]).isEmpty(), read);
    }

    void hugeGameIsBounded_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("one line") << true;
        QTest::newRow("many lines") << false;
    }
    void hugeGameIsBounded()
    {
        // A game whose movetext goes on well past the bound: a few moves, then a comment that
        // never ends. Reading keeps the moves and stops at the bound, at a blank.
        QFETCH(bool, oneLine);
        // Each filler word ends in a blank or a line end, so a cut made at a blank leaves the text
        // ending in a whole word.
        const QByteArray word = oneLine ? QByteArray("note ") : QByteArray(200, 'n') + '\n';
        QByteArray bytes = "[White \"A\"]\n\n1. e4 e5 2. Nf3 Nc6 {";
        // The filler runs 100000 bytes past kMaxMovetext, inside a comment that only closes at the
        // very end.
        const qsizetype target = pgnreader::kMaxMovetext + 100000;
        bytes.reserve(target + 16);
        while (bytes.size() < target)
            bytes += word;
        bytes += "} 3. Bb5 *\n";
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        LineReader reader(buffer);
        skipToLine(reader, 3);
        bool cut = false;
        const QString text = readMovetext(reader, &cut);
        QVERIFY(cut);
        QVERIFY(text.size() <= pgnreader::kMaxMovetext);
        // The cut loses less than one word to the bound: the kept length lies within one word's
        // size below kMaxMovetext.
        QVERIFY(text.size() > pgnreader::kMaxMovetext - word.size());
        QVERIFY(text.endsWith(oneLine ? u"note "_s : u"n\n"_s));
        // The moves before the open comment still parse from the cut text.
        QCOMPARE(halfMoves(parseMovetext(text)), words(u"e4 e5 Nf3 Nc6"_s));
        // Just under the bound, the game is read whole.
        QBuffer small;
        // The comment fills half the bound, so the whole game fits, and cut, left true above, must
        // be set back to false.
        small.setData("1. e4 {" + QByteArray(pgnreader::kMaxMovetext / 2, 'n') + "} e5 *\n");
        small.open(QIODevice::ReadOnly);
        LineReader smallReader(small);
        const QString whole = readMovetext(smallReader, &cut);
        QVERIFY(!cut);
        QCOMPARE(halfMoves(parseMovetext(whole)), words(u"e4 e5"_s));
    }

    void realFilesIndex_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("game");
        QTest::addColumn<QStringList>("tags"); // white, black, event, date, result
        for (const RealFile &f : realFiles())
            QTest::newRow(f.caseName) << f.file << f.count << f.game << f.tags;
    }

    // Start lines must rise strictly from game to game, the first above record 0's, and every
    // game's movetext must read and parse; the parse result itself is not checked here.
    void realFilesIndex()
    {
        if (!realDataPresent())
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        QFETCH(QString, file);
        QFETCH(int, count);
        QFETCH(int, game);
        QFETCH(QStringList, tags);
        Index index;
        QVERIFY(indexFile(realDataFile(file), index));
        QCOMPARE(index.count, count);
        const IndexRecord &rec = index.records[size_t(game)];
        QCOMPARE((QStringList{rec.white, rec.black, rec.event, rec.date, rec.result}), tags);
        for (int n = 1; n <= count; ++n) {
            QVERIFY(index.records[size_t(n)].startLine > index.records[size_t(n - 1)].startLine);
            // Every game's movetext reads to its end without trouble.
            QString text;
            QVERIFY(readGameMovetext(realDataFile(file), index.records[size_t(n)].startLine, text));
            parseMovetext(text);
        }
    }

    void everyRealFileIsListed()
    {
        // A file added to the folder gets its row above.
        if (!realDataPresent())
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        QStringList listed;
        for (const RealFile &f : realFiles())
            listed << f.file;
        listed.sort();
        // The folder's .pgn files come back sorted by name and are compared with the sorted rows,
        // so a file without a row and a row without a file both fail.
        QCOMPARE(QDir(realDataFile(QString())).entryList({u"*.pgn"_s}, QDir::Files, QDir::Name),
                 listed);
    }

    void everyRealGameReadsItsMainLine_data()
    {
        QTest::addColumn<QString>("file");
        for (const RealFile &f : realFiles())
            QTest::newRow(f.caseName) << f.file;
    }
    void everyRealGameReadsItsMainLine()
    {
        // Each game's main line as read here is the one another reader (pgnmoves.h) finds in the
        // file, and every move of it plays through the movement rules, except where a file was
        // written broken on purpose; games from a set-up position or of a variant are not read.
        if (!realDataPresent())
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        QFETCH(QString, file);
        // Where a deliberately broken game's main line ends: the game, the half-moves played,
        // and where reading stops.
        struct Broken
        {
            QString file;
            int game;
            int played;
            QString stopToken;
        };
        const QList<Broken> broken = {
            {u"ictk-test_annotation.pgn"_s, 16, 1, u"RR"_s},
            {u"ictk-test_bad.pgn"_s, 1, 28, u"Vxc4"_s},
            {u"ictk-test_bad.pgn"_s, 2, 41, QString()},
            {u"pychess-badpgn.pgn"_s, 1, 0, u"g"_s},
            {u"raptor-malformed.pgn"_s, 2, 0, u"[PlyCount"_s},
        };
        Index index;
        QVERIFY(indexFile(realDataFile(file), index));
        for (int n = 1; n <= index.count; ++n) {
            const IndexRecord &rec = index.records[size_t(n)];
            // A game with a reason not to be read is skipped, but such games may appear only in
            // files whose names contain 960, fenSetup or -zh.
            if (!notReadReason(rec).isEmpty()) {
                QVERIFY2(file.contains(u"960"_s) || file.contains(u"fenSetup"_s)
                             || file.contains(u"-zh"_s),
                         qPrintable(u"game %1"_s.arg(n)));
                continue;
            }
            QString text;
            // cut starts true, so the check shows that readGameMovetext cleared it.
            bool cut = true;
            QVERIFY(readGameMovetext(realDataFile(file), rec.startLine, text, &cut));
            QVERIFY(!cut);
            const Moves moves = parseMovetext(text);
            BoardState state;
            PlayState play;
            const replay::Result played = replay::replayGame(state, play, halfMoves(moves));
            // A broken game is found by file and game number, and only its plies played and its
            // stop token are checked.
            const auto it = std::find_if(broken.begin(), broken.end(), [&](const Broken &b) {
                return b.file == file && b.game == n;
            });
            const QString where = u"game %1: %2"_s.arg(n).arg(halfMoves(moves).join(u' '));
            if (it != broken.end()) {
                QCOMPARE(played.plies, it->played);
                QCOMPARE(moves.stopToken, it->stopToken);
                continue;
            }
            // Every other game must read complete, play all of its half-moves, match the other
            // reader's main line and end on the same placement.
            QVERIFY2(moves.complete(), qPrintable(where));
            QCOMPARE(played.plies, int(halfMoves(moves).size()));
            // The main line as another reader finds it in the same text.
            const QStringList reference = pgnmoves::gamesOf(text).value(0).moves;
            QVERIFY2(halfMoves(moves) == reference,
                     qPrintable(where + u" / "_s + reference.join(u' ')));
            // The final placements are compared as FEN placement text, so the board after replay
            // must match the last position that the reference moves produce.
            QCOMPARE(fentext::placement(state.board()),
                     fentext::placement(gamepositions::positionsOf(reference).constLast()));
        }
    }
};

// Runs the tests without creating a QApplication; nothing here needs one.
QTEST_APPLESS_MAIN(TestPgnReader)
#include "tst_pgnreader.moc"
