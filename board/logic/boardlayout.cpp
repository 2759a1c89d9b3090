#include "board/logic/boardlayout.h"

#include <algorithm>

#include "board/logic/piecelists.h"
#include "session/logic/textnum.h"

namespace boardlayout {

namespace {

constexpr int kTwips = textnum::kTwipsPerPixel;

// Design geometry, in pixels.
constexpr int kGridTop = 44;
constexpr int kGridWidth = 133;
constexpr int kGridLeftFromRight = 162; // the move list's left edge from the area's right edge
constexpr int kGridHeightLess = 109; // the area's height less the move list's
constexpr QSize kStrip(132, 22);
constexpr int kStripTop = 24;
constexpr QSize kColorLabel(43, 19);
constexpr QSize kTimeLabel(85, 22);
constexpr int kTimeFromGrid = 48;
constexpr QSize kBugLabel(6, 14);
constexpr int kButtonFromRight = 26;
constexpr int kResTop = 256;
constexpr int kDrawTop = 281;
constexpr int kUnTop = 308;
constexpr int kCommandHeight = 21;
constexpr int kStatusHeight = 17;
constexpr int kButtonClearance = 4;
constexpr int kAboveRes = 6; // between the last quick button and "Res"
constexpr int kGridRows = 200;

} // namespace

int squarePixelsFor(int innerHeightTwips)
{
    const double twips = (double(innerHeightTwips) - kExtraHeight * kTwips) / 8;
    const int squareTwips = std::max(textnum::roundHalfEven(twips), kMinSquare * kTwips);
    const int pixels = textnum::roundHalfEven(double(squareTwips) / kTwips);
    return std::min(pixels, kMaxSquare);
}

Layout zBoardSetup(const Input &in)
{
    Layout l;
    const int heightTwips = int(std::clamp<qint64>(qint64(in.innerHeight) * kTwips, 0, 1 << 30));
    l.squarePixels = squarePixelsFor(heightTwips);
    l.squareTwips = l.squarePixels * kTwips;
    l.pieceList = piecelists::chooseList(in.chessSet, l.squarePixels);
    l.pieceSize = piecelists::imageSize(l.pieceList);

    const int board = 8 * l.squarePixels;
    l.inner = QSize(board + kExtraWidth, board + kExtraHeight);
    l.buttonLeft = l.inner.width() - kButtonFromRight;

    l.grdMoves = QRect(l.inner.width() - kGridLeftFromRight, kGridTop, kGridWidth,
                       l.inner.height() - kGridHeightLess);
    l.picC = QRect(QPoint(l.grdMoves.left() + 1, kStripTop), kStrip);

    l.stbGame = QRect(0, l.inner.height() - kStatusHeight, l.inner.width(), kStatusHeight);
    l.txtSend = QRect(0, l.stbGame.top() - kCommandHeight, l.inner.width(), kCommandHeight);

    // Black's clock on top, White's under the move list; the other way round when flipped.
    const int top = in.flipped ? 0 : 1;
    const int bottomClock = l.grdMoves.top() + l.grdMoves.height() + 1;
    const int timeLeft = l.grdMoves.left() + kTimeFromGrid;
    l.lblTime[top] = QRect(QPoint(timeLeft, 0), kTimeLabel);
    l.lblColor[top] = QRect(QPoint(l.picC.left(), 1), kColorLabel);
    l.lblTime[1 - top] = QRect(QPoint(timeLeft, bottomClock), kTimeLabel);
    l.lblColor[1 - top] = QRect(QPoint(l.picC.left(), bottomClock + 2), kColorLabel);

    // "Res" and "Draw" stay in view at every size: where the command line comes up to them,
    // they rise until "Draw" clears it, and the quick buttons they then cover give way.
    const int lift = std::max(kDrawTop + kButton + kButtonClearance - l.txtSend.top(), 0);
    l.cmdRes = QRect(l.buttonLeft, kResTop - lift, kButton, kButton);
    l.cmdDraw = QRect(l.buttonLeft, kDrawTop - lift, kButton, kButton);
    l.cmdUn = QRect(l.buttonLeft, kUnTop, kButton, kButton);
    for (int i = 0; i < 10; ++i) {
        l.cmdTell[i] = QRect(l.buttonLeft, kButton * i, kButton, kButton);
        l.cmdTellShown[i] = zSolveConflict(l.cmdTell[i], l.txtSend)
                            && l.cmdTell[i].bottom() + 1 + kAboveRes <= l.cmdRes.top();
    }
    l.cmdResShown = zSolveConflict(l.cmdRes, l.txtSend);
    l.cmdDrawShown = zSolveConflict(l.cmdDraw, l.txtSend);
    l.cmdUnShown = in.unShown && zSolveConflict(l.cmdUn, l.txtSend);

    const int side = board + 2 * kBoardBorder;
    l.picChess = QRect(kMargin, kMargin, side, side);

    // The holdings of the side at the top sit just above the board, the other's just below.
    const int above = in.flipped ? 0 : 1;
    l.lblBug[above] = QRect(QPoint(kMargin, l.picChess.top() - kBugLabel.height() - 1), kBugLabel);
    l.lblBug[1 - above] = QRect(QPoint(kMargin, l.picChess.top() + l.picChess.height()), kBugLabel);
    return l;
}

bool zSolveConflict(const QRect &button, const QRect &txtSend)
{
    return button.top() + button.height() + kButtonClearance <= txtSend.top();
}

int zFindBottomRow(int viewportHeight, int headerHeight, int rowHeight, int visibleRows)
{
    if (rowHeight <= 0)
        return visibleRows;
    // Row r shows while its top edge, headerHeight + (r - 1) * rowHeight, lies inside the view.
    const qint64 below = std::max<qint64>(qint64(viewportHeight) - headerHeight, 0);
    const qint64 firstHidden = 1 + (below + rowHeight - 1) / rowHeight;
    if (firstHidden > kGridRows)
        return visibleRows;
    return int(firstHidden) - 2;
}

SquareGeometry squareGeometry(int squarePixels, int pieceSize)
{
    // The piece picture is centred; an odd difference puts it at the half rounded to even.
    const double centre = std::max((double(squarePixels) - pieceSize) / 2, 0.0);
    SquareGeometry g;
    g.pieceOffset = textnum::roundHalfEven(centre);
    g.frameWidth = textnum::roundHalfEven(double(pieceSize) / 20);
    // The piece picture carries its own background and covers the frame lines under it, so the
    // lines it would hide are drawn on it too. The count comes from the unrounded offset: an
    // odd difference draws one line more than it covers.
    if (centre < g.frameWidth)
        g.pieceFrameLines = textnum::roundHalfEven(g.frameWidth - centre - 1) + 1;
    return g;
}

} // namespace boardlayout
