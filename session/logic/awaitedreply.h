#pragma once

#include <QtGlobal>

#include "session/logic/sharedstate.h"

// The listings the client asks for and then reads out of the server's text, one kind at a
// time. Times are milliseconds of a monotonic clock the caller passes in (QElapsedTimer in the
// program, a plain number in tests), so no wait can cross midnight.

// Reply kinds as windows name them to zSetstate.
namespace ReplyKind {
constexpr int Vars = 3;
constexpr int Moves = 4;
constexpr int Sought = 6;
constexpr int Notes = 7;
constexpr int Help = 8;
constexpr int GameList = 9;
} // namespace ReplyKind

// The flag of a reply kind; nullptr for a number that names none.
bool *zAwaitFlag(SharedState &state, int kind);

// True while a reply is pending that holds back a new request: variables, moves, sought, notes,
// help, or the move list of a new game. An awaited game list does not hold anything back.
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

    // Marks a kind as awaited and restarts the reply timer; an unlisted kind only restarts it.
    // While not connected nothing is marked: the request cannot be sent, and a flag left set
    // would take the next session's text.
    void zSetstate(int newState, qint64 nowMs, bool connected);
    bool zAwaitingReply() const { return ::zAwaitingReply(m_state); }

    // The reply timer: once the reply timeout (timings.replyTimeoutMs, 5 s) has passed since the
    // latest zSetstate, every awaited reply is abandoned (the game list and gNewGame too: an
    // unanswered list must not take the server's later text) and the timer stops. True when it
    // did so; false when the timer is not due yet (or not running).
    bool onReplyTimer(qint64 nowMs);
    bool timerRunning() const { return m_running; }
    // Time left until the reply timer is due; 0 when due or not running.
    qint64 msUntilExpiry(qint64 nowMs) const;

    // A connection opened or closed: nothing from before is awaited any more, game list and
    // new game included, and the reply timer stops.
    void zConnectionChanged();

    // After the move-list request for a new game: when none was sent (an examined game with
    // nothing to ask for, an unknown relation) the new game is no longer pending, or it would
    // hold back every later request until some other board line.
    void zNewGameMoves(bool requested);

private:
    void abandon();

    SharedState &m_state;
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
