#pragma once

#include "board/logic/boardstate.h"
#include "board/logic/liveupdate.h"
#include "board/logic/moverules.h"
#include "session/logic/style12.h"

// One board as the board road feeds it, without its window: a parsed position taken into the
// board state, its move list and the movement rules.
namespace fuzz {

struct Board
{
    BoardState state;
    PlayState play;
    MoveGridCells cells;
    MoveListMarks marks;

    // A position the dispatcher routed here; a new game starts the move list afresh.
    void take(const Style12Rec &rec, bool newGame)
    {
        state.zGS(rec);
        state.takeBoardFromRecord();
        if (newGame) {
            state.clearMoveTexts();
            play.records.clear();
            play.newestCode = 0;
            marks = MoveListMarks{};
        }
        liveupdate::takePosition(rec.Relation != relation::kExamining, state, play, cells, marks);
        // The movement rules over the position, for a few moves of the first piece found.
        const moverules::Position pos = moverules::positionFromStyle12(state.boardRec);
        moverules::zKingInCheck(pos, pos.sideToMove);
        for (int from = 0; from < 64; ++from) {
            if (pos.board[from] == 0)
                continue;
            for (int to = 0; to < 64; ++to) {
                if (moverules::zMoveLegal(pos, from, to)) {
                    moverules::Position after = pos;
                    moverules::makeMove(after, moverules::Move{from, to, 0, 0});
                }
            }
            break;
        }
    }
};

} // namespace fuzz
