#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "board/boardmouse.h"
#include "tests/support/boardlines.h"
#include "tests/support/drawnsquares.h"
#include "tests/support/gamelines.h"
#include "tests/support/mousescript.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Moves made with the mouse on a board window: in a live game they reach the scripted server
// as its commands ("e2-e4", "b7-b8=N", "N@f3"), premoves go when the opponent's move arrives,
// and on a board with no server game the move is made there and enters the move list.
class TestBoardPlay : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void liveMoves_data();
    void liveMoves();
    void newGamePausesMoveEntry();
    void dragOnAnEarlierPosition();
    void localMoves_data();
    void localMoves();
    void dragInProgress();
    void liftSurvivesTheOpponentsMove();

private:
    QTemporaryDir m_dir;
};

namespace {

constexpr int kGame = 21;

// The end of game 21, as the server announces it.
const QString kGameEnd = u"\n\r{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s;

// A session whose board shows game 21, started by the server with the first line; the pause
// move entry takes after a new game is over unless paused is asked for.
struct LiveBoard
{
    explicit LiveBoard(const QString &firstLine, bool paused = false)
    {
        s.client.mod.timings.newGamePauseMs = 1000;
        s.send(firstLine);
        [[maybe_unused]] const bool asked = s.server.waitForLine(u"moves 21"_s);
        board = s.client.mod.zFindGameBoard(kGame);
        if (board && !paused)
            board->noPlay = false;
        s.server.clearReceived();
    }
    // Sets the options a row names: "click" (click-click entry), "autoqueen", "premove".
    void setOptions(const QString &words)
    {
        modChess &mod = s.client.mod;
        for (const QString &word : words.split(u' ', Qt::SkipEmptyParts)) {
            if (word == u"click")
                mod.gDragMode = 0;
            else if (word == u"autoqueen")
                mod.gAutoQueen = 1;
            else if (word == u"premove")
                mod.gPreMoveOK = 1;
        }
    }
    void run(const QString &script) { mousescript::run(*board->picChess, script); }

    ServerSession s;
    QPointer<frmChessBoard> board;
};

// The first line of game 21 with only kings and a White pawn on b7, White (the user) to move.
QString pawnOnB7()
{
    return boardlines::withFields(boardlines::gameLine(kGame, 1), {{1, u"----k---"_s},
                                                                   {2, u"-P------"_s},
                                                                   {3, u"--------"_s},
                                                                   {4, u"--------"_s},
                                                                   {5, u"--------"_s},
                                                                   {6, u"--------"_s},
                                                                   {7, u"--------"_s},
                                                                   {8, u"----K---"_s}});
}

} // namespace

void TestBoardPlay::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestBoardPlay::liveMoves_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<QString>("first"); // the game's first board line
    QTest::addColumn<QString>("before"); // more server text before the mouse
    QTest::addColumn<QList<int>>("answers"); // the chooser's answers; -1 closes it
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("after"); // server text after the mouse: the opponent's move
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("asked"); // the chooser's prompts

    GameLines white(kGame, 1);
    const QString start = white.start();
    const QStringList none;
    const QStringList e2e4 = {u"e2-e4"_s};

    QTest::newRow("drag e2 to e4 sends e2-e4")
        << QString() << start << QString() << QList<int>{}
        << u"press e2; drag e3; drag e4; release e4"_s << QString() << e2e4 << none;
    QTest::newRow("click-click: e2 then e4 sends e2-e4")
        << u"click"_s << start << QString() << QList<int>{} << u"click e2; hover e3; click e4"_s
        << QString() << e2e4 << none;
    QTest::newRow("a knight's drag sends its squares")
        << QString() << start << QString() << QList<int>{} << u"press g1; drag g2; release f3"_s
        << QString() << QStringList{u"g1-f3"_s} << none;

    // The user plays Black; the server's next line brings White's move and the user's turn.
    GameLines black(kGame, -1);
    const QString blackStart = black.start();
    const QString whitePlayed =
        boardlines::withFields(black.play(u"e2e4"_s, u"e4"_s), {{19, u"1"_s}});
    QTest::newRow("a premove is sent when the opponent's move arrives")
        << u"premove"_s << blackStart << QString() << QList<int>{}
        << u"press e7; drag e6; release e5"_s << whitePlayed << QStringList{u"e7-e5"_s} << none;
    QTest::newRow("click-click premove")
        << u"premove click"_s << blackStart << QString() << QList<int>{} << u"click g8; click f6"_s
        << whitePlayed << QStringList{u"g8-f6"_s} << none;
    QTest::newRow("a premove replaced by a second one sends the second")
        << u"premove"_s << blackStart << QString() << QList<int>{}
        << u"press e7; release e5; press d7; release d5"_s << whitePlayed << QStringList{u"d7-d5"_s}
        << none;

    QTest::newRow("a pawn on the last rank asks for the piece")
        << QString() << pawnOnB7() << QString() << QList<int>{3} << u"press b7; release b8"_s
        << QString() << QStringList{u"b7-b8=N"_s} << QStringList{u"Promote"_s};
    QTest::newRow("auto-queen promotes without asking, with the check mark")
        << u"autoqueen"_s << pawnOnB7() << QString() << QList<int>{} << u"press b7; release b8"_s
        << QString() << QStringList{u"b7-b8=Q+"_s} << none;

    const QString holdings = u"<b1> game 21 white [NP] black [q]\n\r"_s;
    QTest::newRow("a drop from the holdings sends the drop")
        << QString() << start << holdings << QList<int>{0} << u"rclick f3"_s << QString()
        << QStringList{u"N@f3"_s} << QStringList{u"Drop Piece"_s};
    QTest::newRow("the drop chooser's second piece in hand is the pawn")
        << QString() << start << holdings << QList<int>{1} << u"rclick e4"_s << QString()
        << QStringList{u"P@e4"_s} << QStringList{u"Drop Piece"_s};
}

void TestBoardPlay::liveMoves()
{
    QFETCH(QString, options);
    QFETCH(QString, first);
    QFETCH(QString, before);
    QFETCH(QList<int>, answers);
    QFETCH(QString, script);
    QFETCH(QString, after);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, asked);

    LiveBoard l(first);
    QVERIFY(l.board);
    l.setOptions(options);
    fakes::Dialogs &dialogs = l.s.client.fx.dialogs;
    for (int answer : answers)
        dialogs.chooseAnswers.push_back(answer < 0 ? std::nullopt : std::optional<int>(answer));
    if (!before.isEmpty()) {
        l.s.send(before);
        QTRY_VERIFY(l.board->dropGame);
    }

    l.run(script);
    if (!after.isEmpty()) {
        // A premove waits for the user's turn.
        QVERIFY(l.s.allSent());
        QCOMPARE(l.s.server.received(), QStringList{});
        QVERIFY(l.board->moveEntry().premovePending());
        l.s.send(after);
    }
    QVERIFY(l.s.server.waitForLines(int(sent.size())));
    QVERIFY(l.s.allSent()); // nothing more follows
    QCOMPARE(l.s.server.received(), sent);
    QCOMPARE(dialogs.prompts, asked);
    QVERIFY(!l.board->moveEntry().dragging());
    QVERIFY(!l.board->moveEntry().premovePending());
    QVERIFY(!l.board->picChess->floating());
}

// A new game rests move entry for a moment; after it, the same drag reaches the server.
void TestBoardPlay::newGamePausesMoveEntry()
{
    GameLines g(kGame, 1);
    LiveBoard l(g.start(), true);
    QVERIFY(l.board);
    QVERIFY(l.board->noPlay);
    QVERIFY(l.board->tmrNoPlay->isActive());
    l.run(u"press e2; drag e3; release e4"_s);
    QVERIFY(!l.board->moveEntry().dragging());
    QTRY_VERIFY_WITH_TIMEOUT(!l.board->noPlay, 4 * l.s.client.mod.timings.newGamePauseMs);
    QCOMPARE(l.s.server.received(), QStringList{});
    l.run(u"press e2; drag e3; release e4"_s);
    QVERIFY(l.s.server.waitForLine(u"e2-e4"_s));
    QCOMPARE(l.s.server.received(), QStringList{u"e2-e4"_s});
}

// With an earlier position of the game on view, a drag sends nothing and the status bar says
// why; back at the game's position the same drag is sent and the word is gone.
void TestBoardPlay::dragOnAnEarlierPosition()
{
    GameLines g(kGame, 1);
    LiveBoard l(g.start());
    QVERIFY(l.board);
    frmChessBoard &b = *l.board;
    l.s.send(g.play({{u"e2e4"_s, u"e4"_s}, {u"e7e5"_s, u"e5"_s}}));
    QTRY_COMPARE(b.grdMoves->text(1, 2), u"e5"_s);
    QTest::mouseClick(b.cmdScroll[1], Qt::LeftButton);
    QVERIFY(!b.playState().newestOnView());
    const pieces::BoardArray shown = b.boardState().board();

    l.run(u"press d2; drag d3; release d4"_s);
    QCOMPARE(b.stbGame->currentMessage(), MoveEntry::olderPositionNotice());
    QVERIFY(!b.moveEntry().dragging());
    QVERIFY(!b.picChess->floating());
    QVERIFY(!b.playState().newestOnView());
    QCOMPARE(b.boardState().board(), shown);
    // The game's title stays in its panel beneath the word.
    QCOMPARE(b.panelText(2), u"GuestAAAA - GuestBBBB    [3 0]"_s);

    QTest::mouseClick(b.cmdScroll[3], Qt::LeftButton);
    QVERIFY(b.playState().newestOnView());
    QCOMPARE(b.stbGame->currentMessage(), QString());
    l.run(u"press d2; drag d3; release d4"_s);
    QVERIFY(l.s.server.waitForLine(u"d2-d4"_s));
    QCOMPARE(l.s.server.received(), QStringList{u"d2-d4"_s});
}

void TestBoardPlay::localMoves_data()
{
    // "idle": the board as it opened; "after game": a server game (1. d4) was played on it and
    // ended; "new game": then New Game as well.
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("dragMode");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("list"); // the move list's rows: number, White, Black
    QTest::addColumn<int>("lastCell"); // colour of the last move's cell

    const QString drags = u"press e2; drag e3; release e4; press d7; release d5; "
                          "press e4; drag e5; release d5; press g8; release f6"_s;
    const QStringList list = {u"1 e4 d5"_s, u"2 exd5 Nf6"_s};
    const int plain = MoveGridCells::kPlainBgr;
    QTest::newRow("New Game on the idle board: drag and drop")
        << u"idle"_s << 1 << drags << list << plain;
    QTest::newRow("New Game after a server game ended: drag and drop")
        << u"new game"_s << 1 << drags << list << plain;
    QTest::newRow("New Game on the idle board: click-click")
        << u"idle"_s << 0
        << u"click e2; click e4; click d7; click d5; click e4; click d5; "
           "click g8; hover g7; click f6"_s
        << list << plain;
    QTest::newRow("a move the rules refuse enters nothing")
        << u"idle"_s << 1 << u"press e2; release e4; press d7; release d4"_s
        << QStringList{u"1 e4 "_s} << plain;
    // The ended game is reviewed: a move of its own is lit as one off the stored line.
    QTest::newRow("a move on the board of a game that ended goes on from its last position")
        << u"after game"_s << 1 << u"press d7; drag d6; release d5; press c2; release c4"_s
        << QStringList{u"1 d4 d5"_s, u"2 c4 "_s} << MoveGridCells::kOffLineBgr;
}

void TestBoardPlay::localMoves()
{
    QFETCH(QString, board);
    QFETCH(int, dragMode);
    QFETCH(QString, script);
    QFETCH(QStringList, list);
    QFETCH(int, lastCell);

    ServerSession s;
    modChess &mod = s.client.mod;
    mod.gDragMode = dragMode;
    frmChessBoard *b = mod.firstWindow<frmChessBoard>();
    QVERIFY(b);
    if (board != u"idle") {
        GameLines g(kGame, 1);
        s.send(g.start());
        QVERIFY(s.server.waitForLine(u"moves 21"_s));
        s.send(g.play(u"d2d4"_s, u"d4"_s) + kGameEnd);
        QTRY_COMPARE(b->xMyRel(), u"-100"_s);
        b->noPlay = false; // the pause after the game came is over
    }
    if (board != u"after game")
        b->mnuNew->trigger();
    s.server.clearReceived();

    mousescript::run(*b->picChess, script);
    QStringList rows;
    for (int row = 1; !b->grdMoves->text(row, 0).isEmpty(); ++row)
        rows << u"%1 %2 %3"_s.arg(b->grdMoves->text(row, 0), b->grdMoves->text(row, 1),
                                  b->grdMoves->text(row, 2));
    QCOMPARE(rows, list);
    const MoveGridCells &cells = b->grdMoves->cells();
    QCOMPARE(cells.color(cells.row(), cells.col()), lastCell);
    // The last move's cell is the current one.
    QCOMPARE(cells.text(cells.row(), cells.col()),
             list.last().split(u' ', Qt::SkipEmptyParts).last());
    // The board shows the position the moves made; nothing went to the server.
    const BoardState &state = b->boardState();
    for (int sq = 0; sq < 64; ++sq)
        QCOMPARE(drawnPiece(*b, mod, sq), state.pieceAt(sq) != 0);
    QVERIFY(!b->picChess->floating());
    QVERIFY(s.allSent());
    QCOMPARE(s.server.received(), QStringList{});
    QCOMPARE(b->focusWidget(), b->txtSend);
}

// A piece being dragged floats translucent over the board at the pointer, its square framed
// and empty beneath; the picture is written where QUORV_SCREENSHOT_DIR points.
void TestBoardPlay::dragInProgress()
{
    GameLines g(kGame, 1);
    LiveBoard l(g.start());
    QVERIFY(l.board);
    frmChessBoard &b = *l.board;
    BoardPicture &pic = *b.picChess;
    constexpr int e2 = 12, e3 = 20, e4 = 28;
    const int n = pic.squarePixels();
    // Between e3 and e4, off the squares' centres, as a hand would hold it.
    const QPoint at = mousescript::point(pic, u"e3") + QPoint(n / 4, -n / 2);
    l.run(u"press e2; drag e3"_s);
    QTest::mouseMove(&pic, at);
    QVERIFY(pic.floating());

    const QImage shot = b.grab().toImage();
    const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + u"/board-drag.png"_s));
    const QPoint origin = pic.pos() + QPoint(BoardPicture::kBorder, BoardPicture::kBorder);
    auto shown = [&](QPoint boardPoint) {
        return shot.pixel(origin + boardPoint) & 0xFFFFFF;
    };
    const SharedState &colours = l.s.client.mod;
    const QRgb moveFrame = textnum::rgbFromBgr(colours.gColorMove);
    // The lifted square: the move frame round an empty square.
    QCOMPARE(shown(pic.zGetXY(b.boardState().squareMap(e2))), moveFrame);
    QVERIFY(!drawnPiece(b, colours, e2));
    // The piece shows at the pointer, over the line between e3 and e4, and nowhere else: the
    // screen differs from the squares only within a square's size around the pointer, and the
    // squares themselves hold no piece there.
    const QPoint pointer = at - QPoint(BoardPicture::kBorder, BoardPicture::kBorder);
    const QRect nearPointer =
        QRect(pointer - QPoint(n / 2, n / 2), QSize(n, n)).adjusted(-1, -1, 1, 1);
    int inside = 0;
    int outside = 0;
    const QImage squares = pic.image();
    for (int y = 0; y < 8 * n; ++y) {
        for (int x = 0; x < 8 * n; ++x) {
            if (shown(QPoint(x, y)) != (squares.pixel(x, y) & 0xFFFFFF))
                ++(nearPointer.contains(x, y) ? inside : outside);
        }
    }
    QVERIFY(inside > n * n / 10);
    QCOMPARE(outside, 0);
    QVERIFY(!drawnPiece(b, colours, e3) && !drawnPiece(b, colours, e4));

    l.run(u"release e4"_s);
    QVERIFY(l.s.server.waitForLine(u"e2-e4"_s));
    QVERIFY(!pic.floating());
}

// A piece lifted for a premove from the square of the user's last move stays in the hand, its
// square empty, when the opponent's move takes that square's frame away; put down, it moves.
void TestBoardPlay::liftSurvivesTheOpponentsMove()
{
    GameLines g(kGame, 1);
    LiveBoard l(g.start());
    QVERIFY(l.board);
    frmChessBoard &b = *l.board;
    l.s.client.mod.gPreMoveOK = 1;
    constexpr int f3 = 21;
    l.s.send(boardlines::withFields(g.play(u"g1f3"_s, u"Nf3"_s), {{19, u"-1"_s}}));
    QTRY_COMPARE(b.lblMove->text(), u"1. Nf3"_s);
    l.run(u"press f3; drag e4"_s);
    QVERIFY(!drawnPiece(b, l.s.client.mod, f3));

    l.s.send(g.play(u"e7e5"_s, u"e5"_s));
    QTRY_COMPARE(b.lblMove->text(), u"1.. e5"_s);
    QVERIFY(b.picChess->floating());
    QVERIFY(!drawnPiece(b, l.s.client.mod, f3));
    const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(b.grab().save(dir + u"/board-drag-update.png"_s));

    l.run(u"release e5"_s);
    QVERIFY(l.s.server.waitForLine(u"f3-e5"_s));
    QCOMPARE(l.s.server.received(), QStringList{u"f3-e5"_s});
    QVERIFY(!b.picChess->floating());
}

QTEST_MAIN(TestBoardPlay)
#include "tst_boardplay.moc"
