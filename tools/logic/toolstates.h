#pragma once

#include "session/logic/sharedstate.h"
#include "tools/logic/gameliststate.h"
#include "tools/logic/helpstate.h"
#include "tools/logic/notesstate.h"
#include "tools/logic/seekstate.h"
#include "tools/logic/varsstate.h"

// Every state object of the single-instance tool windows, owned by the session (modChess), so
// what they hold outlives the windows. The session hands them what the listing parsers
// collected into the shared tables; each announces it with `changed`.
class ToolStates
{
public:
    SeekState seek;
    GameListState gameList;
    HelpState help;
    NotesState notes;
    VarsState vars;

    // The awaited listing of a kind (ReplyKind) has ended: its state takes a copy of the
    // collected tables. gameListKind: 0 history, 1 journal, else stored. False for a kind no
    // state here keeps (the move list goes to a board).
    bool listingEnded(ReplyKind kind, const SharedState &s, int gameListKind);
    // A game-list header named the player (gGameListPlayer).
    void gameListHeader(const SharedState &s);
    // Another block of a help page is on its way (gHelpBlocks counts them).
    void helpBlock(const SharedState &s);
};
