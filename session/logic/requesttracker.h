#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringView>

#include "session/logic/replykind.h"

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

// One command sent to the server whose answer the client waits for, in the order sent.
struct Request
{
    // The reply kind a parser reads; none for a typed command that only the console shows.
    std::optional<ReplyKind> kind;
    // Typed by the user: its answer goes to the console whole, as the server sent it, and no
    // window takes it.
    bool typed = false;
    // Its answer can be a board line alone ("refresh"): a board line counts as heard from it.
    bool boardAnswer = false;
    QString command;
    // A move list: the game its reply names ("Movelist for game N:"; 0 for "smoves", whose
    // reply has no title or one of the server's own), the player it names (the first word after
    // "smoves"), and where the list goes.
    int game = 0;
    QString player;
    MovesTarget target;

    bool isMoves() const { return kind == ReplyKind::Moves; }
};

// Every request the client has sent and not yet seen answered, oldest first. The server answers
// in the order it was asked, so a reply answers the oldest request, and a reply known for sure
// to answer a later request means every request before it was answered unseen.
class RequestTracker
{
public:
    // A command went out. A move list's request names its game or player; a typed command is
    // read for the reply kind it draws.
    void sent(Request request);
    // What a command typed by the user asks for; nullopt for a move of a game, whose answer is
    // a board line like any other (the board road takes it).
    static std::optional<Request> typedRequest(QStringView line);
    static Request movesRequest(QStringView command, const MovesTarget &target);

    const QList<Request> &pending() const { return m_requests; }
    bool isEmpty() const { return m_requests.isEmpty(); }
    const Request *head() const { return m_requests.isEmpty() ? nullptr : &m_requests.first(); }
    // A request of this kind asked for by a window (typed ones excluded) is pending, or its move
    // list is being read.
    bool windowPending(ReplyKind kind) const;
    bool movesPending() const { return windowPending(ReplyKind::Moves); }

    // The oldest request of this kind after the head; -1 when there is none.
    qsizetype laterOf(ReplyKind kind) const;
    // The oldest "moves N" request a reply titled "Movelist for game N:" answers, or a typed
    // "moves" that names no game; -1 when none waits for that game (a titled list answers no
    // "smoves" request: their lists come untitled).
    qsizetype forTitle(int game) const;
    // The oldest request an untitled list answers: an "smoves" request, else the oldest move-list
    // request; -1 when none waits.
    qsizetype forUntitled() const;
    // The oldest request a refusal naming this player (as typed or by the full handle of an
    // abbreviation) answers; -1 when none names them.
    qsizetype namingPlayer(QStringView player) const;

    Request take(qsizetype i);
    Request takeHead() { return take(0); }
    // Nothing sent is awaited any more (the reply timer gave up, the connection changed): the
    // requests that were dropped, oldest first. A list already coming is still read.
    QList<Request> abandon();

    // --- The reply being read ------------------------------------------------------------------
    // A move list whose title or first lines have come: the request it answers (taken out of the
    // queue), or none for a list nobody asked for, which goes to the console.
    bool readingList() const { return m_reading; }
    const Request &listRequest() const { return m_list; }
    void startList(const Request &request);
    Request endList();

    // Since the last prompt: a line of someone else's (a tell, a notice) came, so that prompt
    // closes that text and not the reply awaited; and whether the head has heard a line of its
    // reply.
    bool blockUnsolicited = false;
    bool headHeard = false;

private:
    QList<Request> m_requests;
    bool m_reading = false;
    Request m_list;
};
