#pragma once

#include <array>
#include <utility>

#include <QtGlobal>

#include "session/logic/listings.h"
#include "session/logic/replykind.h"
#include "session/logic/sharedstate.h"

// The listings the client asks for and then reads out of the server's text, one kind at a
// time. Times are milliseconds of a monotonic clock the caller passes in (QElapsedTimer in the
// program, a plain number in tests), so no wait can cross midnight.

// What each reply kind does, one row per kind in dispatch order (the order of ReplyKind).
// Adding a kind is a row here plus its parser in ListingParsers; its window takes the result in
// ToolStates::listingEnded.
struct ReplyKindRow
{
    ReplyKind kind;
    // While awaited it holds a new request back (zAwaitingReply): a window asking for a listing
    // waits until it has ended.
    bool holdsBack;
    // Its parser picks out the lines of its reply and leaves every other line to the console
    // and to the other awaited replies of this sort. A reply without it takes every line that
    // comes while it is awaited, and hides it.
    bool picksOwnLines;
    // Reads line i of the batch while the kind is awaited; true once the reply has ended.
    bool (ListingParsers::*parse)(LineBatch &batch, qsizetype i);
};

inline constexpr std::array<ReplyKindRow, kReplyKindCount> kReplyKinds{{
    {.kind = ReplyKind::Help,
     .holdsBack = true,
     .picksOwnLines = false,
     .parse = &ListingParsers::helpReply},
    {.kind = ReplyKind::Moves,
     .holdsBack = true,
     .picksOwnLines = true,
     .parse = &ListingParsers::movesReply},
    // An awaited game list ends at a prompt line, so it never holds other requests back.
    {.kind = ReplyKind::GameList,
     .holdsBack = false,
     .picksOwnLines = false,
     .parse = &ListingParsers::gameListReply},
    {.kind = ReplyKind::Sought,
     .holdsBack = true,
     .picksOwnLines = true,
     .parse = &ListingParsers::soughtReply},
    {.kind = ReplyKind::Vars,
     .holdsBack = true,
     .picksOwnLines = false,
     .parse = &ListingParsers::varsReply},
    {.kind = ReplyKind::Notes,
     .holdsBack = true,
     .picksOwnLines = false,
     .parse = &ListingParsers::notesReply},
}};

constexpr const ReplyKindRow &replyKindRow(ReplyKind kind)
{
    return kReplyKinds[replyIndex(kind)];
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kReplyKinds.size(); ++i) {
            if (replyIndex(kReplyKinds[i].kind) != i || !kReplyKinds[i].parse)
                return false;
        }
        return true;
    }(),
    "one row per reply kind, in the order of ReplyKind, each with its parser");

// True while a reply is pending that holds back a new request (a kind whose row says so), or
// while the move list of a new game is on its way.
bool zAwaitingReply(const SharedState &state);

// The awaited-reply flags (kept in the shared state) and the reply timer tmrState.
//
// The main window keeps one and drives it:
//   zSetstate(kind):  m_replies.zSetstate(kind, now, connected); tmrState->start(replyTimeoutMs)
//   tmrState fires:   if (!m_replies.onReplyTimer(now)) re-arm with msUntilExpiry(now)
//   connect, close:   m_replies.zConnectionChanged()
class AwaitedReplies
{
public:
    explicit AwaitedReplies(SharedState &state);

    // Marks a kind as awaited and restarts the reply timer. While not connected nothing is
    // marked: the request cannot be sent, and a flag left set would take the next session's
    // text.
    void zSetstate(ReplyKind newState, qint64 nowMs, bool connected);
    // A request of no reply kind went out (a typed command): only the reply timer restarts.
    void restartTimer(qint64 nowMs);
    bool zAwaitingReply() const { return ::zAwaitingReply(m_state); }

    // The reply timer: once the reply timeout (timings.replyTimeoutMs, 5 s) has passed since the
    // latest zSetstate, every awaited reply is abandoned (the game list and gNewGame too: an
    // unanswered list must not take the server's later text) and the timer stops. True when it
    // did so; false when the timer is not due yet (or not running).
    bool onReplyTimer(qint64 nowMs);
    // The window requests the reply timer gave up on since the last call, oldest first: the user
    // is told of each.
    QList<Request> takeAbandoned() { return std::exchange(m_abandoned, {}); }
    bool timerRunning() const { return m_running; }
    // Time left until the reply timer is due; 0 when due or not running.
    qint64 msUntilExpiry(qint64 nowMs) const;

    // A connection opened or closed: nothing from before is awaited any more, game list, new
    // game and a move list being read included, and the reply timer stops.
    void zConnectionChanged();

    // After the move-list request for a new game: when none was sent (an examined game with
    // nothing to ask for, an unknown relation) the new game is no longer pending, or it would
    // hold back every later request until some other board line.
    void zNewGameMoves(bool requested);

private:
    void abandon(bool keep);

    SharedState &m_state;
    QList<Request> m_abandoned;
    bool m_running = false;
    qint64 m_dueMs = 0;
};

// The wait before a listing request: the requesting window yields at least once, goes on
// yielding while a reply is pending, and gives up without sending once more than its limit
// (timings.replySlotMs, 4 s) has passed since it started.
//
//   ReplyWait wait(now, limit);
//   for (;;) switch (wait.next(now, m_replies.zAwaitingReply())) {
//       case Step::Yield:  one pass of the event loop (or sleep in it until the flags change
//                          or deadlineMs() passes); continue
//       case Step::Send:   zSetstate(kind); zSendMsg(command); return
//       case Step::GiveUp: return
//   }
class ReplyWait
{
public:
    enum class Step
    {
        Yield,
        Send,
        GiveUp
    };

    ReplyWait(qint64 startMs, qint64 limitMs);

    // What to do now; awaiting is zAwaitingReply at this moment.
    Step next(qint64 nowMs, bool awaiting);
    // The moment after which the wait gives up.
    qint64 deadlineMs() const { return m_startMs + m_limitMs; }

private:
    qint64 m_startMs;
    qint64 m_limitMs;
    bool m_yielded = false;
};
