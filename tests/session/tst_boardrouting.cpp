#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include "tests/support/boardlines.h"
#include "tests/support/clientfixture.h"
#include "tests/support/gamelines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

using boardlines::gameLine;
using boardlines::kHead;
using boardlines::withFields;

namespace {
// Game 7 after 1. e4, Black to move.
const QString kAfterE4 = u"RNBQKBNRPPPP-PPP------------P-------------------pppppppprnbqkbnr"_s;
QString afterE4Line()
{
    return withFields(kHead, {{5, u"----P---"_s}, {7, u"PPPP-PPP"_s}, {9, u"B"_s}})
           + u" 0 0 0\r\n"_s;
}
} // namespace

class TestBoardRouting : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gamesFindTheirBoards();
    void noBoardLineIsNotRouted();
    void unreadableFieldKeepsTheBoardsOwnValue_data();
    void unreadableFieldKeepsTheBoardsOwnValue();
    void misshapenLineTakesNoBoard_data();
    void misshapenLineTakesNoBoard();
    void shiftedLineIsConsoleText();
    void boardWindowsAreBounded();
    void lookups();
    void closedBoardIsNeverFound();
    void getMoves_data();
    void getMoves();

private:
    QTemporaryDir m_dir;
};

void TestBoardRouting::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestBoardRouting::gamesFindTheirBoards()
{
    ClientFixture c;
    frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(first);

    // A new game takes the idle board and is marked new.
    QVERIFY(c.mod.zRouteStyle12(gameLine(7, 1), true));
    QCOMPARE(first->gameIndex, 7);
    QCOMPARE(first->xMyRel(), u"1"_s);
    QVERIFY(c.mod.gNewGame);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 1);

    // The next line of that game goes to the same board and is not new.
    QVERIFY(c.mod.zRouteStyle12(afterE4Line(), true));
    QVERIFY(!c.mod.gNewGame);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 1);
    QCOMPARE(first->boardState().boardRec.Board, kAfterE4);

    // A second game with no idle board opens a second board.
    QVERIFY(c.mod.zRouteStyle12(gameLine(8, 0), true));
    QVERIFY(c.mod.gNewGame);
    const QList<frmChessBoard *> boards = c.mod.windowsOf<frmChessBoard>();
    QCOMPARE(boards.size(), 2);
    QCOMPARE(boards.at(1)->gameIndex, 8);
    QCOMPARE(first->gameIndex, 7);
    QVERIFY(boards.at(1)->isVisible());

    // A finished game leaves its board idle, keeping the game number it showed; the next new
    // game takes it rather than opening a third board.
    first->zEndParms();
    QCOMPARE(first->xMyRel(), u"-100"_s);
    QCOMPARE(first->gameIndex, 0);
    QCOMPARE(first->xGameNum(), 7);
    QVERIFY(c.mod.zRouteStyle12(gameLine(9, 1), true));
    QVERIFY(c.mod.gNewGame);
    QCOMPARE(first->gameIndex, 9);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 2);
}

void TestBoardRouting::noBoardLineIsNotRouted()
{
    ClientFixture c;
    c.mod.gStyle12.GameNumber = 55;
    // 30 fields only.
    const QString shortLine = kHead.left(kHead.lastIndexOf(u' '));
    QVERIFY(!c.mod.zRouteStyle12(shortLine, true));
    QVERIFY(!c.mod.zRouteStyle12(u"fics% "_s, true));
    QCOMPARE(c.mod.gStyle12.GameNumber, 55);
    QCOMPARE(c.mod.firstWindow<frmChessBoard>()->gameIndex, 0);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 1);
}

void TestBoardRouting::unreadableFieldKeepsTheBoardsOwnValue_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("White's clock past 9999:59") << 24 << u"600000"_s;
    QTest::newRow("Black's clock near the 32-bit limit") << 25 << u"2147483647"_s;
    QTest::newRow("White's clock far below zero") << 24 << u"-2147483648"_s;
    QTest::newRow("a negative move number") << 26 << u"-6"_s;
}

void TestBoardRouting::unreadableFieldKeepsTheBoardsOwnValue()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    ClientFixture c;
    // Game 7 on one board, then a line of game 8, with other values, on a second.
    QVERIFY(c.mod.zRouteStyle12(gameLine(7, 1), true));
    const Style12Rec own = c.mod.firstWindow<frmChessBoard>()->boardState().boardRec;
    QVERIFY(c.mod.zRouteStyle12(
        withFields(kHead,
                   {{16, u"8"_s}, {19, u"-1"_s}, {24, u"55"_s}, {25, u"66"_s}, {26, u"12"_s}})
            + u" 0 0 0\r\n"_s,
        true));
    const QList<frmChessBoard *> boards = c.mod.windowsOf<frmChessBoard>();
    QCOMPARE(boards.size(), 2);

    // Game 7's next line with a field that can't be read: game 7's own value stays.
    QVERIFY(c.mod.zRouteStyle12(withFields(gameLine(7, 1), {{field, text}}), true));
    const Style12Rec &rec = boards.at(0)->boardState().boardRec;
    QCOMPARE(rec.WhiteClock, own.WhiteClock);
    QCOMPARE(rec.BlackClock, own.BlackClock);
    QCOMPARE(rec.MoveNumber, own.MoveNumber);
    QCOMPARE(rec.Relation, own.Relation);
    QCOMPARE(boards.at(1)->boardState().boardRec.WhiteClock, 55);

    // A game new to its board has no value of its own yet: the field stays empty.
    QVERIFY(c.mod.zRouteStyle12(
        withFields(gameLine(9, 1), {{24, u"30"_s}, {25, u"40"_s}, {26, u"5"_s}, {field, text}}),
        true));
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 3);
    const Style12Rec &fresh = c.mod.windowsOf<frmChessBoard>().at(2)->boardState().boardRec;
    QCOMPARE(fresh.WhiteClock, field == 24 ? 0 : 30);
    QCOMPARE(fresh.BlackClock, field == 25 ? 0 : 40);
    QCOMPARE(fresh.MoveNumber, field == 26 ? 0 : 5);
    QCOMPARE(fresh.Relation, field == 19 ? 0 : 1);
}

void TestBoardRouting::misshapenLineTakesNoBoard_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("text");
    QTest::newRow("a negative game number") << 16 << u"-1"_s;
    QTest::newRow("a game number above the 32-bit range") << 16 << u"4294967303"_s;
    QTest::newRow("a game number just above the int range") << 16 << u"2147483648"_s;
    QTest::newRow("game number 0") << 16 << u"0"_s;
    QTest::newRow("White's clock that is no number") << 24 << u"x"_s;
    QTest::newRow("relation that is no number") << 19 << u"?"_s;
    QTest::newRow("a rank that is a prompt") << 4 << u"fics%"_s;
}

// A line for a game number no game can have, or with a field that lacks the shape of its
// place, is no board line: the board of another game keeps its game, names and position, the
// game's own board keeps them too, and no board is made for it.
void TestBoardRouting::misshapenLineTakesNoBoard()
{
    QFETCH(int, field);
    QFETCH(QString, text);
    ClientFixture c;
    frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(c.mod.zRouteStyle12(gameLine(7, 1), true));
    const QString hostile =
        withFields(kHead, {{17, u"Intruder"_s}, {7, u"--------"_s}, {field, text}})
        + u" 0 0 0\r\n"_s;
    QVERIFY(!c.mod.zRouteStyle12(hostile, true));
    QCOMPARE(c.mod.gStyle12.GameNumber, 7);
    QCOMPARE(first->gameIndex, 7);
    QCOMPARE(first->boardState().boardRec.WhiteName, u"GuestAAAA"_s);
    QCOMPARE(first->boardState().boardRec.Board, QString(boardlines::kStartBoard));
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 1);
}

// A board line with a prompt glued in among its fields, from the scripted server, is console
// text: no board takes it, as "Game 0" or otherwise, and no move list is asked for; the next
// good line is read as it stands.
void TestBoardRouting::shiftedLineIsConsoleText()
{
    ServerSession s;
    s.server.clearReceived();
    QStringList fields = GameLines(21, 1).start().split(u' ');
    fields.insert(5, u"fics%"_s);
    s.send(fields.join(u' '));
    QTRY_VERIFY(s.client.console().contains(u"<12> rnbqkbnr pppppppp -------- -------- fics% "_s));
    s.send(GameLines(22, 0).start());
    QVERIFY(s.server.waitForLine(u"moves 22"_s));
    QVERIFY(!s.server.received().contains(u"moves 0"_s));
    QVERIFY(!s.server.received().contains(u"moves 21"_s));
    const QList<frmChessBoard *> boards = s.client.mod.windowsOf<frmChessBoard>();
    QCOMPARE(boards.size(), 1);
    const Style12Rec &rec = boards.first()->boardState().boardRec;
    QCOMPARE(boards.first()->gameIndex, 22);
    QCOMPARE(rec.WhiteName, u"GuestAAAA"_s);
    QCOMPARE(rec.BlackName, u"GuestBBBB"_s);
    QCOMPARE(rec.Board, QString(boardlines::kStartBoard));
    QCOMPARE(rec.WhiteClock, 180);
}

// A server that sends lines for ever new games opens boards up to the bound and no further;
// the console says once per game that its line was dropped. A closed board makes room.
void TestBoardRouting::boardWindowsAreBounded()
{
    ClientFixture c;
    for (int game = 1; game <= modChess::kMaxBoards; ++game)
        QVERIFY(c.mod.zRouteStyle12(gameLine(game, 0), true));
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), modChess::kMaxBoards);

    const int extra = modChess::kMaxBoards + 1;
    QVERIFY(!c.mod.zRouteStyle12(gameLine(extra, 0), true));
    QVERIFY(!c.mod.zRouteStyle12(gameLine(extra, 0), true));
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), modChess::kMaxBoards);
    // Games that have boards are still heard.
    QVERIFY(c.mod.zRouteStyle12(gameLine(3, 0), true));
    const QString said = u"Board line for game %1 dropped: %2 boards are open."_s.arg(extra).arg(
        modChess::kMaxBoards);
    QCOMPARE(c.console().count(said), 1);

    QVERIFY(c.mod.windowsOf<frmChessBoard>().first()->close());
    QVERIFY(c.mod.zRouteStyle12(gameLine(extra, 0), true));
    QCOMPARE(c.mod.zFindGameBoard(extra)->gameIndex, extra);
}

void TestBoardRouting::lookups()
{
    ClientFixture c;
    frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(c.mod.zRouteStyle12(gameLine(7, 1), true));
    QCOMPARE(c.mod.zFindGameBoard(-1), first); // any first board, whatever it shows
    QCOMPARE(c.mod.zFindGameBoard(7), first);
    QCOMPARE(c.mod.zFindGameBoard(0), nullptr);
    int game = 12;
    QCOMPARE(c.mod.zFindBoardOrIdle(game), nullptr);
    QCOMPARE(game, 0);

    // No idle board: a free board is a new one.
    frmChessBoard *free = c.mod.zFindFreeBoard();
    QVERIFY(free && free != first);
    QCOMPARE(free->xMyRel(), u"-100"_s);
    QCOMPARE(c.mod.zFindFreeBoard(), free);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 2);

    // Boards made in the same millisecond still have ids of their own.
    QVERIFY(first->id != free->id);
    QCOMPARE(c.mod.zFindBoardById(free->id), free);
    QCOMPARE(c.mod.zFindBoardById(first->id), first);
    QCOMPARE(c.mod.zFindBoardById(0), nullptr);
}

void TestBoardRouting::closedBoardIsNeverFound()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    QVERIFY(c.mod.zRouteStyle12(gameLine(7, 0), true));
    QPointer<frmChessBoard> closed = c.mod.firstWindow<frmChessBoard>();
    QVERIFY(closed->close());
    QCOMPARE(socket.sent, QStringList{u"unob 7"_s});
    QCOMPARE(c.mod.zFindGameBoard(7), nullptr);
    QCOMPARE(c.mod.zFindGameBoard(-1), nullptr);

    // A late line of that game opens a fresh board; the closed one is left alone.
    QVERIFY(c.mod.zRouteStyle12(afterE4Line(), true));
    const QList<frmChessBoard *> boards = c.mod.windowsOf<frmChessBoard>();
    QCOMPARE(boards.size(), 1);
    QVERIFY(boards.first() != closed.data());
    QCOMPARE(boards.first()->gameIndex, 7);
    if (closed)
        QCOMPARE(closed->boardState().boardRec.SideFlag, 0);
}

void TestBoardRouting::getMoves_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<QString>("lastSent");
    QTest::addColumn<QString>("game");
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("awaited");
    QTest::addColumn<bool>("noMoves");
    QTest::newRow("observing asks for the game's moves")
        << 0 << u"observe 12"_s << u"12"_s << true << QStringList{u"moves 12"_s} << true << false;
    QTest::newRow("playing asks for the game's moves")
        << 1 << QString() << u"12"_s << true << QStringList{u"moves 12"_s} << true << false;
    QTest::newRow("observing an examined game asks for the game's moves")
        << -2 << QString() << u"12"_s << true << QStringList{u"moves 12"_s} << true << false;
    QTest::newRow("examining takes the arguments of the examine command")
        << 2 << u"examine bob 3"_s << u"12"_s << true << QStringList{u"smoves bob 3"_s} << true
        << false;
    QTest::newRow("examining after a command without arguments asks nothing")
        << 2 << u"ex"_s << u"12"_s << true << QStringList{} << false << true;
    QTest::newRow("a stored game asks for that game")
        << 100 << QString() << u"bob 3"_s << true << QStringList{u"smoves bob 3"_s} << true
        << false;
    QTest::newRow("an idle relation asks nothing")
        << -100 << QString() << u"12"_s << true << QStringList{} << false << false;
    QTest::newRow("disconnected nothing is sent or awaited")
        << 0 << QString() << u"12"_s << false << QStringList{} << false << false;
}

void TestBoardRouting::getMoves()
{
    QFETCH(int, relation);
    QFETCH(QString, lastSent);
    QFETCH(QString, game);
    QFETCH(bool, connected);
    QFETCH(QStringList, sent);
    QFETCH(bool, awaited);
    QFETCH(bool, noMoves);
    ClientFixture c;
    fakes::Socket *socket = connected ? &c.connectFake() : nullptr;
    c.window->txtOld = lastSent;
    c.mod.gExamineNoMoves = !noMoves;
    // A list from an earlier request.
    c.mod.gMoveList.MoveCount = 40;
    c.mod.gMoveList.White = u"olduser"_s;
    c.mod.gMoveList.WhiteMoves[3] = u"Nf3"_s;

    c.mod.zGetMoves(relation, game);
    if (socket)
        QCOMPARE(socket->sent, sent);
    QCOMPARE(c.mod.awaiting(ReplyKind::Moves), awaited);
    if (relation == 2)
        QCOMPARE(c.mod.gExamineNoMoves, noMoves);
    if (awaited) {
        // The list starts afresh: a reply without moves must not show the old count or names.
        QCOMPARE(c.mod.gMoveList.MoveCount, 0.0f);
        QCOMPARE(c.mod.gMoveList.White, QString());
        QCOMPARE(c.mod.gMoveList.WhiteMoves[3], QString());
        QVERIFY(c.window->tmrState->isActive());
    } else if (connected) {
        QCOMPARE(c.mod.gMoveList.MoveCount, 40.0f); // nothing asked: the list stays
    }
}

QTEST_MAIN(TestBoardRouting)
#include "tst_boardrouting.moc"
