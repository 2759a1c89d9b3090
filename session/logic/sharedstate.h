#pragma once

#include <array>

#include <QList>
#include <QString>
#include <QStringList>

#include "session/logic/gamerouter.h"
#include "session/logic/records.h"
#include "session/logic/replykind.h"
#include "session/logic/requesttracker.h"
#include "session/logic/timings.h"

// Settings and session state every window shares, with their start-up values.
// Options held as integers count as on for any value other than 0.
struct SharedState
{
    // Settings of section "Client" (menu ticks and window geometry live on the main window).
    QString gRegistryOK;
    // What the ten quick-command buttons send, shown as their tool tips; "" sends nothing.
    std::array<QString, 10> gQuickCommands;
    int gColorMain = 0;
    int gColorBackground = 0xC0FFFF;
    int gColorBarBackgnd = 0xC0FFFF;
    int gColorTell = 0xFF;
    int gColorCopy = 0xFF0000;
    int gColorType = 0;
    int gColorShout = 0x800080;
    int gColorWhite = 0xCDEAF1;
    int gColorBlack = 0x2E83BC;
    int gColorMove = 0xFF;
    int gColorPreMove = 0xFF00;
    QString gMainFont = QStringLiteral("Fixedsys");
    int gSoundOn = 1;
    int gSoundMove = 3;
    int gSoundArrive = 1;
    int gSoundStart = 3;
    int gSoundTell = 3;
    QString gIP = QStringLiteral("167.114.65.195"); // the default server's numeric address
    int gPort = 5000;
    int gPreMoveOK = 0;
    int gAutoQueen = 0;
    int gConfirmResign = 1;
    int gChessSet = 0;
    int gMouseSlip = 0;
    int gSeekColor = 0;
    int gDragMode = 1;
    int gSeekOff = 1;
    QString gPGNPath;
    QString gGamePath;
    int gWarnTime = 0;

    // Session state.
    QString gPrompt;
    QString gMyHandle;
    QString gLastSent;
    QString gLastTyped;
    QString gLastChatTarget;
    QString gTellPartner;
    int gTellKind = 0;
    QString gChannelSender;
    bool gClosing = false;
    QString gHeldText;
    std::array<QString, 21> gRecall; // 1 newest .. 20 oldest; 0 keeps the line being edited
    int gRecallPos = 0;

    // Awaited replies: whether the reply of a kind is awaited (AwaitedReplies marks them, the
    // dispatcher ends them), and whether a board line has just opened a game whose move list is
    // yet to come.
    bool awaiting(ReplyKind kind) const { return m_awaiting[replyIndex(kind)]; }
    void setAwaiting(ReplyKind kind, bool awaited) { m_awaiting[replyIndex(kind)] = awaited; }
    bool gNewGame = false;
    // The server has sent text while the seek ads were awaited, since the seek graph's latest
    // poll: the poll's reply has come, whether or not it held a listing the graph reads.
    bool soughtReplyHeard = false;
    // Which board takes a board line.
    GameRouter gameRouter;
    // Every request sent and not yet answered, in the order sent, typed ones included: several
    // can be on their way at once (a burst of new games), and each reply goes where its own
    // request said.
    RequestTracker requests;

    // Collected replies.
    Style12Rec gStyle12;
    MoveListRec gMoveList;
    QList<SeekAd> gSeekAds; // grows as a listing needs; rows from gSeekAdCount on are stale
    int gSeekAdCount = 0;
    static constexpr int kGameListRows = 10;
    std::array<GameListRow, kGameListRows> gGameList;
    int gGameListCount = 0;
    int gGameListKind = 0;
    QString gGameListPlayer;
    // What the server said instead of a listing ("There is no player matching the name zzz."),
    // its lines with their line breaks; empty for a listing, or for one that says the player
    // has no games of the kind.
    QString gameListNotice;
    QStringList gHelpLines; // grows as a page needs; rows from gHelpLineCount on are stale
    int gHelpLineCount = 0;
    int gHelpBlocks = 0;
    QString gVarsText;
    bool gVarsHeaderSeen = false; // the variables listing's header has come; its end is awaited
    std::array<QString, 10> gNotes;

    // Hand-over between windows.
    QString gPendingTopic;
    QString gPendingBuddy;
    bool gMatchMode = false;
    int gPGNChoice = 0;
    // Where the next move list asked for goes; while a list is handed over, where it goes.
    MovesTarget gMovesTarget;
    QString gPGNFile;
    QString gExamineHandle;
    QString gExamineGame;
    bool gExamineNoMoves = false;
    QString gLastOpponent;
    bool gSeekWindowOpen = false;
    bool gSelfCheckOpen = false;
    bool gMoveAllowed = false;

    // The main window's "Windows XP Style" tick: layouts leave room for that visual style.
    bool xpStyle = false;

    // Twips per pixel of the board layouts.
    int gTwipsX = 15;
    int gTwipsY = 15;

    // The timers' and waits' durations.
    Timings timings;

private:
    std::array<bool, kReplyKindCount> m_awaiting{};
};
