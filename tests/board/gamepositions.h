#pragma once

#include <QList>
#include <QStringList>

#include "board/logic/san.h"
#include "tests/board/fentext.h"

// The positions a game passes through, by the movement rules alone: the yardstick for what a
// board shows after stepping through the game.
namespace gamepositions {

// After 0, 1, 2 ... half-moves, as far as the moves resolve.
inline QList<pieces::BoardArray> positionsOf(const QStringList &moves)
{
    moverules::Position pos = fentext::position(fentext::kStart);
    QList<pieces::BoardArray> boards{pos.board};
    for (const QString &text : moves) {
        if (!san::playSan(pos, text))
            break;
        boards << pos.board;
    }
    return boards;
}

// Moves written one after the other with blanks between them.
inline QStringList words(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

} // namespace gamepositions
