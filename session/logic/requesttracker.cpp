#include "session/logic/requesttracker.h"

#include <utility>

#include <QRegularExpression>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace {

// A move as a user types it: coordinates ("e2e4", "e7e8=q", "e2-e4"), a drop ("N@f3"), castling
// or short algebraic notation ("Nf3", "exd5", "e8=Q+").
bool isMoveText(QStringView text)
{
    static const QRegularExpression kMove(
        u"^(?:[a-h][1-8]-?[a-h][1-8](?:=?[qrbnkQRBNK])?|[PNBRQK]@[a-h][1-8]"
        u"|[Oo0]-[Oo0](?:-[Oo0])?|[KQRBN]?[a-h]?[1-8]?x?[a-h][1-8](?:=?[QRBN])?)[+#!?]*$"_s);
    return kMove.match(text.toString()).hasMatch();
}

} // namespace

void RequestTracker::sent(Request request)
{
    if (m_requests.isEmpty()) {
        blockUnsolicited = false;
        headHeard = false;
    }
    m_requests.append(std::move(request));
}

Request RequestTracker::movesRequest(QStringView command, const MovesTarget &target)
{
    Request request;
    request.kind = ReplyKind::Moves;
    request.command = command.toString();
    request.target = target;
    const QStringView trimmed = command.trimmed();
    const qsizetype blank = trimmed.indexOf(u' ');
    const QStringView word = blank < 0 ? trimmed : trimmed.left(blank);
    const QStringView argument = blank < 0 ? QStringView() : trimmed.sliced(blank).trimmed();
    if (word.compare(u"moves", Qt::CaseInsensitive) == 0) // answered under "Movelist for game N:"
        request.game = textnum::leadingInt(argument);
    else // "smoves PLAYER GAME": refusals name the player
        request.player = argument.left(argument.indexOf(u' ')).toString();
    return request;
}

std::optional<Request> RequestTracker::typedRequest(QStringView line)
{
    const QStringView text = line.trimmed();
    if (text.isEmpty() || isMoveText(text))
        return std::nullopt;
    const QStringView word = text.left(text.indexOf(u' '));
    Request request;
    if (word.compare(u"moves", Qt::CaseInsensitive) == 0
        || word.compare(u"smoves", Qt::CaseInsensitive) == 0)
        request = movesRequest(text, MovesTarget());
    else if (word.compare(u"sought", Qt::CaseInsensitive) == 0)
        request.kind = ReplyKind::Sought;
    // "refresh", or an abbreviation the server takes for it.
    request.boardAnswer =
        word.size() >= 3 && QStringView(u"refresh").startsWith(word, Qt::CaseInsensitive);
    request.typed = true;
    request.command = text.toString();
    return request;
}

bool RequestTracker::windowPending(ReplyKind kind) const
{
    if (kind == ReplyKind::Moves && m_reading && !m_list.typed)
        return true; // its list is on its way

    for (const Request &r : m_requests) {
        if (r.kind == kind && !r.typed)
            return true;
    }
    return false;
}

qsizetype RequestTracker::laterOf(ReplyKind kind) const
{
    for (qsizetype i = 1; i < m_requests.size(); ++i) {
        if (m_requests.at(i).kind == kind)
            return i;
    }
    return -1;
}

qsizetype RequestTracker::forTitle(int game) const
{
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        const Request &r = m_requests.at(i);
        // A typed "moves" without a game number (alone, or naming a player) is answered under
        // the number of the game it found.
        if (r.isMoves() && (r.game == game || (r.typed && r.game == 0 && r.player.isEmpty())))
            return i;
    }
    return -1;
}

qsizetype RequestTracker::forUntitled() const
{
    const qsizetype smoves = forTitle(0);
    if (smoves >= 0)
        return smoves;
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        if (m_requests.at(i).isMoves())
            return i;
    }
    return -1;
}

qsizetype RequestTracker::namingPlayer(QStringView player) const
{
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        const QString &asked = m_requests.at(i).player;
        if (!asked.isEmpty() && player.startsWith(asked, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

Request RequestTracker::take(qsizetype i)
{
    if (i == 0) {
        blockUnsolicited = false;
        headHeard = false;
    }
    return m_requests.takeAt(i);
}

QList<Request> RequestTracker::abandon()
{
    // A list already coming goes on to its end: its reply has come.
    blockUnsolicited = false;
    headHeard = false;
    return std::exchange(m_requests, {});
}

void RequestTracker::startList(const Request &request)
{
    m_reading = true;
    m_list = request;
}

Request RequestTracker::endList()
{
    m_reading = false;
    return std::exchange(m_list, Request());
}
