#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringView>

#include "session/logic/records.h"

// Where a fetched move list goes.
struct MovesTarget
{
    enum class Kind : quint8
    {
        None, // nothing asked for it: it goes nowhere
        Review, // a free board replays it from the start
        SaveTo, // it is appended to the PGN file `file`
        Board, // the board of game `game` loads it under the live position
    };
    Kind kind = Kind::None;
    int game = 0; // Board: the game number
    QString file; // SaveTo: the file chosen for this request

    static MovesTarget review() { return {Kind::Review, 0, {}}; }
    static MovesTarget saveTo(const QString &file) { return {Kind::SaveTo, 0, file}; }
    static MovesTarget board(int game) { return {Kind::Board, game, {}}; }
    bool isReview() const { return kind == Kind::Review; }

    bool operator==(const MovesTarget &) const = default;
};

// A move list asked for: the game its reply names ("Movelist for game N:"; 0 for "smoves",
// whose reply may name a game of the server's own), the player it names (the first word after
// "smoves"; empty for "moves N") and where the list goes.
struct MovesRequest
{
    int game = 0;
    QString player;
    MovesTarget target;
};

// Where the server's games go: which board takes a board line, and which request a move-list
// reply answers. It sees the boards only as a list of what they show, so it runs without
// windows; the session makes the boards and hands them the lines and lists it routes.
class GameRouter
{
public:
    // --- Board lines ------------------------------------------------------------------------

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

    // --- Move lists ---------------------------------------------------------------------------

    // A move list was asked for with this command ("moves 12", "smoves bob 3"); its list goes to
    // target.
    void movesRequested(QStringView command, const MovesTarget &target);
    // Requests whose reply has not ended yet, oldest first.
    const QList<MovesRequest> &movesRequests() const { return m_requests; }
    bool movesPending() const { return !m_requests.isEmpty(); }
    // Nothing asked for is awaited any more (the reply timer gave up, the connection changed).
    void abandonMoves();

    // A line of server text while a move list is awaited, before the list's parser reads it.
    // True for a title ("Movelist for game N:", also right after a prompt): a reply that names
    // game N starts, and the caller starts the record the parser fills afresh.
    bool replyTitle(QStringView line, QStringView prompt);

    // A request that ended without a list: its target and the server's words.
    struct Refusal
    {
        MovesTarget target;
        QString words;
    };
    // A one-line refusal ends the request it answers: "There is no such game." the oldest one,
    // "There is no player matching the name X." and "X has no history games." the oldest one
    // naming player X or an abbreviation of X. The server answers in order, so a later list is
    // never taken for the refused request. nullopt for any other line, and for a refusal no
    // request waits for (a typed command's).
    std::optional<Refusal> replyRefusal(QStringView line, QStringView prompt);

    // The line starts a reply of its own: a title or a refusal, whether or not a request waits
    // for it.
    static bool startsReply(QStringView line, QStringView prompt);

    // The list being read has reached its result line: the target of the request it answers.
    // A reply that named game N answers the oldest request for N, else the oldest "smoves"
    // request (whose reply may name a game of the server's own), else no request: it goes to
    // the board of game N. A reply that named none answers the oldest "smoves" request, else
    // the oldest request, else nothing (Kind::None). So a list never lands on the board of
    // another game, and never goes where an earlier request said.
    MovesTarget listEnded();

private:
    qsizetype oldest(int game) const;
    MovesTarget take(qsizetype i);

    QList<MovesRequest> m_requests;
    int m_replyGame = 0; // the game the reply being read names; 0 while none does
    QList<int> m_droppedGames; // games whose board lines were dropped, reported once each
};
