#pragma once

#include <optional>

#include <QString>

#include "board/logic/boardstate.h"
#include "board/logic/liveupdate.h"
#include "board/logic/makemove.h"
#include "board/logic/movegridcells.h"

// What the board window does after a step through the moves, in this order: send the command,
// refresh the move list, scroll it, set the move label, then either lay the board out afresh
// (which draws every square and ends a pause of move entry) or repaint the squares named.
struct NavStep
{
    QString send; // a command for the server; "" for none
    bool grid = false; // texts or colours of the move list changed
    int scrollTo = 0; // scroll the move list so that this move shows; 0 for none
    std::optional<QString> label; // the move label's new text
    bool clean = false;
    BoardState::SquareSet repaint = 0;

    // Adds a later step to this one.
    void merge(const NavStep &later);
};

// Stepping through the moves of a board's game with the navigation strip (to the start, back,
// forward, to the end) and by clicks on the move list. What a step means depends on the game:
//   - a game the user examines on the server: the server's navigation commands are sent, and
//     its next board line moves the board;
//   - a live game played or observed: older positions of the store are shown (the ply on view)
//     without touching the game; the newest position is the live one;
//   - a local game (a fresh board, a loaded list or file, a finished game): moves are taken back
//     or replayed from the move texts on the board itself.
// No step reaches a position that was not stored for the game shown.
class MoveNavigation
{
public:
    MoveNavigation(BoardState &state, PlayState &play, MoveGridCells &cells, MoveListMarks &marks,
                   const bool &reviewMode);

    // The move label for a cell of the list: "12. Nf3" for White's move, "12.. Nc6" for
    // Black's, "" for row 0.
    static QString zShowAnn(const MoveGridCells &cells, int row, int col);

    // The strip: -2 to the start, -1 one half-move back, 1 one forward, 2 to the end.
    NavStep zReposition(int n);
    // A click on a move cell of the list.
    NavStep cellClicked(int row, int col);
    // A local game jumps to the position after the move in a cell.
    NavStep zGoToPosition(int row, int col);
    // A local game goes back to its set-up position with the list filled from the move texts.
    NavStep zStart();
    // One half-move back: taken back on a local board, an older position in a live game.
    NavStep zStepBack();
    // Replays the next stored half-move on a local board; show also enters it in the move list.
    // Nothing happens when the next text is empty or names no move the rules allow.
    NavStep zStepForward(bool show, bool *made = nullptr);
    // Writes a half-move made on a local board into the move list and makes its cell current;
    // while a stored game is reviewed, the cell is lit as the stored move or as one off it.
    NavStep enterMove(const makemove::MoveOutcome &move);
    // Fills the list's rows from the move texts: up to the last move entered, and every row of
    // a loaded list.
    void zFillMoveList();

    // The game shown is examined on the server by the user.
    bool examining() const;

private:
    // Shows a ply of a live game; with a direction (-1 back, 1 forward) the nearest one stored
    // that way.
    NavStep showLivePly(int ply, int direction);

    BoardState &m_state;
    PlayState &m_play;
    MoveGridCells &m_cells;
    MoveListMarks &m_marks;
    const bool &m_reviewMode;
};
