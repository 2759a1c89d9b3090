// The dispatcher over batches of server lines, with the effects it asks for carried out on
// boards the way the main window does: board lines into boards, holdings into their board.

#include <map>

#include "board/logic/holdings.h"
#include "fuzz/boardroad.h"
#include "fuzz/fuzzinput.h"
#include "session/logic/linedispatch.h"

using namespace Qt::StringLiterals;

namespace {
// As many boards as the client keeps open at once.
constexpr std::size_t kBoards = 64;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // The first byte sets the window's ticks, the second the lines of one batch.
    const unsigned flags = in.byte();
    const qsizetype batchLines = 1 + in.byte() % 40;

    SharedState state;
    state.gPrompt = u"fics% "_s;
    LineDispatcher dispatcher(state);
    DispatchContext context;
    context.verbose = flags & 1;
    context.block = flags & 2;
    context.autoLogon = flags & 4;
    context.seekGraph = flags & 8;
    context.haveHandle = flags & 16;
    context.havePassword = flags & 32;
    if (flags & 64)
        context.chats.append(ChatPartner{});

    std::map<int, fuzz::Board> boards;
    Holdings holdings;
    const QStringList lines = fuzz::latin1Lines(in.rest());
    for (qsizetype at = 0; at < lines.size(); at += batchLines) {
        const DispatchResult result = dispatcher.zDataParse(lines.mid(at, batchLines), context);
        for (const DispatchEffect &effect : result.effects) {
            if (effect.kind == DispatchEffect::RouteStyle12) {
                // Dispatched board lines are board lines: they parse.
                fuzz::check(parseStyle12(effect.text, state.gStyle12, true, state.gPrompt));
                const bool newGame = !boards.contains(state.gStyle12.GameNumber);
                if (newGame && boards.size() >= kBoards)
                    continue;
                boards[state.gStyle12.GameNumber].take(state.gStyle12, newGame);
            } else if (effect.kind == DispatchEffect::Holdings) {
                parseHoldings(effect.text, holdings);
            }
        }
    }
    return 0;
}
