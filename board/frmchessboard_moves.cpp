#include <algorithm>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>

#include "board/frmchessboard.h"
#include "board/logic/movelistload.h"
#include "board/logic/replay.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------------------------------------
// Move list and navigation

void frmChessBoard::applyNavigation(const NavStep &step)
{
    if (!step.send.isEmpty())
        zSendMsg(step.send);
    if (step.grid)
        grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
    if (step.scrollTo > 0)
        zSetTop(step.scrollTo);
    if (step.label)
        lblMove->setText(*step.label);
    if (step.clean) {
        mnuClean_Click();
    } else if (step.repaint != 0) {
        picChess->zUpdate(step.repaint);
        // Back at the newest position of a live game, or at the final one of a finished game:
        // its last move is framed again.
        if ((icsMode && m_play.newestOnView()) || finalPositionOnView())
            frameAgain();
    }
    // Moves can be made again: what said they could not is past.
    if (icsMode && m_play.newestOnView())
        stbGame->clearMessage();
}

void frmChessBoard::zFillMoveList()
{
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);
}

void frmChessBoard::zReposition(int n)
{
    applyNavigation(m_nav->zReposition(n));
}

void frmChessBoard::zGoToPosition(int row, int col)
{
    applyNavigation(m_nav->zGoToPosition(row, col));
}

void frmChessBoard::zStart()
{
    applyNavigation(m_nav->zStart());
}

void frmChessBoard::cmdScroll_Click(int index)
{
    txtSend->setFocus();
    zReposition(index - 2);
}

void frmChessBoard::grdMoves_Click(int row, int col)
{
    applyNavigation(m_nav->cellClicked(row, col));
    txtSend->setFocus();
}

void frmChessBoard::lblMove_Click()
{
    m_mod.zSendMsg(u"Revert"_s);
}

void frmChessBoard::zParseMoves()
{
    const bool review = m_mod.gMovesTarget.isReview();
    const bool live = m_mod.gMovesTarget.kind == MovesTarget::Kind::Board && icsMode;
    noPlay = true;

    m_state.movesRec = m_mod.gMoveList;
    const MoveListRec &list = m_state.movesRec;
    const int relation = m_state.boardRec.Relation;
    setWindowTitle(movelistload::caption(list.Header1, review, relation));
    if (review)
        m_mod.platform().sound.beep();
    currentGame = review ? movelistload::reviewTitle(list)
                         : xGame() + u"   "_s + movelistload::firstWord(list.Header2);
    setPanelText(2, currentGame);
    if (frmChessClient *main = m_mod.mainWindow())
        main->writeConsole(u"\r\n"_s + list.Header1 + list.Header2, m_mod.gColorMain);

    // Every move of the list from the start position, each position stored, and on a live board
    // the moves it was told of after the list's last; the live position waits parked meanwhile
    // (a live board parks each position the server sends).
    const QStringList moves =
        live ? movelistload::liveHalfMoves(list, m_state, m_play.newestCode - 2)
             : movelistload::halfMoves(list);
    const replay::Result played = replay::replayGame(m_state, m_play, moves);
    const MoveListMarks before = m_marks;
    m_marks = MoveListMarks{};
    m_marks.listRows = std::min(int(moves.size() + 1) / 2, BoardState::kLastMove);
    m_marks.lastMoveNo = played.lastMoveNo;
    m_marks.lastColumn = played.lastColumn;
    grdMoves->cells().zInitMoveGrid();
    m_nav->zFillMoveList();
    grdMoves->cellsChanged(1, MoveGridCells::kRows - 1);

    if (live)
        backToLivePosition(before);
    mnuStorePGN->setEnabled(true);
    zFindBottomRow();
    if (review)
        zStart();
    else if (!live)
        picChess->zUpdate(BoardState::kAllSquares);
    noPlay = false;
}

void frmChessBoard::backToLivePosition(const MoveListMarks &before)
{
    const Style12Rec &rec = m_state.boardRec;
    const int sideFlag = rec.SideFlag != 0 ? 1 : 0;
    m_state.restoreParked(true);
    m_play.viewPly = m_play.newestCode - 2;
    m_state.zStorePos(m_play.viewPly);
    m_state.sideToMove = sideFlag == 1 ? -1 : 1;
    m_state.currentMove = rec.MoveNumber;
    // The cell of the position the server shows, where an examined game counts from.
    m_marks.serverRow = sideFlag == 1 ? rec.MoveNumber : rec.MoveNumber - 1;
    m_marks.serverCol = 2 - sideFlag;
    // A move the board was told of while the list was on its way stays the last one, also when
    // the replay stopped before it.
    const auto plyOf = [](const MoveListMarks &m) {
        return 2 * m.lastMoveNo + m.lastColumn;
    };
    if (plyOf(before) > plyOf(m_marks)) {
        m_marks.lastMoveNo = before.lastMoveNo;
        m_marks.lastColumn = before.lastColumn;
    }
    movelistload::followBoard(m_state.movesRec, m_state, m_marks.lastMoveNo, m_marks.lastColumn);
    picChess->zUpdate(BoardState::kAllSquares);
    frameAgain();
    grdMoves->setCurrentCell(1, 1);
    grdMoves->setTopRow(1);
    if (rec.Relation != relation::kExamining)
        zSetTop(m_state.currentMove);
}

void frmChessBoard::zReviewGame()
{
    // The reviewed game shows from the user's side: Black at the bottom when the user had Black.
    const MoveListRec &list = m_mod.gMoveList;
    const bool userBlack =
        !m_mod.gMyHandle.isEmpty() && list.Black.compare(m_mod.gMyHandle, Qt::CaseInsensitive) == 0;
    clearPreviousGame(userBlack);
    zParseMoves();
    // Both clocks at the game's initial time, as at its first position.
    Style12Rec start;
    start.WhiteClock = start.BlackClock = movelistload::initialSeconds(list.TimeControl);
    if (start.WhiteClock > 0) {
        m_clocks.showPosition(start);
        showClock(0);
        showClock(1);
    }
    m_state.sideToMove = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    gameLoaded = true;
    reviewMode = true;
}

void frmChessBoard::moveMade(const EntryEffect &fx)
{
    // In a live game the server's next position writes the list.
    if (icsMode)
        return;
    makemove::MoveOutcome made;
    made.text = fx.text;
    made.moveNumber = fx.moveNumber;
    made.colour = fx.colour;
    // Move entry has painted the squares already.
    NavStep step = m_nav->enterMove(made);
    step.repaint = 0;
    applyNavigation(step);
}
