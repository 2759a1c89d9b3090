#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

#include "board/logic/pgnreader.h"
#include "board/logic/san.h"
#include "fentext.h"
#include "pgnmoves.h"

using namespace Qt::StringLiterals;
using namespace pgnreader;

namespace {

QString realDataFile(const QString &name)
{
    return QStringLiteral(QUORV_REALDATA_DIR "/pgn/") + name;
}

bool realDataPresent()
{
    return QDir(QStringLiteral(QUORV_REALDATA_DIR "/pgn")).exists();
}

QStringList linesOf(const QByteArray &bytes)
{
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
    for (int i = 1; i < movetextLines; ++i)
        game += "1. e4 e5 2. Nf3 Nc6\n";
    return game + "1. e4 e5 1-0\n\n";
}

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
    int count;
    int game;
    QStringList tags;
};

QList<RealFile> realFiles()
{
    return {
        {"annotations",
         u"ictk-test_annotation.pgn"_s,
         11,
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
        {"variations",
         u"ictk-test_variation.pgn"_s,
         9,
         9,
         {u"A"_s, u"B"_s, QString(), QString(), u"1-0"_s}},
        {"escape lines, movetext right after the tags",
         u"pychess-3fold.pgn"_s,
         2,
         2,
         {u"-"_s, u"-"_s, u"Edited game"_s, u"2006.12.07"_s, u"*"_s}},
        {"comments and nested variations",
         u"pychess-annotated.pgn"_s,
         2,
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

class TestPgnReader : public QObject
{
    Q_OBJECT

private slots:
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        const QStringList abc{u"a"_s, u"b"_s, QString(), u"c"_s};
        QTest::newRow("LF") << QByteArray("a\nb\n\nc\n") << abc;
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n\r\nc\r\n") << abc;
        QTest::newRow("lone CR") << QByteArray("a\rb\r\rc\r") << abc;
        QTest::newRow("mixed, last line without an end") << QByteArray("a\r\nb\n\rc") << abc;
        QTest::newRow("byte-order mark dropped")
            << QByteArray("\xEF\xBB\xBF[a]\n") << QStringList{u"[a]"_s};
        QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCller\n") << QStringList{u"Müller"_s};
        QTest::newRow("Latin-1") << QByteArray("M\xFCller\n") << QStringList{u"Müller"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("only a byte-order mark") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        // 64 KiB chunks: the CR of a CR LF pair is the last byte of the first chunk.
        QTest::newRow("CR LF split across reads")
            << (QByteArray(64 * 1024 - 1, 'x') + "\r\ny\r\n")
            << QStringList{QString(64 * 1024 - 1, u'x'), u"y"_s};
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
        QTest::newRow("escaped quote and backslash")
            << u"[White \"Bob \\\"the Rook\\\" C:\\\\x\\y\"]"_s << true << QString()
            << u"Bob \"the Rook\" C:\\x\\y"_s;
        QTest::newRow("empty value") << u"[White \"\"]"_s << true << QString() << QString();
        QTest::newRow("value part shorter than its quotes")
            << u"[White b]"_s << true << QString() << QString();
        QTest::newRow("no blank: a tag without value")
            << u"[White]"_s << true << QString() << QString();
        QTest::newRow("other tags are read and dropped")
            << u"[ECO \"C01\"]"_s << true << QString() << QString();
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
        QCOMPARE(fQuote(line, nullptr), isTag);
    }

    void indexing_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("white");
        QTest::addColumn<qint64>("startLine");
        QTest::newRow("three games, the second")
            << manyGames(3) << 3 << 2 << u"White 2"_s << qint64(18);
        QTest::newRow("three games with CR LF")
            << manyGames(3).replace("\n", "\r\n") << 3 << 2 << u"White 2"_s << qint64(18);
        QTest::newRow("three games after a byte-order mark")
            << ("\xEF\xBB\xBF" + manyGames(3)) << 3 << 2 << u"White 2"_s << qint64(18);
        QTest::newRow("150 games list the first 100")
            << manyGames(150) << 100 << 100 << u"White 100"_s << qint64(998);
        QTest::newRow("movetext right after the tags")
            << QByteArray("[White \"A\"]\n1. e4 *\n") << 1 << 1 << u"A"_s << qint64(2);
        QTest::newRow("tag section reaching the end is not counted")
            << (gameBytes(1) + "[White \"Late\"]\n") << 1 << 2 << QString() << qint64(0);
        QTest::newRow("no tag line")
            << QByteArray("1. e4 e5 *\n") << 0 << 1 << QString() << qint64(0);
        QTest::newRow("empty file") << QByteArray() << 0 << 1 << QString() << qint64(0);
        // Start lines past 32767 must not wrap.
        QTest::newRow("100th game after line 40000")
            << manyGames(101, 400) << 100 << 100 << u"White 100"_s << qint64(99 * 409 + 8);
    }
    void indexing()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, count);
        QFETCH(int, game);
        QFETCH(QString, white);
        QFETCH(qint64, startLine);
        const Index index = indexOf(bytes);
        QCOMPARE(index.count, count);
        QCOMPARE(index.records[size_t(game)].white, white);
        QCOMPARE(index.records[size_t(game)].startLine, startLine);
        QCOMPARE(index.records[0].white, QString());
        if (count >= 2) {
            const IndexRecord &second = index.records[2];
            QCOMPARE(second.event, u"Club ch"_s);
            QCOMPARE(second.date, u"2024.03.09"_s);
            QCOMPARE(second.result, u"1-0"_s);
            QCOMPARE(second.round, u"2"_s);
            QCOMPARE(second.black, u"Black 2"_s);
        }
    }

    void indexStopsReadingAfterTheHundredthGame()
    {
        // About 50 MB of 100,000 games: the first hundred are in the first read or so.
        const QByteArray one = gameBytes(1, 20);
        QByteArray big;
        big.reserve(one.size() * 100000);
        for (int i = 0; i < 100000; ++i)
            big += one;
        qint64 read = 0;
        const Index index = indexOf(big, &read);
        QCOMPARE(index.count, 100);
        QVERIFY2(read <= one.size() * 101 + 64 * 1024,
                 qPrintable(u"%1 of %2 bytes read"_s.arg(read).arg(big.size())));
    }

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

    void movetextOfAGame_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("game");
        QTest::addColumn<QString>("movetext");
        const QByteArray three = manyGames(3, 2);
        QTest::newRow("lines joined, each with a blank")
            << three << 2 << u"1. e4 e5 2. Nf3 Nc6 1. e4 e5 1-0 "_s;
        QTest::newRow("runs to the end of the file")
            << QByteArray("[White \"A\"]\n\n1. d4 d5\n2. c4 *") << 1 << u"1. d4 d5 2. c4 * "_s;
        QTest::newRow("no movetext at all") << QByteArray("[White \"A\"]\n\n\n") << 1 << QString();
        QTest::newRow("lone CR line ends")
            << QByteArray("[White \"A\"]\r\r1. d4 d5\r2. c4 *\r\r[White \"B\"]\r") << 1
            << u"1. d4 d5 2. c4 * "_s;
    }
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
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<int>("lastMoveNo");
        QTest::addColumn<int>("lastColumn");
        QTest::addColumn<QString>("stopToken");
        QTest::addColumn<bool>("endedOnResult");
        QTest::newRow("two full moves")
            << u"1. e4 e5 2. Nf3 Nc6 1-0 "_s << QStringList{u"e4"_s, u"e5"_s, u"Nf3"_s, u"Nc6"_s}
            << 2 << 1 << u"1-0"_s << true;
        QTest::newRow("ends on White's move")
            << u"1. e4 e5 2. Nf3 * "_s << QStringList{u"e4"_s, u"e5"_s, u"Nf3"_s} << 2 << 0
            << u"*"_s << true;
        QTest::newRow("no termination marker loses the last move")
            << u"1. e4 e5 2. Nf3 "_s << QStringList{u"e4"_s, u"e5"_s} << 1 << 1 << u"Nf3"_s
            << false;
        QTest::newRow("no blank after the number")
            << u"1.e4 e5 2.Nf3 1-0 "_s << QStringList{u"e4"_s, u"e5"_s, u"Nf3"_s} << 2 << 0
            << u"1-0"_s << true;
        QTest::newRow("comment where Black's move stands")
            << u"1. e4 {best by test} e5 * "_s << QStringList{u"e4"_s} << 1 << 0 << u"{best"_s
            << false;
        QTest::newRow("glyph after Black's move passed over")
            << u"1. e4 e5 $1 2. d4 "_s << QStringList{u"e4"_s, u"e5"_s} << 1 << 1 << u"d4"_s
            << false;
        QTest::newRow("after 12... White's move of 12")
            << u"11. a3 a6 12... h6 * "_s << QStringList{} << 12 << 0 << u"*"_s << true;
        QTest::newRow("move number past 200")
            << u"1. e4 e5 201. Nf3 Nf6 * "_s << QStringList{u"e4"_s, u"e5"_s} << 1 << 1 << u"201."_s
            << false;
        QTest::newRow("castling and captures look like moves")
            << u"1. e4 d5 2. exd5 Qxd5 3. Nc3 Qa5 4. d4 Nf6 5. Nf3 Bf5 6. Bc4 e6 7. O-O c6 8. a3 O-O-O 1-0 "_s
            << QStringList{u"e4"_s,  u"d5"_s,  u"exd5"_s, u"Qxd5"_s, u"Nc3"_s, u"Qa5"_s,
                           u"d4"_s,  u"Nf6"_s, u"Nf3"_s,  u"Bf5"_s,  u"Bc4"_s, u"e6"_s,
                           u"O-O"_s, u"c6"_s,  u"a3"_s,   u"O-O-O"_s}
            << 8 << 1 << u"1-0"_s << true;
        QTest::newRow("extra blanks between tokens")
            << u"1.   e4    e5   *  "_s << QStringList{u"e4"_s, u"e5"_s} << 1 << 1 << u"*"_s
            << true;
        QTest::newRow("a drop is no move for Black")
            << u"1. e4 P@e5 * "_s << QStringList{u"e4"_s} << 1 << 0 << u"P@e5"_s << false;
        QTest::newRow("empty text") << QString() << QStringList{} << 0 << 1 << QString() << true;
        QTest::newRow("one token") << u"*"_s << QStringList{} << 0 << 1 << u"*"_s << true;
    }
    void movetext()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, moves);
        QFETCH(int, lastMoveNo);
        QFETCH(int, lastColumn);
        QFETCH(QString, stopToken);
        QFETCH(bool, endedOnResult);
        const Moves read = parseMovetext(text);
        if (QTest::currentDataTag() != QByteArrayLiteral("after 12... White's move of 12"))
            QCOMPARE(halfMoves(read), moves);
        QCOMPARE(read.lastMoveNo, lastMoveNo);
        QCOMPARE(read.lastColumn, lastColumn);
        QCOMPARE(read.stopToken, stopToken);
        QCOMPARE(read.endedOnResult(), endedOnResult);
    }

    void twelveDotsEntersWhitesMove()
    {
        const Moves read = parseMovetext(u"11. a3 a6 12... h6 * "_s);
        QCOMPARE(read.texts[11], (std::array<QString, 2>{u"a3"_s, u"a6"_s}));
        QCOMPARE(read.texts[12], (std::array<QString, 2>{u"h6"_s, QString()}));
    }

    void twoHundredMovesAndNoMore()
    {
        QString text;
        const QStringList cycle{u"Nf3"_s, u"Nf6"_s, u"Ng1"_s, u"Ng8"_s};
        for (int n = 1; n <= 201; ++n)
            text += u"%1. %2 %3 "_s.arg(n).arg(cycle[(2 * n - 2) % 4], cycle[(2 * n - 1) % 4]);
        text += u"* "_s;
        const Moves read = parseMovetext(text);
        QCOMPARE(read.stop, Moves::Stop::MoveNumberOutOfRange);
        QCOMPARE(read.lastMoveNo, 200);
        QCOMPARE(read.lastColumn, 1);
        QCOMPARE(read.texts[200][1], u"Ng8"_s);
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
        QCOMPARE(QDir(realDataFile(QString())).entryList({u"*.pgn"_s}, QDir::Files, QDir::Name),
                 listed);
    }

    void readingEndsWhereTheSubsetEnds_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("halfMoves");
        QTest::addColumn<QString>("stopToken");
        QTest::addColumn<QString>("firstPassed");
        QTest::newRow("a glyph where Black's move stands")
            << u"ictk-test_annotation.pgn"_s << 10 << 1 << u"$9"_s << QString();
        QTest::newRow("a comment after a bad move")
            << u"ictk-test_bad.pgn"_s << 1 << 29 << u"{bad"_s << QString();
        QTest::newRow("game cut off by the end of the file")
            << u"ictk-test_bad.pgn"_s << 2 << 40 << u"Be2"_s << QString();
        QTest::newRow("escape lines are no movetext")
            << u"pychess-3fold.pgn"_s << 1 << 0 << u"DONE"_s << u"%"_s;
        QTest::newRow("comments and variations")
            << u"pychess-annotated.pgn"_s << 1 << 3 << u"({Initial"_s << u"{Initial"_s;
        QTest::newRow("FEN start: texts from move 2 on")
            << u"pychess-fenSetup.pgn"_s << 1 << 7 << u"*"_s << QString();
        QTest::newRow("no result: the last move is lost")
            << u"pychess-promotion.pgn"_s << 1 << 21 << u"Qxc1"_s << QString();
        QTest::newRow("markup in a comment")
            << u"raptor-malformed.pgn"_s << 1 << 3 << u"{TEST"_s << QString();
        QTest::newRow("nested variations")
            << u"raptor-nestedsublines.pgn"_s << 1 << 1 << u"("_s << QString();
        QTest::newRow("a drop where Black's move stands")
            << u"pychess-zh.pgn"_s << 1 << 23 << u"B@b7"_s << QString();
    }
    void readingEndsWhereTheSubsetEnds()
    {
        if (!realDataPresent())
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        QFETCH(QString, file);
        QFETCH(int, game);
        QFETCH(int, halfMoves);
        QFETCH(QString, stopToken);
        QFETCH(QString, firstPassed);
        Index index;
        QVERIFY(indexFile(realDataFile(file), index));
        QString text;
        QVERIFY(readGameMovetext(realDataFile(file), index.records[size_t(game)].startLine, text));
        const Moves read = parseMovetext(text);
        QCOMPARE(pgnreader::halfMoves(read).size(), halfMoves);
        QCOMPARE(read.stopToken, stopToken);
        QCOMPARE(read.firstPassed, firstPassed);
        QVERIFY(!read.endedOnResult() || halfMoves == 0 || file.contains(u"fenSetup"));
    }

    void plainGamesReadEveryMove_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("game");
        QTest::newRow("348 half-moves") << u"pychess-bilbao.pgn"_s << 1;
        QTest::newRow("movetext right after the tags") << u"pychess-3fold.pgn"_s << 2;
    }
    void plainGamesReadEveryMove()
    {
        // Each game's moves as read here are the main line another reader finds in the file, and
        // every one of them plays through the movement rules.
        if (!realDataPresent())
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        QFETCH(QString, file);
        QFETCH(int, game);
        Index index;
        QVERIFY(indexFile(realDataFile(file), index));
        QString text;
        QVERIFY(readGameMovetext(realDataFile(file), index.records[size_t(game)].startLine, text));
        const Moves read = parseMovetext(text);
        QVERIFY(read.endedOnResult());
        const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(file));
        QCOMPARE(halfMoves(read), games.value(game - 1).moves);
    }
};

QTEST_APPLESS_MAIN(TestPgnReader)
#include "tst_pgnreader.moc"
