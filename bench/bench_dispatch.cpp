// Throughput of the line dispatcher on a flood of observed-game text: board lines with their
// prompts, kibitzes, a tell and a shout per batch. Prints lines per second.
#include <cstdio>

#include <QElapsedTimer>
#include <QStringList>

#include "session/logic/linedispatch.h"

using namespace Qt::StringLiterals;

int main()
{
    SharedState state;
    // The batch's prompt lines use the same text as the prompt given here.
    state.gPrompt = u"fics% "_s;
    LineDispatcher dispatcher(state);
    DispatchContext context;
    context.chats = {ChatPartner{u"Alice"_s, true}, ChatPartner{u"50"_s, false}};

    const QString board = u"<12> rnbqkbnr pppppppp -------- -------- ----P--- -------- PPPP-PPP "
                          "RNBQKBNR B 4 1 1 1 1 0 12 Bob Alice -1 5 0 39 39 300 300 1 P/e2-e4 "
                          "(0:00) e4 0 1 0\r\n"_s;
    QStringList batch;
    // Twenty rounds of blank line, board line and prompt make 60 entries; the seven added below
    // give 67 per batch.
    for (int k = 0; k < 20; ++k)
        batch << u"\r\n"_s << board << u"fics% \r\n"_s;
    batch << u"Carol(1600)[12] kibitzes: nice move\r\n"_s << u"fics% \r\n"_s
          << u"Alice tells you: hello\r\n"_s << u"fics% \r\n"_s
          << u"Dave shouts: anyone for blitz?\r\n"_s << u"Game 12: Bob moves: e4\r\n"_s
          << u"fics% "_s;

    // 20,000 batches × 67 entries = 1,340,000 lines in all.
    constexpr int kBatches = 20000;
    qint64 lines = 0;
    qint64 effects = 0;
    QElapsedTimer timer;
    timer.start();
    for (int n = 0; n < kBatches; ++n) {
        const DispatchResult r = dispatcher.zDataParse(batch, context);
        // Every entry counts as a line, whether or not it yields an effect.
        lines += batch.size();
        effects += r.effects.size();
    }
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    std::printf("dispatch: %lld lines in %.3f s: %.0f lines/s (%lld effects)\n",
                static_cast<long long>(lines), seconds, double(lines) / seconds,
                static_cast<long long>(effects));
    return 0;
}
