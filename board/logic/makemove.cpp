/*
 * Turns a requested move into a made one. boardPosition builds the movement rules' view of the
 * board, zMoveText writes the move's algebraic text, and zMakeMove moves the pieces with makeMove.
 * zMakeMove then copies the changed squares back into BoardState, keeps the half-move's record in
 * PlayState, and passes the turn. The text must be written before makeMove runs, because it reads
 * the board as it stood before the move.
 */
#include "board/logic/makemove.h"

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace pieces;
using namespace moverules;

MoveRecord MoveRecords::at(int move, int colour) const
{
    // Out of range gives a default record, so its enPassantFile of -1 reads as no en passant.
    if (move < 0 || move > BoardState::kLastMove || colour < 0 || colour > 1)
        return {};
    return m_records[move][colour];
}

MoveRecord *MoveRecords::slot(int move, int colour)
{
    // A null slot lets callers skip writing past move 200 without checking the range themselves.
    if (move < 0 || move > BoardState::kLastMove || colour < 0 || colour > 1)
        return nullptr;
    return &m_records[move][colour];
}

void MoveRecords::clear()
{
    m_records = {};
}

namespace makemove {

namespace {

constexpr int sign(int v)
{
    // Gives -1, 0 or +1, for example sign(-6) is -1; it compares a piece code's colour with a
    // side.
    return (v > 0) - (v < 0);
}

constexpr char16_t kPieceLetters[] = u"?KQRBNP";

QChar pieceLetter(int pieceType)
{
    // The range check keeps the '?' at index 0, and anything past the end, from ever being read.
    return pieceType >= King && pieceType <= Pawn ? QChar(kPieceLetters[pieceType]) : QChar();
}

// A pawn steps diagonally onto an empty square with an enemy pawn behind it.
bool takesEnPassant(const BoardArray &b, int from, int to)
{
    const int piece = b[from];
    if (std::abs(piece) != Pawn || b[to] != Empty)
        return false;
    const int dir = sign(piece);
    return rankOf(to) - rankOf(from) == dir && std::abs(fileOf(to) - fileOf(from)) == 1
           && b[to - 8 * dir] == -Pawn * dir;
}

// The colour (0 White, 1 Black) of a side (+1, -1).
int colourOf(int side)
{
    return side > 0 ? 0 : 1;
}

} // namespace

QString zLiteral(int f, int t)
{
    return squareName(f) + u'-' + squareName(t);
}

QString dropCommand(int pieceType, int sq)
{
    if (pieceType < Queen || pieceType > Pawn || !onBoard(sq))
        return {};
    return pieceLetter(pieceType) + u'@' + squareName(sq);
}

Position boardPosition(const BoardState &state, const PlayState &play)
{
    Position pos;
    pos.board = state.board();
    pos.sideToMove = state.sideToMove > 0 ? 1 : -1;
    if (play.icsMode) {
        const int file = state.boardRec.DoublePushFile;
        // A file outside 0 to 7 from the server means no en passant.
        pos.doublePushFile = file >= 0 && file <= 7 ? file : -1;
        return pos;
    }
    // A side keeps both castling rights until it has castled on this board; moves of king or rook
    // are not tracked here.
    pos.whiteShort = pos.whiteLong = !state.castled(1);
    pos.blackShort = pos.blackLong = !state.castled(-1);
    // zMakeMove writes this file into the following half-move's record, so it is read back from
    // the current one.
    pos.doublePushFile = play.records.at(state.currentMove, colourOf(pos.sideToMove)).enPassantFile;
    return pos;
}

bool isPromotion(const Position &pos, const Move &move)
{
    return onBoard(move.from) && onBoard(move.to) && pos.board[move.from] == Pawn * pos.sideToMove
           && (rankOf(move.to) == 0 || rankOf(move.to) == 7);
}

QString zMoveText(const Position &pos, const Move &move)
{
    const int from = move.from;
    const int to = move.to;
    if (!onBoard(to) || !(onBoard(from) || from == kInHand))
        return {};
    const BoardArray &b = pos.board;
    if (from == kInHand) {
        const QChar letter = pieceLetter(std::abs(move.dropPiece));
        if (letter.isNull() || std::abs(move.dropPiece) == King)
            return {};
        return letter + u'@' + squareName(to);
    }
    const int code = b[from];
    const int type = std::abs(code);
    // En passant counts as a take, so the pawn still gets its file letter and the "x".
    const bool takes = b[to] != Empty || takesEnPassant(b, from, to);
    QString text;
    text.reserve(8);
    if (type == Pawn) {
        if (takes)
            text += QChar(u'a' + fileOf(from));
    } else if (type >= King) {
        text += pieceLetter(type);
        // Another piece of the kind that can reach the target adds the from-square's file (its
        // rank when both share the file); two others add the whole from-square.
        int others = 0;
        QChar hint;
        // The search stops at two others; the hint comes only from the first one found, for
        // example "Nbd2" when the other knight stands on another file.
        for (int sq = 0; sq < 64 && others < 2; ++sq) {
            if (sq == from || b[sq] != code || !zMoveLegal(pos, sq, to))
                continue;
            if (++others == 1)
                hint = fileOf(sq) != fileOf(from) ? QChar(u'a' + fileOf(from))
                                                  : QChar(u'1' + rankOf(from));
        }
        if (others == 1)
            text += hint;
        else if (others > 1)
            text += squareName(from);
    }
    if (takes)
        text += u'x';
    text += squareName(to);
    // Judged on the piece before it is promoted: only a pawn promotes.
    if (type == Pawn && (rankOf(to) == 0 || rankOf(to) == 7)) {
        const int promoted =
            move.promoteTo >= Queen && move.promoteTo <= Knight ? move.promoteTo : Queen;
        text += u'=';
        text += pieceLetter(promoted);
    }
    return text;
}

MoveOutcome zMakeMove(BoardState &state, PlayState &play, const Move &move, bool check)
{
    MoveOutcome out;
    const int side = state.sideToMove > 0 ? 1 : -1;
    const int n = state.currentMove;
    const int c = colourOf(side);
    const int from = move.from;
    const int to = move.to;
    const bool drop = from == kInHand;
    if (!onBoard(to) || from == to || !(onBoard(from) || drop))
        return out;
    // The local tables end at move 200; a live game is recorded by the server.
    if (!play.icsMode && (n < 1 || n > BoardState::kLastMove))
        return out;

    Position pos = boardPosition(state, play);
    Move made = move;
    if (drop) {
        if (made.dropPiece == Empty)
            made.dropPiece = state.pieceAt(kInHand);
        if (made.dropPiece == Empty || std::abs(made.dropPiece) == King
            || std::abs(made.dropPiece) > Pawn)
            return out;
    } else if (check && (sign(pos.board[from]) != side || !zMoveLegal(pos, from, to))) {
        return out;
    }
    if (isPromotion(pos, made) && (made.promoteTo < Queen || made.promoteTo > Knight))
        made.promoteTo = Queen;

    QString text = zMoveText(pos, made);
    // An empty text means the move cannot be written, and nothing has been changed yet.
    if (text.isEmpty())
        return out;
    const BoardArray before = pos.board;
    const MoveEffect effect = makeMove(pos, made);
    // Castling is told by the rook's jump; the text is replaced whole, with the king going to a
    // higher square meaning the short side.
    if (effect.rookFrom >= 0) {
        text = to > from ? u"O-O"_s : u"O-O-O"_s;
        state.setCastled(side, true);
    }
    // Only squares that differ are set and reported, so the window repaints just those.
    for (int sq = 0; sq < 64; ++sq) {
        if (pos.board[sq] != before[sq]) {
            state.setPiece(sq, pos.board[sq]);
            out.changed |= BoardState::SquareSet(1) << sq;
        }
    }
    if (drop)
        state.setPiece(kInHand, Empty);

    if (MoveRecord *record = play.records.slot(n, c)) {
        record->from = from;
        record->to = to;
        record->rookFrom = effect.rookFrom;
        record->rookTo = effect.rookTo;
        record->capturedSquare = effect.capturedSquare;
        record->capturedPiece =
            effect.rookFrom >= 0 ? MoveRecord::kCastlingMark : effect.capturedPiece;
        record->promotion = effect.promotedTo;
    }
    // The next half-move is Black's of the same number after White moves, or White's of the next
    // number after Black moves.
    if (MoveRecord *next = c == 0 ? play.records.slot(n, 1) : play.records.slot(n + 1, 0))
        next->enPassantFile = effect.epChance ? fileOf(to) : -1;

    // Check is judged on the board after the move, on the side that just moved.
    if (zKingInCheck(pos, side))
        text += u'+';
    out.text = text;
    out.moveNumber = n;
    out.colour = c;
    if (c == 1)
        state.currentMove = n + 1;
    state.sideToMove = -side;
    if (!play.icsMode) {
        state.zStorePos(state.zDevMove());
    } else if (drop) {
        out.command = dropCommand(std::abs(made.dropPiece), to);
    } else {
        out.command = zLiteral(from, to);
        const qsizetype mark = text.indexOf(u'=');
        // Everything from "=" on is kept, the check mark included, as in "e7-e8=Q+".
        if (mark >= 0)
            out.command += QStringView(text).mid(mark);
    }
    return out;
}

} // namespace makemove
