#include "board/logic/san.h"

#include <array>

using namespace pieces;
using namespace moverules;

namespace san {

namespace {

int pieceOfLetter(QChar c)
{
    switch (c.unicode()) {
    case u'K':
        return King;
    case u'Q':
        return Queen;
    case u'R':
        return Rook;
    case u'B':
        return Bishop;
    case u'N':
        return Knight;
    default:
        return Empty;
    }
}

int fileOfLetter(QChar c)
{
    return c >= u'a' && c <= u'h' ? c.unicode() - u'a' : -1;
}

int rankOfDigit(QChar c)
{
    return c >= u'1' && c <= u'8' ? c.unicode() - u'1' : -1;
}

// Index of the last square name in the text, -1 when there is none. The target is the last
// square: a full-square hint ("Qh4e1") comes before it, a promotion or check mark after it.
qsizetype lastSquareAt(QStringView text)
{
    for (qsizetype i = text.size() - 2; i >= 0; --i) {
        if (fileOfLetter(text[i]) >= 0 && rankOfDigit(text[i + 1]) >= 0)
            return i;
    }
    return -1;
}

// The piece the text's promotion names after the target ("=Q" or "Q"): 2..5, 0 when the text
// names none (nothing follows, or a check or annotation mark), -1 when it names something that
// is no promotion piece ("=K", "=n", "=").
int promotionPiece(QStringView after)
{
    const bool mark = after.startsWith(u'=');
    if (mark)
        after = after.mid(1);
    if (after.isEmpty() || !after[0].isLetter())
        return mark ? -1 : 0;
    const int piece = pieceOfLetter(after[0]);
    return piece >= Queen && piece <= Knight ? piece : -1;
}

// Castling: "O-O" or "O-O-O" (the letter O in either case), then nothing but check and
// annotation marks. 1 kingside, 2 queenside, 0 no castling text.
int castlingSide(QStringView text)
{
    const auto isO = [](QChar c) {
        return c == u'O' || c == u'o';
    };
    const auto castling = [&](qsizetype length) {
        for (qsizetype i = 0; i < length; ++i) {
            if (i >= text.size() || (i % 2 == 0 ? !isO(text[i]) : text[i] != u'-'))
                return false;
        }
        for (QChar c : text.sliced(length)) {
            if (c != u'+' && c != u'#' && c != u'!' && c != u'?')
                return false;
        }
        return true;
    };
    return castling(5) ? 2 : castling(3) ? 1 : 0;
}

// The pieces that may make the move, in search order: within the hint's file (rank 1 upward),
// rank (file a to h) or square, or over the whole board.
int candidates(const Position &pos, int code, int fileHint, int rankHint, int to,
               std::array<int, 64> &found)
{
    int count = 0;
    for (int sq = 0; sq < 64; ++sq) {
        if ((fileHint >= 0 && fileOf(sq) != fileHint) || (rankHint >= 0 && rankOf(sq) != rankHint))
            continue;
        if (pos.board[sq] == code && zMoveLegal(pos, sq, to))
            found[count++] = sq;
    }
    return count;
}

// Of several pieces that may move, the first whose move does not leave its king attacked; the
// first of all when every one does.
int unpinned(const Position &pos, const std::array<int, 64> &found, int count, const Move &move)
{
    for (int i = 0; i < count; ++i) {
        Position after = pos;
        Move tried = move;
        tried.from = found[i];
        makeMove(after, tried);
        if (!zKingInCheck(after, -pos.sideToMove))
            return found[i];
    }
    return found[0];
}

} // namespace

bool zdeAnn(const Position &pos, QStringView text, Move &move)
{
    const int turn = pos.sideToMove;
    if (text.isEmpty())
        return false;
    if (text[0] == u'O' || text[0] == u'o') {
        // The king's two-file move: only a king on its own square castles.
        const int side = castlingSide(text);
        const int king = turn > 0 ? square(4, 0) : square(4, 7);
        if (side == 0 || pos.board[king] != turn * King)
            return false;
        move = Move{king, side == 2 ? king - 2 : king + 2, 0, 0};
        return true;
    }
    const qsizetype at = lastSquareAt(text);
    if (at < 0)
        return false;
    const int to = square(fileOfLetter(text[at]), rankOfDigit(text[at + 1]));
    QStringView prefix = text.first(at);
    int piece = pieceOfLetter(text[0]);

    if (prefix.size() == 2 && prefix[1] == u'@') {
        move = Move{kInHand, to, 0, turn * (piece == Empty ? int(Pawn) : piece)};
        return true;
    }

    int fileHint = -1;
    int rankHint = -1;
    int promoteTo = 0;
    if (piece == Empty) {
        // A pawn: "e4", "exd5" or "ed5"; the first letter is its file.
        piece = Pawn;
        fileHint = fileOfLetter(text[0]);
        if (prefix.endsWith(u'x'))
            prefix.chop(1);
        if (fileHint < 0 || prefix.size() > 1)
            return false;
        if (rankOf(to) == 0 || rankOf(to) == 7)
            promoteTo = promotionPiece(text.mid(at + 2));
        if (promoteTo < 0)
            return false;
    } else {
        // A piece: the letter, then a file, a rank or a whole square when two could move.
        QStringView hint = prefix.mid(1);
        if (hint.endsWith(u'x'))
            hint.chop(1);
        if (hint.size() == 2) {
            fileHint = fileOfLetter(hint[0]);
            rankHint = rankOfDigit(hint[1]);
            if (fileHint < 0 || rankHint < 0)
                return false;
        } else if (hint.size() == 1) {
            fileHint = fileOfLetter(hint[0]);
            rankHint = rankOfDigit(hint[0]);
            if (fileHint < 0 && rankHint < 0)
                return false;
        } else if (!hint.isEmpty()) {
            return false;
        }
    }

    std::array<int, 64> found{};
    const int count = candidates(pos, turn * piece, fileHint, rankHint, to, found);
    if (count == 0)
        return false;
    Move resolved{found[0], to, promoteTo, 0};
    if (count > 1)
        resolved.from = unpinned(pos, found, count, resolved);
    move = resolved;
    return true;
}

bool playSan(Position &pos, QStringView text, MoveEffect *effect)
{
    Move move;
    if (!zdeAnn(pos, text, move))
        return false;
    if (move.from != kInHand && !zMoveLegal(pos, move.from, move.to))
        return false;
    const MoveEffect made = makeMove(pos, move);
    if (effect)
        *effect = made;
    return true;
}

} // namespace san
