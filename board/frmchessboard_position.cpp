#include <cstdlib>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>

#include "board/boardmouse.h"
#include "board/clockticker.h"
#include "board/frmchessboard.h"
#include "board/logic/movelistload.h"
#include "session/modchess.h"
#include "widgets/bgrcolor.h"

using namespace Qt::StringLiterals;

// What a position from the server brings to the board: the squares, the move list, the
// clocks, the holdings of a drop game.

// ---------------------------------------------------------------------------------------------
// Operations the session calls

QString frmChessBoard::xGame()
{
    QString title = m_state.gameTitle();
    setPanelText(2, title);
    setPanelText(3, u"Game %1"_s.arg(m_state.boardRec.GameNumber));
    return title;
}

void frmChessBoard::zGS()
{
    m_state.zGS(m_mod.gStyle12);
    if (m_state.offersUn())
        zSolveConflict(cmdUn);
    else
        cmdUn->hide();
}

void frmChessBoard::zSetPosition(bool init, bool noShow)
{
    // A piece being dragged is taken off the board while its squares change.
    m_mouse->positionArriving();

    const BoardState::SquareSet changed = m_state.takeBoardFromRecord();
    // The server's newest position stays at hand while older ones are on view or a move list
    // is replayed over it.
    if (!init)
        m_state.parkLive();
    if (!noShow)
        picChess->zUpdate(changed);
    else
        zUpdate();

    if (!init) {
        const Style12Rec &rec = m_state.boardRec;
        const bool newGame = m_mod.gNewGame;
        if (newGame)
            forgetEarlierGame(rec);
        const liveupdate::Step step = writeMoveList(rec);
        if (newGame)
            beginLiveGame(rec);
        if (step.firstPosition) {
            dropGame = false;
            for (QLabel *label : lblBug)
                label->hide();
        }
        m_mod.zPlaySound(step.sound, m_mod.gSoundMove);

        zHighlightMove(rec.VerboseMove);
        m_state.zStorePos(m_play.newestCode - 2);
        followClocks(rec);
        // The newest position is on view: moves can be made again.
        stbGame->clearMessage();
    }

    // A stored premove is played now, or kept, or dropped; a piece in the hand floats again.
    m_mouse->positionTaken();
}

void frmChessBoard::forgetEarlierGame(const Style12Rec &rec)
{
    // Nothing of an earlier game may be taken for this one: its moves would replay as moves of
    // this game, and its ply count would make this game's first moves look like take-backs.
    m_state.clearMoveTexts();
    m_state.forgetPositions();
    m_play.records.clear();
    m_play.newestCode = 0;
    m_marks = MoveListMarks{};
    clearPreviousGame(rec.Flip);
    // Until its move list arrives the game's record holds what its position tells.
    m_state.movesRec = movelistload::liveRecord(rec);
}

liveupdate::Step frmChessBoard::writeMoveList(const Style12Rec &rec)
{
    // An examined game whose move list came from the server only moves the current cell.
    const bool writeList = !(rec.Relation == relation::kExamining && !m_mod.gExamineNoMoves);
    liveupdate::Step step =
        liveupdate::takePosition(writeList, m_state, m_play, grdMoves->cells(), m_marks);
    grdMoves->cellsChanged(step.firstRow, step.lastRow);
    // The record "Store PGN" writes follows every move the board is told of.
    if (writeList)
        movelistload::followBoard(m_state.movesRec, m_state, m_marks.lastMoveNo,
                                  m_marks.lastColumn);
    zSetTop(step.justPlayed);
    if (rec.Relation == relation::kExamining)
        grdMoves->zGridLight(rec.PrettyMove);
    lblMove->setText(step.label);
    return step;
}

void frmChessBoard::beginLiveGame(const Style12Rec &rec)
{
    currentGame = xGame();
    icsMode = true;
    if (std::abs(rec.Relation) < relation::kExamining) // playing or observing
        m_clocks.start(m_mod.clockTicker().now());
    else
        m_clocks.stop();
    zInitMoveGrid();
}

void frmChessBoard::followClocks(const Style12Rec &rec)
{
    m_clocks.showPosition(rec);
    m_clocks.follow(rec, m_mod.clockTicker().now());
    scheduleClock();
    showClock(0);
    showClock(1);
}

void frmChessBoard::zHighlightMove(const QString &a)
{
    picChess->zHighlightMove(a, m_state.boardRec.SideFlag != 0 ? 1 : 0);
}

void frmChessBoard::showClock(int side)
{
    ClockLabel *label = lblTime[side == 0 ? 0 : 1];
    const BoardClocks::Label &clock = m_clocks.label(side);
    label->setText(clock.text);
    label->setShade(clock.shade == BoardClocks::Shade::ButtonFace
                        ? QApplication::palette().color(QPalette::Button)
                        : colorOf(int(BoardClocks::bgr(clock.shade))));
}

std::optional<qint64> frmChessBoard::tmrClock_Timer(qint64 nowMs)
{
    const int side = m_clocks.look(nowMs, m_state.boardRec, m_mod.gWarnTime);
    if (side >= 0)
        showClock(side);
    return m_clocks.nextLook(m_state.boardRec, m_mod.gWarnTime);
}

void frmChessBoard::scheduleClock()
{
    m_mod.clockTicker().setDue(this, m_clocks.nextLook(m_state.boardRec, m_mod.gWarnTime),
                               [this](qint64 nowMs) { return tmrClock_Timer(nowMs); });
}

void frmChessBoard::zSetBughouse(const QString &a)
{
    if (!parseHoldings(a, holdings))
        return;
    for (size_t i = 0; i < lblBug.size(); ++i) {
        lblBug[i]->setText(holdings.label[i]);
        lblBug[i]->adjustSize();
        lblBug[i]->show();
        m_play.holdings[i] = holdings.count[i];
    }
    dropGame = true;
}

void frmChessBoard::zExitMove()
{
    noPlay = true;
    tmrNoPlay->start(m_mod.timings.newGamePauseMs);
    m_mouse->exitMove();
    zBoardSetup(false);
    zUpdate();
}

void frmChessBoard::tmrNoPlay_Timer()
{
    tmrNoPlay->stop();
    if (noPlay)
        mnuClean_Click();
}
