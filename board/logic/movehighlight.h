#pragma once

#include <QStringView>
#include <QtGlobal>

#include "board/logic/pieces.h"

// The frame around the squares of the last move. Keeps the two framed squares and says, for each
// new move, which squares lose their frame and which get it. A square is 0 to 63, or kNone.
class MoveHighlight
{
public:
    using SquareSet = quint64; // bit i for square i

    static constexpr int kNone = pieces::kInHand;

    struct Squares
    {
        int from = kNone;
        int to = kNone;
    };

    // The squares of a move in the server's verbose form: "P/e2-e4" (piece, from, to, and
    // anything after), "o-o" and "o-o-o" (on White's first rank when sideFlag is 1, the position
    // after White's move, else on Black's). A drop ("P/@@-f3") has no from-square; a part that
    // names no square gives kNone.
    static Squares squaresOf(QStringView verbose, int sideFlag);

    // What to repaint for a new last move: first the old framed squares plainly, then the new
    // ones framed. "none" (any case) only takes the frames away and keeps the squares.
    struct Repaint
    {
        SquareSet plain = 0;
        SquareSet framed = 0;
    };
    Repaint zHighlightMove(QStringView verbose, int sideFlag);

    int lastFrom() const { return m_last.from; }
    int lastTo() const { return m_last.to; }
    // Forgets the framed squares (a new board).
    void clear() { m_last = {}; }

private:
    Squares m_last;
};
