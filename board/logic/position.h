#pragma once

#include "board/logic/pieces.h"

struct Style12Rec;

namespace moverules {

// What the movement rules read of a game: the pieces, whose turn it is, whether each side may
// still castle, and the file of a pawn that has just stepped two squares.
struct Position
{
    pieces::BoardArray board{}; // piece codes, a1 first
    int sideToMove = 1; // +1 White, -1 Black
    // A two-file king move counts as castling while its side and direction is open. A local
    // board closes both directions of a side once it has castled; a live game keeps them open.
    bool whiteShort = true;
    bool whiteLong = true;
    bool blackShort = true;
    bool blackLong = true;
    int doublePushFile = -1; // 0..7 after a pawn's double step, -1 otherwise

    // The castling flag of a side (+1 White, -1 Black) towards the h-file or the a-file.
    bool mayCastle(int side, bool kingside) const;
    // Closes both castling directions of a side.
    void closeCastling(int side);
};

// The position a style-12 record describes; a board text shorter than 64 characters leaves the
// missing squares empty.
Position positionFromStyle12(const Style12Rec &rec);

} // namespace moverules
