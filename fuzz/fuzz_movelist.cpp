// Server move lists: the input is dispatched in batches while a move list is awaited, its
// lines read into the move-list record, and each list that ends goes where a finished list
// goes: onto a board (caption and title from its header, every move replayed from the start
// position) and into a PGN file, whose text is read back as a PGN file.

#include <QBuffer>

#include "board/logic/boardstate.h"
#include "board/logic/movelistload.h"
#include "board/logic/pgnreader.h"
#include "board/logic/replay.h"
#include "fuzz/fuzzinput.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/linedispatch.h"
#include "session/logic/movelist.h"
#include "session/logic/pgnwriter.h"

using namespace Qt::StringLiterals;

namespace {

void loadList(const MoveListRec &list, int relation)
{
    BoardState state;
    PlayState play;
    state.movesRec = list;
    fuzz::check(movelistload::rowCount(list) >= 0
                && movelistload::rowCount(list) <= BoardState::kLastMove);
    movelistload::caption(list.Header1, relation < 0, relation);
    movelistload::firstWord(list.Header2);
    movelistload::reviewTitle(list);
    const QStringList halfMoves = movelistload::halfMoves(list);
    const replay::Result played = replay::replayGame(state, play, halfMoves);
    fuzz::check(played.plies <= played.texts && played.plies <= BoardState::kLastPly);

    QByteArray file = pgnwriter::gameText(list).toLatin1();
    QBuffer buffer(&file);
    buffer.open(QIODevice::ReadOnly);
    pgnreader::LineReader reader(buffer);
    pgnreader::Index index;
    pgnreader::indexGames(reader, index);
    fuzz::check(index.count <= 1);
    pgnreader::parseMovetext(pgnreader::readMovetext(reader));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // The first byte sets Verbose Mode and the board's relation, the second the lines of one
    // batch.
    const unsigned flags = in.byte();
    const qsizetype batchLines = 1 + in.byte() % 40;
    const int relation = int(flags >> 1) % 4 - 1;

    SharedState state;
    state.gPrompt = u"fics% "_s;
    LineDispatcher dispatcher(state);
    dispatcher.setListingParser(ReplyKind::Moves, [&state](LineBatch &batch, qsizetype i) {
        return zMovesLines(batch, i, state.gMoveList);
    });
    DispatchContext context;
    context.verbose = flags & 1;

    const QStringList lines = fuzz::latin1Lines(in.rest());
    for (qsizetype at = 0; at < lines.size(); at += batchLines) {
        // Each batch finds a list awaited, as after a "moves" sent for every game.
        state.setAwaiting(ReplyKind::Moves, true);
        const DispatchResult result = dispatcher.zDataParse(lines.mid(at, batchLines), context);
        for (const DispatchEffect &effect : result.effects) {
            if (effect.kind == DispatchEffect::ListingDone
                && ReplyKind(effect.number) == ReplyKind::Moves) {
                loadList(state.gMoveList, relation);
                state.gMoveList = MoveListRec{};
            }
        }
    }
    return 0;
}
