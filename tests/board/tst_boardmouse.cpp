/*
 * Tests the mouse handling of a chess board picture by driving a real, shown widget with scripted
 * presses, drags, clicks and hovers. A Rig puts together shared, board and play state, fake sound
 * and dialogs, a window holding a laid-out BoardPicture, and a BoardMouse whose hooks record every
 * sent text, made move, focus request and self-check reset. Scripts run through mousescript,
 * extended here with a wait for the anti-slip timer and the arrival of a new server position. The
 * tests then compare what was recorded, the chooser prompts, the sounds and the drawn image
 * against expected values or against a freshly composed picture.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include "board/boardmouse.h"
#include "board/boardpicture.h"
#include "board/logic/boardlayout.h"
#include "board/piecesets.h"
#include "session/logic/sharedstate.h"
#include "tests/board/fentext.h"
#include "tests/board/playfixture.h"
#include "tests/support/clientfixture.h"
#include "tests/support/fakes.h"
#include "tests/support/mousescript.h"

using namespace Qt::StringLiterals;

namespace {

const QString kStart = fentext::kStart.toString();
// The start position with Black to move, for the rows where the user's side waits and premoves
// apply.
const QString kStartBlack = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -"_s;
// The start position after Black's e7-e5 with White to move; it arrives as the opponent's reply
// that releases a held premove.
const QString kAfterE5 = u"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6"_s;
// A lone White pawn on b7 beside the two kings, so a move to b8 must ask for the promotion piece.
const QString kPawnOnB7 = u"4k3/1P6/8/8/8/8/8/4K3 w - -"_s;
const QString kPawnOnB7Black = u"4k3/1P6/8/8/8/8/8/4K3 b - -"_s;
// The same pawn after Black's king steps from e8 to d8; it arrives as the reply to a premoved
// promotion.
const QString kPawnOnB7AfterKd8 = u"3k4/1P6/8/8/8/8/8/4K3 w - -"_s;
// Side of one square in pixels; the layouts use a height of eight squares plus the layout's extra
// height.
constexpr int kSquarePixels = 40;

// A board picture in a window with its mouse glue, over a position written as FEN fields and
// set up by words (see playfixture::setUp); the chooser's answers are queued, -1 closing it.
struct Rig
{
    // Members are built in declaration order, so the window exists before the picture placed in
    // it, and the state, entry and every hook target exist before the mouse that uses them.
    SharedState shared;
    BoardState state;
    PlayState play;
    fakes::Sound sound;
    fakes::Dialogs dialogs;
    QWidget window;
    BoardPicture picture;
    QStringList sent;
    // Checked on each send, so setting it after construction still takes effect.
    std::function<void(const QString &)> sendTo; // instead of recording in sent
    QStringList made; // "e4 1 0": text, move number, colour
    // Counts the calls of the focusCommandLine hook.
    int focused = 0;
    // Counts the calls of the resetSelfCheck hook.
    int selfChecks = 0;
    MoveEntry entry;
    BoardMouse mouse;

    Rig(const PieceSets &sets, const QString &setup, const QString &fen,
        const QList<int> &answers = {})
        : picture(shared, sets, state, &window)
        , entry(state, play, shared)
        , mouse(picture, entry, shared, dialogs, sound, hooks())
    {
        // Answers are queued in order; any negative answer becomes an empty optional, which stands
        // for a closed chooser.
        for (int answer : answers)
            dialogs.chooseAnswers.push_back(answer < 0 ? std::nullopt : std::optional<int>(answer));
        playfixture::setUp(shared, state, play, setup, fen);

        // The height is 8 × 40 = 320 pixels plus the layout's extra height; the same arguments are
        // used for every picture in the tests, so their images can be compared.
        const boardlayout::Layout layout = boardlayout::zBoardSetup(
            {8 * kSquarePixels + boardlayout::kExtraHeight, 0, false, false});
        // The window gets a 60-pixel margin past the board's right and bottom edges.
        window.resize(layout.picChess.right() + 60, layout.picChess.bottom() + 60);
        picture.layOut(layout);
        window.show();
        // Mouse events are only sent after the window is exposed; the result is not checked.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(&window);
    }

    BoardMouse::Hooks hooks()
    {
        // The lambdas capture this, and the mouse keeps them for the life of the Rig.
        BoardMouse::Hooks h;
        h.send = [this](const QString &text) {
            if (sendTo)
                sendTo(text);
            else
                sent << text;
        };
        h.moveMade = [this](const EntryEffect &fx) {
            // The effect's text, move number and colour, joined by spaces, e.g. "e4 1 0".
            made << u"%1 %2 %3"_s.arg(fx.text).arg(fx.moveNumber).arg(fx.colour);
        };
        h.focusCommandLine = [this] {
            ++focused;
        };
        h.resetSelfCheck = [this] {
            ++selfChecks;
        };
        return h;
    }

    QPoint point(QStringView name) const { return mousescript::point(picture, name); }
    void hover(QPoint at) { mousescript::hover(picture, at); }

    // A new position from the server, applied as the board window does: the float comes off,
    // the squares change and are drawn, then move entry takes the position.
    void arrive(int relation, const QString &fen)
    {
        // The float must come off before the squares change, or it would be drawn over the new
        // position.
        mouse.positionArriving();
        playfixture::load(state, play, fen);
        state.boardRec.Relation = relation;
        // The view is kept two below the newest code; a newest code of 3 gives view ply 1, as in
        // dragSurvivesAPositionUpdate.
        play.newestCode += 1;
        play.viewPly = play.newestCode - 2;
        picture.zUpdate(BoardState::kAllSquares);
        // Called only after the picture has drawn the new squares, so entry can float a held piece
        // over them again.
        mouse.positionTaken();
    }

    // Runs a mouse script (see mousescript::run) with two more steps: "wait" (until the
    // anti-slip timer has fired) and "arrive R FEN" (a new position with relation R).
    void run(const QString &script)
    {
        // Steps other than the two below go to mousescript; an unknown step stops the whole test
        // run.
        mousescript::run(picture, script, [this](const QString &event, const QString &arg) {
            if (event == u"wait")
                QTRY_VERIFY_WITH_TIMEOUT(!mouse.tmrSlip()->isActive(), 3000);
            else if (event == u"arrive")
                arrive(arg.section(u' ', 0, 0).toInt(), arg.section(u' ', 1));
            else
                qFatal("unknown step in a script");
        });
    }
};

// The drawn squares of a board in a state, as a fresh picture composes them.
QImage composed(const PieceSets &sets, const SharedState &shared, const BoardState &state)
{
    // A picture with no window and no mouse, laid out as in the Rig, so its image is the reference
    // for the squares of the state alone.
    BoardPicture fresh(shared, sets, state);
    fresh.layOut(
        boardlayout::zBoardSetup({8 * kSquarePixels + boardlayout::kExtraHeight, 0, false, false}));
    return fresh.image();
}

} // namespace

// Runs each mouse scenario on its own Rig, with a data table for moves and cancelled moves, plus
// single cases for anti-slip, local play, hover pointers, position updates during a drag, a new
// game and the path to the server socket.
class TestBoardMouse : public QObject
{
    Q_OBJECT
private slots:
    void moves_data();
    void moves();
    void cancelledMoveRestoresTheSquares_data();
    void cancelledMoveRestoresTheSquares();
    void antiSlipHoldsTheMove();
    void localMoveIsRecorded();
    void hoverCursor_data();
    void hoverCursor();
    void dragSurvivesAPositionUpdate();
    void newGameEndsTheLift();
    void moveReachesTheServer();

private:
    // One set of pieces shared by every Rig and reference picture in a test.
    PieceSets m_sets;
};

// Each row gives the setup words, the position, the chooser's queued answers, a mouse script, the
// texts expected to be sent and the chooser prompts expected.
void TestBoardMouse::moves_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QList<int>>("answers"); // the chooser's answers; -1 closes it
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("asked"); // the chooser's prompts

    const QStringList e2e4 = {u"e2-e4"_s};
    const QStringList none;
    const QStringList promote = {u"Promote"_s};
    const QStringList dropPiece = {u"Drop Piece"_s};

    QTest::newRow("drag e2 to e4 sends e2-e4")
        << u"live 1"_s << kStart << QList<int>{} << u"press e2; drag e3; drag e4; release e4"_s
        << e2e4 << none;
    QTest::newRow("click-click: e2 then e4 sends e2-e4")
        << u"live 1 click"_s << kStart << QList<int>{} << u"click e2; hover e3; click e4"_s << e2e4
        << none;
    // A right click while a piece is lifted for click-click must not end the move; the later left
    // click on e4 still makes it.
    QTest::newRow("click-click: a right click while lifted does not put the piece down")
        << u"live 1 click"_s << kStart << QList<int>{} << u"click e2; rclick e3; click e4"_s << e2e4
        << none;
    QTest::newRow("examining sends the move too")
        << u"live 2"_s << kStart << QList<int>{} << u"press e2; release e4"_s << e2e4 << none;
    QTest::newRow("the opponent's piece is not lifted")
        << u"live 1"_s << kStart << QList<int>{} << u"press e7; drag e6; release e5"_s << none
        << none;
    QTest::newRow("move entry not allowed: nothing is lifted")
        << u"live 1 blocked"_s << kStart << QList<int>{} << u"press e2; release e4"_s << none
        << none;
    QTest::newRow("a move the rules refuse sends nothing")
        << u"live 1"_s << kStart << QList<int>{} << u"press e2; release e5"_s << none << none;
    QTest::newRow("release outside the board cancels")
        << u"live 1"_s << kStart << QList<int>{} << u"press e2; drag off; release off"_s << none
        << none;

    // The queued answer 3 picks the knight; the rows below show 1 picking the rook and, in the
    // premove row, 2 picking the bishop.
    QTest::newRow("a pawn on the last rank asks for the piece")
        << u"live 1"_s << kPawnOnB7 << QList<int>{3} << u"press b7; release b8"_s
        << QStringList{u"b7-b8=N"_s} << promote;
    QTest::newRow("click-click promotion asks too")
        << u"live 1 click"_s << kPawnOnB7 << QList<int>{1} << u"click b7; click b8"_s
        << QStringList{u"b7-b8=R+"_s} << promote;
    QTest::newRow("auto-queen promotes without asking")
        << u"live 1 autoqueen"_s << kPawnOnB7 << QList<int>{} << u"press b7; release b8"_s
        << QStringList{u"b7-b8=Q+"_s} << none;
    QTest::newRow("a closed promotion choice sends nothing")
        << u"live 1"_s << kPawnOnB7 << QList<int>{-1} << u"press b7; release b8"_s << none
        << promote;
    QTest::newRow("a pawn move the rules refuse asks nothing")
        << u"live 1"_s << kPawnOnB7 << QList<int>{} << u"press b7; release c8"_s << none << none;

    QTest::newRow("a drop from the holdings sends the drop")
        << u"live 1 drop"_s << kStart << QList<int>{0} << u"rclick f3"_s << QStringList{u"N@f3"_s}
        << dropPiece;
    // Only pieces in hand are offered, so answer 1 here maps to the pawn.
    QTest::newRow("the drop chooser offers only pieces in hand: the second is the pawn")
        << u"live 1 drop"_s << kStart << QList<int>{1} << u"rclick e4"_s << QStringList{u"P@e4"_s}
        << dropPiece;
    QTest::newRow("a closed drop chooser sends nothing")
        << u"live 1 drop"_s << kStart << QList<int>{-1} << u"rclick f3"_s << none << dropPiece;
    // Relation -1 with premoves on: the drop chooser is neither opened nor answered, although an
    // answer is queued.
    QTest::newRow("no drop while the opponent is to move")
        << u"live -1 drop premove"_s << kStartBlack << QList<int>{0} << u"rclick f3"_s << none
        << none;
    QTest::newRow("a right click on a piece opens no drop chooser")
        << u"live 1 drop"_s << kStart << QList<int>{0} << u"rclick e2"_s << none << none;

    QTest::newRow("a premove is not sent while the opponent is to move")
        << u"live -1 premove"_s << kStartBlack << QList<int>{} << u"press e2; release e4"_s << none
        << none;
    // The arriving position has relation 1, so the user is to move and the held premove is sent at
    // once.
    QTest::newRow("a premove is sent when the opponent's move arrives")
        << u"live -1 premove"_s << kStartBlack << QList<int>{}
        << u"press e2; release e4; arrive 1 "_s + kAfterE5 << e2e4 << none;
    // The arrival keeps relation -1, so the premove stays held and nothing is sent.
    QTest::newRow("a premove waits while the opponent is still to move")
        << u"live -1 premove"_s << kStartBlack << QList<int>{}
        << u"press e2; release e4; arrive -1 "_s + kStartBlack << none << none;
    // Lifting the premoved piece again and dropping it on its own square clears the premove before
    // the reply comes.
    QTest::newRow("a premove put back on its square is not sent")
        << u"live -1 premove"_s << kStartBlack << QList<int>{}
        << u"press e2; release e4; press e2; release e2; arrive 1 "_s + kAfterE5 << none << none;
    QTest::newRow("a premove to the last rank asks for the piece when it is played")
        << u"live -1 premove"_s << kPawnOnB7Black << QList<int>{2}
        << u"press b7; release b8; arrive 1 "_s + kPawnOnB7AfterKd8 << QStringList{u"b7-b8=B"_s}
        << promote;

    // Slip setting 4: the release on e4 is held, the release on e3 within the delay replaces it,
    // and after the wait e2-e3 is sent.
    QTest::newRow("anti-slip: the last release within the delay decides the target")
        << u"live 1 slip 4"_s << kStart << QList<int>{}
        << u"press e2; release e4; press e3; release e3; wait"_s << QStringList{u"e2-e3"_s} << none;
    // The longest slip setting starts no timer; the right click sends the held e2-e4.
    QTest::newRow("longest anti-slip: a right click confirms the held release")
        << u"live 1 slip 11"_s << kStart << QList<int>{} << u"press e2; release e4; rclick e5"_s
        << e2e4 << none;
}

void TestBoardMouse::moves()
{
    QFETCH(QString, setup);
    QFETCH(QString, fen);
    QFETCH(QList<int>, answers);
    QFETCH(QString, script);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, asked);

    Rig rig(m_sets, setup, fen, answers);
    rig.run(script);
    QCOMPARE(rig.sent, sent);
    QCOMPARE(rig.dialogs.prompts, asked);
    // After every row nothing stays lifted, no promotion is pending and no piece floats.
    QVERIFY(!rig.mouse.entry().dragging());
    QVERIFY(!rig.mouse.entry().awaitingPromotion());
    QVERIFY(!rig.picture.floating());
}

void TestBoardMouse::cancelledMoveRestoresTheSquares_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("sounds");

    // Of these cancellations only the release off the board plays a sound.
    QTest::newRow("released left of the board: one beep")
        << u"live 1"_s << kStart << QList<int>{} << u"press e2; drag off; release off"_s
        << QStringList{u"<beep>"_s};
    QTest::newRow("a move the rules refuse")
        << u"live 1"_s << kStart << QList<int>{} << u"press e2; release e5"_s << QStringList{};
    QTest::newRow("the promotion choice closed")
        << u"live 1"_s << kPawnOnB7 << QList<int>{-1} << u"press b7; release b8"_s << QStringList{};
    QTest::newRow("click-click: put back on its own square")
        << u"live 1 click"_s << kStart << QList<int>{} << u"click e2; click e2"_s << QStringList{};
}

void TestBoardMouse::cancelledMoveRestoresTheSquares()
{
    QFETCH(QString, setup);
    QFETCH(QString, fen);
    QFETCH(QList<int>, answers);
    QFETCH(QString, script);
    QFETCH(QStringList, sounds);

    Rig rig(m_sets, setup, fen, answers);
    // Image and squares are taken before the script so that any trace of the cancelled move shows
    // as a difference.
    const QImage before = rig.picture.image();
    const pieces::BoardArray board = rig.state.board();
    rig.run(script);
    QVERIFY(rig.sent.isEmpty());
    QVERIFY(rig.made.isEmpty());
    QVERIFY(rig.state.board() == board);
    QVERIFY(!rig.picture.floating());
    QCOMPARE(rig.picture.image(), before);
    QCOMPARE(rig.sound.played, sounds);
}

void TestBoardMouse::antiSlipHoldsTheMove()
{
    Rig rig(m_sets, u"live 1 slip 7"_s, kStart);
    rig.run(u"press e2; drag e4; release e4"_s);
    // Held back: nothing sent, the piece still in the hand, the timer set to the delay.
    QVERIFY(rig.sent.isEmpty());
    QVERIFY(rig.mouse.entry().dragging());
    QVERIFY(rig.mouse.tmrSlip()->isActive());
    // Slip setting 7 gives a 770 ms timer, as asserted here.
    QCOMPARE(rig.mouse.tmrSlip()->interval(), 770);
    // Waits for the timer to fire and send the held move.
    QTRY_COMPARE(rig.sent, QStringList{u"e2-e4"_s});
    QVERIFY(!rig.mouse.entry().dragging());

    // The longest setting starts no timer: only a right click confirms.
    Rig waiting(m_sets, u"live 1 slip 11"_s, kStart);
    waiting.run(u"press e2; release e4"_s);
    QVERIFY(!waiting.mouse.tmrSlip()->isActive());
    // Whatever the release left queued has run, yet the move is still held until a right click.
    QCoreApplication::processEvents(); // what the release left queued
    QVERIFY(waiting.sent.isEmpty());
    QVERIFY(waiting.mouse.entry().releaseHeld());
}

void TestBoardMouse::localMoveIsRecorded()
{
    // With the selfcheck setup no server is involved: both moves are played locally and only the
    // hooks see them.
    Rig rig(m_sets, u"selfcheck"_s, kStart);
    rig.run(u"press e2; drag e3; release e4; press e7; release e5"_s);
    QVERIFY(rig.sent.isEmpty());
    QCOMPARE(rig.made, (QStringList{u"e4 1 0"_s, u"e5 1 1"_s}));
    QCOMPARE(rig.state.moveText(1, 0), u"e4"_s);
    QCOMPARE(rig.state.moveText(1, 1), u"e5"_s);
    // After e4 and e5 the entry is at move 2 with sideToMove 1, and each hook fired once per move.
    QCOMPARE(rig.state.currentMove, 2);
    QCOMPARE(rig.state.sideToMove, 1);
    QCOMPARE(rig.focused, 2);
    QCOMPARE(rig.selfChecks, 2);
    // The squares drawn are those of the new position, with no piece left floating.
    QVERIFY(!rig.picture.floating());
    QCOMPARE(rig.picture.image(), composed(m_sets, rig.shared, rig.state));
}

void TestBoardMouse::hoverCursor_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("square");
    // "move", "premove", "default", or "unchanged" (the pointer set before stays)
    QTest::addColumn<QString>("cursor");

    QTest::newRow("own piece on the user's move") << u"live 1"_s << kStart << u"e2"_s << u"move"_s;
    QTest::newRow("opponent's piece on the user's move")
        << u"live 1"_s << kStart << u"e7"_s << u"default"_s;
    QTest::newRow("empty square") << u"live 1"_s << kStart << u"e4"_s << u"default"_s;
    QTest::newRow("own piece on the opponent's move with premoves")
        << u"live -1 premove"_s << kStartBlack << u"e2"_s << u"premove"_s;
    QTest::newRow("own piece on the opponent's move without premoves")
        << u"live -1"_s << kStartBlack << u"e2"_s << u"default"_s;
    // An empty setup gives the local board, where the side to move may lift its pieces.
    QTest::newRow("local board, side to move") << QString() << kStart << u"g1"_s << u"move"_s;
    QTest::newRow("move entry not allowed: the pointer is left alone")
        << u"live 1 blocked"_s << kStart << u"e2"_s << u"unchanged"_s;
}

void TestBoardMouse::hoverCursor()
{
    QFETCH(QString, setup);
    QFETCH(QString, fen);
    QFETCH(QString, square);
    QFETCH(QString, cursor);

    Rig rig(m_sets, setup, fen);
    // A pointer set before must give way to what the square asks for.
    rig.picture.setCursor(Qt::CrossCursor);
    rig.hover(rig.point(square));
    const QCursor shown = rig.picture.cursor();
    if (cursor == u"unchanged") {
        QCOMPARE(shown.shape(), Qt::CrossCursor);
        return;
    }
    if (cursor == u"default") {
        // The cleared attribute shows the pointer was unset rather than set to an arrow, so the
        // widget falls back to the arrow.
        QVERIFY(!rig.picture.testAttribute(Qt::WA_SetCursor));
        QCOMPARE(shown.shape(), Qt::ArrowCursor);
        return;
    }
    const QCursor &expected =
        cursor == u"move" ? rig.mouse.moveCursor() : rig.mouse.premoveCursor();
    // Move and premove pointers are bitmap pointers; their pixmaps are compared as images, with
    // the hot spot at (16, 16).
    QCOMPARE(shown.shape(), Qt::BitmapCursor);
    QCOMPARE(shown.pixmap().toImage(), expected.pixmap().toImage());
    QCOMPARE(shown.hotSpot(), QPoint(16, 16));
    // The two pointers can be told apart.
    QVERIFY(rig.mouse.moveCursor().pixmap().toImage()
            != rig.mouse.premoveCursor().pixmap().toImage());
}

void TestBoardMouse::dragSurvivesAPositionUpdate()
{
    // The knight is lifted as a premove while Black is to move, then the opponent's reply arrives
    // mid-drag.
    Rig rig(m_sets, u"live -1 premove"_s, kStartBlack);
    rig.run(u"press g1; drag g3"_s);
    QVERIFY(rig.picture.floating());
    rig.mouse.positionArriving();
    QVERIFY(!rig.picture.floating());
    playfixture::load(rig.state, rig.play, kAfterE5);
    // The steps of Rig::arrive written out, with the newest code set to 3 and the view ply to 1.
    rig.state.boardRec.Relation = 1;
    rig.play.newestCode = 3;
    rig.play.viewPly = 1;
    rig.picture.zUpdate(BoardState::kAllSquares);
    rig.mouse.positionTaken();
    // The piece floats again where the mouse was, over its square shown empty in the premove
    // frame it was lifted with, and the drag goes on to its target.
    QVERIFY(rig.picture.floating());
    QVERIFY(rig.mouse.entry().dragging());
    BoardPicture lifted(rig.shared, m_sets, rig.state);
    lifted.layOut(
        boardlayout::zBoardSetup({8 * kSquarePixels + boardlayout::kExtraHeight, 0, false, false}));
    // The reference redraws g1 in the frame the piece was lifted with, which is what the live
    // picture must show beneath the float.
    lifted.zDrawSquare(pieces::squareFromName(u"g1"), 1, true);
    QCOMPARE(rig.picture.image(), lifted.image());
    // Lifted while the opponent was to move, put down on the user's move: an ordinary move.
    rig.run(u"release f3"_s);
    QCOMPARE(rig.sent, QStringList{u"g1-f3"_s});
    QVERIFY(!rig.picture.floating());
    // Nothing of the floating piece stays behind.
    QCOMPARE(rig.picture.image(), composed(m_sets, rig.shared, rig.state));
}

void TestBoardMouse::newGameEndsTheLift()
{
    Rig rig(m_sets, u"live 1"_s, kStart);
    const QImage before = rig.picture.image();
    rig.run(u"press e2; drag e4"_s);
    // exitMove drops the lifted piece and restores the squares at once, without waiting for a
    // release.
    rig.mouse.exitMove();
    QVERIFY(!rig.picture.floating());
    QVERIFY(!rig.mouse.entry().dragging());
    QCOMPARE(rig.picture.image(), before);
    rig.run(u"release e4"_s);
    // The release that follows finds nothing lifted and sends nothing.
    QVERIFY(rig.sent.isEmpty());
}

void TestBoardMouse::moveReachesTheServer()
{
    ClientFixture client;
    fakes::Socket &socket = client.connectFake();
    Rig rig(m_sets, u"live 1"_s, kStart);
    // Moves now go through the client window's send path instead of the sent list.
    rig.sendTo = [&client](const QString &text) {
        client.window->zSendMsg(text);
    };
    // Clears what the connection itself sent, so only the move remains to compare.
    socket.sent.clear();
    rig.run(u"press e2; drag e3; release e4"_s);
    QCOMPARE(socket.sent, QStringList{u"e2-e4"_s});
    // The client also keeps the move as the last text it sent.
    QCOMPARE(client.mod.gLastSent, u"e2-e4"_s);
}

// Creates the application object the widgets need and runs every private slot as a test.
QTEST_MAIN(TestBoardMouse)
#include "tst_boardmouse.moc"
