#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include "board/clockticker.h"
#include "tests/support/boardlines.h"
#include "tests/support/drawnsquares.h"
#include "tests/support/gamelines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Board lines from a scripted server through the dispatcher to board windows.
class TestBoardRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gamesFindTheirBoards();
    void shoutedBoardLinesStayText();
    void gameEndSounds_data();
    void gameEndSounds();
    void liveGame();

private:
    QTemporaryDir m_dir;
};

void TestBoardRoad::init()
{
    QDir::setCurrent(m_dir.path());
}

void TestBoardRoad::gamesFindTheirBoards()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    frmChessBoard *idle = mod.firstWindow<frmChessBoard>();
    QVERIFY(idle);
    s.send(boardlines::gameLine(12, 0));
    QVERIFY(s.server.waitForLine(u"moves 12"_s));
    QCOMPARE(idle->gameIndex, 12);
    QCOMPARE(idle->xMyRel(), u"0"_s);
    QVERIFY(mod.gNewGame);
    QVERIFY(!s.client.console().contains(u"<12>"_s)); // board lines stay out of the console

    // The next line of the same game goes to the same board and asks for nothing.
    s.server.clearReceived();
    s.send(boardlines::withFields(boardlines::gameLine(12, 0), {{9, u"B"_s}}));
    QTRY_COMPARE(idle->boardState().boardRec.SideFlag, 1);
    QVERIFY(s.allSent());
    QVERIFY(!s.server.received().contains(u"moves 12"_s));
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), 1);

    // A second game with no idle board opens a second board window.
    s.send(boardlines::gameLine(34, 0));
    QVERIFY(s.server.waitForLine(u"moves 34"_s));
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), 2);
    frmChessBoard *second = mod.windowsOf<frmChessBoard>().at(1);
    QCOMPARE(second->gameIndex, 34);
    QVERIFY(second->isVisible());

    // The game-end line makes its board idle again.
    s.send(u"\n\r{Game 12 (GuestAAAA vs. GuestBBBB) GuestAAAA resigns} 0-1\n\r"_s);
    QTRY_COMPARE(idle->xMyRel(), u"-100"_s);
    QCOMPARE(second->xMyRel(), u"0"_s);
}

// A shout that holds a board line is the shout it is: it changes no board's position or clocks,
// opens no board and asks for no move list.
void TestBoardRoad::shoutedBoardLinesStayText()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    s.send(boardlines::gameLine(40, 1));
    QVERIFY(s.server.waitForLine(u"moves 40"_s));
    frmChessBoard *board = mod.zFindGameBoard(40);
    QVERIFY(board);
    const Style12Rec before = board->boardState().boardRec;
    const qsizetype boards = mod.windowsOf<frmChessBoard>().size();
    s.server.clearReceived();

    const QString shout = u"Mallory(U) shouts: "_s;
    QString shouts = u"\n\r"_s + shout
                     + boardlines::withFields(boardlines::gameLine(40, 1),
                                              {{1, u"----k---"_s}, {24, u"3"_s}, {25, u"3"_s}});
    for (int game = 300; game <= 305; ++game)
        shouts += u"\n\r"_s + shout + boardlines::gameLine(game, 0);
    s.send(shouts + u"\n\rThe shouts are over.\n\r"_s);
    QTRY_VERIFY(s.client.console().contains(u"The shouts are over."_s));

    QCOMPARE(s.client.console().count(shout + u"<12> "_s), 7);
    QCOMPARE(board->boardState().boardRec.Board, before.Board);
    QCOMPARE(board->boardState().boardRec.WhiteClock, before.WhiteClock);
    QCOMPARE(board->boardState().boardRec.BlackClock, before.BlackClock);
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), boards);
    for (const QString &sent : s.server.received())
        QVERIFY2(!sent.contains(u"moves"_s), qPrintable(sent));
}

void TestBoardRoad::gameEndSounds_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("a game played rings the bell") << 1 << QStringList{u"fitebell.wav"_s};
    QTest::newRow("an observed game beeps") << 0 << QStringList{u"<beep>"_s};
}

void TestBoardRoad::gameEndSounds()
{
    QFETCH(int, relation);
    QFETCH(QStringList, sounds);
    ServerSession s;
    s.send(boardlines::gameLine(12, relation));
    QVERIFY(s.server.waitForLine(u"moves 12"_s));
    frmChessBoard *board = s.client.mod.zFindGameBoard(12);
    QVERIFY(board);
    s.client.fx.sound.played.clear();
    s.send(u"\n\r{Game 12 (GuestAAAA vs. GuestBBBB) Game drawn by mutual agreement} 1/2-1/2\n\r"_s);
    QTRY_COMPARE(board->xMyRel(), u"-100"_s);
    QCOMPARE(s.client.fx.sound.played, sounds);
}

// One game from the server's first line to its end, as a player of White sees it.
void TestBoardRoad::liveGame()
{
    ServerSession s;
    modChess &mod = s.client.mod;
    const QStringList &sounds = s.client.fx.sound.played;
    frmChessBoard *b = mod.firstWindow<frmChessBoard>();
    constexpr int e2 = 12, e4 = 28, e7 = 52, e5 = 36;
    GameLines g(21, 1);
    s.send(g.start());
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QCOMPARE(b->gameIndex, 21);
    QCOMPARE(sounds, QStringList{u"fitebell.wav"_s});
    // The clock stands in the first position: nothing wakes for it.
    QVERIFY(!mod.clockTicker().isActive());

    s.send(g.play(u"e2e4"_s, u"e4"_s, 3));
    QTRY_COMPARE(b->lblMove->text(), u"1. e4"_s);
    QVERIFY(drawnPiece(*b, mod, e4));
    QVERIFY(!drawnPiece(*b, mod, e2));
    QCOMPARE(b->boardState().pieceAt(e4), int(pieces::Pawn));
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    QCOMPARE(sounds.last(), u"move.wav"_s);
    const QRgb frame = 0xFF000000 | textnum::rgbFromBgr(mod.gColorMove);
    QCOMPARE(b->picChess->image().pixel(b->picChess->zGetXY(e4)), frame);
    QCOMPARE(b->picChess->image().pixel(b->picChess->zGetXY(e2)), frame);

    // Black's clock runs while Black thinks.
    QCOMPARE(b->lblTime[1]->text(), u"3:00 "_s);
    QTRY_COMPARE_WITH_TIMEOUT(b->lblTime[1]->text(), u"2:58 "_s, 3000);
    QCOMPARE(b->lblTime[0]->text(), u"2:57 "_s);

    s.send(g.play(u"e7e5"_s, u"e5"_s, 4));
    QTRY_COMPARE(b->lblMove->text(), u"1.. e5"_s);
    QVERIFY(drawnPiece(*b, mod, e5) && !drawnPiece(*b, mod, e7));
    QCOMPARE(b->grdMoves->text(1, 2), u"e5"_s);
    QCOMPARE(b->lblTime[1]->text(), u"2:56 "_s);
    QVERIFY(b->picChess->image().pixel(b->picChess->zGetXY(e2)) != frame);

    // The opponent takes his move back: Black's cell of row 1 is emptied.
    s.send(g.at(1, true, u"P/e2-e4"_s, u"e4"_s));
    QTRY_COMPARE(b->grdMoves->text(1, 2), QString());
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);

    // A holdings line shows the pieces in hand.
    s.send(u"<b1> game 21 white [NP] black [q]\n\r"_s);
    QTRY_COMPARE(b->lblBug[1]->text(), u"[q]"_s);
    QCOMPARE(b->lblBug[0]->text(), u"[NP]"_s);
    QVERIFY(b->lblBug[0]->isVisible());

    s.send(u"\n\r{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
    QTRY_COMPARE(b->xMyRel(), u"-100"_s);
    QVERIFY(!mod.clockTicker().isActive());
    QCOMPARE(b->panelText(2), u"Was GuestAAAA - GuestBBBB    [3 0]"_s);
    // However much time passes, the ended game's clock shows the same.
    const QString shown = b->lblTime[1]->text();
    const qint64 later = mod.clockTicker().now() + 60000;
    mod.clockTicker().setClock([later] { return later; });
    mod.clockTicker().wake();
    QCOMPARE(b->lblTime[1]->text(), shown);
}

QTEST_MAIN(TestBoardRoad)
#include "tst_boardroad.moc"
