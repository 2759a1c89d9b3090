#include <array>
#include <memory>

#include <QFile>
#include <QTest>

#include "session/logic/arrivalbuffer.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/linedispatch.h"
#include "session/logic/listings.h"
#include "session/logic/movelist.h"
#include "session/logic/requesttracker.h"
#include "tests/support/movelistlines.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

// Where each reply goes: every request the client sent, typed ones among them, answered in the
// order asked, whatever words a refusal has and however the text is cut into arrivals.
class TestRequests : public QObject
{
    Q_OBJECT
private slots:
    void typedCommands_data();
    void typedCommands();
    void eachReplyToItsOwnRequest_data();
    void eachReplyToItsOwnRequest();
    void laskerReplies_data();
    void laskerReplies();

private:
    void checkReplies();
};

namespace {

QString describe(const MovesTarget &target)
{
    switch (target.kind) {
    case MovesTarget::Kind::None:
        return u"nowhere"_s;
    case MovesTarget::Kind::Review:
        return u"review"_s;
    case MovesTarget::Kind::SaveTo:
        return u"save to "_s + target.file;
    case MovesTarget::Kind::Board:
        return u"board "_s + QString::number(target.game);
    }
    return {};
}

// The reply a lasker-line server gave to a command, as captured byte for byte: everything after
// the marker line of that command up to the next marker, which follows the prompt on its line.
// Empty without the real data.
QString lasker(const QString &command)
{
    QFile file(realdata::path(u"lasker-samples/replies.txt"_s));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString all = QString::fromLatin1(file.readAll());
    const QString marker = u"@@@@ [alice] sent: "_s + command + u'\n';
    const qsizetype from = all.indexOf(marker);
    if (from < 0)
        return {};
    const qsizetype start = from + marker.size();
    const qsizetype end = all.indexOf(u"@@@@ "_s, start);
    return all.mid(start, end < 0 ? -1 : end - start);
}

// What a list holds, as the board and the PGN writer take it: the caption's names and ratings,
// the match line, the count and every move stored, so that a field left from another list shows.
QString contents(const MoveListRec &list)
{
    QString text = list.White + u" ("_s + QString::number(list.WhiteElo) + u") vs. "_s + list.Black
                   + u" ("_s + QString::number(list.BlackElo) + u") "_s + list.Header1.trimmed()
                   + u" / "_s + list.Header2.trimmed() + u" / "_s + QString::number(list.MoveCount)
                   + u':';
    for (int i = 0; i < MoveListRec::kMoves; ++i) {
        if (!list.WhiteMoves[size_t(i)].isEmpty() || !list.BlackMoves[size_t(i)].isEmpty())
            text +=
                u" %1.%2 %3"_s.arg(i).arg(list.WhiteMoves[size_t(i)], list.BlackMoves[size_t(i)]);
    }
    return text + u" / "_s + list.EndLine.trimmed();
}

// Half-moves of a game, as many as its number asks, so that lists differ in length: a longer
// list before a shorter one shows any move left behind.
QStringList movesOf(int seed)
{
    static const QStringList kMoves{u"e4"_s,  u"e5"_s,  u"Nf3"_s, u"Nc6"_s, u"Bb5"_s, u"a6"_s,
                                    u"Ba4"_s, u"Nf6"_s, u"O-O"_s, u"Be7"_s, u"Re1"_s, u"b5"_s,
                                    u"Bb3"_s, u"d6"_s,  u"c3"_s,  u"O-O"_s, u"h3"_s};
    return kMoves.mid(0, 3 + (seed * 5) % 14);
}

// A server reply, as the table names it:
//   "list N"                the list of game N, titled, after a line break as the server sends it
//   "glued list N"          the same right after the previous prompt, on its line
//   "cut list N"            the same without its result line, as a reply given up on
//   "smoves P G"            the list of P's game G, untitled
//   "smoves P G as N"       the same titled with a game number of the server's own
//   "seek ads"              the seek graph's listing: two ads and the count line
//   "no ads"                the prompt alone
//   "lasker: COMMAND"       a lasker-line server's real reply to COMMAND, with its prompt
//   anything else           that line
// Every reply ends with the prompt.
QString replyText(const QString &reply)
{
    const QStringList words = reply.split(u' ');
    movelistlines::Game game;
    QString text;
    if (words.size() == 2 && words[0] == u"list") {
        game.number = words[1].toInt();
        game.white = u"White"_s + words[1];
        game.black = u"Black"_s + words[1];
        game.whiteElo = QString::number(1000 + game.number);
        text = movelistlines::listing(game, movesOf(game.number));
    } else if (words.size() == 3 && words[0] == u"glued" && words[1] == u"list") {
        text = replyText(u"list "_s + words[2]);
        text.chop(6); // the prompt, added again below
        return text.sliced(2) + u"fics% "_s;
    } else if (words.size() == 3 && words[0] == u"cut" && words[1] == u"list") {
        text = replyText(u"list "_s + words[2]);
        return text.left(text.indexOf(u"      {"_s)) + u"fics% "_s;
    } else if (words.size() >= 3 && words[0] == u"smoves") {
        game.number = words.size() == 5 ? words[4].toInt() : 0;
        game.white = words[1];
        game.black = u"Opponent"_s + words[2];
        game.match = u"Unrated lightning match, initial time: 1 minutes, increment: 0 seconds."_s;
        game.result = u"{White resigns} 0-1"_s;
        text = movelistlines::listing(game, movesOf(words[2].toInt() + 1));
        if (game.number == 0)
            text.remove(0, text.indexOf(u"\n\r", 2)); // no title
    } else if (reply == u"seek ads") {
        for (const QString &ad : {u"  5 1500 Bob                 5   0 rated   blitz"_s,
                                  u" 12 1650 Carl                3   0 unrated blitz"_s})
            text += u"\n\r"_s + ad.leftJustified(66) + u"0-9999 m"_s;
        text += u"\n\r2 ads displayed.\n\r"_s;
    } else if (reply == u"no ads") {
        return u"fics% "_s; // a server with no ads answers "sought" with its prompt alone
    } else if (reply.startsWith(u"lasker: ")) {
        // Its line ends as the server sends them (LF CR), the prompt last.
        return lasker(reply.sliced(8));
    } else {
        text = reply + u"\n\r"_s;
    }
    return text + u"fics% "_s;
}

// One session's reading of server text: the dispatcher with every reply parser installed, as
// the main window has them.
struct Session
{
    std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    SharedState &s = *state;
    LineDispatcher d{s};
    ListingParsers listings{s, {}};
    DispatchContext c;
    ArrivalBuffer arrival;
    // Each request that ended, with where its reply went: "TARGET <- CONTENTS",
    // "TARGET <- refused: WORDS", "unanswered: COMMAND", or "KIND listing" for a window's
    // listing.
    QStringList delivered;
    QString console;

    Session()
    {
        s.gPrompt = u"fics% "_s;
        s.gSeekWindowOpen = true;
        s.gSeekOff = 0; // the seek graph stays open when a board line comes
        listings.install(d);
    }

    // A request as the client sends it:
    //   "COMMAND > TARGET"   a move list asked for by a window ("review", "save FILE", "board N")
    //   "sought"             the seek graph's poll
    //   "history NAME"       the game lists window's request
    //   "typed: LINE"        a line the user typed
    void ask(const QString &request)
    {
        Request r;
        if (request == u"sought") {
            r.kind = ReplyKind::Sought;
        } else if (request.startsWith(u"history ")) {
            r.kind = ReplyKind::GameList;
            s.gGameListKind = 0;
        } else if (request.startsWith(u"typed: ")) {
            if (const std::optional<Request> typed =
                    RequestTracker::typedRequest(request.sliced(7)))
                s.requests.sent(*typed);
            return;
        } else {
            const qsizetype to = request.indexOf(u" > "_s);
            const QStringView target = QStringView(request).sliced(to + 3);
            MovesTarget t =
                MovesTarget::board(target.sliced(qMin<qsizetype>(6, target.size())).toInt());
            if (target == u"review")
                t = MovesTarget::review();
            else if (target.startsWith(u"save "))
                t = MovesTarget::saveTo(target.sliced(5).toString());
            s.requests.sent(RequestTracker::movesRequest(request.left(to), t));
            s.setAwaiting(ReplyKind::Moves, true);
            return;
        }
        r.command = request;
        s.requests.sent(r);
        s.setAwaiting(*r.kind, true);
    }

    // Server text as it arrives, cut into batches of at most batchLines (0: as the buffer cuts).
    void arrive(const QString &text, int batchLines)
    {
        arrival.append(text.toLatin1());
        arrival.drain(true, [&](QStringList &batch) {
            const qsizetype step = batchLines > 0 ? batchLines : batch.size();
            for (qsizetype at = 0; at < batch.size(); at += step)
                dispatch(batch.mid(at, step));
        });
    }

    void dispatch(const QStringList &lines)
    {
        const DispatchResult result = d.zDataParse(lines, c);
        for (const DispatchEffect &e : result.effects) {
            if (e.kind == DispatchEffect::Write)
                console += e.text;
            if (e.kind == DispatchEffect::Unanswered)
                delivered << u"unanswered: "_s + e.text;
            if (e.kind != DispatchEffect::ListingDone)
                continue;
            if (e.number == int(ReplyKind::Sought))
                delivered << u"seek graph <- %1 ads"_s.arg(s.gSeekAdCount);
            else if (e.number == int(ReplyKind::GameList)) {
                console += s.gameListNotice; // the main window writes the server's words
                delivered << u"game lists <- %1 rows%2"_s.arg(s.gGameListCount)
                                 .arg(s.gameListNotice.isEmpty()
                                          ? QString()
                                          : u": "_s + s.gameListNotice.trimmed());
            } else
                delivered << describe(e.movesTarget) + u" <- "_s
                                 + (e.moves ? contents(*e.moves) : u"refused: "_s + e.text);
        }
    }
};

// A game's board line, as the server sends it between replies, or as the answer to "refresh".
QString boardLine()
{
    return u"<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP RNBQKBNR W -1 1 1 "
           u"1 1 0 55 mgatto Thegermain 1 4 0 39 39 240000 240000 1 none (0:00.000) none 0 0 0"_s;
}

// What the list of a reply holds when it is read alone.
QString contentsOf(const QString &reply)
{
    Session alone;
    const bool titled = reply.startsWith(u"list ") || reply.startsWith(u"glued list ");
    alone.ask(titled ? u"moves %1 > review"_s.arg(reply.section(u' ', -1))
                     : u"smoves x 1 > review"_s);
    alone.arrive(replyText(reply), 0);
    return alone.delivered.value(0).section(u" <- "_s, 1);
}

} // namespace

void TestRequests::typedCommands_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("request"); // "none", "command", "moves GAME PLAYER", "sought"
    QTest::newRow("moves of a game") << u"moves 12"_s << u"moves 12 "_s;
    QTest::newRow("a stored game names its player") << u"smoves bob 3"_s << u"moves 0 bob"_s;
    QTest::newRow("in capitals, with blanks around") << u"  SMOVES Bob 3 "_s << u"moves 0 Bob"_s;
    QTest::newRow("sought") << u"sought"_s << u"sought"_s;
    QTest::newRow("sought all") << u"sought all"_s << u"sought"_s;
    QTest::newRow("any other command") << u"finger bob"_s << u"command"_s;
    QTest::newRow("a tell holding a move") << u"tell bob e4"_s << u"command"_s;
    for (const QString &move : {u"e4"_s, u"e2e4"_s, u"e7e8=q"_s, u"Nf3"_s, u"exd5"_s, u"e8=Q+"_s,
                                u"O-O-O"_s, u"0-0"_s, u"P@e4"_s, u"Rae1"_s})
        QTest::addRow("the move %s", qPrintable(move)) << move << u"none"_s;
    QTest::newRow("nothing") << u"  "_s << u"none"_s;
}

void TestRequests::typedCommands()
{
    QFETCH(QString, line);
    QFETCH(QString, request);
    const std::optional<Request> typed = RequestTracker::typedRequest(line);
    QString seen = u"none"_s;
    if (typed && typed->kind == ReplyKind::Moves)
        seen = u"moves %1 %2"_s.arg(typed->game).arg(typed->player);
    else if (typed && typed->kind == ReplyKind::Sought)
        seen = u"sought"_s;
    else if (typed)
        seen = u"command"_s;
    QCOMPARE(seen, request);
    if (typed) {
        QVERIFY(typed->typed);
        QCOMPARE(typed->command, line.trimmed());
    }
}

void TestRequests::eachReplyToItsOwnRequest_data()
{
    QTest::addColumn<QStringList>("requests"); // "command > target", in the order sent
    QTest::addColumn<QStringList>("replies"); // in the order the server sends them
    QTest::addColumn<QStringList>("delivered"); // "target <- reply" or "target <- refused: words"
    QTest::addColumn<int>("pending"); // requests still awaited

    QTest::newRow("Save PGN refused, then a review")
        << QStringList{u"smoves Alpah 3 > save one.pgn"_s, u"smoves Alpha 3 > review"_s}
        << QStringList{u"There is no player matching the name Alpah."_s, u"smoves Alpha 3"_s}
        << QStringList{u"save to one.pgn <- refused: There is no player matching the name Alpah."_s,
                       u"review <- smoves Alpha 3"_s}
        << 0;
    QTest::newRow("a review refused, then a Save PGN")
        << QStringList{u"smoves Alpah 3 > review"_s, u"smoves Alpha 3 > save two.pgn"_s}
        << QStringList{u"There is no player matching the name Alpah."_s, u"smoves Alpha 3"_s}
        << QStringList{u"review <- refused: There is no player matching the name Alpah."_s,
                       u"save to two.pgn <- smoves Alpha 3"_s}
        << 0;
    QTest::newRow("two saves, each to its own file, the first refused")
        << QStringList{u"smoves Alpah 3 > save one.pgn"_s, u"smoves Alpha 4 > save two.pgn"_s}
        << QStringList{u"There is no player matching the name Alpah."_s, u"smoves Alpha 4"_s}
        << QStringList{u"save to one.pgn <- refused: There is no player matching the name Alpah."_s,
                       u"save to two.pgn <- smoves Alpha 4"_s}
        << 0;
    QTest::newRow("no such game, then a titled list")
        << QStringList{u"moves 6 > board 6"_s, u"moves 14 > board 14"_s}
        << QStringList{u"There is no such game."_s, u"list 14"_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s, u"board 14 <- list 14"_s}
        << 0;
    QTest::newRow("no such game, then a titled list right after the prompt")
        << QStringList{u"moves 6 > board 6"_s, u"moves 14 > board 14"_s}
        << QStringList{u"There is no such game."_s, u"glued list 14"_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s, u"board 14 <- list 14"_s}
        << 0;
    QTest::newRow("no such game for a new game, then a review")
        << QStringList{u"moves 6 > board 6"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"There is no such game."_s, u"smoves Bob 2"_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s, u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("two reviews, the first refused")
        << QStringList{u"smoves Alpha 5 > review"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"Alpha has no history games."_s, u"smoves Bob 2"_s}
        << QStringList{u"review <- refused: Alpha has no history games."_s,
                       u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a refusal naming the full handle of an abbreviation")
        << QStringList{u"smoves alp 5 > save one.pgn"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"Alpha has no history games."_s, u"smoves Bob 2"_s}
        << QStringList{u"save to one.pgn <- refused: Alpha has no history games."_s,
                       u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a refusal of a typed command ends no request")
        << QStringList{u"smoves Alpha 3 > save one.pgn"_s}
        << QStringList{u"There is no player matching the name Zed."_s, u"smoves Alpha 3"_s}
        << QStringList{u"save to one.pgn <- smoves Alpha 3"_s} << 0;
    QTest::newRow("a refusal's words inside someone's text end no request")
        << QStringList{u"smoves Alpha 3 > review"_s}
        << QStringList{u"Bob tells you: Alpha has no history games."_s, u"smoves Alpha 3"_s}
        << QStringList{u"review <- smoves Alpha 3"_s} << 0;
    QTest::newRow("a refused request while another list is still to come")
        << QStringList{u"moves 6 > board 6"_s, u"moves 14 > board 14"_s}
        << QStringList{u"There is no such game."_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s} << 1;
    QTest::newRow("moves N for a game on no board goes to that game's board only")
        << QStringList{u"moves 30 > board 30"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"list 30"_s, u"smoves Bob 2"_s}
        << QStringList{u"board 30 <- list 30"_s, u"review <- smoves Bob 2"_s} << 0;
    QTest::newRow("a list cut short leaves nothing in the next one, and is said")
        << QStringList{u"moves 16 > board 16"_s, u"moves 21 > board 21"_s}
        << QStringList{u"cut list 16"_s, u"list 21"_s}
        << QStringList{u"unanswered: moves 16"_s, u"board 21 <- list 21"_s} << 0;
    QTest::newRow("a titled list nobody asked for goes to the console, not to a board")
        << QStringList{u"moves 6 > board 6"_s} << QStringList{u"list 30"_s, u"list 6"_s}
        << QStringList{u"board 6 <- list 6"_s} << 0;
    QTest::newRow("titled and untitled replies in turn")
        << QStringList{u"moves 21 > board 21"_s, u"smoves Bob 2 > review"_s,
                       u"moves 22 > board 22"_s, u"smoves Carl 7 > save c.pgn"_s}
        << QStringList{u"list 21"_s, u"smoves Bob 2"_s, u"list 22"_s, u"smoves Carl 7"_s}
        << QStringList{u"board 21 <- list 21"_s, u"review <- smoves Bob 2"_s,
                       u"board 22 <- list 22"_s, u"save to c.pgn <- smoves Carl 7"_s}
        << 0;
    QTest::newRow("a titled list of another game is no answer to a review")
        << QStringList{u"moves 21 > board 21"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"list 21"_s, u"smoves Bob 2 as 87"_s}
        << QStringList{u"board 21 <- list 21"_s} << 1;
    QTest::newRow("the seek ads, then no such game right after their prompt, then a list")
        << QStringList{u"sought"_s, u"moves 6 > board 6"_s, u"moves 14 > board 14"_s}
        << QStringList{u"seek ads"_s, u"There is no such game."_s, u"list 14"_s}
        << QStringList{u"seek graph <- 2 ads"_s, u"board 6 <- refused: There is no such game."_s,
                       u"board 14 <- list 14"_s}
        << 0;
    QTest::newRow("the seek ads, then a titled list right after their prompt")
        << QStringList{u"sought"_s, u"moves 6 > board 6"_s}
        << QStringList{u"seek ads"_s, u"glued list 6"_s}
        << QStringList{u"seek graph <- 2 ads"_s, u"board 6 <- list 6"_s} << 0;
    QTest::newRow("a titled list after a review's asked for goes to its own board")
        << QStringList{u"smoves Bob 2 > review"_s, u"moves 21 > board 21"_s}
        << QStringList{u"smoves Bob 2"_s, u"list 21"_s}
        << QStringList{u"review <- smoves Bob 2"_s, u"board 21 <- list 21"_s} << 0;

    // Refusals in words the client has no list of: one line closed by a prompt, while a move
    // list is the oldest request.
    QTest::newRow("a refusal in new words, then a list")
        << QStringList{u"moves 12 > board 12"_s, u"moves 14 > board 14"_s}
        << QStringList{u"Sorry, game 12 is a private game."_s, u"list 14"_s}
        << QStringList{u"board 12 <- refused: Sorry, game 12 is a private game."_s,
                       u"board 14 <- list 14"_s}
        << 0;
    QTest::newRow("a Save PGN refused in new words writes nothing, the review gets its list")
        << QStringList{u"smoves Alpha 9 > save one.pgn"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"Sorry, no game information available."_s, u"smoves Bob 2"_s}
        << QStringList{u"save to one.pgn <- refused: Sorry, no game information available."_s,
                       u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a tell before the list is no refusal")
        << QStringList{u"moves 12 > board 12"_s}
        << QStringList{u"Bob tells you: hello there"_s, u"list 12"_s}
        << QStringList{u"board 12 <- list 12"_s} << 0;
    QTest::newRow("an arrival notice before the refusal is no refusal")
        << QStringList{u"smoves Alpha 9 > save one.pgn"_s}
        << QStringList{u"Notification: Carl has arrived."_s, u"Sorry, no such game."_s}
        << QStringList{u"save to one.pgn <- refused: Sorry, no such game."_s} << 0;

    // Typed commands: their answers are the console's, and they move nobody's list.
    QTest::newRow("a typed moves refused, then a new game's list")
        << QStringList{u"typed: moves 99"_s, u"moves 30 > board 30"_s}
        << QStringList{u"There is no such game."_s, u"list 30"_s}
        << QStringList{u"board 30 <- list 30"_s} << 0;
    QTest::newRow("a typed moves refused in new words, then a new game's list")
        << QStringList{u"typed: moves 99"_s, u"moves 30 > board 30"_s}
        << QStringList{u"Sorry, game 99 is a private game."_s, u"list 30"_s}
        << QStringList{u"board 30 <- list 30"_s} << 0;
    QTest::newRow("a typed moves just before a review: the review gets its own list")
        << QStringList{u"typed: moves 30"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"list 30"_s, u"smoves Bob 2"_s} << QStringList{u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a list nobody asked for before a Save PGN's is not saved")
        << QStringList{u"smoves Carl 7 > save c.pgn"_s}
        << QStringList{u"list 7"_s, u"smoves Carl 7"_s}
        << QStringList{u"save to c.pgn <- smoves Carl 7"_s} << 0;
    QTest::newRow("a typed command's one-line answer is no move list's refusal")
        << QStringList{u"typed: finger Zed"_s, u"moves 30 > board 30"_s}
        << QStringList{u"Zed is not logged in."_s, u"list 30"_s}
        << QStringList{u"board 30 <- list 30"_s} << 0;
    QTest::newRow("a typed command's answer, then a refusal in new words")
        << QStringList{u"typed: finger Zed"_s, u"smoves Alpha 9 > save one.pgn"_s}
        << QStringList{u"Zed is not logged in."_s, u"Sorry, no game information available."_s}
        << QStringList{u"save to one.pgn <- refused: Sorry, no game information available."_s} << 0;
    QTest::newRow("a typed sought is the console's, the graph's poll after it the graph's")
        << QStringList{u"typed: sought"_s, u"sought"_s} << QStringList{u"seek ads"_s, u"seek ads"_s}
        << QStringList{u"seek graph <- 2 ads"_s} << 0;
    QTest::newRow("a typed sought before a new game's list")
        << QStringList{u"typed: sought"_s, u"moves 30 > board 30"_s}
        << QStringList{u"seek ads"_s, u"list 30"_s} << QStringList{u"board 30 <- list 30"_s} << 0;
    QTest::newRow("a typed moves without a number is answered by a titled list")
        << QStringList{u"typed: moves"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"list 30"_s, u"smoves Bob 2"_s} << QStringList{u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a typed moves of a player is answered by a titled list")
        << QStringList{u"typed: moves Zed"_s, u"moves 6 > board 6"_s}
        << QStringList{u"list 30"_s, u"There is no such game."_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s} << 0;
    QTest::newRow("a typed refresh answered by a board line alone, then a review")
        << QStringList{u"typed: refresh"_s, u"smoves Bob 2 > review"_s}
        << QStringList{boardLine(), u"smoves Bob 2"_s} << QStringList{u"review <- smoves Bob 2"_s}
        << 0;
    QTest::newRow("a typed move is no request: the list after it still goes to its board")
        << QStringList{u"typed: e4"_s, u"moves 30 > board 30"_s} << QStringList{u"list 30"_s}
        << QStringList{u"board 30 <- list 30"_s} << 0;

    // Other replies.
    QTest::newRow("the seek ads answered by the prompt alone")
        << QStringList{u"sought"_s, u"moves 30 > board 30"_s}
        << QStringList{u"no ads"_s, u"list 30"_s}
        << QStringList{u"seek graph <- 0 ads"_s, u"board 30 <- list 30"_s} << 0;
    QTest::newRow("an unanswered history does not take the seek ads")
        << QStringList{u"history Bob"_s, u"sought"_s} << QStringList{u"seek ads"_s}
        << QStringList{u"unanswered: history Bob"_s, u"seek graph <- 2 ads"_s} << 0;
    QTest::newRow("a game list's refusal, then a new game's list")
        << QStringList{u"history zzz"_s, u"moves 30 > board 30"_s}
        << QStringList{u"There is no player matching the name zzz."_s, u"list 30"_s}
        << QStringList{u"game lists <- 0 rows: There is no player matching the name zzz."_s,
                       u"board 30 <- list 30"_s}
        << 0;

    // Twelve games observed at once.
    const QList<int> games{16, 21, 5, 33, 8, 40, 12, 27, 3, 44, 19, 30};
    QStringList twelve;
    for (int g : games)
        twelve << u"moves %1 > board %1"_s.arg(g);
    auto answered = [](const QList<int> &order, bool glued) {
        QStringList replies;
        for (int g : order)
            replies << (glued ? u"glued list %1"_s : u"list %1"_s).arg(g);
        return replies;
    };
    auto delivered = [](const QList<int> &order) {
        QStringList d;
        for (int g : order)
            d << u"board %1 <- list %1"_s.arg(g);
        return d;
    };
    QList<int> shuffled{30, 3, 21, 44, 16, 12, 5, 40, 19, 8, 33, 27};
    QTest::newRow("twelve games answered in order")
        << twelve << answered(games, false) << delivered(games) << 0;
    QTest::newRow("twelve games answered in order, each right after a prompt")
        << twelve << answered(games, true) << delivered(games) << 0;
    QTest::newRow("twelve games answered out of order")
        << twelve << answered(shuffled, false) << delivered(shuffled) << 0;
    QTest::newRow("twelve games answered out of order, each right after a prompt")
        << twelve << answered(shuffled, true) << delivered(shuffled) << 0;
    QStringList withRefusal = answered(games, true);
    withRefusal[3] = u"There is no such game."_s;
    QStringList refusedDelivered = delivered(games);
    refusedDelivered[3] = u"board 33 <- refused: There is no such game."_s;
    QTest::newRow("twelve games in order, the fourth ended meanwhile")
        << twelve << withRefusal << refusedDelivered << 0;
}

void TestRequests::eachReplyToItsOwnRequest()
{
    checkReplies();
}

// A lasker-line server's real replies: refusals in its own words, an abbreviated name answered
// with the full one, untitled lists, "sought" answered by the prompt alone.
void TestRequests::laskerReplies_data()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<QStringList>("replies");
    QTest::addColumn<QStringList>("delivered");
    QTest::addColumn<int>("pending");
    const QString list = u"lasker: smoves alice 0"_s;
    QTest::newRow("no such player, then a review")
        << QStringList{u"smoves zzz 1 > save one.pgn"_s, u"smoves alice 0 > review"_s}
        << QStringList{u"lasker: smoves zzz 1"_s, list}
        << QStringList{u"save to one.pgn <- refused: There is no player matching that name."_s,
                       u"review <- "_s + list}
        << 0;
    QTest::newRow("no games in history, then a Save PGN")
        << QStringList{u"smoves judy 1 > review"_s, u"smoves alice 0 > save two.pgn"_s}
        << QStringList{u"lasker: smoves judy 1"_s, list}
        << QStringList{u"review <- refused: No games in history for judy."_s,
                       u"save to two.pgn <- "_s + list}
        << 0;
    QTest::newRow("no such history game, then a review")
        << QStringList{u"smoves alice 99 > save one.pgn"_s, u"smoves alice 0 > review"_s}
        << QStringList{u"lasker: smoves alice 99"_s, list}
        << QStringList{u"save to one.pgn <- refused: There is no history game 99 for alice."_s,
                       u"review <- "_s + list}
        << 0;
    QTest::newRow("an abbreviated name refused under the full one")
        << QStringList{u"smoves al 1 > save one.pgn"_s, u"smoves alice 0 > save two.pgn"_s}
        << QStringList{u"lasker: smoves al 1"_s, list}
        << QStringList{u"save to one.pgn <- refused: There is no history game 1 for alice."_s,
                       u"save to two.pgn <- "_s + list}
        << 0;
    QTest::newRow("a typed smoves refused, then a window's list")
        << QStringList{u"typed: smoves zzz 1"_s, u"smoves alice 0 > save one.pgn"_s}
        << QStringList{u"lasker: smoves zzz 1"_s, list}
        << QStringList{u"save to one.pgn <- "_s + list} << 0;
    QTest::newRow("a typed moves refused, then a review")
        << QStringList{u"typed: moves 99"_s, u"smoves alice 0 > review"_s}
        << QStringList{u"lasker: moves 99"_s, list} << QStringList{u"review <- "_s + list} << 0;
    QTest::newRow("the seek ads answered by the prompt alone, then a review")
        << QStringList{u"sought"_s, u"smoves alice 0 > review"_s}
        << QStringList{u"lasker: sought"_s, list}
        << QStringList{u"seek graph <- 0 ads"_s, u"review <- "_s + list} << 0;
    QTest::newRow("an unanswered seek poll, then a history read from its title")
        << QStringList{u"sought"_s, u"history alice"_s} << QStringList{u"lasker: history alice"_s}
        << QStringList{u"unanswered: sought"_s, u"game lists <- 1 rows"_s} << 0;
    QTest::newRow("the seek ads answered by the prompt alone after a board line, then a review")
        << QStringList{u"sought"_s, u"smoves alice 0 > review"_s}
        << QStringList{boardLine(), u"lasker: sought"_s, list}
        << QStringList{u"seek graph <- 0 ads"_s, u"review <- "_s + list} << 0;
    QTest::newRow("a refused request after a list, each in turn")
        << QStringList{u"smoves alice 0 > review"_s, u"smoves bob 5 > save one.pgn"_s}
        << QStringList{list, u"lasker: smoves bob  5"_s}
        << QStringList{u"review <- "_s + list,
                       u"save to one.pgn <- refused: There is no history game 5 for bob."_s}
        << 0;
}

void TestRequests::laskerReplies()
{
    checkReplies();
}

void TestRequests::checkReplies()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, delivered);
    QFETCH(int, pending);
    // The contents each list has when read alone.
    QStringList expected;
    for (const QString &d : delivered) {
        const QString reply = d.section(u" <- "_s, 1);
        const bool list = reply.startsWith(u"list ") || reply.startsWith(u"glued list ")
                          || reply.startsWith(u"smoves ") || reply.startsWith(u"lasker: ");
        expected << (list ? d.section(u" <- "_s, 0, 0) + u" <- "_s + contentsOf(reply) : d);
    }
    // What the console shows whole: the answer to a typed "sought", and every titled list that
    // went to no board or file.
    QStringList consoleShows;
    if (requests.contains(u"typed: sought"_s))
        consoleShows << u"2 ads displayed."_s;
    for (const QString &r : replies) {
        if (!r.startsWith(u"list ") && !r.startsWith(u"glued list "))
            continue;
        const QString game = r.section(u' ', -1);
        if (!delivered.contains(u"board %1 <- list %1"_s.arg(game))
            && !delivered.contains(u"board %1 <- glued list %1"_s.arg(game)))
            consoleShows << u"Movelist for game "_s + game + u':';
    }
    // All replies in one arrival (0), each in its own (-1), and cut into batches of three lines.
    // In Verbose Mode too, where the console shows every line and the replies are still read.
    for (const int way : {0, 1, 2, 3, 4, 5}) {
        const int batchLines = std::array{0, -1, 3}[size_t(way % 3)];
        const bool verbose = way >= 3;
        Session t;
        t.c.verbose = verbose;
        for (const QString &r : requests)
            t.ask(r);
        if (batchLines < 0) {
            for (const QString &r : replies)
                t.arrive(replyText(r), 0);
        } else {
            QString text;
            for (const QString &r : replies)
                text += replyText(r);
            t.arrive(text, batchLines);
        }
        // The way of arrival heads both lists, so that a failure names it.
        const QString named =
            u"batches of %1 lines%2"_s.arg(batchLines).arg(verbose ? u", verbose"_s : QString());
        QCOMPARE(QStringList{named} + t.delivered, QStringList{named} + expected);
        QCOMPARE(t.s.requests.pending().size(), pending);
        QCOMPARE(t.s.awaiting(ReplyKind::Moves), t.s.requests.movesPending());
        QCOMPARE(t.s.awaiting(ReplyKind::Sought), t.s.requests.windowPending(ReplyKind::Sought));
        // A refusal stays in the console, in the server's words; so does whatever answered a
        // typed command or nobody's request.
        for (const QString &r : replies) {
            if (!r.contains(u"list") && !r.startsWith(u"smoves") && !r.endsWith(u" ads")
                && !r.startsWith(u"lasker: ") && !r.startsWith(u"<12> "))
                QVERIFY2(t.console.contains(r), qPrintable(t.console));
        }
        // The game lists window's listing stays out of the console, its title too.
        if (!verbose && !delivered.filter(u"game lists <- "_s).isEmpty())
            QVERIFY2(!t.console.contains(u"History for"_s), qPrintable(t.console));
        for (const QString &shown : consoleShows)
            QVERIFY2(t.console.contains(shown), qPrintable(shown + u" not in: "_s + t.console));
    }
}

QTEST_APPLESS_MAIN(TestRequests)
#include "tst_requests.moc"
