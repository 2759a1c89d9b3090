/*
 * Reads the from-square and to-square of a move in the server's verbose text, then reports which
 * squares lose the last-move frame and which gain it.
 */
#include "board/logic/movehighlight.h"

namespace {

// The square named by the two characters at i and i + 1, or kNone.
int squareAt(QStringView text, qsizetype i)
{
    // Both characters must exist, and a file outside a–h or a rank outside 1–8 gives kNone; "@@"
    // in a drop falls into this case.
    if (i + 1 >= text.size())
        return MoveHighlight::kNone;
    const char16_t file = text[i].unicode();
    const char16_t rank = text[i + 1].unicode();
    if (file < u'a' || file > u'h' || rank < u'1' || rank > u'8')
        return MoveHighlight::kNone;
    return pieces::square(file - u'a', rank - u'1');
}

MoveHighlight::SquareSet bitOf(int sq)
{
    // kNone, or any square off the board, adds no bit to the set.
    return pieces::onBoard(sq) ? MoveHighlight::SquareSet(1) << sq : 0;
}

} // namespace

MoveHighlight::Squares MoveHighlight::squaresOf(QStringView verbose, int sideFlag)
{
    const bool whiteMoved = sideFlag == 1;
    // Castling names no squares, so the king's squares on the moving side's first rank are used.
    if (verbose == u"o-o")
        return whiteMoved ? Squares{4, 6} : Squares{60, 62};
    if (verbose == u"o-o-o")
        return whiteMoved ? Squares{4, 2} : Squares{60, 58};
    // In "P/e2-e4", positions 2–3 give the from-square e2 and positions 5–6 give the to-square e4.
    return Squares{squareAt(verbose, 2), squareAt(verbose, 5)};
}

MoveHighlight::Repaint MoveHighlight::zHighlightMove(QStringView verbose, int sideFlag)
{
    Repaint r;
    r.plain = bitOf(m_last.from) | bitOf(m_last.to);
    // "none" clears the old frames but keeps m_last, so the next move reports those same squares
    // as plain again.
    if (verbose.compare(u"none", Qt::CaseInsensitive) == 0)
        return r;
    m_last = squaresOf(verbose, sideFlag);
    r.framed = bitOf(m_last.from) | bitOf(m_last.to);
    return r;
}
