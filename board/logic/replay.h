#pragma once

#include <QStringList>

#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"

// Replaying the move texts a board keeps, through the movement rules: one half-move at a time,
// or a whole game from the board's start position.
namespace replay {

// One half-move forward: the stored text of the half-move due (the move texts' cell of
// currentMove and the side to move) is resolved on the position and made under the movement
// rules as a local move, which stores the new position's ply. Nothing is made, and nothing
// changes, when the text is empty or names no move the rules allow.
makemove::MoveOutcome zStepForward(BoardState &state, PlayState &play);

// Steps forward until a step makes no move; returns the number of half-moves made.
int zEnd(BoardState &state, PlayState &play);

struct Result
{
    int plies = 0; // half-moves played: the last ply stored
    int texts = 0; // half-move texts kept, up to the last one that is not empty
    // Move number and colour (0 White, 1 Black) of the last half-move played; 0 and 0 when none.
    int lastMoveNo = 0;
    int lastColumn = 0;

    bool complete() const { return plies == texts; }
};

// Puts a whole game on a board as a new game. What the board kept of the game before (stored
// positions, move texts, move records) is forgotten; the board is set up from its startLine
// (ply 0, White to move); the texts become its move texts (halfMoves[0] is White's move 1,
// halfMoves[1] Black's move 1, ...; texts past move 200 are dropped); then they are played from
// the start until one is empty or names no move the rules allow. The texts after it stay as
// move texts, but no position is stored for them. The board then stands at the last position
// played. The replay runs as a local game whatever play.icsMode says and leaves that flag and
// the board's position record (boardRec) as they were.
Result replayGame(BoardState &state, PlayState &play, const QStringList &halfMoves);

} // namespace replay
