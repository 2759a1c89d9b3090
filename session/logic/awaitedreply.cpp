#include "session/logic/awaitedreply.h"

bool *zAwaitFlag(SharedState &state, int kind)
{
    switch (kind) {
    case ReplyKind::Vars:
        return &state.gAwaitVars;
    case ReplyKind::Moves:
        return &state.gAwaitMoves;
    case ReplyKind::Sought:
        return &state.gAwaitSought;
    case ReplyKind::Notes:
        return &state.gAwaitNotes;
    case ReplyKind::Help:
        return &state.gAwaitHelp;
    case ReplyKind::GameList:
        return &state.gAwaitGameList;
    default:
        return nullptr;
    }
}

bool zAwaitingReply(const SharedState &state)
{
    return state.gAwaitNotes || state.gAwaitVars || state.gAwaitHelp || state.gAwaitSought
           || state.gAwaitMoves || state.gNewGame;
}

AwaitedReplies::AwaitedReplies(SharedState &state)
    : m_state(state)
{ }

void AwaitedReplies::zSetstate(int newState, qint64 nowMs, bool connected)
{
    if (bool *flag = zAwaitFlag(m_state, newState); flag && connected)
        *flag = true;
    m_running = true;
    m_dueMs = nowMs + m_state.timings.replyTimeoutMs;
}

bool AwaitedReplies::onReplyTimer(qint64 nowMs)
{
    if (!m_running || nowMs < m_dueMs)
        return false;
    abandon();
    return true;
}

qint64 AwaitedReplies::msUntilExpiry(qint64 nowMs) const
{
    return m_running && nowMs < m_dueMs ? m_dueMs - nowMs : 0;
}

void AwaitedReplies::zConnectionChanged()
{
    abandon();
}

void AwaitedReplies::abandon()
{
    m_state.gAwaitHelp = false;
    m_state.gAwaitMoves = false;
    m_state.gAwaitSought = false;
    m_state.gNewGame = false;
    m_state.gAwaitVars = false;
    m_state.gAwaitNotes = false;
    m_state.gAwaitGameList = false;
    m_state.gameRouter.abandonMoves();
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
    if (m_yielded && !awaiting)
        return Step::Send;
    if (nowMs - m_startMs > m_limitMs)
        return Step::GiveUp;
    m_yielded = true;
    return Step::Yield;
}
