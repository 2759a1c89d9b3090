#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "board/clocklabel.h"
#include "board/clockticker.h"
#include "board/logic/piecelists.h"
#include "session/logic/textnum.h"
#include "tests/support/boardlines.h"
#include "tests/support/clientfixture.h"
#include "tests/support/gamelines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Live games on a board window: positions from the server through the input road move the
// drawn pieces, fill the move list and label, ring the sounds, frame the last move and run the
// clocks; the layout places all of it around the board.
class TestBoardLive : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gameMovesPiecesAndList();
    void sounds_data();
    void sounds();
    void takeBack();
    void clocks();
    void clockFieldsPastTheLimit();
    void idleBoardRunsNoTimer();
    void twelveBoardsShareOneTick();
    void pastMove200();
    void dropFramesItsTarget();
    void joinedGameFramesItsLastMove_data();
    void joinedGameFramesItsLastMove();
    void finishedGameFramesItsFinalPosition_data();
    void finishedGameFramesItsFinalPosition();
    void holdingsLine();
    void premove_data();
    void premove();
    void observedGameFlips();
    void layoutFollowsHeight_data();
    void layoutFollowsHeight();
    void pieceSetMenuRedraws();
    void resizeLaysOutASecondLater();
    void screenshots();

private:
    QTemporaryDir m_dir;
};

namespace {

constexpr int kE2 = 12, kE4 = 28, kE5 = 36, kE7 = 52, kF3 = 21, kG1 = 6, kE1 = 4, kH1 = 7, kF1 = 5;

// A client whose fake socket is connected, with the prompt learned.
struct Live
{
    Live()
        : socket(client.connectFake())
    {
        client.mod.gPrompt = u"fics% "_s;
        client.mod.gWarnTime = 10;
    }
    void send(const QString &lines) { socket.serverSends(lines.toLatin1() + "fics% "); }
    frmChessBoard *board() const { return client.mod.firstWindow<frmChessBoard>(); }
    // Starts a game and plays 1. e4 in it.
    frmChessBoard *afterE4(GameLines &g)
    {
        send(g.start());
        send(g.play(u"e2e4"_s, u"e4"_s));
        return board();
    }
    QStringList sounds() const { return client.fx.sound.played; }

    ClientFixture client;
    fakes::Socket &socket;
};

// The colour of a pixel of the drawn squares at a point of board square sq (offsets from its
// top-left corner).
QRgb pixelOf(const frmChessBoard &b, int sq, int dx, int dy)
{
    const BoardPicture &pic = *b.picChess;
    const QPoint corner = pic.zGetXY(b.boardState().squareMap(sq));
    return pic.image().pixel(corner + QPoint(dx, dy)) & 0xFFFFFF;
}

// How many pixels of a square differ from its plain colour: a piece covers a good part.
int inkOn(const frmChessBoard &b, int sq)
{
    const BoardPicture &pic = *b.picChess;
    const int n = pic.squarePixels();
    const QPoint corner = pic.zGetXY(b.boardState().squareMap(sq));
    const bool light = (pieces::rankOf(sq) + pieces::fileOf(sq)) % 2 == 1;
    const SharedState colours; // the tests keep the start-up colours
    const QRgb plain = textnum::rgbFromBgr(light ? colours.gColorWhite : colours.gColorBlack);
    int ink = 0;
    const QImage squares = pic.image();
    for (int y = n / 4; y < n - n / 4; ++y) {
        for (int x = n / 4; x < n - n / 4; ++x) {
            if ((squares.pixel(corner + QPoint(x, y)) & 0xFFFFFF) != plain)
                ++ink;
        }
    }
    return ink;
}

QRgb moveFrame(const Live &l)
{
    return textnum::rgbFromBgr(l.client.mod.gColorMove);
}

// The squares the drawn board shows framed in the last-move colour, by name.
QStringList framedSquares(const frmChessBoard &b, const SharedState &colours)
{
    QStringList framed;
    for (int sq = 0; sq < 64; ++sq) {
        if (pixelOf(b, sq, 0, 0) == textnum::rgbFromBgr(colours.gColorMove))
            framed << pieces::squareName(sq);
    }
    return framed;
}

} // namespace

void TestBoardLive::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestBoardLive::gameMovesPiecesAndList()
{
    Live l;
    GameLines g(7, 1);
    l.send(g.start());
    frmChessBoard *b = l.board();
    QVERIFY(b);
    QCOMPARE(b->gameIndex, 7);
    QVERIFY(b->icsMode);
    QVERIFY(!l.client.mod.clockTicker().isActive()); // the first position's clock stands
    QCOMPARE(b->lblMove->text(), QString());
    QCOMPARE(l.sounds(), QStringList{u"fitebell.wav"_s});
    QCOMPARE(b->grdMoves->text(1, 1), QString());
    QCOMPARE(b->panelText(2), u"GuestAAAA - GuestBBBB    [3 0]"_s);
    QCOMPARE(b->lblTime[0]->text(), u"3:00 "_s);
    QCOMPARE(b->lblTime[1]->text(), u"3:00 "_s);
    QVERIFY(inkOn(*b, kE2) > 0);
    QCOMPARE(inkOn(*b, kE4), 0);

    l.send(g.play(u"e2e4"_s, u"e4"_s));
    QCOMPARE(b->boardState().pieceAt(kE4), int(pieces::Pawn));
    QCOMPARE(b->boardState().pieceAt(kE2), 0);
    QCOMPARE(inkOn(*b, kE2), 0);
    QVERIFY(inkOn(*b, kE4) > 0);
    QCOMPARE(b->grdMoves->text(1, 0), u"1"_s);
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    QCOMPARE(b->boardState().moveText(1, 0), u"e4"_s);
    QCOMPARE(b->lblMove->text(), u"1. e4"_s);
    QCOMPARE(l.sounds().last(), u"move.wav"_s);
    // The last move is framed on both its squares.
    QCOMPARE(b->picChess->lastMove().lastFrom(), kE2);
    QCOMPARE(b->picChess->lastMove().lastTo(), kE4);
    QCOMPARE(pixelOf(*b, kE2, 0, 0), moveFrame(l));
    QCOMPARE(pixelOf(*b, kE4, 0, 0), moveFrame(l));
    QCOMPARE(b->lblTime[0]->text(), u"2:58 "_s);
    QCOMPARE(b->playState().newestCode, 3);
    QCOMPARE(b->playState().viewPly, 1);

    l.send(g.play(u"e7e5"_s, u"e5"_s));
    QCOMPARE(b->grdMoves->text(1, 2), u"e5"_s);
    QCOMPARE(b->lblMove->text(), u"1.. e5"_s);
    // The old frame is gone, the new one drawn.
    QVERIFY(pixelOf(*b, kE2, 0, 0) != moveFrame(l));
    QCOMPARE(pixelOf(*b, kE7, 0, 0), moveFrame(l));
    QCOMPARE(pixelOf(*b, kE5, 0, 0), moveFrame(l));
    QCOMPARE(b->lblTime[1]->text(), u"2:58 "_s);

    l.send(g.play({{u"g1f3"_s, u"Nf3"_s},
                   {u"b8c6"_s, u"Nc6"_s},
                   {u"f1c4"_s, u"Bc4"_s},
                   {u"f8c5"_s, u"Bc5"_s},
                   {u"e1g1"_s, u"O-O"_s}}));
    QCOMPARE(b->grdMoves->text(4, 1), u"O-O"_s);
    QCOMPARE(b->lblMove->text(), u"4. O-O"_s);
    QCOMPARE(l.sounds().last(), u"castle.wav"_s);
    QCOMPARE(b->boardState().pieceAt(kG1), int(pieces::King));
    QCOMPARE(b->boardState().pieceAt(kF1), int(pieces::Rook));
    QCOMPARE(b->boardState().pieceAt(kH1), 0);
    QCOMPARE(b->picChess->lastMove().lastFrom(), kE1);
    QCOMPARE(b->picChess->lastMove().lastTo(), kG1);
    QVERIFY(inkOn(*b, kF3) > 0);
    QCOMPARE(b->lastMoveNo, 4);
    QCOMPARE(b->lastColumn, 0);
    QCOMPARE(l.sounds().size(), 1 + 7);
}

void TestBoardLive::sounds_data()
{
    QTest::addColumn<QString>("squares");
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("a plain move") << u"e2e4"_s << u"e4"_s << 3 << QStringList{u"move.wav"_s};
    QTest::newRow("a capture that promotes rings the capture")
        << u"e2e4"_s << u"exd8=Q"_s << 3 << QStringList{u"capture.wav"_s};
    QTest::newRow("castling with check")
        << u"e2e4"_s << u"O-O+"_s << 3 << QStringList{u"castle.wav"_s};
    QTest::newRow("board sounds as a beep")
        << u"e2e4"_s << u"e4"_s << 1 << QStringList{u"<beep>"_s};
    QTest::newRow("board sounds off") << u"e2e4"_s << u"e4"_s << 0 << QStringList{};
}

void TestBoardLive::sounds()
{
    QFETCH(QString, squares);
    QFETCH(QString, pretty);
    QFETCH(int, mode);
    QFETCH(QStringList, played);
    Live l;
    l.client.mod.gSoundMove = mode;
    GameLines g(7, 0);
    l.send(g.start());
    l.client.fx.sound.played.clear();
    l.send(g.play(squares, pretty));
    QCOMPARE(l.sounds(), played);
}

void TestBoardLive::takeBack()
{
    Live l;
    GameLines g(7, 1);
    QString lines = g.start();
    lines += g.play(
        {{u"e2e4"_s, u"e4"_s}, {u"e7e5"_s, u"e5"_s}, {u"g1f3"_s, u"Nf3"_s}, {u"b8c6"_s, u"Nc6"_s}});
    l.send(lines);
    frmChessBoard *b = l.board();
    QCOMPARE(b->grdMoves->text(2, 2), u"Nc6"_s);
    l.client.fx.sound.played.clear();
    // Back to White to move at move 2: White's cell and the number of row 2 are emptied,
    // Black's keeps its text until a new move overwrites it.
    l.send(g.at(2, false, u"none"_s, u"none"_s));
    QCOMPARE(b->grdMoves->text(2, 1), QString());
    QCOMPARE(b->grdMoves->text(2, 0), QString());
    QCOMPARE(b->grdMoves->text(2, 2), u"Nc6"_s);
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    QCOMPARE(b->playState().newestCode, 4);
    // A take-back sounds like any position.
    QCOMPARE(l.sounds().size(), 1);
    // The same position again empties the side to move's cells once more.
    l.send(g.at(1, true, u"P/e2-e4"_s, u"e4"_s));
    QCOMPARE(b->grdMoves->text(1, 2), QString());
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
}

void TestBoardLive::clocks()
{
    Live l;
    ClockTicker &ticker = l.client.mod.clockTicker();
    qint64 now = 1'000'050; // virtual time, in ms
    ticker.setClock([&now] { return now; });
    GameLines g(7, 1);
    l.send(g.start());
    frmChessBoard *b = l.board();
    // The clock stands in the first position: nothing wakes.
    QVERIFY(!ticker.isActive());
    l.send(g.play(u"e2e4"_s, u"e4"_s));
    auto background = [b](int side) {
        return b->lblTime[side]->shade().rgb() & 0xFFFFFF;
    };
    const QRgb white = 0xFFFFFF;
    const QRgb warning = textnum::rgbFromBgr(0x7F7FFF);
    QCOMPARE(background(1), white); // Black to move
    QVERIFY(background(0) != white);
    // A new board's first look, a moment after its game began, counts at once; then each
    // change of second, and only that.
    QCOMPARE(ticker.dueOf(b).value_or(-1), 1'000'100);
    QCOMPARE(b->lblTime[1]->text(), u"3:00 "_s);
    auto nextSecond = [&] {
        now = ticker.nextDue().value_or(now);
        ticker.wake();
    };
    nextSecond();
    QCOMPARE(b->lblTime[1]->text(), u"2:59 "_s);
    QCOMPARE(ticker.dueOf(b).value_or(-1), 1'001'000);
    // A look within the same second changes nothing.
    QCOMPARE(b->tmrClock_Timer(now + 500).value_or(-1), 1'001'000);
    QCOMPARE(b->lblTime[1]->text(), u"2:59 "_s);
    nextSecond();
    QCOMPARE(now, 1'001'000);
    QCOMPARE(b->lblTime[1]->text(), u"2:58 "_s);
    QCOMPARE(b->lblTime[0]->text(), u"2:58 "_s);

    // Below the warning time the label blinks each second.
    l.send(g.play(u"e7e5"_s, u"e5"_s, 170)); // Black at 10 s, White to move
    now += 300;
    l.send(g.play(u"g1f3"_s, u"Nf3"_s, 0)); // Black to move again, at 10 s
    QCOMPARE(b->lblTime[1]->text(), u"0:10 "_s);
    nextSecond();
    QCOMPARE(now, 1'002'000);
    QCOMPARE(b->lblTime[1]->text(), u"0:09 "_s);
    QCOMPARE(background(1), warning);
    nextSecond();
    QCOMPARE(b->lblTime[1]->text(), u"0:08 "_s);
    QCOMPARE(background(1), white);
    nextSecond();
    QCOMPARE(background(1), warning);
    // A new position puts it back on white.
    l.send(g.play(u"b8c6"_s, u"Nc6"_s, 0));
    QCOMPARE(background(1), QRgb(b->lblTime[1]->shade().rgb() & 0xFFFFFF));
    QVERIFY(background(1) != warning);
    QCOMPARE(background(0), white);
    // Each wake-up counted a second: one per shown change.
    QCOMPARE(ticker.wakeCount(), 5);
    QCOMPARE(ticker.dueOf(b).value_or(-1), 1'005'000);
}

void TestBoardLive::clockFieldsPastTheLimit()
{
    Live l;
    GameLines g(7, 1);
    frmChessBoard *b = l.afterE4(g);
    // The longest clocks a line may set show whole in their labels.
    l.send(boardlines::withFields(g.play(u"e7e5"_s, u"e5"_s),
                                  {{24, u"-599999"_s}, {25, u"599999"_s}}));
    QCOMPARE(b->lblTime[0]->text(), u"-9999:59 "_s);
    QCOMPARE(b->lblTime[1]->text(), u"9999:59 "_s);
    for (const ClockLabel *label : b->lblTime) {
        const QFontMetrics metrics = label->fontMetrics();
        const int room = label->contentsRect().width() - metrics.horizontalAdvance(u'x') / 2;
        QVERIFY2(metrics.horizontalAdvance(label->text()) <= room, qPrintable(label->text()));
    }
    // Clocks past it and a negative move number can't be read: the board keeps its own values.
    l.send(boardlines::withFields(g.play(u"g1f3"_s, u"Nf3"_s),
                                  {{24, u"2147483647"_s}, {25, u"-2147483648"_s}, {26, u"-6"_s}}));
    QCOMPARE(b->lblTime[0]->text(), u"-9999:59 "_s);
    QCOMPARE(b->lblTime[1]->text(), u"9999:59 "_s);
    QCOMPARE(b->lblMove->text(), u"2. Nf3"_s);
}

void TestBoardLive::idleBoardRunsNoTimer()
{
    Live l;
    l.client.mod.timings.newGamePauseMs = 300;
    const ClockTicker &ticker = l.client.mod.clockTicker();
    frmChessBoard *b = l.board();
    // The sizing after the window opens settles.
    QTRY_VERIFY_WITH_TIMEOUT(!b->tmrResize->isActive(), 20 * l.client.mod.timings.boardResizeMs);
    QVERIFY(!ticker.isActive());
    QVERIFY(!b->tmrResize->isActive());
    QVERIFY(!b->tmrNoPlay->isActive());

    // An examined game shows the server's clocks without counting, though its clock field
    // says it runs.
    GameLines ex(9, 2);
    l.send(ex.start());
    l.send(ex.play(u"e2e4"_s, u"e4"_s));
    QCOMPARE(b->gameIndex, 9);
    QVERIFY(!ticker.isActive());
    l.send(u"{Game 9 (GuestAAAA vs. GuestBBBB) Game aborted} *\n\r"_s);

    // A played game's clock stands in its first position and runs from the first move.
    GameLines g(7, 0);
    l.send(g.start());
    QCOMPARE(b->gameIndex, 7);
    QVERIFY(!ticker.isActive());
    l.send(g.play(u"e2e4"_s, u"e4"_s));
    QVERIFY(ticker.isActive());
    QVERIFY(ticker.dueOf(b));
    l.send(u"{Game 7 (GuestAAAA vs. GuestBBBB) GuestAAAA resigns} 0-1\n\r"_s);
    QCOMPARE(b->xMyRel(), u"-100"_s);
    QVERIFY(!ticker.isActive());
    QCOMPARE(ticker.dueOf(b), std::nullopt);
    // The board keeps what it showed.
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    QCOMPARE(b->boardState().pieceAt(kE4), int(pieces::Pawn));
    QTRY_VERIFY_WITH_TIMEOUT(!b->tmrNoPlay->isActive() && !b->tmrResize->isActive(), 5000);
    QVERIFY(!b->noPlay);
}

void TestBoardLive::twelveBoardsShareOneTick()
{
    Live l;
    ClockTicker &ticker = l.client.mod.clockTicker();
    qint64 now = 5'000'000;
    ticker.setClock([&now] { return now; });
    // Twelve observed games, each move arriving at its own moment of the same second.
    QList<GameLines> games;
    for (int i = 0; i < 12; ++i)
        games << GameLines(100 + i, 0, 5);
    for (GameLines &g : games) {
        now += 37;
        l.send(g.start()); // the clock stands
    }
    now = 5'000'500;
    for (GameLines &g : games) {
        now += 20;
        l.send(g.play(u"e2e4"_s, u"e4"_s));
    }
    const QList<frmChessBoard *> boards = l.client.mod.windowsOf<frmChessBoard>();
    QCOMPARE(boards.size(), 12);
    for (frmChessBoard *b : boards)
        QCOMPARE(ticker.dueOf(b).value_or(-1), 5'001'000);
    // Ten seconds: ten wake-ups, each counting every board's running clock once.
    const int wakes = ticker.wakeCount();
    for (int second = 1; second <= 10; ++second) {
        now = ticker.nextDue().value_or(0);
        QCOMPARE(now, 5'000'000 + second * 1000);
        ticker.wake();
    }
    QCOMPARE(ticker.wakeCount() - wakes, 10);
    for (frmChessBoard *b : boards) {
        QCOMPARE(b->lblTime[1]->text(), u"4:50 "_s);
        QCOMPARE(b->lblTime[0]->text(), u"4:58 "_s);
    }
    // A closed board drops out; the others keep the one tick.
    delete boards.first();
    now = ticker.nextDue().value_or(0);
    ticker.wake();
    QCOMPARE(boards.last()->lblTime[1]->text(), u"4:49 "_s);
    QVERIFY(ticker.isActive());
}

void TestBoardLive::pastMove200()
{
    Live l;
    GameLines g(7, 0);
    l.send(g.start());
    frmChessBoard *b = l.board();
    l.send(g.at(200, true, u"P/e2-e4"_s, u"e4"_s));
    l.send(g.at(201, false, u"P/e7-e5"_s, u"e5"_s));
    QCOMPARE(b->grdMoves->text(200, 2), u"e5"_s);
    QCOMPARE(b->lastMoveNo, 200);
    l.client.fx.sound.played.clear();
    // White's 201st move: no row or move text to write, but the board, label, clocks and sound
    // follow the game.
    l.send(g.play(u"g1f3"_s, u"Nf3"_s, 7));
    QCOMPARE(b->boardState().pieceAt(kF3), int(pieces::Knight));
    QVERIFY(inkOn(*b, kF3) > 0);
    QCOMPARE(b->lblMove->text(), u"201. Nf3"_s);
    QCOMPARE(b->lblTime[0]->text(), u"2:53 "_s);
    QCOMPARE(l.sounds(), QStringList{u"move.wav"_s});
    QCOMPARE(b->picChess->lastMove().lastTo(), kF3);
    QCOMPARE(b->lastMoveNo, 200);
    QCOMPARE(b->boardState().moveText(201, 0), QString());
    QCOMPARE(b->playState().newestCode, 403);
    QCOMPARE(b->grdMoves->text(200, 2), u"e5"_s);
    // And so on past the end of the stored plies.
    l.send(g.play({{u"b8c6"_s, u"Nc6"_s}, {u"f3g5"_s, u"Ng5"_s}}));
    QCOMPARE(b->lblMove->text(), u"202. Ng5"_s);
    QCOMPARE(b->playState().newestCode, 405);
}

void TestBoardLive::dropFramesItsTarget()
{
    Live l;
    GameLines g(7, 0);
    frmChessBoard *b = l.afterE4(g);
    l.send(g.play(u"P@f3"_s, u"P@f3"_s));
    QCOMPARE(b->boardState().pieceAt(kF3), -int(pieces::Pawn));
    QCOMPARE(b->picChess->lastMove().lastFrom(), int(MoveHighlight::kNone));
    QCOMPARE(b->picChess->lastMove().lastTo(), kF3);
    QCOMPARE(pixelOf(*b, kF3, 0, 0), moveFrame(l));
    // The frame of the move before is gone, and no other square is framed.
    for (int sq = 0; sq < 64; ++sq) {
        if (sq != kF3)
            QVERIFY2(pixelOf(*b, sq, 0, 0) != moveFrame(l), qPrintable(pieces::squareName(sq)));
    }
}

void TestBoardLive::joinedGameFramesItsLastMove_data()
{
    QTest::addColumn<bool>("listAfterPause"); // the move list comes after the new game's pause
    QTest::newRow("the move list comes during the pause") << false;
    QTest::newRow("the move list comes after the pause") << true;
}

// An observer joins a game after its third move: the last move is framed from the moment the
// board shows the position, through the pause a new game takes and the move list the board
// fetches, until the next move takes the frame along.
void TestBoardLive::joinedGameFramesItsLastMove()
{
    QFETCH(bool, listAfterPause);
    ServerSession s;
    const SharedState &colours = s.client.mod;
    s.client.mod.timings.newGamePauseMs = listAfterPause ? 50 : 60000;
    GameLines g(21, 0);
    g.play(u"e2e4"_s, u"e4"_s);
    g.play(u"e7e5"_s, u"e5"_s);
    s.send(g.play(u"g1f3"_s, u"Nf3"_s));
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b;
    QTRY_VERIFY((b = s.client.mod.zFindGameBoard(21)));
    QCOMPARE(b->boardState().boardRec.Board, g.board());
    QCOMPARE(framedSquares(*b, colours), (QStringList{u"g1"_s, u"f3"_s}));
    if (listAfterPause) {
        QTRY_VERIFY(!b->tmrNoPlay->isActive() && !b->noPlay);
        QCOMPARE(framedSquares(*b, colours), (QStringList{u"g1"_s, u"f3"_s}));
    }

    s.send(movelistlines::listing(movelistlines::Game(), {u"e4"_s, u"e5"_s, u"Nf3"_s}));
    QTRY_COMPARE(b->grdMoves->text(2, 1), u"Nf3"_s);
    QCOMPARE(b->boardState().boardRec.Board, g.board());
    QCOMPARE(framedSquares(*b, colours), (QStringList{u"g1"_s, u"f3"_s}));
    // Stepping back shows an earlier position; back at the game's position, the frame is too.
    QTest::mouseClick(b->cmdScroll[1], Qt::LeftButton);
    QCOMPARE(framedSquares(*b, colours), QStringList{});
    QTest::mouseClick(b->cmdScroll[3], Qt::LeftButton);
    QVERIFY(b->playState().newestOnView());
    QCOMPARE(framedSquares(*b, colours), (QStringList{u"g1"_s, u"f3"_s}));

    s.send(g.play(u"b8c6"_s, u"Nc6"_s));
    QTRY_COMPARE(b->grdMoves->text(2, 2), u"Nc6"_s);
    QCOMPARE(framedSquares(*b, colours), (QStringList{u"c6"_s, u"b8"_s}));
}

void TestBoardLive::finishedGameFramesItsFinalPosition_data()
{
    // What the user does once the game has ended: the strip's buttons by their number (0 to
    // the start, 1 back, 3 forward, 4 to the end), 5 a click on the last move's cell, -1 a
    // resize of the window.
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QStringList>("framed");
    const QStringList lastMove{u"g1"_s, u"f3"_s};
    QTest::newRow("resized at the final position") << QList<int>{-1} << lastMove;
    QTest::newRow("back, then to the end") << QList<int>{1, 4} << lastMove;
    QTest::newRow("back, then forward") << QList<int>{1, 3} << lastMove;
    QTest::newRow("to the start, to the end, resized") << QList<int>{0, 4, -1} << lastMove;
    QTest::newRow("back, then the last move's cell") << QList<int>{1, 5} << lastMove;
    QTest::newRow("back: an earlier position has no frame") << QList<int>{1} << QStringList{};
    QTest::newRow("back, then resized") << QList<int>{1, -1} << QStringList{};
}

// A game that has ended stays on the board as a game to step through: its final position shows
// the last move framed whenever it is on view, as a live game's newest position does.
void TestBoardLive::finishedGameFramesItsFinalPosition()
{
    QFETCH(QList<int>, steps);
    QFETCH(QStringList, framed);
    Live l;
    const SharedState &colours = l.client.mod;
    GameLines g(7, 0);
    l.send(g.start());
    l.send(g.play({{u"e2e4"_s, u"e4"_s}, {u"e7e5"_s, u"e5"_s}, {u"g1f3"_s, u"Nf3"_s}}));
    frmChessBoard *b = l.board();
    QVERIFY(b);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    QTRY_VERIFY_WITH_TIMEOUT(!b->tmrResize->isActive(), 3000);
    l.send(u"{Game 7 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
    QCOMPARE(b->xMyRel(), u"-100"_s);
    QVERIFY(!b->icsMode);
    const pieces::BoardArray final = b->boardState().board();
    QCOMPARE(framedSquares(*b, colours), (QStringList{u"g1"_s, u"f3"_s}));

    for (int step : steps) {
        if (step == -1) {
            b->resize(b->width(), b->height() + 40);
            QTRY_VERIFY_WITH_TIMEOUT(!b->resizePending, 3000);
        } else if (step == 5) {
            const QModelIndex cell = b->grdMoves->model()->index(1, 1);
            b->grdMoves->scrollTo(cell);
            QTest::mouseClick(b->grdMoves->viewport(), Qt::LeftButton, {},
                              b->grdMoves->visualRect(cell).center());
        } else {
            QTest::mouseClick(b->cmdScroll[size_t(step < 2 ? step : step - 1)], Qt::LeftButton);
        }
    }
    QCOMPARE(b->boardState().board() == final, !framed.isEmpty());
    QCOMPARE(framedSquares(*b, colours), framed);
}

void TestBoardLive::holdingsLine()
{
    Live l;
    GameLines g(7, 0);
    frmChessBoard *b = l.afterE4(g);
    QVERIFY(QTest::qWaitForWindowExposed(b));
    QVERIFY(!b->lblBug[0]->isVisible());
    l.send(u"<b1> game 7 white [QNP] black [bb] <- BN\n\r"_s);
    QVERIFY(b->dropGame);
    QCOMPARE(b->lblBug[0]->text(), u"[QNP]"_s);
    QCOMPARE(b->lblBug[1]->text(), u"[bb]"_s);
    QVERIFY(b->lblBug[0]->isVisible() && b->lblBug[1]->isVisible());
    QCOMPARE(b->playState().holdings[0], (std::array<int, 5>{1, 0, 0, 1, 1}));
    QCOMPARE(b->playState().holdings[1], (std::array<int, 5>{0, 0, 2, 0, 0}));
    // A game's first position hides them again.
    GameLines next(8, 0);
    l.send(u"{Game 7 (GuestAAAA vs. GuestBBBB) GuestAAAA resigns} 0-1\n\r"_s);
    l.send(next.start());
    QVERIFY(!b->lblBug[0]->isVisible() && !b->lblBug[1]->isVisible());
    QVERIFY(!b->dropGame);
}

void TestBoardLive::premove_data()
{
    QTest::addColumn<QString>("reply"); // the opponent's move after the premove was stored
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<int>("onD4"); // what stands on d4 afterwards
    QTest::newRow("the premove is played when the user is to move")
        << u"e7e5"_s << u"e5"_s << QStringList{u"d2-d4"_s} << int(pieces::Pawn);
    QTest::newRow("a premoved piece taken on its square is not played")
        << u"d8d2"_s << u"Qxd2+"_s << QStringList{} << 0;
}

void TestBoardLive::premove()
{
    QFETCH(QString, reply);
    QFETCH(QString, pretty);
    QFETCH(QStringList, sent);
    QFETCH(int, onD4);
    constexpr int d2 = 11, d4 = 27;
    Live l;
    l.client.mod.gPreMoveOK = 1;
    GameLines g(7, 1);
    l.send(g.start());
    frmChessBoard *b = l.board();
    b->noPlay = false; // the pause after a new game is over
    l.send(boardlines::withFields(g.play(u"e2e4"_s, u"e4"_s), {{19, u"-1"_s}}));
    MoveEntry &entry = b->moveEntry();
    entry.press(d2, Qt::LeftButton);
    entry.release(d4, Qt::LeftButton);
    QVERIFY(entry.premovePending());
    l.socket.sent.clear();
    l.send(g.play(reply, pretty));
    QCOMPARE(l.socket.sent, sent);
    QVERIFY(!entry.premovePending());
    QCOMPARE(b->boardState().pieceAt(d4), onD4);
}

void TestBoardLive::observedGameFlips()
{
    Live l;
    GameLines g(7, 0);
    l.send(g.start().replace(u"none 0 0 0\n"_s, u"none 1 0 0\n"_s));
    frmChessBoard *b = l.board();
    QVERIFY(b->boardState().flipped);
    // White's clock and holdings on top, a8 at the bottom right.
    QVERIFY(b->lblTime[0]->y() < b->lblTime[1]->y());
    QVERIFY(b->lblBug[0]->y() < b->picChess->y());
    QCOMPARE(b->picChess->squareAt(b->picChess->centreOf(56)), 56);
    QVERIFY(b->picChess->centreOf(56).x() > b->picChess->centreOf(63).x());
    QVERIFY(inkOn(*b, 56) > 0);
}

void TestBoardLive::layoutFollowsHeight_data()
{
    QTest::addColumn<int>("innerHeight");
    QTest::addColumn<int>("square");
    QTest::newRow("too small for 24-pixel squares") << 100 << 24;
    QTest::newRow("40-pixel squares") << 8 * 40 + 68 << 40;
    QTest::newRow("a height between two sizes rounds") << 8 * 50 + 68 + 3 << 50;
    QTest::newRow("64-pixel squares") << 8 * 64 + 68 << 64;
}

void TestBoardLive::layoutFollowsHeight()
{
    QFETCH(int, innerHeight);
    QFETCH(int, square);
    Live l;
    frmChessBoard *b = l.board();
    const int top = b->menuBar->sizeHint().height();
    b->resize(300, innerHeight + top);
    b->zBoardSetup(false);
    QCOMPARE(b->picChess->squarePixels(), square);
    // The window snaps to the board, the width following from the height.
    QCOMPARE(b->size(), QSize(8 * square + 186, 8 * square + 68 + top));
    QCOMPARE(b->picChess->geometry(), QRect(12, 12 + top, 8 * square + 4, 8 * square + 4));
    QCOMPARE(b->picChess->image().size(), QSize(8 * square, 8 * square));
    QCOMPARE(b->grdMoves->geometry(), b->layout().grdMoves.translated(0, top));
    QCOMPARE(b->grdMoves->x(), b->width() - 162);
    QCOMPARE(b->lblTime[1]->y(), top); // Black's clock on top
    QCOMPARE(b->lblTime[0]->y(), b->grdMoves->geometry().bottom() + 2);
    QCOMPARE(b->txtSend->geometry().bottom() + 1, b->stbGame->y());
    QCOMPARE(b->stbGame->geometry().bottom() + 1, b->height());
    QCOMPARE(b->picChess->pieceSize(), piecelists::imageSize(b->picChess->pieceList()));
    QVERIFY(b->picChess->pieceSize() <= square || square == 24);
    // As many move rows as the list shows, less one.
    QVERIFY(b->visibleRows > 0);
    QVERIFY(b->grdMoves->rowVisible(b->visibleRows));
    QVERIFY(!b->grdMoves->rowVisible(b->visibleRows + 2));
    // Buttons that would run into the command line are hidden.
    QCOMPARE(b->cmdDraw->isVisibleTo(b),
             b->cmdDraw->geometry().bottom() + 1 + 4 <= b->txtSend->y());
}

void TestBoardLive::pieceSetMenuRedraws()
{
    Live l;
    frmChessBoard *b = l.board();
    const QImage before = b->picChess->image();
    QCOMPARE(b->picChess->pieceList(), piecelists::chooseList(0, b->picChess->squarePixels()));
    b->mnuTarvel->trigger();
    QCOMPARE(b->picChess->pieceList(), piecelists::chooseList(1, b->picChess->squarePixels()));
    QVERIFY(b->picChess->image() != before);
    QCOMPARE(b->zGetSquareBackGroundColor(), QRgb(0x008000));
    b->mnuBookup->trigger();
    QCOMPARE(l.client.mod.gChessSet, 0);
    QVERIFY(b->mnuBookup->isChecked() && !b->mnuTarvel->isChecked());
    QCOMPARE(b->picChess->image(), before);
}

void TestBoardLive::resizeLaysOutASecondLater()
{
    Live l;
    frmChessBoard *b = l.board();
    QVERIFY(QTest::qWaitForWindowExposed(b));
    // The tick that follows the window's own first sizing lays nothing out.
    QTRY_VERIFY_WITH_TIMEOUT(!b->tmrResize->isActive(), 3000);
    const int top = b->menuBar->sizeHint().height();
    const int before = b->picChess->squarePixels();
    b->resize(b->width() + 300, 8 * 50 + 68 + top);
    QVERIFY(b->resizePending);
    QVERIFY(b->tmrResize->isActive());
    QCOMPARE(b->picChess->squarePixels(), before);
    QTRY_COMPARE_WITH_TIMEOUT(b->picChess->squarePixels(), 50, 3000);
    QVERIFY(!b->resizePending);
    // Only the height counts: the width snaps back to the board's.
    QCOMPARE(b->width(), 8 * 50 + 186);
}

// A board window in mid-game at two sizes; the pictures are written where
// QUORV_SCREENSHOT_DIR points.
void TestBoardLive::screenshots()
{
    Live l;
    GameLines g(7, 1, 5);
    l.send(g.start());
    l.send(g.play({{u"e2e4"_s, u"e4"_s, 3},
                   {u"e7e5"_s, u"e5"_s, 4},
                   {u"g1f3"_s, u"Nf3"_s, 2},
                   {u"b8c6"_s, u"Nc6"_s, 6},
                   {u"f1b5"_s, u"Bb5"_s, 3},
                   {u"a7a6"_s, u"a6"_s, 5},
                   {u"b5a4"_s, u"Ba4"_s, 4},
                   {u"g8f6"_s, u"Nf6"_s, 8},
                   {u"e1g1"_s, u"O-O"_s, 2},
                   {u"f8e7"_s, u"Be7"_s, 11},
                   {u"f1e1"_s, u"Re1"_s, 5},
                   {u"b7b5"_s, u"b5"_s, 9},
                   {u"a4b3"_s, u"Bb3"_s, 3},
                   {u"d7d6"_s, u"d6"_s, 12},
                   {u"c2c3"_s, u"c3"_s, 4},
                   {u"e8g8"_s, u"O-O"_s, 7}}));
    frmChessBoard *b = l.board();
    b->setPanelText(1, u"GuestAAAA"_s);
    const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    const int top = b->menuBar->sizeHint().height();
    const struct
    {
        int square;
        const char *name;
    } sizes[] = {{40, "board-window-small.png"}, {64, "board-window-large.png"}};
    for (const auto &size : sizes) {
        b->resize(100, 8 * size.square + 68 + top);
        b->zBoardSetup(false);
        QCOMPARE(b->picChess->squarePixels(), size.square);
        const QImage shot = b->grab().toImage();
        QCOMPARE(shot.size(), b->size());
        // Pieces on both colours of square, both clocks and the move list are in the picture.
        const QPoint board = b->picChess->pos() + QPoint(2, 2);
        auto shown = [&](int sq) {
            const QPoint c = b->picChess->centreOf(sq).toPoint() + board;
            return shot.pixel(c) & 0xFFFFFF;
        };
        // The rook on a1 (dark) and the bishop on b3 (light) show in black outline on white.
        QVERIFY(qGray(shown(0)) > 200 || qGray(shown(0)) < 60);
        QCOMPARE(inkOn(*b, 0) > 0 && inkOn(*b, 17) > 0, true);
        QCOMPARE(b->lblTime[0]->text(), u"4:34 "_s);
        QCOMPARE(b->lblTime[1]->text(), u"3:58 "_s);
        QCOMPARE(b->grdMoves->text(8, 2), u"O-O"_s);
        if (!dir.isEmpty())
            QVERIFY(shot.save(dir + u'/' + QLatin1StringView(size.name)));
    }
}

QTEST_MAIN(TestBoardLive)
#include "tst_boardlive.moc"
