/*
 * Checks pgnwriter two ways: against a golden file, and by reading what it wrote back through
 * pgnreader or by splitting gameText into lines. appendGame adds one game's text to a file, and
 * gameText gives that same text. Games come from adjournedGame, a short unfinished game, and
 * longGame, which fills every move slot with the widest move texts so that line wrapping is pushed
 * hardest. The failure cases aim appendGame at targets that cannot be written, one of them through
 * a file-size limit on the process. They then check that the file holding earlier games is
 * unchanged byte for byte and that nothing else was left beside it.
 */
#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "board/logic/pgnreader.h"
#include "session/logic/pgnwriter.h"

using namespace Qt::StringLiterals;

namespace {

// The reply to "moves" of a game adjourned after White's second move, as the move-list parser
// leaves it.
MoveListRec adjournedGame()
{
    MoveListRec game;
    game.Header1 = u"BwanaSlei (1137) vs. mgatto (1336) --- Wed Nov  5, 20:56 PST 2008\r\n"_s;
    game.Header2 = u"Rated blitz match, initial time: 5 minutes, increment: 0 seconds.\r\n"_s;
    game.Site = u"FICS, Fremont, California USA"_s;
    game.White = u"BwanaSlei"_s;
    game.Black = u"mgatto"_s;
    game.WhiteElo = 1137;
    game.BlackElo = 1336;
    game.RawDate = u"Wed Nov  5 2008"_s;
    game.Date = u"2008.11.05"_s;
    game.Time = u"20:56"_s;
    game.Event = u"Rated blitz match"_s;
    game.TimeControl = u"5+0"_s;
    // MoveCount counts full moves, so 1.5 matches the three moves set below: White's and Black's
    // first moves and White's second. Move slots are indexed from 1.
    game.MoveCount = 1.5f;
    game.WhiteMoves[1] = u"e4"_s;
    game.BlackMoves[1] = u"c5"_s;
    game.WhiteMoves[2] = u"Nf3"_s;
    // The end line keeps the server's leading blanks and CRLF; resultOfEndLine shows that gameText
    // trims them and takes the result from the text after the comment.
    game.EndLine = u"      {White lost connection; game adjourned} *\r\n"_s;
    return game;
}

// A game of n full moves whose texts have the widest width moves can have.
MoveListRec longGame(int n)
{
    MoveListRec game = adjournedGame();
    game.MoveCount = float(n);
    for (int i = 1; i <= n; ++i) {
        // Each text is seven or five characters, the widest a move can be. Every third White move
        // is a promoting capture and the rest are queen captures, both with check. Black
        // alternates long castling with a knight move.
        game.WhiteMoves[size_t(i)] = i % 3 ? u"Qh4xe1+"_s : u"exd8=Q+"_s;
        game.BlackMoves[size_t(i)] = i % 2 ? u"O-O-O"_s : u"Nbd7"_s;
    }
    // A known result lets movetextStaysBelowColumn77 match the last movetext line exactly.
    game.EndLine = u"      {Game drawn by repetition} 1/2-1/2\r\n"_s;
    return game;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as an empty byte array, so a missing golden file makes
    // the compare fail instead of the test stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPgnWriter : public QObject
{
    Q_OBJECT

private slots:
    void fetchedListMatchesGoldenFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        // The file does not exist yet, so appendGame must create it; QTemporaryDir removes it when
        // the test ends.
        QVERIFY(pgnwriter::appendGame(path, adjournedGame()));
        QCOMPARE(readAll(path),
                 readAll(QStringLiteral(QUORV_TESTDATA_DIR "/pgn/fetched-game.pgn")));
    }

    void twoSavesAppendTwoGames()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        MoveListRec second = longGame(3);
        second.White = u"Second"_s;
        QVERIFY(pgnwriter::appendGame(path, adjournedGame()));
        QVERIFY(pgnwriter::appendGame(path, second));
        // The file holds the two game texts back to back, encoded as Latin-1, with nothing added
        // between or after them.
        QCOMPARE(readAll(path),
                 (pgnwriter::gameText(adjournedGame()) + pgnwriter::gameText(second)).toLatin1());

        pgnreader::Index index;
        QVERIFY(pgnreader::indexFile(path, index));
        // pgnreader numbers its records from 1, so records[1] is the first game appended and
        // records[2] the second.
        QCOMPARE(index.count, 2);
        QCOMPARE(index.records[1].white, u"BwanaSlei"_s);
        QCOMPARE(index.records[2].white, u"Second"_s);
        QCOMPARE(index.records[2].result, u"1/2-1/2"_s);
    }

    void resultOfEndLine_data()
    {
        QTest::addColumn<QString>("endLine");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("lastLine");
        // Each row gives the raw end line, the Result tag value expected from it, and the last
        // movetext line expected in the output.
        QTest::newRow("comment and result")
            << u"      {Black resigns} 1-0\r\n"_s << u"1-0"_s << u"{Black resigns} 1-0"_s;
        QTest::newRow("no comment: the whole trimmed line")
            << u"      1/2-1/2\r\n"_s << u"1/2-1/2"_s << u"1/2-1/2"_s;
        QTest::newRow("no line end keeps the whole result")
            << u"      {White resigns} 0-1"_s << u"0-1"_s << u"{White resigns} 0-1"_s;
        QTest::newRow("result without line end or comment") << u"1-0"_s << u"1-0"_s << u"1-0"_s;
        // With no result after the comment, the game counts as unfinished: the Result tag becomes
        // "*" and "*" is appended to the comment.
        QTest::newRow("a comment alone is an unfinished game")
            << u"      {Game aborted}\r\n"_s << u"*"_s << u"{Game aborted} *"_s;
        // A null end line still yields a final line, holding "*" alone.
        QTest::newRow("no end line is an unfinished game") << QString() << u"*"_s << u"*"_s;
        // A bare carriage return inside the comment becomes a blank, so the comment stays on one
        // line.
        QTest::newRow("a carriage return inside stays on the line")
            << u"      {Black\rresigns} 1-0\r\n"_s << u"1-0"_s << u"{Black resigns} 1-0"_s;
    }
    void resultOfEndLine()
    {
        QFETCH(QString, endLine);
        QFETCH(QString, result);
        QFETCH(QString, lastLine);
        MoveListRec game = adjournedGame();
        game.EndLine = endLine;
        const QStringList lines = pgnwriter::gameText(game).split(u'\n');
        QVERIFY(lines.contains(u"[Result \""_s + result + u"\"]"_s));
        // gameText ends with the last movetext line and then two line feeds. Splitting on LF
        // therefore leaves that line third from the end, followed by two empty strings, and shows
        // it carries no carriage return.
        QCOMPARE(lines.value(lines.size() - 3), lastLine);
        QCOMPARE(lines.mid(lines.size() - 2), (QStringList{QString(), QString()}));
    }

    void movetextStaysBelowColumn77_data()
    {
        QTest::addColumn<int>("moves");
        QTest::addColumn<double>("count");
        QTest::newRow("120 moves") << 120 << 120.0;
        QTest::newRow("200 moves, the most a list holds") << 200 << 200.0;
        // MoveCount claims 5000 moves, but only 200 slots are filled; the output must still stop
        // after move 200.
        QTest::newRow("move count past the table is cut at 200") << 200 << 5000.0;
    }
    void movetextStaysBelowColumn77()
    {
        QFETCH(int, moves);
        QFETCH(double, count);
        MoveListRec game = longGame(moves);
        game.MoveCount = float(count);
        const QStringList lines = pgnwriter::gameText(game).split(u'\n');
        // The movetext starts after the first empty line, the one ending the tag pairs, and runs
        // to the next empty line. Its last line, the end comment and result, is checked on its own
        // and kept out of the wrap checks.
        const qsizetype first = lines.indexOf(QString()) + 1;
        const qsizetype last = lines.indexOf(QString(), first);
        QStringList tokens;
        QCOMPARE(lines.value(last - 1), u"{Game drawn by repetition} 1/2-1/2"_s);
        for (qsizetype i = first; i < last - 1; ++i) {
            // kWrapColumn is the widest a line may be; each wrapped line also keeps the blank that
            // follows its last token.
            QVERIFY2(lines[i].size() <= pgnwriter::kWrapColumn, qPrintable(lines[i]));
            QVERIFY(lines[i].endsWith(u' '));
            const QStringList onLine = lines[i].split(u' ', Qt::SkipEmptyParts);
            // A move number never ends a line apart from its White move.
            QVERIFY(!onLine.last().endsWith(u'.'));
            tokens += onLine;
        }
        // Every full move gives three tokens: its number with a dot, White's move and Black's
        // move. For 200 moves that is 600, even when MoveCount says 5000.
        QCOMPARE(tokens.size(), 3 * moves);
        QCOMPARE(tokens.mid(3 * moves - 3),
                 (QStringList{QString::number(moves) + u"."_s, game.WhiteMoves[size_t(moves)],
                              game.BlackMoves[size_t(moves)]}));
    }

    void gameWithoutMovesIsStillAGame()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        MoveListRec game = adjournedGame();
        // A count of 0 writes no moves, even though the move slots copied from adjournedGame are
        // still filled.
        game.MoveCount = 0;
        game.EndLine = u"      {Game aborted on move 1} *\r\n"_s;
        QVERIFY(pgnwriter::appendGame(path, game));
        const QStringList lines = QString::fromLatin1(readAll(path)).split(u'\n');
        // Nine tag lines come before Result, the tenth line. After it come the blank line ending
        // the tags, an empty line where the moves would be, the end line, and the two final line
        // feeds. Split on LF, that makes 15 strings.
        QCOMPARE(lines.size(), 15);
        QCOMPARE(lines.mid(9),
                 (QStringList{u"[Result \"*\"]"_s, QString(), QString(),
                              u"{Game aborted on move 1} *"_s, QString(), QString()}));
    }

    void tagValuesRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("read"); // the name read back
        QTest::newRow("quote") << u"Bob \"the Rook\""_s << u"Bob \"the Rook\""_s;
        QTest::newRow("backslash") << u"C:\\games\\"_s << u"C:\\games\\"_s;
        // Text that already looks escaped must come back unchanged, so the writer's escaping and
        // the reader's unescaping undo each other exactly.
        QTest::newRow("escape-looking text") << u"a\\\"b"_s << u"a\\\"b"_s;
        // The file is written as Latin-1, so letters within Latin-1 survive the round trip.
        QTest::newRow("Latin-1 letters") << u"Müller"_s << u"Müller"_s;
        // A line break would cut the tag pair in two and the file into two games.
        QTest::newRow("carriage return") << u"Bob\rAlice"_s << u"Bob Alice"_s;
        QTest::newRow("line feed") << u"Bob\nAlice"_s << u"Bob Alice"_s;
    }
    void tagValuesRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, read);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        MoveListRec game = adjournedGame();
        // Two different tags carry the odd text, and Black, checked last, shows that the tags
        // around them were not disturbed.
        game.White = name;
        game.Event = name;
        QVERIFY(pgnwriter::appendGame(path, game));
        pgnreader::Index index;
        QVERIFY(pgnreader::indexFile(path, index));
        QCOMPARE(index.count, 1);
        QCOMPARE(index.records[1].white, read);
        QCOMPARE(index.records[1].event, read);
        QCOMPARE(index.records[1].black, u"mgatto"_s);
    }

    void unwritableTargetFails_data()
    {
        QTest::addColumn<QString>("target"); // "%1" stands for a fresh folder
        QTest::newRow("missing folder") << u"%1/no/such/folder/games.pgn"_s;
        QTest::newRow("a folder") << u"%1"_s;
        // Opening /dev/full succeeds, but every write to it fails for want of space, so only the
        // write step can report the failure.
        QTest::newRow("every write refused") << u"/dev/full"_s;
    }
    void unwritableTargetFails()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        if (target.startsWith(u"/dev/") && !QFile::exists(target))
            QSKIP("/dev/full is missing on this machine");
        // replace works on a copy, so the fetched target keeps its "%1".
        QVERIFY(
            !pgnwriter::appendGame(QString(target).replace(u"%1"_s, dir.path()), adjournedGame()));
    }

    void failedWriteLeavesTheFileAsItWas_data()
    {
        QTest::addColumn<QString>("target"); // "%1" stands for the file written first
        QTest::addColumn<int>("how"); // 0 as it is, 1 made read-only, 2 may not grow much
        // No user, root included, can make a file under a file, write to a folder, or grow a
        // file past the size limit set on the process.
        QTest::newRow("a path under the file") << u"%1/more.pgn"_s << 0;
        // "%1/.." names the temporary folder itself, which cannot be opened as a file.
        QTest::newRow("the folder that holds the file") << u"%1/.."_s << 0;
        QTest::newRow("the file stops growing part way") << u"%1"_s << 2;
        QTest::newRow("the file made read-only") << u"%1"_s << 1;
    }
    void failedWriteLeavesTheFileAsItWas()
    {
        QFETCH(QString, target);
        QFETCH(int, how);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"games.pgn"_s);
        QVERIFY(pgnwriter::appendGame(path, adjournedGame()));
        const QByteArray before = readAll(path);
        if (how == 1) {
            QFile::setPermissions(path, QFile::ReadOwner);
            // Root can open a read-only file for writing, so the case is skipped when this probe
            // succeeds.
            QFile probe(path);
            if (probe.open(QIODevice::Append))
                QSKIP("this user can write read-only files (root)");
        }
        // RLIMIT_FSIZE caps how large the process may make a file. A write past the cap raises
        // SIGXFSZ, which would end the test process by default. Ignoring the signal makes the
        // write fail with an error instead.
        rlimit limit{};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &limit) == 0);
        // Despite its name, this holds the limits as they were, so they can be put back.
        const rlimit unlimited = limit;
        auto *const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (how == 2) {
            // Room for a few bytes of the new game only: the write fails part way through.
            limit.rlim_cur = rlim_t(before.size() + 16);
            QVERIFY(setrlimit(RLIMIT_FSIZE, &limit) == 0);
        }
        const bool written =
            pgnwriter::appendGame(QString(target).replace(u"%1"_s, path), longGame(2));
        // The limit and the handler are restored before any check, because a failing QVERIFY
        // returns at once and would leave them in force for later tests.
        setrlimit(RLIMIT_FSIZE, &unlimited);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY(!written);
        // The games already saved are there as they were, and nothing else was made beside them.
        QCOMPARE(readAll(path), before);
        // The only entry in the folder is the original file, so no temporary or partial file was
        // left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{u"games.pgn"_s});
    }
};

// No QApplication is created; writing and reading files needs no event loop.
QTEST_APPLESS_MAIN(TestPgnWriter)
#include "tst_pgnwriter.moc"
