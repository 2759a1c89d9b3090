/*
 * Picks the board for a board line of a game number: its own board, else the board of game 0, else
 * a new board while fewer than kMaxBoards exist, else the line is dropped.
 */
#include "session/logic/gamerouter.h"

GameRouter::LineRoute GameRouter::routeBoardLine(int gameNo, const Boards &boards)
{
    LineRoute route;
    int g = gameNo;
    route.board = boardOrIdle(g, boards);
    // A number without a board counts as a new game, as does game 0 itself.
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
    // Once kReported numbers are remembered, no further dropped game is reported.
    route.report = !m_droppedGames.contains(gameNo) && m_droppedGames.size() < kReported;
    if (route.report)
        m_droppedGames.append(gameNo);
    return route;
}

qsizetype GameRouter::gameBoard(int gameNo, const Boards &boards)
{
    for (qsizetype i = 0; i < boards.size(); ++i) {
        // A negative number takes the first board there is.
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
