// The listings the tool windows ask for: the input is dispatched in batches while one listing
// is awaited (the first byte picks which: seek ads, history, journal, stored games, help,
// notes or variables), and each listing that ends is taken the way its window takes it: the
// seek ads placed on the chart, the variables read into their fields.

#include <array>

#include "fuzz/fuzzinput.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/linedispatch.h"
#include "session/logic/listings.h"
#include "tools/logic/icsvars.h"
#include "tools/logic/seekchart.h"
#include "tools/logic/toolstates.h"

using namespace Qt::StringLiterals;

namespace {

struct Listing
{
    ReplyKind kind;
    int gameListKind;
    const char16_t *command;
};
constexpr std::array<Listing, 7> kListings{{
    {ReplyKind::Sought, 0, u"sought"},
    {ReplyKind::GameList, 0, u"history"},
    {ReplyKind::GameList, 1, u"journal"},
    {ReplyKind::GameList, 2, u"stored"},
    {ReplyKind::Help, 0, u"help"},
    {ReplyKind::Notes, 0, u"finger"},
    {ReplyKind::Vars, 0, u"vars"},
}};

void takeListing(ToolStates &tools, const SharedState &state, ReplyKind kind, int gameListKind)
{
    fuzz::check(tools.listingEnded(kind, state, gameListKind));
    if (kind == ReplyKind::Sought) {
        fuzz::check(tools.seek.ads.size() <= state.gSeekAds.size());
        const seekchart::CellScale scale = seekchart::figureCell(9000, 6000);
        const seekchart::Frame frame = seekchart::layoutFrame(scale.cell, scale.timeScale, false);
        const QList<seekchart::Marker> markers = seekchart::placeAds(tools.seek.ads, frame);
        fuzz::check(markers.size() <= tools.seek.ads.size());
        for (const SeekAd &ad : std::as_const(tools.seek.ads)) {
            seekchart::statusText(ad);
            seekchart::menuPlayer(ad.Player);
        }
    } else if (kind == ReplyKind::GameList) {
        fuzz::check(tools.gameList.rows.size() <= SharedState::kGameListRows);
    } else if (kind == ReplyKind::Vars) {
        icsvars::Values values;
        icsvars::parseVars(tools.vars.text, values);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // The first byte picks the listing and sets Verbose Mode, the second the lines of a batch.
    const unsigned flags = in.byte();
    const Listing &listing = kListings[(flags >> 1) % kListings.size()];
    const qsizetype batchLines = 1 + in.byte() % 40;

    SharedState state;
    state.gPrompt = u"fics% "_s;
    state.gLastSent = QString::fromUtf16(listing.command);
    state.gGameListKind = listing.gameListKind;
    ToolStates tools;
    ListingParsers parsers(state, {[](const QString &) { return true; },
                                   [&state](ReplyKind kind) { state.setAwaiting(kind, true); },
                                   [&tools, &state] { tools.helpBlock(state); },
                                   [&tools, &state] {
                                       tools.gameListHeader(state);
                                   }});
    LineDispatcher dispatcher(state);
    parsers.install(dispatcher);
    DispatchContext context;
    context.verbose = flags & 1;

    const QStringList lines = fuzz::latin1Lines(in.rest());
    for (qsizetype at = 0; at < lines.size(); at += batchLines) {
        // Each batch finds the listing awaited, as when it is asked for again and again.
        state.setAwaiting(listing.kind, true);
        const DispatchResult result = dispatcher.zDataParse(lines.mid(at, batchLines), context);
        for (const DispatchEffect &effect : result.effects) {
            if (effect.kind != DispatchEffect::ListingDone)
                continue;
            takeListing(tools, state, ReplyKind(effect.number), effect.number2);
            // The windows start their tables afresh for the next listing.
            state.gSeekAdCount = 0;
            state.gGameListCount = 0;
            state.gHelpLineCount = 0;
            state.gHelpBlocks = 0;
        }
    }
    return 0;
}
