/*
 * Checks a move against the way each kind of piece moves, and makes moves on a Position. Squares
 * run 8 per rank and 1 per file, and a piece's sign is its colour, White positive and moving up
 * the ranks, so a pawn's sign is also its direction. zMoveLegal dispatches by piece kind to the
 * pawn and king helpers and to the line tests, which share pathEmpty; zKingInCheck is built on
 * zMoveLegal. makeMove reads the board before changing it, because zEnPassantOK and castlingRook
 * need the mover still on its from-square.
 */
#include "board/logic/moverules.h"

#include <cstdlib>
#include <utility>

using namespace pieces;

namespace moverules {

namespace {

constexpr int sign(int v)
{
    // Gives -1, 0 or 1, so a piece code yields its colour and a rank or file difference yields a
    // unit step.
    return (v > 0) - (v < 0);
}

// A pawn of colour dir steps diagonally onto the empty square to: it captures en passant the
// enemy pawn behind to, which must be the one that has just stepped two squares.
bool enPassantOpen(const Position &pos, int dir, int to)
{
    // Rank index 5 for White and 2 for Black is where a pawn lands when it captures en passant.
    // Requiring dir to be the side to move ties doublePushFile to the opponent's last move.
    const int passedRank = dir > 0 ? 5 : 2;
    return dir == pos.sideToMove && fileOf(to) == pos.doublePushFile && rankOf(to) == passedRank
           && pos.board[to - 8 * dir] == -Pawn * dir;
}

// Every square strictly between two squares on one line (rank, file or diagonal) is empty.
bool pathEmpty(const BoardArray &board, int from, int to)
{
    // From a1 (0) to c3 (18) the step is 8 + 1 = 9, so only b2 (9) is tested; the squares passed
    // in must lie on one line for the walk to reach to.
    const int step = 8 * sign(rankOf(to) - rankOf(from)) + sign(fileOf(to) - fileOf(from));
    for (int sq = from + step; sq != to; sq += step) {
        if (board[sq] != Empty)
            return false;
    }
    return true;
}

bool pawnMoveLegal(const Position &pos, int from, int to)
{
    const int dir = sign(pos.board[from]);
    const int dRank = rankOf(to) - rankOf(from);
    const int dFile = fileOf(to) - fileOf(from);
    const bool targetEmpty = pos.board[to] == Empty;
    // A capture of the mover's own colour never gets here: zMoveLegal has already refused it.
    if (dRank == dir && dFile == 0)
        return targetEmpty;
    if (dRank == dir && std::abs(dFile) == 1)
        return !targetEmpty || enPassantOpen(pos, dir, to);
    // A double step starts from rank index 1 for White or 6 for Black, and the square it skips
    // must be empty too.
    if (dRank == 2 * dir && dFile == 0)
        return rankOf(from) == (dir > 0 ? 1 : 6) && targetEmpty && pos.board[to - 8 * dir] == Empty;
    return false;
}

bool kingMoveLegal(const Position &pos, int from, int to)
{
    const int dRank = rankOf(to) - rankOf(from);
    const int dFile = fileOf(to) - fileOf(from);
    // from equal to to never arrives here, because zMoveLegal refuses a target of the mover's
    // colour, the from-square included.
    if (std::abs(dFile) < 2 && std::abs(dRank) < 2)
        return true;
    // Castling needs exactly two files along the rank and the side's right to castle that way,
    // kingside when dFile is positive.
    if (std::abs(dFile) != 2 || dRank != 0 || !pos.mayCastle(sign(pos.board[from]), dFile > 0))
        return false;
    const BoardArray &b = pos.board;
    if (dFile > 0)
        return b[from + 1] == Empty && b[from + 2] == Empty;
    // Towards the a-file three squares must be empty, as far as they lie on the king's rank.
    return b[from - 1] == Empty && b[from - 2] == Empty
           && (fileOf(from) < 3 || b[from - 3] == Empty);
}

// The rook's jump of a castling king move, or {-1, -1} when the move is no castling.
std::pair<int, int> castlingRook(const BoardArray &board, int from, int to)
{
    if (!onBoard(from) || !onBoard(to) || std::abs(board[from]) != King
        || rankOf(from) != rankOf(to))
        return {-1, -1};
    const int dFile = fileOf(to) - fileOf(from);
    // With the king on file 4, two files right puts the rook on file 7 and two files left on file
    // 0; any other distance gives -1.
    const int rookFile = dFile == 2 ? fileOf(from) + 3 : dFile == -2 ? fileOf(from) - 4 : -1;
    if (rookFile < 0 || rookFile > 7)
        return {-1, -1};
    const int rookFrom = square(rookFile, rankOf(from));
    if (board[rookFrom] != Rook * sign(board[from]))
        return {-1, -1};
    // The rook lands on the square the king passed over, from + dFile / 2: for a king on e1
    // castling kingside, the rook goes from h1 to f1.
    return {rookFrom, from + dFile / 2};
}

} // namespace

bool zMoveLegal(const Position &pos, int from, int to)
{
    if (!onBoard(from) || !onBoard(to))
        return false;
    const int piece = pos.board[from];
    // Refuses a target of the mover's colour, an empty from-square with an empty target, and
    // from = to.
    if (sign(piece) == sign(pos.board[to]))
        return false;
    const int dRank = rankOf(to) - rankOf(from);
    const int dFile = fileOf(to) - fileOf(from);
    switch (std::abs(piece)) {
    case King:
        return kingMoveLegal(pos, from, to);
    case Queen:
        return zDiagonalClear(pos.board, from, to) || zStraightClear(pos.board, from, to);
    case Rook:
        return zStraightClear(pos.board, from, to);
    case Bishop:
        return zDiagonalClear(pos.board, from, to);
    case Knight:
        // Only the offsets (1, 2) and (2, 1) sum to 3 with each below 3; a knight jumps, so no
        // path is tested.
        return std::abs(dFile) < 3 && std::abs(dRank) < 3 && std::abs(dFile) + std::abs(dRank) == 3;
    case Pawn:
        return pawnMoveLegal(pos, from, to);
    default:
        return false;
    }
}

bool zDiagonalClear(const BoardArray &board, int from, int to)
{
    if (!onBoard(from) || !onBoard(to))
        return false;
    const int dRank = rankOf(to) - rankOf(from);
    const int dFile = fileOf(to) - fileOf(from);
    // dRank != 0 also refuses from equal to to.
    return dRank != 0 && std::abs(dRank) == std::abs(dFile) && pathEmpty(board, from, to);
}

bool zStraightClear(const BoardArray &board, int from, int to)
{
    if (!onBoard(from) || !onBoard(to) || from == to)
        return false;
    const int dRank = rankOf(to) - rankOf(from);
    const int dFile = fileOf(to) - fileOf(from);
    return (dRank == 0 || dFile == 0) && pathEmpty(board, from, to);
}

bool zKingInCheck(const Position &pos, int side)
{
    int king = 0;
    // Searches for the king of colour -side, the one that side's pieces would attack; a board
    // without that king is never in check.
    while (king < 64 && pos.board[king] != -King * side)
        ++king;
    if (king == 64)
        return false;
    for (int sq = 0; sq < 64; ++sq) {
        // A pawn reaches the king square only by its diagonal capture, because a forward step
        // needs an empty target.
        if (sign(pos.board[sq]) == side && zMoveLegal(pos, sq, king))
            return true;
    }
    return false;
}

bool zCastle(const BoardArray &board, int frm, int too)
{
    return castlingRook(board, frm, too).first >= 0;
}

bool zEnPassantOK(const BoardArray &occ, int frm, int too)
{
    if (!onBoard(frm) || !onBoard(too))
        return false;
    const int piece = occ[frm];
    if (std::abs(piece) != Pawn || rankOf(too) - rankOf(frm) != 2 * sign(piece))
        return false;
    const int file = fileOf(too);
    // The enemy pawn (-piece) must stand beside the target on the same rank; the file tests keep
    // the neighbours within the a- and h-files. occ[frm] must still hold the pawn, so this runs
    // before the move is made.
    return (file > 0 && occ[too - 1] == -piece) || (file < 7 && occ[too + 1] == -piece);
}

MoveEffect makeMove(Position &pos, const Move &move)
{
    MoveEffect effect;
    const int from = move.from;
    const int to = move.to;
    // A refused move leaves even the side to move unchanged.
    if (!onBoard(to) || !(onBoard(from) || from == kInHand))
        return effect;
    BoardArray &b = pos.board;
    // Read before the board changes; a drop onto an occupied square reports the piece it covers.
    if (b[to] != Empty) {
        effect.capturedSquare = to;
        effect.capturedPiece = b[to];
    }
    if (from == kInHand) {
        b[to] = move.dropPiece;
        // A drop is no double step, so no en passant stays open after it.
        pos.doublePushFile = -1;
    } else {
        const int piece = b[from];
        const int dir = sign(piece);
        // Both are read while the mover still stands on from, before any square is written.
        effect.epChance = zEnPassantOK(b, from, to);
        const auto [rookFrom, rookTo] = castlingRook(b, from, to);
        const bool pawn = std::abs(piece) == Pawn;
        const int behind = to - 8 * dir;
        // En passant is recognised from the board alone: a pawn's diagonal step onto an empty
        // square with an enemy pawn behind it. The pawn behind is removed and reported in place of
        // the target.
        if (pawn && b[to] == Empty && rankOf(to) - rankOf(from) == dir
            && std::abs(fileOf(to) - fileOf(from)) == 1 && b[behind] == -Pawn * dir) {
            effect.enPassant = true;
            effect.capturedSquare = behind;
            effect.capturedPiece = b[behind];
            b[behind] = Empty;
        }
        int moved = piece;
        if (pawn && (rankOf(to) == 0 || rankOf(to) == 7)) {
            // A named type from Queen to Knight is kept; any other value, 0 included, gives a
            // queen.
            effect.promotedTo =
                move.promoteTo >= Queen && move.promoteTo <= Knight ? move.promoteTo : Queen;
            moved = dir * effect.promotedTo;
        }
        b[to] = moved;
        b[from] = Empty;
        if (rookFrom >= 0) {
            b[rookFrom] = Empty;
            b[rookTo] = Rook * dir;
            effect.rookFrom = rookFrom;
            effect.rookTo = rookTo;
            pos.closeCastling(dir);
        }
        // Only a two-rank pawn move sets a file, and every other move resets it to -1, so en
        // passant is open for one move only.
        pos.doublePushFile = pawn && std::abs(rankOf(to) - rankOf(from)) == 2 ? fileOf(to) : -1;
    }
    pos.sideToMove = -pos.sideToMove;
    return effect;
}

} // namespace moverules
