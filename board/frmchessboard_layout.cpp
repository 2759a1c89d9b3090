#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "board/boardmouse.h"
#include "board/frmchessboard.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "widgets/commandline.h"

// Where the board window's controls stand: the menu and status bars and the command line
// follow the window's edges at once, the rest waits for the layout of the drawn board.

using textnum::pixelsFromTwips;

namespace {

constexpr int kCommandLineHeight = 21;
constexpr int kStatusHeight = 17;

} // namespace

// ---------------------------------------------------------------------------------------------
// Layout

void frmChessBoard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followBottom();
    if (isMinimized() || loading)
        return;
    resizePending = true;
    tmrResize->start(m_mod.timings.boardResizeMs);
}

void frmChessBoard::tmrResize_Timer()
{
    tmrResize->stop();
    // The first tick after the window opens comes from its own first sizing.
    if (!m_resizeTicked) {
        m_resizeTicked = true;
        return;
    }
    if (resizePending) {
        zBoardSetup(false);
        resizePending = false;
    }
}

int frmChessBoard::menuTop() const
{
    return menuBar->sizeHint().height();
}

// The menu bar, the status bar and the command line standing on it follow the window's edges
// at once; everything else waits for the layout.
void frmChessBoard::followBottom()
{
    if (!menuBar || isMinimized())
        return;
    const int top = menuTop();
    menuBar->setGeometry(0, 0, width(), top);
    stbGame->setGeometry(0, height() - kStatusHeight, width(), kStatusHeight);
    txtSend->setGeometry(0, stbGame->y() - kCommandLineHeight, width(), kCommandLineHeight);
}

void frmChessBoard::applyStyle()
{
    m_commandLine->applyStyle();
}

void frmChessBoard::zBoardSetup(bool zp)
{
    if (isMaximized() || isFullScreen())
        showNormal();
    const int top = menuTop();
    boardlayout::Input in;
    in.innerHeight = height() - top;
    in.chessSet = m_mod.gChessSet;
    in.flipped = m_state.flipped;
    in.unShown = !cmdUn->isHidden();
    m_layout = boardlayout::zBoardSetup(in);
    squareTwips = m_layout.squareTwips;
    // The width follows from the height alone.
    resize(m_layout.inner.width(), m_layout.inner.height() + top);
    applyLayout();
    frameAgain();
    zFindBottomRow();
    zUpdate();
    if (zp)
        reviewMode = false;
}

void frmChessBoard::frameAgain()
{
    // A live game keeps its last move framed whenever its position is drawn afresh, and a
    // finished game whenever its final position is.
    if (icsMode)
        zHighlightMove(m_state.boardRec.VerboseMove);
    else if (finalPositionOnView())
        picChess->zHighlightMove(m_finalPosition->verboseMove, m_finalPosition->sideFlag);
    if (m_mouse)
        m_mouse->relaid();
}

bool frmChessBoard::finalPositionOnView() const
{
    return !icsMode && m_finalPosition && m_state.zDevMove() == m_finalPosition->ply
           && m_state.board() == m_finalPosition->board;
}

void frmChessBoard::applyLayout()
{
    const boardlayout::Layout &l = m_layout;
    const QPoint down(0, menuTop());
    auto place = [&down](QWidget *w, const QRect &r) {
        w->setGeometry(r.translated(down));
    };
    boardlayout::Layout board = l;
    board.picChess.translate(down);
    picChess->layOut(board);

    place(grdMoves, l.grdMoves);
    place(picC, l.picC);
    for (size_t i = 0; i < 2; ++i) {
        place(lblColor[i], l.lblColor[i]);
        place(lblTime[i], l.lblTime[i]);
        lblBug[i]->move(l.lblBug[i].topLeft() + down);
        lblBug[i]->adjustSize();
    }
    menuBar->setGeometry(0, 0, l.inner.width(), down.y());
    place(stbGame, l.stbGame);
    place(txtSend, l.txtSend);
    for (size_t i = 0; i < cmdTell.size(); ++i) {
        place(cmdTell[i], l.cmdTell[i]);
        cmdTell[i]->setVisible(l.cmdTellShown[i]);
    }
    place(cmdRes, l.cmdRes);
    place(cmdDraw, l.cmdDraw);
    place(cmdUn, l.cmdUn);
    cmdRes->setVisible(l.cmdResShown);
    cmdDraw->setVisible(l.cmdDrawShown);
    if (!cmdUn->isHidden())
        cmdUn->setVisible(l.cmdUnShown);
}

void frmChessBoard::zSolveConflict(QPushButton *b)
{
    const int gap = pixelsFromTwips(4 * m_mod.gTwipsY);
    b->setVisible(b->y() + b->height() + gap <= txtSend->y());
}

void frmChessBoard::zUpdate()
{
    picChess->zUpdate();
}

void frmChessBoard::zSetBookup(int n, [[maybe_unused]] int siz)
{
    // The list within the set is chosen by the layout that always follows.
    m_mod.gChessSet = n;
}

QRgb frmChessBoard::zGetSquareBackGroundColor() const
{
    return picChess->zGetSquareBackGroundColor();
}

void frmChessBoard::zFindBottomRow()
{
    visibleRows = boardlayout::zFindBottomRow(grdMoves->viewport()->height(), 0,
                                              grdMoves->rowHeight(), visibleRows);
}

void frmChessBoard::zSetTop(int currentMove)
{
    grdMoves->setTopRow(MoveGridCells::zSetTop(grdMoves->topRow(), visibleRows, currentMove));
}

void frmChessBoard::zInitMoveGrid()
{
    grdMoves->zInitMoveGrid();
    m_state.currentMove = 1;
}
