#pragma once

#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"
#include "tests/board/fentext.h"

// Puts a position written as FEN fields onto a board: its squares, the side to move, and
// what the board keeps of castling and en passant (the server's record in a live game, the
// board's own records on a local board).
namespace playfixture {

inline void load(BoardState &state, PlayState &play, QStringView fen)
{
    const moverules::Position pos = fentext::position(fen);
    for (int sq = 0; sq < 64; ++sq)
        state.setPiece(sq, pos.board[sq]);
    state.sideToMove = pos.sideToMove;
    state.setCastled(1, !pos.whiteShort && !pos.whiteLong);
    state.setCastled(-1, !pos.blackShort && !pos.blackLong);
    state.boardRec.DoublePushFile = pos.doublePushFile;
    play.records.clear();
    if (MoveRecord *record = play.records.slot(state.currentMove, pos.sideToMove > 0 ? 0 : 1))
        record->enPassantFile = pos.doublePushFile;
}

} // namespace playfixture
