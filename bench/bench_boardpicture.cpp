// Board drawing costs at 64-pixel squares: a full layout, one move (two squares and the move
// frame) drawn and shown, and one step of a floating piece shown. Prints microseconds each.
#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QWindow>

#include "board/boardpicture.h"
#include "board/logic/boardlayout.h"
#include "board/logic/boardstate.h"
#include "board/piecesets.h"
#include "session/logic/sharedstate.h"
#include "session/logic/style12.h"

using namespace Qt::StringLiterals;

int main(int argc, char **argv)
{
    // Set before QApplication is built, since the platform is chosen then; the bench needs no
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SharedState shared;
    PieceSets sets;
    BoardState state;
    BoardPicture picture(shared, sets, state);
    // Eight 64-pixel squares make 512 pixels; the layout is given 68 more than that.
    const boardlayout::Layout layout = boardlayout::zBoardSetup({8 * 64 + 68, 0, false, false});
    picture.layOut(layout);
    picture.show();
    // Repaints count only once the window is exposed, so this waits for that, up to 10 ms per
    // pass.
    while (!picture.windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    picture.repaint();

    // After e5 with White to move, then after Nf3 with Black to move; switching between them
    // changes g1, f3 and the move frame each round.
    const std::array<QString, 2> lines = {
        u"<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -------- PPPP-PPP RNBQKBNR W 4 1 1 1 "
        "1 0 7 GuestAAAA GuestBBBB 1 3 0 39 39 178 176 2 P/e7-e5 (0:04) e5 0 0 0"_s,
        u"<12> rnbqkbnr pppp-ppp -------- ----p--- ----P--- -----N-- PPPP-PPP RNBQKB-R B -1 1 1 "
        "1 1 1 7 GuestAAAA GuestBBBB -1 3 0 39 39 176 176 2 N/g1-f3 (0:02) Nf3 0 0 0"_s,
    };
    std::array<Style12Rec, 2> recs;
    for (int i = 0; i < 2; ++i)
        parseStyle12(lines[i], recs[i]);

    QTextStream out(stdout);
    constexpr int kRounds = 2000;
    QElapsedTimer timer;

    timer.start();
    // Only kRounds / 10 = 200 layouts, each costing far more than a move.
    for (int i = 0; i < kRounds / 10; ++i)
        picture.layOut(layout);
    out << u"full layout (64 squares):        %1 us\n"_s.arg(
        timer.nsecsElapsed() / 1e3 / (kRounds / 10), 0, 'f', 1);

    // The paint counter is read first so only this loop's squares are counted.
    int painted = picture.squaresPainted();
    timer.restart();
    for (int i = 0; i < kRounds; ++i) {
        state.zGS(recs[i & 1]);
        picture.zUpdate(state.takeBoardFromRecord());
        picture.zHighlightMove(state.boardRec.VerboseMove, state.boardRec.SideFlag);
        // Lets the queued paint run inside the timed round, so showing the move is part of its
        // cost.
        QCoreApplication::processEvents();
    }
    out << u"one move drawn and shown:        %1 us, %2 squares painted per move\n"_s
               .arg(timer.nsecsElapsed() / 1e3 / kRounds, 0, 'f', 1)
               .arg(double(picture.squaresPainted() - painted) / kRounds, 0, 'f', 1);

    picture.zYankPiece(0); // the rook of a1
    painted = picture.squaresPainted();
    timer.restart();
    for (int i = 0; i < kRounds; ++i) {
        // The point walks x over 100 to 399 and y over 100 to 299, so nearly every step moves the
        // piece.
        picture.zMovePiece(QPointF(100 + i % 300, 100 + i % 200), 128);
        QCoreApplication::processEvents();
    }
    out << u"floating piece step shown:       %1 us, %2 squares painted\n"_s
               .arg(timer.nsecsElapsed() / 1e3 / kRounds, 0, 'f', 1)
               .arg(picture.squaresPainted() - painted);
    return 0;
}
