#pragma once

#include <QString>
#include <QStringList>

#include "board/logic/position.h"

// Positions in tests are written as the first four fields of a FEN line ("placement side
// castling en-passant-square"), which reads far better in a table than 64 codes.
namespace fentext {

inline moverules::Position position(QStringView fen)
{
    moverules::Position pos;
    const QList<QStringView> fields = fen.split(u' ', Qt::SkipEmptyParts);
    int rank = 7;
    int file = 0;
    for (QChar c : fields.value(0)) {
        if (c == u'/') {
            --rank;
            file = 0;
        } else if (c.isDigit()) {
            file += c.digitValue();
        } else if (rank >= 0 && file < 8) {
            pos.board[pieces::square(file++, rank)] = pieces::fromLetter(c);
        }
    }
    pos.sideToMove = fields.value(1) == u"b" ? -1 : 1;
    const QStringView castling = fields.value(2, u"KQkq");
    pos.whiteShort = castling.contains(u'K');
    pos.whiteLong = castling.contains(u'Q');
    pos.blackShort = castling.contains(u'k');
    pos.blackLong = castling.contains(u'q');
    const int passed = pieces::squareFromName(fields.value(3));
    pos.doublePushFile = passed >= 0 ? pieces::fileOf(passed) : -1;
    return pos;
}

// The placement field of a position, rank 8 first.
inline QString placement(const pieces::BoardArray &board)
{
    QString text;
    for (int rank = 7; rank >= 0; --rank) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const int piece = board[pieces::square(file, rank)];
            if (piece == pieces::Empty) {
                ++empty;
                continue;
            }
            if (empty > 0)
                text += QChar(u'0' + empty);
            empty = 0;
            text += pieces::toLetter(piece);
        }
        if (empty > 0)
            text += QChar(u'0' + empty);
        if (rank > 0)
            text += u'/';
    }
    return text;
}

inline constexpr QStringView kStart = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

} // namespace fentext
