#pragma once

#include <QStringList>

#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"
#include "session/logic/sharedstate.h"
#include "tests/board/fentext.h"

// Puts a position written as FEN fields onto a board: its squares, the side to move, and
// what the board keeps of castling and en passant (the server's record in a live game, the
// board's own records on a local board).
namespace playfixture {

inline void load(BoardState &state, PlayState &play, QStringView fen)
{
    const moverules::Position pos = fentext::position(fen);
    for (int sq = 0; sq < 64; ++sq)
        state.setPiece(sq, pos.board[sq]);
    state.sideToMove = pos.sideToMove;
    state.setCastled(1, !pos.whiteShort && !pos.whiteLong);
    state.setCastled(-1, !pos.blackShort && !pos.blackLong);
    state.boardRec.DoublePushFile = pos.doublePushFile;
    play.records.clear();
    if (MoveRecord *record = play.records.slot(state.currentMove, pos.sideToMove > 0 ? 0 : 1))
        record->enPassantFile = pos.doublePushFile;
}

// Sets a board up for move entry by words, then puts the position on it: "live R" (a server
// game with relation R), "click" (click-click mode), "slip N" (anti-slip index), "premove",
// "autoqueen", "blocked" (move entry not allowed), "back" (an older position on view),
// "noplay", "drop" (a drop game with two knights and a pawn in hand for each side),
// "selfcheck". Without words: drag mode on a local board, move entry allowed.
inline void setUp(SharedState &shared, BoardState &state, PlayState &play, const QString &setup,
                  QStringView fen)
{
    shared.gMoveAllowed = true;
    shared.gDragMode = 1;
    const QStringList words = setup.split(u' ', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &word = words[i];
        if (word == u"live") {
            play.icsMode = true;
            state.boardRec.Relation = words.value(++i).toInt();
        } else if (word == u"click") {
            shared.gDragMode = 0;
        } else if (word == u"slip") {
            shared.gMouseSlip = words.value(++i).toInt();
        } else if (word == u"premove") {
            shared.gPreMoveOK = 1;
        } else if (word == u"autoqueen") {
            shared.gAutoQueen = 1;
        } else if (word == u"blocked") {
            shared.gMoveAllowed = false;
        } else if (word == u"back") {
            play.viewPly = -1;
        } else if (word == u"noplay") {
            play.noPlay = true;
        } else if (word == u"drop") {
            play.dropGame = true;
            play.holdings = {{{0, 0, 0, 2, 1}, {0, 0, 0, 2, 1}}};
        } else if (word == u"selfcheck") {
            shared.gSelfCheckOpen = true;
        }
    }
    play.newestCode = 2;
    load(state, play, fen);
}

} // namespace playfixture
