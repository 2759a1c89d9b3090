#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>

#include "board/clockticker.h"
#include "board/logic/movelistload.h"
#include "board/logic/pgnreader.h"
#include "board/logic/pieces.h"
#include "board/logic/replay.h"
#include "tests/support/gamelines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Games over their whole life on the scripted server: a game played or watched to its end is
// stored whole, move lists of games started together each reach their own board, and a board
// that takes another game keeps nothing of the one before.
class TestLiveGames : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void storedGameHoldsEveryMove_data();
    void storedGameHoldsEveryMove();
    void eachMoveListToItsBoard_data();
    void eachMoveListToItsBoard();
    void listAfterARefusalReachesItsBoard_data();
    void listAfterARefusalReachesItsBoard();
    void listCutInTwoAfterAnother();
    void olderListFillsInBeforeTheNewestLine_data();
    void olderListFillsInBeforeTheNewestLine();
    void boardLinesPastTheLastBoardAskNothing();
    void reusedBoardStartsClean();

private:
    QTemporaryDir m_dir;
};

namespace {

constexpr int kGame = 21;

// A game's moves by their squares and their algebraic text.
const QList<GameLines::Move> kRuyLopez = {
    {u"e2e4"_s, u"e4"_s},  {u"e7e5"_s, u"e5"_s},  {u"g1f3"_s, u"Nf3"_s}, {u"b8c6"_s, u"Nc6"_s},
    {u"f1b5"_s, u"Bb5"_s}, {u"a7a6"_s, u"a6"_s},  {u"b5a4"_s, u"Ba4"_s}, {u"g8f6"_s, u"Nf6"_s},
    {u"e1g1"_s, u"O-O"_s}, {u"f8e7"_s, u"Be7"_s}, {u"f1e1"_s, u"Re1"_s},
};

QStringList prettyOf(const QList<GameLines::Move> &moves)
{
    QStringList texts;
    for (const GameLines::Move &m : moves)
        texts << m.pretty;
    return texts;
}

// The squares of a board, a1 first, as GameLines writes them.
QString lettersOf(const pieces::BoardArray &board)
{
    QString text;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = board[size_t(sq)];
        text += piece == pieces::Empty ? QChar(u'-') : pieces::toLetter(piece);
    }
    return text;
}

} // namespace

void TestLiveGames::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestLiveGames::storedGameHoldsEveryMove_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<int>("known"); // half-moves played before the board took the game
    QTest::addColumn<bool>("ended");
    QTest::newRow("played from the first move to a resignation") << 1 << 0 << true;
    QTest::newRow("observed, joined after 4 half-moves, watched to the end") << 0 << 4 << true;
    QTest::newRow("observed and still going: every move so far and *") << 0 << 4 << false;
}

void TestLiveGames::storedGameHoldsEveryMove()
{
    QFETCH(int, relation);
    QFETCH(int, known);
    QFETCH(bool, ended);
    ServerSession s;
    modChess &mod = s.client.mod;
    GameLines g(kGame, relation);
    QString first = g.start();
    for (int i = 0; i < known; ++i)
        first = g.play(kRuyLopez[i].squares, kRuyLopez[i].pretty);
    // The server answers the board's request with the moves it has so far.
    const QStringList all = prettyOf(kRuyLopez);
    s.server.answer(u"moves 21"_s,
                    movelistlines::listing(movelistlines::Game(), all.mid(0, known)).toLatin1()
                        + "fics% ");
    s.send(first);
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b;
    QTRY_VERIFY((b = mod.zFindGameBoard(kGame)));
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    for (qsizetype i = known; i < kRuyLopez.size(); ++i)
        s.send(g.play(kRuyLopez[i].squares, kRuyLopez[i].pretty));
    QTRY_COMPARE(b->boardState().moveText(6, 0), u"Re1"_s);
    if (ended) {
        s.send(u"\n\r{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
        QTRY_COMPARE(b->xMyRel(), u"-100"_s);
    }

    const QString file = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + u".pgn"_s);
    s.client.fx.dialogs.fileAnswers.push_back(file);
    QVERIFY(b->mnuStorePGN->isEnabled());
    b->mnuStorePGN->trigger();
    QFile written(file);
    QVERIFY(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(written.readAll());
    written.close();
    const QString result = ended ? u"1-0"_s : u"*"_s;
    QVERIFY2(text.contains(u"[Result \""_s + result + u"\"]"_s), qPrintable(text));
    QVERIFY2(text.contains(u"1. e4 e5 2. Nf3 Nc6 3. Bb5 a6 4. Ba4 Nf6 5. O-O Be7 6. Re1 \n"_s),
             qPrintable(text));
    if (ended)
        QVERIFY2(text.contains(u"\n{GuestBBBB resigns} 1-0\n"_s), qPrintable(text));
    QVERIFY(s.client.console().contains(u"Game was saved to "_s + file));

    // Read back, the file gives the same moves and the same final position.
    pgnreader::Index index;
    QVERIFY(pgnreader::indexFile(file, index));
    QCOMPARE(index.count, 1);
    QString movetext;
    QVERIFY(pgnreader::readGameMovetext(file, index.records[1].startLine, movetext));
    const pgnreader::Moves parsed = pgnreader::parseMovetext(movetext);
    QVERIFY2(parsed.complete(), qPrintable(parsed.stopToken)); // read to its result, no warning
    const QStringList read = pgnreader::halfMoves(parsed);
    QCOMPARE(read, all);
    BoardState state;
    PlayState play;
    state.startLine = b->boardState().startLine;
    const replay::Result replayed = replay::replayGame(state, play, read);
    QCOMPARE(replayed.plies, int(all.size()));
    QCOMPARE(lettersOf(state.board()), g.board());
}

void TestLiveGames::eachMoveListToItsBoard_data()
{
    QTest::addColumn<QList<int>>("order"); // the games whose lists the server sends, in order
    QTest::addColumn<bool>("together"); // all replies in one arrival
    QTest::addColumn<bool>("glued"); // each reply right after the prompt before it, on its line
    QTest::newRow("answered in order, one arrival")
        << QList<int>{918, 924, 930, 944} << true << false;
    QTest::newRow("answered in order, one by one")
        << QList<int>{918, 924, 930, 944} << false << false;
    QTest::newRow("answered out of order, one arrival")
        << QList<int>{944, 924, 918, 930} << true << false;
    QTest::newRow("answered out of order, one by one")
        << QList<int>{930, 944, 918, 924} << false << false;
    QTest::newRow("answered out of order, one arrival, each after the prompt")
        << QList<int>{944, 924, 918, 930} << true << true;
}

void TestLiveGames::eachMoveListToItsBoard()
{
    QFETCH(QList<int>, order);
    QFETCH(bool, together);
    QFETCH(bool, glued);
    ServerSession s;
    modChess &mod = s.client.mod;
    // Four games, each with its own opening, the observer joining after its moves.
    const QMap<int, QStringList> openings = {
        {918, {u"e2e4 e4"_s, u"e7e5 e5"_s}},
        {924, {u"d2d4 d4"_s, u"d7d5 d5"_s, u"c2c4 c4"_s}},
        {930, {u"g1f3 Nf3"_s, u"g8f6 Nf6"_s, u"g2g3 g3"_s, u"g7g6 g6"_s}},
        {944, {u"c2c4 c4"_s, u"e7e5 e5"_s, u"b1c3 Nc3"_s, u"g8f6 Nf6"_s, u"g2g3 g3"_s}},
    };
    QString firstLines;
    QMap<int, QString> boards;
    QMap<int, QStringList> moves;
    for (auto it = openings.cbegin(); it != openings.cend(); ++it) {
        GameLines g(it.key(), 0);
        QString line;
        for (const QString &move : it.value()) {
            const QStringList parts = move.split(u' ');
            line = g.play(parts[0], parts[1]);
            moves[it.key()] << parts[1];
        }
        firstLines += line;
        boards[it.key()] = g.board();
    }
    s.send(firstLines);
    for (int game : openings.keys())
        QVERIFY(s.server.waitForLine(u"moves "_s + QString::number(game)));
    QTRY_COMPARE(mod.windowsOf<frmChessBoard>().size(), 4);

    QString replies;
    for (int game : order) {
        movelistlines::Game listed;
        listed.number = game;
        QString reply = movelistlines::listing(listed, moves[game]);
        if (glued)
            reply = reply.sliced(2) + u"fics% "_s;
        if (together) {
            replies += reply;
        } else {
            s.send(reply);
            QTest::qWait(50);
        }
    }
    if (together)
        s.send(replies);

    for (int game : openings.keys()) {
        frmChessBoard *b = mod.zFindGameBoard(game);
        QVERIFY(b);
        const QStringList &own = moves[game];
        const int lastRow = int(own.size() + 1) / 2;
        const int lastCol = own.size() % 2 == 1 ? 1 : 2;
        QTRY_COMPARE_WITH_TIMEOUT(b->grdMoves->text(lastRow, lastCol), own.last(), 5000);
        for (qsizetype i = 0; i < own.size(); ++i)
            QCOMPARE(b->grdMoves->text(int(i / 2 + 1), int(i % 2 + 1)), own[i]);
        // Nothing past the game's own moves: no row of a longer list of another game.
        QCOMPARE(b->grdMoves->text(int(own.size() / 2 + 1), 2), QString());
        QCOMPARE(b->grdMoves->text(int(own.size() / 2 + 2), 1), QString());
        QCOMPARE(b->boardState().movesRec.WhiteMoves[1], own[0]);
        QCOMPARE(lettersOf(b->boardState().board()), boards[game]);
    }
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
}

void TestLiveGames::listAfterARefusalReachesItsBoard_data()
{
    QTest::addColumn<bool>("glued"); // the list right after the refusal's prompt, on its line
    QTest::newRow("the title on a line of its own") << false;
    QTest::newRow("the title right after the prompt") << true;
}

// Two new games ask for their lists; the first has ended meanwhile and is refused. The second
// list reaches its own board, and nothing is left awaited.
void TestLiveGames::listAfterARefusalReachesItsBoard()
{
    QFETCH(bool, glued);
    ServerSession s;
    modChess &mod = s.client.mod;
    GameLines g6(6, 0);
    GameLines g14(14, 0);
    s.send(g6.play(u"e2e4"_s, u"e4"_s) + g14.play(u"d2d4"_s, u"d4"_s));
    QVERIFY(s.server.waitForLine(u"moves 14"_s));
    QTRY_VERIFY(mod.zFindGameBoard(14));
    QCOMPARE(s.server.received(), (QStringList{u"moves 6"_s, u"moves 14"_s}));
    frmChessBoard *board6 = mod.zFindGameBoard(6);
    QVERIFY(board6);

    movelistlines::Game listed;
    listed.number = 14;
    listed.white = u"Walter"_s;
    QString list = movelistlines::listing(listed, {u"d4"_s});
    if (glued)
        list = list.sliced(2);
    s.send(u"\n\rThere is no such game.\n\rfics% "_s + list);
    frmChessBoard *board14 = mod.zFindGameBoard(14);
    QTRY_COMPARE(board14->grdMoves->text(1, 1), u"d4"_s);
    QCOMPARE(board14->windowTitle(), u"Walter (1501) vs. GuestBBBB (1499) - Observing"_s);
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    QVERIFY(mod.requests.isEmpty());
    QCOMPARE(board6->grdMoves->text(1, 1), QString());
    QVERIFY(!board6->windowTitle().contains(u"Walter"_s));
    QVERIFY(s.client.console().contains(u"There is no such game."_s));
}

// Two lists answered in order; the second one's title, header and first moves come right after
// the first list, the rest of it later. Each board gets its own list whole: the first list's
// delivery does not take the second one's record.
void TestLiveGames::listCutInTwoAfterAnother()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    const QList<GameLines::Move> queensGambit = {
        {u"d2d4"_s, u"d4"_s},  {u"d7d5"_s, u"d5"_s},  {u"c2c4"_s, u"c4"_s},  {u"e7e6"_s, u"e6"_s},
        {u"b1c3"_s, u"Nc3"_s}, {u"g8f6"_s, u"Nf6"_s}, {u"c1g5"_s, u"Bg5"_s}, {u"f8e7"_s, u"Be7"_s},
    };
    GameLines g16(16, 0, 3, u"Tuquimar"_s, u"Logri"_s);
    GameLines g21(21, 0);
    QString first16;
    QString first21;
    for (int i = 0; i < 8; ++i) {
        first16 = g16.play(kRuyLopez[i].squares, kRuyLopez[i].pretty);
        first21 = g21.play(queensGambit[i].squares, queensGambit[i].pretty);
    }
    s.send(first16 + first21);
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QCOMPARE(s.server.received(), (QStringList{u"moves 16"_s, u"moves 21"_s}));
    QPointer<frmChessBoard> board16 = mod.zFindGameBoard(16);
    QPointer<frmChessBoard> board21 = mod.zFindGameBoard(21);
    QVERIFY(board16 && board21);

    movelistlines::Game listed16;
    listed16.number = 16;
    listed16.white = u"Tuquimar"_s;
    listed16.black = u"Logri"_s;
    movelistlines::Game listed21;
    const QString list21 = movelistlines::listing(listed21, prettyOf(queensGambit));
    const qsizetype cut = list21.indexOf(u"  3.  "_s);
    s.send(movelistlines::listing(listed16, prettyOf(kRuyLopez.mid(0, 8))) + u"fics% "_s
           + list21.first(cut));
    QTRY_COMPARE(board16->windowTitle(), u"Tuquimar (1501) vs. Logri (1499) - Observing"_s);
    s.send(list21.sliced(cut));
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    QCOMPARE(board21->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Observing"_s);
    QCOMPARE(movelistload::halfMoves(board21->boardState().movesRec), prettyOf(queensGambit));
    QCOMPARE(board21->grdMoves->text(1, 1), u"d4"_s);
    QCOMPARE(board21->grdMoves->text(4, 2), u"Be7"_s);
    QCOMPARE(movelistload::halfMoves(board16->boardState().movesRec),
             prettyOf(kRuyLopez.mid(0, 8)));
}

void TestLiveGames::olderListFillsInBeforeTheNewestLine_data()
{
    QTest::addColumn<int>("listed"); // half-moves the server's list holds
    QTest::addColumn<int>("newest"); // half-moves of the newest board line before the list
    QTest::addColumn<bool>("oneWrite"); // the newest board line and the list come together
    QTest::newRow("Black's reply before a list that ends at White's move") << 7 << 8 << false;
    QTest::newRow("White's move before a list that ends at Black's") << 6 << 7 << false;
    QTest::newRow("three half-moves before the list") << 4 << 7 << false;
    QTest::newRow("the reply and the list in one write") << 7 << 8 << true;
    QTest::newRow("the list holds the newest move") << 8 << 8 << false;
}

// The board of a game joined after 3 half-moves hears of more moves while its list is on its way,
// and the list, made before them, comes after them: it fills in the moves before them, and the
// board stays at its newest line.
void TestLiveGames::olderListFillsInBeforeTheNewestLine()
{
    QFETCH(int, listed);
    QFETCH(int, newest);
    QFETCH(bool, oneWrite);
    ServerSession s;
    modChess &mod = s.client.mod;
    GameLines g(kGame, 0);
    QString line;
    for (int i = 0; i < 3; ++i)
        line = g.play(kRuyLopez[i].squares, kRuyLopez[i].pretty, 3 + i);
    s.send(line);
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b;
    QTRY_VERIFY((b = mod.zFindGameBoard(kGame)));
    QString later;
    for (int i = 3; i < newest; ++i)
        later += g.play(kRuyLopez[i].squares, kRuyLopez[i].pretty, 3 + i);
    const QString list =
        movelistlines::listing(movelistlines::Game(), prettyOf(kRuyLopez.mid(0, listed)));
    if (oneWrite) {
        s.send(later + list);
    } else {
        s.send(later);
        QTRY_COMPARE(lettersOf(b->boardState().board()), g.board());
        s.send(list);
    }
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    QTRY_COMPARE(b->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Observing"_s);

    const QStringList all = prettyOf(kRuyLopez);
    // The list's cells and the board's move texts of the half-moves up to one past plies.
    auto cells = [&](int plies) {
        QStringList shown;
        for (int k = 1; k <= plies + 1; ++k)
            shown << b->grdMoves->text((k + 1) / 2, (k + 1) % 2 + 1);
        return shown;
    };
    auto texts = [&](int plies) {
        QStringList kept;
        for (int k = 1; k <= plies + 1; ++k)
            kept << b->boardState().moveText((k + 1) / 2, (k + 1) % 2);
        return kept;
    };
    QCOMPARE(cells(newest), all.mid(0, newest) << QString());
    QCOMPARE(texts(newest), all.mid(0, newest) << QString());
    QCOMPARE(lettersOf(b->boardState().board()), g.board());
    const bool whiteMovedLast = newest % 2 == 1;
    const QString label = whiteMovedLast ? u"%1. %2"_s : u"%1.. %2"_s;
    QCOMPARE(b->lblMove->text(), label.arg((newest + 1) / 2).arg(all[newest - 1]));
    QCOMPARE(b->boardState().boardRec.SideFlag, whiteMovedLast ? 1 : 0);
    const QColor idle = QApplication::palette().color(QPalette::Button);
    QCOMPARE(b->lblTime[whiteMovedLast ? 0 : 1]->shade(), idle); // the side to move's clock runs
    QVERIFY(b->lblTime[whiteMovedLast ? 1 : 0]->shade() != idle);

    // The next move follows on.
    s.send(g.play(kRuyLopez[newest].squares, kRuyLopez[newest].pretty));
    QTRY_COMPARE(cells(newest + 1), all.mid(0, newest + 1) << QString());
    QCOMPARE(texts(newest + 1), all.mid(0, newest + 1) << QString());
    QCOMPARE(movelistload::halfMoves(b->boardState().movesRec), all.mid(0, newest + 1));
}

// A server that starts more games than the client has boards for: the lines past the last
// board are only said in the console. Nothing is asked for them, and no step of the line
// before them runs again.
void TestLiveGames::boardLinesPastTheLastBoardAskNothing()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    QString lines;
    for (int game = 1; game <= 69; ++game)
        lines += GameLines(game, 0).start();
    s.send(lines);
    QTRY_COMPARE_WITH_TIMEOUT(mod.windowsOf<frmChessBoard>().size(), modChess::kMaxBoards, 30000);
    QVERIFY(s.server.waitForLine(u"moves 64"_s));
    // The dropped games once more, then a move of a game with a board: once it shows, every
    // line before it has been dealt with.
    lines.clear();
    for (int game = 65; game <= 69; ++game)
        lines += GameLines(game, 0).start();
    GameLines g3(3, 0);
    s.send(lines + g3.play(u"e2e4"_s, u"e4"_s));
    frmChessBoard *board3 = mod.zFindGameBoard(3);
    QVERIFY(board3);
    QTRY_COMPARE(lettersOf(board3->boardState().board()), g3.board());

    const QStringList sent = s.server.received();
    for (int game = 1; game <= 69; ++game) {
        const QString ask = u"moves "_s + QString::number(game);
        QVERIFY2(sent.count(ask) == (game <= modChess::kMaxBoards ? 1 : 0), qPrintable(ask));
    }
    const QString console = s.client.console();
    for (int game = 65; game <= 69; ++game) {
        QCOMPARE(console.count(u"Board line for game %1 dropped: 64 boards are open."_s.arg(game)),
                 1);
    }
    QVERIFY(!mod.zFindGameBoard(65));
}

void TestLiveGames::reusedBoardStartsClean()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    // A game observed with Black at the bottom, its clocks running, to its end.
    GameLines g(kGame, 0, 30);
    s.server.answer(u"moves 21"_s,
                    movelistlines::listing(movelistlines::Game(), {}).toLatin1() + "fics% ");
    s.send(g.start().replace(u" 0 0 0\n\r"_s, u" 1 0 0\n\r"_s));
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b = mod.zFindGameBoard(kGame);
    QVERIFY(b);
    QTRY_VERIFY(b->boardState().flipped);
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    s.send(g.play(u"e2e4"_s, u"e4"_s, 34));
    s.send(u"<b1> game 21 white [NP] black [q]\n\r"_s);
    QTRY_COMPARE(b->lblTime[0]->text(), u"29:26 "_s);
    QTRY_VERIFY(b->lblBug[0]->isVisible());
    s.send(u"\n\r{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
    QTRY_COMPARE(b->xMyRel(), u"-100"_s);
    QCOMPARE(b->panelText(2), u"Was GuestAAAA - GuestBBBB    [30 0]   Rated"_s);

    // A review of a 5-minute game the user played as White takes the free board.
    mod.gMyHandle = u"GuestAAAA"_s;
    s.server.answer(u"smoves GuestAAAA 5"_s,
                    movelistlines::untitledListing(movelistlines::Game(), {u"d4"_s, u"d5"_s})
                            .toLatin1()
                            .replace("initial time: 3 minutes", "initial time: 5 minutes")
                        + "fics% ");
    mod.gMovesTarget = MovesTarget::review();
    mod.zGetMoves(100, u"GuestAAAA 5"_s);
    QTRY_VERIFY(b->reviewMode && b->gameLoaded);
    QCOMPARE(b->grdMoves->text(1, 1), u"d4"_s);
    QCOMPARE(b->lblTime[0]->text(), u"5:00 "_s);
    QCOMPARE(b->lblTime[1]->text(), u"5:00 "_s);
    QVERIFY(!mod.clockTicker().dueOf(b));
    QCOMPARE(b->panelText(2), u"GuestAAAA - GuestBBBB   [5 0]  Rated"_s);
    QCOMPARE(b->panelText(3), QString());
    QVERIFY(!b->boardState().flipped);
    QVERIFY(!b->lblBug[0]->isVisible() && !b->lblBug[1]->isVisible());

    // A game from a file: no clocks, no status of an earlier game, White at the bottom.
    b->mnuFlip->trigger();
    QVERIFY(b->boardState().flipped);
    const QString file = m_dir.filePath(u"one.pgn"_s);
    QFile pgn(file);
    QVERIFY(pgn.open(QIODevice::WriteOnly));
    pgn.write("[White \"X\"]\n[Black \"Y\"]\n[Result \"*\"]\n\n1. e4 c5 *\n\n");
    pgn.close();
    b->zLoadPGN(file);
    mod.zSetPGNChoice(1);
    QTRY_COMPARE(b->grdMoves->text(1, 2), u"c5"_s);
    QCOMPARE(b->lblTime[0]->text(), QString());
    QCOMPARE(b->lblTime[1]->text(), QString());
    QCOMPARE(b->panelText(2), QString());
    QVERIFY(!b->boardState().flipped);
}

QTEST_MAIN(TestLiveGames)
#include "tst_livegames.moc"
