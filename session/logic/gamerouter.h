#pragma once

#include <QList>

#include "session/logic/records.h"

// Which board takes a board line. It sees the boards only as a list of what they show, so it
// runs without windows; the session makes the boards and hands them the lines it routes.
class GameRouter
{
public:
    // One open board as routing sees it, in load order: the game it shows (0 for none) and its
    // relation to it (relation::kIdle for none).
    struct BoardView
    {
        int gameIndex = 0;
        int relation = relation::kIdle;
    };
    using Boards = QList<BoardView>;

    // More board windows than any session shows; a server that sends more games is not heard.
    static constexpr int kMaxBoards = 64;

    // What to do with a board line.
    struct LineRoute
    {
        enum class Action : quint8
        {
            Board, // board `board` takes it
            NewBoard, // a new board takes it
            Drop, // all boards are taken and no new one may be made: only the console hears of it
        };
        Action action = Action::Drop;
        qsizetype board = -1; // Board: its place among the boards
        bool newGame = false; // the game was on no board (gNewGame): its moves are to be fetched
        bool report = false; // Drop: the first drop of this game since a board closed

        bool operator==(const LineRoute &) const = default;
    };

    // The board of game gameNo, else the first board without a server game (the game is then
    // new to it), else a new board while fewer than kMaxBoards are open.
    LineRoute routeBoardLine(int gameNo, const Boards &boards);
    // A board closed: a game dropped for want of one may be heard again.
    void boardClosed() { m_droppedGames.clear(); }

    // The first board showing game gameNo; the first board of all for a negative number; -1 when
    // there is none.
    static qsizetype gameBoard(int gameNo, const Boards &boards);
    // The board of game gameNo, else the first board without a server game, gameNo then 0.
    static qsizetype boardOrIdle(int &gameNo, const Boards &boards);
    // The first idle board; -1 when there is none (a new one is then made).
    static qsizetype idleBoard(const Boards &boards);

private:
    QList<int> m_droppedGames; // games whose board lines were dropped, reported once each
};
