#pragma once

#include <array>

#include <QChar>
#include <QString>

// Piece codes: 1 King, 2 Queen, 3 Rook, 4 Bishop, 5 Knight, 6 Pawn; positive for White,
// negative for Black, 0 an empty square. Squares are rank * 8 + file (a1 = 0, h8 = 63);
// 64 stands for a piece in hand.
namespace pieces {

enum Piece
{
    Empty = 0,
    King = 1,
    Queen = 2,
    Rook = 3,
    Bishop = 4,
    Knight = 5,
    Pawn = 6
};

constexpr int kInHand = 64;

// The 64 squares of a position, each holding a piece code.
using BoardArray = std::array<int, 64>;

constexpr int square(int file, int rank)
{
    return rank * 8 + file;
}
constexpr int fileOf(int sq)
{
    return sq % 8;
}
constexpr int rankOf(int sq)
{
    return sq / 8;
}
constexpr bool onBoard(int sq)
{
    return sq >= 0 && sq < 64;
}

// The code of a board letter ("K" White king, "p" Black pawn); 0 for anything else.
int fromLetter(QChar letter);
// The board letter of a code: upper case for White, lower case for Black, "-" for empty.
QChar toLetter(int piece);

// "e4" -> 28; -1 when the text is no square.
int squareFromName(QStringView name);
QString squareName(int sq);

} // namespace pieces
