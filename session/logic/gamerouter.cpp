#include "session/logic/gamerouter.h"

#include "session/logic/movelist.h"
#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace {

// The text of a line without the prompts glued before it (a reply may follow the prompt of
// the one before on the same line) and without its line break.
QStringView replyText(QStringView line, QStringView prompt)
{
    while (!prompt.isEmpty() && line.startsWith(prompt))
        line = line.sliced(prompt.size());
    while (!line.isEmpty() && (line.back() == u'\r' || line.back() == u'\n'))
        line.chop(1);
    return line;
}

constexpr QStringView kNoSuchGame = u"There is no such game.";

// The player a refusal names, as it names them: "There is no player matching the name X." or
// "X has no history games.". Empty for any other line.
QStringView refusedPlayer(QStringView text)
{
    constexpr QStringView kNoPlayer = u"There is no player matching the name ";
    constexpr QStringView kNoHistory = u" has no history games.";
    QStringView name;
    if (text.startsWith(kNoPlayer) && text.endsWith(u'.'))
        name = text.sliced(kNoPlayer.size()).chopped(1);
    else if (text.endsWith(kNoHistory))
        name = text.chopped(kNoHistory.size());
    // A handle is one word; anything longer is someone's text that holds these words.
    if (name.contains(u' '))
        return {};
    return name;
}

} // namespace

GameRouter::LineRoute GameRouter::routeBoardLine(int gameNo, const Boards &boards)
{
    LineRoute route;
    int g = gameNo;
    route.board = boardOrIdle(g, boards);
    route.newGame = g == 0;
    if (route.board >= 0) {
        route.action = LineRoute::Action::Board;
        return route;
    }
    if (boards.size() < kMaxBoards) {
        route.action = LineRoute::Action::NewBoard;
        route.newGame = true;
        return route;
    }
    // Said once per game; the list is bounded like the boards, so a flood of game numbers
    // neither floods the console nor grows the list.
    constexpr qsizetype kReported = 4 * kMaxBoards;
    route.action = LineRoute::Action::Drop;
    route.newGame = false;
    route.report = !m_droppedGames.contains(gameNo) && m_droppedGames.size() < kReported;
    if (route.report)
        m_droppedGames.append(gameNo);
    return route;
}

qsizetype GameRouter::gameBoard(int gameNo, const Boards &boards)
{
    for (qsizetype i = 0; i < boards.size(); ++i) {
        if (gameNo < 0 || boards.at(i).gameIndex == gameNo)
            return i;
    }
    return -1;
}

qsizetype GameRouter::boardOrIdle(int &gameNo, const Boards &boards)
{
    if (const qsizetype board = gameBoard(gameNo, boards); board >= 0)
        return board;
    gameNo = 0;
    return gameBoard(0, boards);
}

qsizetype GameRouter::idleBoard(const Boards &boards)
{
    for (qsizetype i = 0; i < boards.size(); ++i) {
        if (boards.at(i).relation == relation::kIdle)
            return i;
    }
    return -1;
}

void GameRouter::movesRequested(QStringView command, const MovesTarget &target)
{
    MovesRequest request;
    request.target = target;
    const QStringView word = command.left(command.indexOf(u' '));
    const QStringView argument = command.sliced(word.size()).trimmed();
    if (word == u"moves") // answered under "Movelist for game N:"
        request.game = textnum::leadingInt(argument);
    else // "smoves PLAYER GAME": refusals name the player
        request.player = argument.left(argument.indexOf(u' ')).toString();
    m_requests.append(request);
}

void GameRouter::abandonMoves()
{
    m_requests.clear();
    m_replyGame = 0;
}

bool GameRouter::replyTitle(QStringView line, QStringView prompt)
{
    const int game = zMovesTitleGame(replyText(line, prompt));
    if (game <= 0)
        return false;
    m_replyGame = game;
    return true;
}

std::optional<GameRouter::Refusal> GameRouter::replyRefusal(QStringView line, QStringView prompt)
{
    const QStringView text = replyText(line, prompt);
    qsizetype answered = -1;
    if (text == kNoSuchGame) {
        answered = m_requests.isEmpty() ? -1 : 0;
    } else if (const QStringView player = refusedPlayer(text); !player.isEmpty()) {
        // The server names the player as typed, or by the full handle of an abbreviation.
        for (qsizetype i = 0; i < m_requests.size() && answered < 0; ++i) {
            const QString &asked = m_requests.at(i).player;
            if (!asked.isEmpty() && player.startsWith(asked, Qt::CaseInsensitive))
                answered = i;
        }
    }
    if (answered < 0)
        return std::nullopt;
    m_replyGame = 0;
    return Refusal{take(answered), text.toString()};
}

bool GameRouter::startsReply(QStringView line, QStringView prompt)
{
    const QStringView text = replyText(line, prompt);
    return zMovesTitleGame(text) > 0 || text == kNoSuchGame || !refusedPlayer(text).isEmpty();
}

MovesTarget GameRouter::listEnded()
{
    const int named = m_replyGame;
    m_replyGame = 0;
    qsizetype answered = named > 0 ? oldest(named) : -1;
    if (answered < 0)
        answered = oldest(0);
    if (answered < 0 && named <= 0 && !m_requests.isEmpty())
        answered = 0;
    if (answered >= 0)
        return take(answered);
    if (named > 0)
        return MovesTarget::board(named); // no request waits for it: the board of its game
    return {};
}

qsizetype GameRouter::oldest(int game) const
{
    for (qsizetype i = 0; i < m_requests.size(); ++i) {
        if (m_requests.at(i).game == game)
            return i;
    }
    return -1;
}

MovesTarget GameRouter::take(qsizetype i)
{
    return m_requests.takeAt(i).target;
}
