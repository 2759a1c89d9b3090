#pragma once

#include <array>

#include <QString>

#include "board/logic/boardstate.h"
#include "board/logic/moverules.h"

// The record of one half-move made on the local board, kept so that it can be taken back.
struct MoveRecord
{
    static constexpr int kCastlingMark = 7; // capturedPiece of a castling move

    int from = -1; // pieces::kInHand for a drop
    int to = -1;
    int rookFrom = -1; // castling: the rook's jump
    int rookTo = -1;
    int capturedSquare = -1; // the target, or the square behind it en passant
    int capturedPiece = 0; // code of the piece taken, or kCastlingMark
    // Written by the half-move before: this half-move may take en passant on this file (-1: no).
    int enPassantFile = -1;
    int promotion = 0; // piece type a pawn became, 0 none
};

// The records of moves 0 to 200, by move number and colour (0 White, 1 Black).
class MoveRecords
{
public:
    // Out of range: an empty record, and no slot to write.
    MoveRecord at(int move, int colour) const;
    MoveRecord *slot(int move, int colour);
    void clear();

private:
    std::array<std::array<MoveRecord, 2>, BoardState::kLastMove + 1> m_records{};
};

// What a board knows of its game besides the squares, as move entry and the move maker read it.
// The board window keeps it up to date.
struct PlayState
{
    bool icsMode = false; // a live server game is shown
    bool noPlay = false; // mouse move entry refused for a moment
    bool gameLoaded = false; // the move list holds a loaded game
    bool dropGame = false; // the game has pieces in hand
    int newestCode = 0; // ply code of the newest server position
    int viewPly = 0; // ply of the position on view in a live game
    // Pieces in hand by colour (0 White, 1 Black), then queen, rook, bishop, knight, pawn.
    std::array<std::array<int, 5>, 2> holdings{};
    MoveRecords records;

    bool newestOnView() const { return viewPly == newestCode - 2; }
};

// Completing a move on a board: the algebraic text as the board writes it, the squares and the
// record of the half-move, and the command a live game sends.
namespace makemove {

// The move as it reaches the server: "e2-e4".
QString zLiteral(int f, int t);
// A drop of a piece type (2 queen .. 6 pawn) as it reaches the server: "N@f3"; "" for no piece.
QString dropCommand(int pieceType, int sq);

// The position the movement rules see on the board. A local board lets a side castle until it
// has castled there and take en passant as its record allows; a live game leaves castling to
// the server and takes en passant from the server's position.
moverules::Position boardPosition(const BoardState &state, const PlayState &play);

// A pawn of the mover goes to the last rank and needs a promotion piece.
bool isPromotion(const moverules::Position &pos, const moverules::Move &move);

// The algebraic text of a move on the position before it, without castling and check marks: the
// piece letter, the pawn's file when it takes, the from-square's file or rank when one other
// piece of the kind can reach the target and the whole from-square when two or more can, "x"
// before a target taken (en passant too), and "=Q", "=R", "=B" or "=N" for a promotion (a
// queen when none is named). A drop reads "N@f3", a pawn's "P@f3".
QString zMoveText(const moverules::Position &pos, const moverules::Move &move);

struct MoveOutcome
{
    QString text; // the move text, "+" added for check; "" when no move was made
    QString command; // live game: what goes to the server; "" otherwise
    int moveNumber = 0; // move number and colour (0 White, 1 Black) of the half-move made
    int colour = 0;
    BoardState::SquareSet changed = 0; // squares whose piece changed

    bool made() const { return !text.isEmpty(); }
};

// Makes a move on the board. With check the movement rules apply and the piece must be the side
// to move's; a drop (from kInHand, with the piece to drop, or else the board's piece in hand) is
// not checked. A move to its own square, a drop of nothing, and on the local board a move past
// move 200, are refused and change nothing. A move made moves its pieces, keeps its record,
// passes the turn, and on the local board stores the new position's ply; in a live game it also
// gives the command for the server (a promotion with its "=" part: "e7-e8=Q+").
MoveOutcome zMakeMove(BoardState &state, PlayState &play, const moverules::Move &move, bool check);

} // namespace makemove
