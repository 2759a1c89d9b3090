/*
 * Keeps the awaited-reply flags of the shared state and a reply deadline. zSetstate marks a kind
 * and moves the deadline. onReplyTimer clears every flag once the deadline has passed and keeps
 * the abandoned requests for takeAbandoned. ReplyWait paces a listing request.
 */
#include "session/logic/awaitedreply.h"

bool zAwaitingReply(const SharedState &state)
{
    for (const ReplyKindRow &row : kReplyKinds) {
        if (row.holdsBack && state.awaiting(row.kind))
            return true;
    }
    return state.gNewGame;
}

AwaitedReplies::AwaitedReplies(SharedState &state)
    : m_state(state)
{ }

void AwaitedReplies::zSetstate(ReplyKind newState, qint64 nowMs, bool connected)
{
    if (connected)
        m_state.setAwaiting(newState, true);
    restartTimer(nowMs);
}

void AwaitedReplies::restartTimer(qint64 nowMs)
{
    m_running = true;
    m_dueMs = nowMs + m_state.timings.replyTimeoutMs;
}

bool AwaitedReplies::onReplyTimer(qint64 nowMs)
{
    if (!m_running || nowMs < m_dueMs)
        return false;
    abandon(true);
    return true;
}

qint64 AwaitedReplies::msUntilExpiry(qint64 nowMs) const
{
    return m_running && nowMs < m_dueMs ? m_dueMs - nowMs : 0;
}

void AwaitedReplies::zConnectionChanged()
{
    abandon(false);
    m_abandoned.clear();
    m_state.requests.endList(); // a list cut by the connection ends with it
}

void AwaitedReplies::abandon(bool keep)
{
    for (const ReplyKindRow &row : kReplyKinds)
        m_state.setAwaiting(row.kind, false);
    m_state.gNewGame = false;
    // Only untyped requests of a reply kind are kept, and only on a timeout; zConnectionChanged
    // drops them all.
    for (Request &r : m_state.requests.abandon()) {
        if (keep && r.kind && !r.typed)
            m_abandoned.append(std::move(r));
    }
    m_running = false;
}

void AwaitedReplies::zNewGameMoves(bool requested)
{
    if (!requested)
        m_state.gNewGame = false;
}

ReplyWait::ReplyWait(qint64 startMs, qint64 limitMs)
    : m_startMs(startMs)
    , m_limitMs(limitMs)
{ }

ReplyWait::Step ReplyWait::next(qint64 nowMs, bool awaiting)
{
    // The first call yields even when nothing is awaited; a later one sends once nothing is
    // awaited, even past the limit.
    if (m_yielded && !awaiting)
        return Step::Send;
    if (nowMs - m_startMs > m_limitMs)
        return Step::GiveUp;
    m_yielded = true;
    return Step::Yield;
}
