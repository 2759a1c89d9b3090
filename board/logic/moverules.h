#pragma once

#include "board/logic/position.h"

// The rules of the pieces a board checks a move against before it makes or sends it: how each
// kind moves, a free path, castling and en passant. There is no test of check, pins or
// attacked castling squares; in a live game the server referees.
namespace moverules {

// One move: from-square (pieces::kInHand for a drop), target, the promotion piece type a text
// names (2 queen, 3 rook, 4 bishop, 5 knight; 0 none), and for a drop the code of the piece.
struct Move
{
    int from = -1;
    int to = -1;
    int promoteTo = 0;
    int dropPiece = 0;
};

// What making a move did, for the board's record of the half-move; -1 means none.
struct MoveEffect
{
    int capturedSquare = -1; // the target, or the square behind it en passant
    int capturedPiece = 0;
    int rookFrom = -1; // castling: the rook's jump
    int rookTo = -1;
    bool enPassant = false;
    int promotedTo = 0; // piece type a pawn became on the last rank, 0 none
    bool epChance = false; // a pawn's double step that landed beside an enemy pawn
};

// The piece on from may move to to by the way its kind moves; squares outside the board are
// refused. A king's two-file move along its rank is allowed while its side may castle that way
// and the squares between are empty.
bool zMoveLegal(const Position &pos, int from, int to);
// from and to lie on one diagonal with every square strictly between them empty.
bool zDiagonalClear(const pieces::BoardArray &board, int from, int to);
// from and to lie on one rank or file with every square strictly between them empty.
bool zStraightClear(const pieces::BoardArray &board, int from, int to);
// Some piece of colour side can reach the other colour's king by the rules above.
bool zKingInCheck(const Position &pos, int side);
// The king on frm moves two files along its rank and the mover's rook stands on the rook's
// square of that side (three files right or four files left of the king).
bool zCastle(const pieces::BoardArray &board, int frm, int too);
// The move is a pawn's double step that lands beside an enemy pawn.
bool zEnPassantOK(const pieces::BoardArray &occ, int frm, int too);

// Makes a move on the position without checking it: the piece moves (a pawn reaching the last
// rank becomes the promotion piece, a queen when none is named), a castling rook jumps, an en
// passant capture removes the pawn behind the target, a drop puts its piece on the target; then
// the other side is to move. A move whose squares are not on the board (from may be kInHand)
// changes nothing.
MoveEffect makeMove(Position &pos, const Move &move);

} // namespace moverules
