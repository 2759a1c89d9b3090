/*
 * Carries out the navigation strip and clicks on the move list for three kinds of game, and
 * reports what the window must redo as a NavStep. MoveNavigation works through references to the
 * board state, the play state, the grid cells and the list marks, so each step changes those
 * shared objects directly; the review flag is read through its reference at each call. An examined
 * game only yields server commands, a live game moves the ply on view through showLivePly, and a
 * local game takes moves back or replays them. Ply counts half-moves from 0: row r, column c (1
 * White, 2 Black) is ply 2r + c - 2.
 */
#include "board/logic/navigation.h"

#include <algorithm>

#include "board/logic/replay.h"

using namespace Qt::StringLiterals;

void NavStep::merge(const NavStep &later)
{
    // A non-empty command, a positive scroll target and a set label replace earlier ones, while
    // the flags and repaint sets accumulate, so a run of forward steps reads as one step.
    if (!later.send.isEmpty())
        send = later.send;
    grid = grid || later.grid;
    if (later.scrollTo > 0)
        scrollTo = later.scrollTo;
    if (later.label)
        label = later.label;
    clean = clean || later.clean;
    repaint |= later.repaint;
}

MoveNavigation::MoveNavigation(BoardState &state, PlayState &play, MoveGridCells &cells,
                               MoveListMarks &marks, const bool &reviewMode)
    : m_state(state)
    , m_play(play)
    , m_cells(cells)
    , m_marks(marks)
    , m_reviewMode(reviewMode)
{ }

QString MoveNavigation::zShowAnn(const MoveGridCells &cells, int row, int col)
{
    if (row == 0)
        return {};
    return QString::number(row) + (col == 1 ? u". "_s : u".. "_s) + cells.text(row, col);
}

bool MoveNavigation::examining() const
{
    return m_play.icsMode && m_state.boardRec.Relation == relation::kExamining;
}

NavStep MoveNavigation::zReposition(int n)
{
    NavStep step;
    if (examining()) {
        switch (n) {
        case -2:
            // The board does not move here; it follows the next board line the server sends back.
            step.send = u"Back 999"_s;
            break;
        case -1:
            step.send = u"Back"_s;
            break;
        case 1:
            step.send = u"For"_s;
            break;
        case 2:
            step.send = u"For 999"_s;
            break;
        default:
            break;
        }
        return step;
    }
    if (m_play.icsMode) {
        const int newest = m_play.newestCode - 2;
        switch (n) {
        case -2:
            // Searching forward from ply 0 lands on the first stored ply when the start itself is
            // not stored.
            return showLivePly(0, 1);
        case -1:
            return zStepBack();
        case 1:
            return m_play.viewPly < newest ? showLivePly(m_play.viewPly + 1, 1) : step;
        case 2:
            return showLivePly(newest, 0);
        default:
            return step;
        }
    }
    switch (n) {
    case -2:
        return zStart();
    case -1:
        step = zStepBack();
        step.label = zShowAnn(m_cells, m_cells.row(), m_cells.col());
        return step;
    case 1:
        if (!m_state.movesAhead)
            return step;
        step = zStepForward(true);
        step.label = zShowAnn(m_cells, m_cells.row(), m_cells.col());
        return step;
    case 2:
        if (!m_state.movesAhead)
            return step;
        // A loaded list ends at its last entered half-move; lastColumn 0 or 1 becomes cell column
        // 1 or 2.
        if (m_marks.lastMoveNo >= 1) {
            step = zGoToPosition(m_marks.lastMoveNo, m_marks.lastColumn + 1);
            step.scrollTo = m_state.currentMove;
            return step;
        }
        // No game was loaded: the moves taken back are played again from their texts.
        for (bool made = true; made;)
            step.merge(zStepForward(true, &made));
        if (step.grid)
            step.label = zShowAnn(m_cells, m_cells.row(), m_cells.col());
        return step;
    default:
        return step;
    }
}

NavStep MoveNavigation::cellClicked(int row, int col)
{
    NavStep step;
    if (col < 1 || col > 2 || row < 1 || row >= MoveGridCells::kRows)
        return step;
    if (examining()) {
        // Both plies use the same count: with row 3 Black (ply 6) clicked and ply 4 shown, "For 2"
        // is sent; equal plies send nothing.
        const int clicked = (row - 1) * 2 + col;
        const int shown = (m_marks.serverRow - 1) * 2 + m_marks.serverCol;
        if (clicked > shown)
            step.send = u"For "_s + QString::number(clicked - shown);
        else if (clicked < shown)
            step.send = u"Back "_s + QString::number(shown - clicked);
        return step;
    }
    // A live game only shows the position of the cell; the game itself goes on.
    if (m_play.icsMode)
        return showLivePly(2 * row + col - 2, 0);
    return zGoToPosition(row, col);
}

NavStep MoveNavigation::zGoToPosition(int row, int col)
{
    NavStep step;
    const int ply = 2 * row + col - 2;
    // A list ending with White's 5th move (lastMoveNo 5, lastColumn 0) gives last ply 9, so row 5,
    // column 2 (ply 10) is refused.
    const int lastPly = 2 * m_marks.lastMoveNo - 1 + m_marks.lastColumn;
    if (row < 1 || row > m_marks.lastMoveNo || col < 1 || col > 2 || ply > lastPly
        || !m_state.hasPos(ply))
        return step;
    step.repaint = m_state.zGetPos(ply, true);
    // A side has castled on this board when its castling lies before the position jumped to;
    // a castling after it must stay playable.
    bool whiteCastled = false;
    bool blackCastled = false;
    for (int p = 1; p <= ply; ++p) {
        const int colour = p % 2 == 1 ? 0 : 1;
        // Ply p is move (p + 1) / 2, White's when p is odd; the castling mark in capturedPiece
        // flags a castling.
        if (m_play.records.at((p + 1) / 2, colour).capturedPiece == MoveRecord::kCastlingMark)
            (colour == 0 ? whiteCastled : blackCastled) = true;
    }
    m_state.setCastled(1, whiteCastled);
    m_state.setCastled(-1, blackCastled);
    m_cells.setCurrent(row, col);
    m_cells.zGridLight(m_cells.text(row, col));
    step.grid = true;
    step.label = zShowAnn(m_cells, row, col);
    // After Black's move in row r, White is to move in move r + 1; after White's move, Black is to
    // move in move r.
    m_state.currentMove = col == 2 ? row + 1 : row;
    m_state.sideToMove = col == 2 ? 1 : -1;
    step.clean = true;
    return step;
}

NavStep MoveNavigation::zStart()
{
    NavStep step;
    m_state.zSetupFromLine(m_state.startLine);
    step.repaint = BoardState::kAllSquares;
    m_cells.zInitMoveGrid();
    zFillMoveList();
    step.grid = true;
    step.scrollTo = 1;
    m_state.movesAhead = true;
    m_state.deviationPly = 0;
    m_state.sideToMove = 1;
    // An empty label, unlike no label at all, clears the text shown.
    step.label = QString();
    return step;
}

NavStep MoveNavigation::zStepBack()
{
    NavStep step;
    if (m_play.icsMode)
        return m_play.viewPly > 0 ? showLivePly(m_play.viewPly - 1, -1) : step;
    if (m_state.currentMove == 1 && m_state.sideToMove > 0)
        return step;
    // The half-move taken back: White's of this move number when Black is to move, else
    // Black's of the number before.
    const int side = m_state.sideToMove > 0 ? -1 : 1;
    const int c = side > 0 ? 0 : 1;
    const int move = c == 1 ? m_state.currentMove - 1 : m_state.currentMove;
    // This is the position before the half-move taken back. With White to move in move 5, Black's
    // 4th is taken back and ply 2 * 3 + 1 = 7 is shown, the position after White's 4th.
    const int ply = 2 * (move - 1) + c;
    if (move < 1 || !m_state.hasPos(ply))
        return step;
    m_state.sideToMove = side;
    m_state.currentMove = move;
    step.repaint = m_state.zGetPos(ply, false);
    if (MoveRecord *record = m_play.records.slot(move, c)) {
        // Taking back a castling marks the side as not castled again.
        if (record->capturedPiece == MoveRecord::kCastlingMark)
            m_state.setCastled(side, false);
        const MoveRecord kept = *record;
        *record = MoveRecord{};
        record->enPassantFile = kept.enPassantFile;
        record->promotion = kept.promotion;
    }
    // Back before the first move off the stored line: the stored moves are ahead again.
    if (m_state.zDevMove() < m_state.deviationPly) {
        m_state.movesAhead = true;
        m_state.deviationPly = 0;
    }
    // In review the texts stay and only the current cell moves back; once off the stored line, the
    // cell is lit as "No".
    if (m_reviewMode) {
        if (c == 0)
            m_cells.setCurrent(move - 1, 2);
        else
            m_cells.setCurrent(move, 1);
        m_cells.zGridLight(m_state.movesAhead ? m_cells.text(m_cells.row(), m_cells.col())
                                              : u"No"_s);
    } else {
        // Outside review the taken-back text is removed, and the row number with it when White's
        // move goes; taking back White's first move makes row 0 current, whose label is empty.
        m_cells.setText(move, c + 1, QString());
        if (c == 0)
            m_cells.setText(move, 0, QString());
        // The label then names the move now last on the board.
        if (c == 0)
            m_cells.setCurrent(move - 1, 2);
        else
            m_cells.setCurrent(move, 1);
    }
    step.grid = true;
    step.scrollTo = move;
    return step;
}

NavStep MoveNavigation::zStepForward(bool show, bool *made)
{
    const makemove::MoveOutcome out = replay::zStepForward(m_state, m_play);
    if (made)
        *made = out.made();
    if (!out.made())
        return {};
    if (!show) {
        NavStep step;
        // Without show, neither the move list nor the label is touched.
        step.repaint = out.changed;
        return step;
    }
    return enterMove(out);
}

NavStep MoveNavigation::enterMove(const makemove::MoveOutcome &move)
{
    NavStep step;
    step.repaint = move.changed;
    const int n = move.moveNumber;
    if (move.colour == 0) {
        m_cells.setText(n, 0, QString::number(n));
        m_cells.setText(n, 1, move.text);
    } else {
        m_cells.setText(n, 2, move.text);
    }
    m_cells.setCurrent(n, move.colour + 1);
    if (m_reviewMode)
        m_cells.zGridLight(m_state.movesAhead ? m_cells.text(n, move.colour + 1) : u"No"_s);
    step.grid = true;
    step.scrollTo = n;
    return step;
}

void MoveNavigation::zFillMoveList()
{
    // A loaded list may have more rows than the moves entered; both are capped at kLastMove.
    const int rows =
        std::min(std::max(m_marks.lastMoveNo, m_marks.listRows), BoardState::kLastMove);
    for (int i = 1; i <= rows; ++i) {
        m_cells.setText(i, 0, QString::number(i));
        m_cells.setText(i, 1, m_state.moveText(i, 0));
        m_cells.setText(i, 2, m_state.moveText(i, 1));
    }
}

NavStep MoveNavigation::showLivePly(int ply, int direction)
{
    NavStep step;
    const int newest = m_play.newestCode - 2;
    // Plies the store does not hold for this game are passed over (none past its last ply).
    while (direction != 0 && ply >= 0 && ply < newest && !m_state.hasPos(ply)) {
        // Going forward, a ply at or past kLastPly jumps straight to the newest; going back, a ply
        // above kLastPly drops to it before stepping one ply at a time.
        if (direction > 0)
            ply = ply >= BoardState::kLastPly ? newest : ply + 1;
        else
            ply = std::min(ply - 1, BoardState::kLastPly);
    }
    if (ply < 0 || ply > newest || ply == m_play.viewPly)
        return step;
    // The newest ply brings back the parked live position rather than a stored one.
    if (ply == newest)
        step.repaint = m_state.restoreParked(false);
    else if (m_state.hasPos(ply))
        step.repaint = m_state.zGetPos(ply, false);
    else
        return step;
    m_play.viewPly = ply;
    // The label names the move that led to the position on view; the newest one is the
    // server's, also past the moves the list keeps.
    if (ply == newest) {
        const Style12Rec &rec = m_state.boardRec;
        const int sideFlag = rec.SideFlag != 0 ? 1 : 0;
        // A nonzero SideFlag keeps MoveNumber, otherwise one is taken off; the clamp keeps the
        // value within an int.
        const qint64 move = sideFlag == 1 ? qint64(rec.MoveNumber) : qint64(rec.MoveNumber) - 1;
        step.label = liveupdate::moveLabel(int(std::clamp<qint64>(move, 0, qint64(1) << 30)),
                                           sideFlag, rec.PrettyMove);
    } else {
        // Ply 7 gives move 4, sideFlag 1 and White's text; ply 8 gives move 4, sideFlag 0 and
        // Black's text.
        const int move = (ply + 1) / 2;
        const int sideFlag = ply % 2;
        step.label = liveupdate::moveLabel(move, sideFlag, m_state.moveText(move, 1 - sideFlag));
    }
    return step;
}
