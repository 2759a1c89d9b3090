#include "session/logic/awaitedreply.h"

bool zAwaitingReply(const SharedState &state)
{
    for (const ReplyKindRow &row : kReplyKinds) {
        if (row.holdsBack && state.awaiting(row.kind))
            return true;
    }
    return state.gNewGame;
}

void zMovesRequested(SharedState &state, int game, int target)
{
    state.movesRequests.append({game, target});
}

int zMovesAnswered(SharedState &state)
{
    const int named = state.movesReplyGame;
    state.movesReplyGame = 0;
    QList<MovesRequest> &requests = state.movesRequests;
    auto oldest = [&requests](int game) {
        for (qsizetype i = 0; i < requests.size(); ++i) {
            if (requests.at(i).game == game)
                return i;
        }
        return qsizetype(-1);
    };
    int target = state.gMovesTarget;
    qsizetype answered = named > 0 ? oldest(named) : -1;
    if (answered < 0)
        answered = oldest(0);
    if (answered < 0 && named <= 0 && !requests.isEmpty())
        answered = 0;
    if (answered >= 0)
        target = requests.takeAt(answered).target;
    else if (named > 0)
        target = named; // no request waits for it: the board of the game it names
    state.setAwaiting(ReplyKind::Moves, !requests.isEmpty());
    return target;
}

AwaitedReplies::AwaitedReplies(SharedState &state)
    : m_state(state)
{ }

void AwaitedReplies::zSetstate(ReplyKind newState, qint64 nowMs, bool connected)
{
    if (connected)
        m_state.setAwaiting(newState, true);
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
    for (const ReplyKindRow &row : kReplyKinds)
        m_state.setAwaiting(row.kind, false);
    m_state.gNewGame = false;
    m_state.movesRequests.clear();
    m_state.movesReplyGame = 0;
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
