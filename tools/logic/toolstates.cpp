/*
 * Copies what the listing parsers left in SharedState into the tool states, then signals so any
 * open window redraws. listingEnded runs once for each ended listing; gameListHeader and helpBlock
 * run as headers and blocks arrive, before that end.
 */
#include "tools/logic/toolstates.h"

#include "session/logic/awaitedreply.h"
#include "session/logic/listings.h"

using namespace Qt::StringLiterals;

bool ToolStates::listingEnded(ReplyKind kind, const SharedState &s, int gameListKind)
{
    switch (kind) {
    case ReplyKind::Sought:
        // The count is clamped to the table, so a negative or stale count never reads past it; 0
        // gives an empty list.
        seek.ads = s.gSeekAds.mid(0, std::clamp<qsizetype>(s.gSeekAdCount, 0, s.gSeekAds.size()));
        emit seek.changed();
        return true;
    case ReplyKind::GameList: {
        // The clamp keeps begin() + count inside the fixed-size table.
        const int count = std::clamp(s.gGameListCount, 0, SharedState::kGameListRows);
        gameList.rows = QList<GameListRow>(s.gGameList.begin(), s.gGameList.begin() + count);
        gameList.kind = std::clamp(gameListKind, 0, 2);
        // The notice is kept only when the listing has no rows.
        gameList.notice = count > 0 ? QString() : s.gameListNotice;
        emit gameList.changed();
        return true;
    }
    case ReplyKind::Help:
        help.lines =
            s.gHelpLines.mid(0, std::clamp<qsizetype>(s.gHelpLineCount, 0, s.gHelpLines.size()));
        emit help.changed();
        return true;
    case ReplyKind::Notes:
        notes.notes = s.gNotes;
        emit notes.changed();
        return true;
    case ReplyKind::Vars:
        vars.text = s.gVarsText;
        emit vars.changed();
        return true;
    default:
        return false;
    }
}

void ToolStates::gameListHeader(const SharedState &s)
{
    static constexpr std::array<QStringView, 3> kTitles{
        ListingParsers::kHistoryTitle, ListingParsers::kJournalTitle, ListingParsers::kStoredTitle};
    gameList.player = s.gGameListPlayer;
    gameList.caption =
        kTitles[size_t(std::clamp(s.gGameListKind, 0, 2))].toString() + s.gGameListPlayer;
    emit gameList.changed();
}

void ToolStates::helpBlock(const SharedState &s)
{
    help.blocks = s.gHelpBlocks;
    help.received = u"Received Blk "_s + QString::number(s.gHelpBlocks);
    // Emits progress, not changed; the help lines are copied only when the listing ends.
    emit help.progress();
}
