#pragma once

#include <functional>

#include <QString>
#include <QStringView>

#include "session/logic/linedispatch.h"
#include "session/logic/replykind.h"
#include "session/logic/sharedstate.h"

// The parsers of the listings tool windows ask for: the seek ads ("sought"), a player's
// history, journal or stored games, a help page, the notes and the server variables. Each gets
// line X of the batch while its reply is awaited, collects what it needs into the shared state,
// and returns true when the reply has ended. Positions in the comments count from 1; a line's
// length counts its "\r\n".
class ListingParsers
{
public:
    // What the parsers make happen outside the shared state.
    struct Hooks
    {
        std::function<bool(const QString &)> sendMsg; // zSendMsg
        std::function<void(ReplyKind)> setState; // zSetstate
        std::function<void()> helpBlock; // another block of a help page is on its way
        std::function<void()> gameListHeader; // gGameListPlayer was read from a header
    };

    ListingParsers(SharedState &state, Hooks hooks);

    // Registers the parser of every reply kind (kReplyKinds) with the dispatcher.
    void install(LineDispatcher &dispatcher);

    // The parsers as the dispatcher calls them, one per reply kind: line i of the batch, true
    // once the reply has ended. A line emptied by an earlier step of the dispatch is no line of
    // any listing.
    bool helpReply(LineBatch &batch, qsizetype i);
    bool movesReply(LineBatch &batch, qsizetype i); // into gMoveList
    bool gameListReply(LineBatch &batch, qsizetype i); // by gGameListKind
    bool soughtReply(LineBatch &batch, qsizetype i);
    bool varsReply(LineBatch &batch, qsizetype i);
    bool notesReply(LineBatch &batch, qsizetype i);

    // Seek ads: fills gSeekAds from row gSeekAdCount on; ends at the ads count line.
    bool zSoughtLines(LineBatch &batch, qsizetype X);
    // The line that ends a seek listing: "4 ads displayed.", or "1 ad displayed." for a single
    // ad.
    static bool isAdsCountLine(QStringView line);
    // A seek ad (columns shifted for a blank at position 10 only) or the ads count line.
    static bool zSoughtLine(QStringView a);
    // Reads an ad line into ad; true when it is a valid ad. longHandles applies the shift of a
    // handle longer than 17 characters to the later columns.
    static bool readSeekAd(QStringView line, bool longHandles, SeekAd &ad);

    // Game lists: fill gGameList (the first ten rows); end at a short line equal to gPrompt.
    // A reply with no header and no entries that does not say the player has no games (no such
    // player...) leaves its lines in gameListNotice.
    bool zHistoryLines(const QString &hLine);
    bool zJournalLines(const QString &hLine);
    bool zStoredLines(const QString &hLine);
    // A header line ("History for Alpha:") names the player: gGameListPlayer.
    void zCheckHistHandle(const QString &tLine, const QString &hLine);

    // Help pages: collects the lines into gHelpLines, asks for the next block on "Type [next]".
    bool zHandleHelp(LineBatch &batch, qsizetype i);
    // Notes 1 to 10 into gNotes; ends at a line equal to gPrompt.
    bool zNotesLines(LineBatch &batch, qsizetype X);
    // The variables listing into gVarsText, from "Variable settings" through "Prompt:", or up
    // to a line equal to gPrompt after "Variable settings" when the listing has no "Prompt:" line.
    bool zVarsLines(LineBatch &batch, qsizetype X);

    // A continuation of a help page was just asked for: the prompt after it does not end it.
    bool helpMore = false;

    static constexpr QStringView kHistoryTitle = u"History for ";
    static constexpr QStringView kJournalTitle = u"Journal for ";
    static constexpr QStringView kStoredTitle = u"Stored games for ";

private:
    bool gameListLine(const QString &hLine, int kind);
    // Collects into gameListNotice what the server said instead of a listing.
    void gameListWords(const QString &hLine, QStringView title);

    SharedState &m_s;
    Hooks m_hooks;
};
