/*
 * Replays stored move texts. zStepForward resolves the text that is due with san::zdeAnn and makes
 * it, and zEnd repeats that until a step fails. replayGame saves play.icsMode and boardRec, resets
 * the board, stores the new texts, steps through them, and then restores both saved values.
 */
#include "board/logic/replay.h"

#include <algorithm>

#include "board/logic/san.h"

namespace replay {

makemove::MoveOutcome zStepForward(BoardState &state, PlayState &play)
{
    // Colour 0 reads White's cell of the current move, and colour 1 reads Black's.
    const int colour = state.sideToMove > 0 ? 0 : 1;
    const QString text = state.moveText(state.currentMove, colour);
    moverules::Move move;
    if (text.isEmpty() || !san::zdeAnn(makemove::boardPosition(state, play), text, move))
        return {};
    return makemove::zMakeMove(state, play, move, true);
}

int zEnd(BoardState &state, PlayState &play)
{
    int made = 0;
    while (zStepForward(state, play).made())
        ++made;
    return made;
}

Result replayGame(BoardState &state, PlayState &play, const QStringList &halfMoves)
{
    const bool live = play.icsMode;
    const Style12Rec rec = state.boardRec;
    play.icsMode = false;
    state.forgetPositions();
    state.clearMoveTexts();
    play.records.clear();
    state.zSetupFromLine(state.startLine);
    state.sideToMove = 1;

    Result result;
    const qsizetype count = std::min<qsizetype>(halfMoves.size(), 2 * BoardState::kLastMove);
    for (qsizetype i = 0; i < count; ++i) {
        const QString &text = halfMoves.at(i);
        // Half-move i goes to move i / 2 + 1, column i % 2, so i = 3 is Black's move 2.
        state.setMoveText(int(i / 2) + 1, int(i % 2), text);
        // This tracks the last text that is not empty, so empty gaps before it count but trailing
        // empty texts do not.
        if (!text.isEmpty())
            result.texts = int(i) + 1;
    }
    for (;;) {
        const makemove::MoveOutcome out = zStepForward(state, play);
        if (!out.made())
            break;
        ++result.plies;
        result.lastMoveNo = out.moveNumber;
        result.lastColumn = out.colour;
    }

    state.boardRec = rec;
    play.icsMode = live;
    return result;
}

} // namespace replay
