/*
 * Reads and closes a position's castling flags, and builds a position from a style-12 record's
 * board text, turn flag, castling flags and double-push file.
 */
#include "board/logic/position.h"

#include <algorithm>

#include "session/logic/records.h"

namespace moverules {

bool Position::mayCastle(int side, bool kingside) const
{
    if (side > 0)
        return kingside ? whiteShort : whiteLong;
    return kingside ? blackShort : blackLong;
}

void Position::closeCastling(int side)
{
    if (side > 0)
        whiteShort = whiteLong = false;
    else
        blackShort = blackLong = false;
}

Position positionFromStyle12(const Style12Rec &rec)
{
    Position pos;
    const int known = std::min<int>(rec.Board.size(), 64);
    for (int sq = 0; sq < known; ++sq)
        pos.board[sq] = pieces::fromLetter(rec.Board[sq]);
    // A SideFlag of 0 gives White to move; any other value gives Black.
    pos.sideToMove = rec.SideFlag == 0 ? 1 : -1;
    pos.whiteShort = rec.WhiteShort;
    pos.whiteLong = rec.WhiteLong;
    pos.blackShort = rec.BlackShort;
    pos.blackLong = rec.BlackLong;
    // A file outside 0..7 is stored as -1, which means no double step.
    pos.doublePushFile =
        rec.DoublePushFile >= 0 && rec.DoublePushFile <= 7 ? rec.DoublePushFile : -1;
    return pos;
}

} // namespace moverules
