#include <memory>

#include <QTest>

#include "session/logic/arrivalbuffer.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/gamerouter.h"
#include "session/logic/linedispatch.h"
#include "session/logic/listings.h"
#include "session/logic/movelist.h"
#include "tests/support/movelistlines.h"

using namespace Qt::StringLiterals;

// Which board a board line goes to, and where each move list asked for goes: the server's
// replies, refusals among them, read through the dispatcher as the client reads them.
class TestGameRouter : public QObject
{
    Q_OBJECT
private slots:
    void boardLineRoutes_data();
    void boardLineRoutes();
    void droppedGamesAreSaidOnce();
    void replyLines_data();
    void replyLines();
    void listEndFindsItsRequest_data();
    void listEndFindsItsRequest();
    void eachReplyToItsOwnRequest_data();
    void eachReplyToItsOwnRequest();
};

namespace {

// Boards as "game:relation" in load order.
GameRouter::Boards boardsOf(const QStringList &boards)
{
    GameRouter::Boards views;
    for (const QString &b : boards)
        views.append({b.section(u':', 0, 0).toInt(), b.section(u':', 1, 1).toInt()});
    return views;
}

QString describe(const GameRouter::LineRoute &route)
{
    switch (route.action) {
    case GameRouter::LineRoute::Action::Board:
        return u"board %1%2"_s.arg(route.board).arg(route.newGame ? u", new game"_s : QString());
    case GameRouter::LineRoute::Action::NewBoard:
        return route.newGame ? u"new board, new game"_s : u"new board"_s;
    case GameRouter::LineRoute::Action::Drop:
        return route.report ? u"dropped, said"_s : u"dropped"_s;
    }
    return {};
}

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

// A request as zGetMoves makes it once its command is sent, given as "command > target" with
// the target as "review", "save FILE" or "board N".
void ask(GameRouter &router, const QString &request)
{
    const qsizetype to = request.indexOf(u" > "_s);
    const QStringView target = QStringView(request).sliced(to + 3);
    MovesTarget t = MovesTarget::board(target.sliced(qMin<qsizetype>(6, target.size())).toInt());
    if (target == u"review")
        t = MovesTarget::review();
    else if (target.startsWith(u"save "))
        t = MovesTarget::saveTo(target.sliced(5).toString());
    router.movesRequested(request.left(to), t);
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
    } else {
        text = reply + u"\n\r"_s;
    }
    return text + u"fics% "_s;
}

// One session's reading of server text: the dispatcher with the parsers of the move lists and of
// the seek graph's listing installed, as the main window has them.
struct Session
{
    std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    SharedState &s = *state;
    LineDispatcher d{s};
    ListingParsers listings{s, {}};
    DispatchContext c;
    ArrivalBuffer arrival;
    // Each list that ended, with where it goes: "TARGET <- CONTENTS" or
    // "TARGET <- refused: WORDS".
    QStringList delivered;
    QString console;

    Session()
    {
        s.gPrompt = u"fics% "_s;
        d.setListingParser(ReplyKind::Moves, [this](LineBatch &batch, qsizetype i) {
            return zMovesLines(batch, i, s.gMoveList);
        });
        d.setListingParser(ReplyKind::Sought, [this](LineBatch &batch, qsizetype i) {
            return listings.soughtReply(batch, i);
        });
    }

    // A move list asked for, or "sought": the seek graph's poll.
    void ask(const QString &request)
    {
        if (request == u"sought") {
            s.setAwaiting(ReplyKind::Sought, true);
            return;
        }
        ::ask(s.gameRouter, request);
        s.setAwaiting(ReplyKind::Moves, true);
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
            if (e.kind != DispatchEffect::ListingDone || e.number != int(ReplyKind::Moves))
                continue;
            delivered << describe(e.movesTarget) + u" <- "_s
                             + (e.moves ? contents(*e.moves) : u"refused: "_s + e.text);
        }
    }
};

// What the list of a reply holds when it is read alone.
QString contentsOf(const QString &reply)
{
    Session alone;
    alone.ask(u"smoves x 1 > review"_s);
    alone.arrive(replyText(reply), 0);
    return alone.delivered.value(0).section(u" <- "_s, 1);
}

} // namespace

void TestGameRouter::boardLineRoutes_data()
{
    QTest::addColumn<QStringList>("boards"); // "game:relation" in load order
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("route");
    QStringList full;
    for (int g = 1; g <= GameRouter::kMaxBoards; ++g)
        full << u"%1:0"_s.arg(g);
    const QStringList oneShort = full.mid(1);

    QTest::newRow("a game on a board goes to that board")
        << QStringList{u"0:-100"_s, u"7:1"_s} << 7 << u"board 1"_s;
    QTest::newRow("a new game takes the first board without a server game")
        << QStringList{u"7:1"_s, u"0:-100"_s, u"0:-100"_s} << 9 << u"board 1, new game"_s;
    QTest::newRow("a board showing a file's game has no server game")
        << QStringList{u"7:1"_s, u"0:1"_s} << 9 << u"board 1, new game"_s;
    QTest::newRow("an idle board that showed the game takes it as new")
        << QStringList{u"0:-100"_s} << 7 << u"board 0, new game"_s;
    QTest::newRow("every board busy: a new board")
        << QStringList{u"7:1"_s} << 9 << u"new board, new game"_s;
    QTest::newRow("no board at all: a new board") << QStringList{} << 9 << u"new board, new game"_s;
    QTest::newRow("one board short of the bound: a new board")
        << oneShort << 65 << u"new board, new game"_s;
    QTest::newRow("every board taken: dropped and said") << full << 65 << u"dropped, said"_s;
    QTest::newRow("every board taken: a game on one still goes to it")
        << full << 64 << u"board 63"_s;
}

void TestGameRouter::boardLineRoutes()
{
    QFETCH(QStringList, boards);
    QFETCH(int, game);
    QFETCH(QString, route);
    GameRouter router;
    QCOMPARE(describe(router.routeBoardLine(game, boardsOf(boards))), route);
}

// A server that sends lines of ever new games while every board is taken: each game is said
// once, however often its lines come, until a board closes; the record of games said is bounded.
void TestGameRouter::droppedGamesAreSaidOnce()
{
    QStringList full;
    for (int g = 1; g <= GameRouter::kMaxBoards; ++g)
        full << u"%1:0"_s.arg(g);
    const GameRouter::Boards boards = boardsOf(full);
    GameRouter router;
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped, said"_s);
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped"_s);
    QCOMPARE(describe(router.routeBoardLine(66, boards)), u"dropped, said"_s);
    router.boardClosed();
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped, said"_s);

    int said = 0;
    for (int g = 100; g < 100000; ++g)
        said += router.routeBoardLine(g, boards).report ? 1 : 0;
    QVERIFY(said < 4 * GameRouter::kMaxBoards);
    QVERIFY(said > 0);
}

void TestGameRouter::replyLines_data()
{
    // Pending: "moves 14 > board 14", "smoves Alpah 3 > review", "smoves alp 4 > save a.pgn".
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("read");
    QTest::newRow("a title") << u"Movelist for game 14:\r\n"_s << u"title"_s;
    QTest::newRow("a title right after two prompts")
        << u"fics% fics% Movelist for game 14:\r\n"_s << u"title"_s;
    QTest::newRow("a title's words in a tell")
        << u"Bob tells you: Movelist for game 14:\r\n"_s << u"other"_s;
    QTest::newRow("no such game ends the oldest request")
        << u"There is no such game.\r\n"_s << u"board 14 refused: There is no such game."_s;
    QTest::newRow("no such game right after the prompt")
        << u"fics% There is no such game.\r\n"_s << u"board 14 refused: There is no such game."_s;
    QTest::newRow("no such game with more after it")
        << u"There is no such game. Try again\r\n"_s << u"other"_s;
    QTest::newRow("no player: the request naming that player")
        << u"There is no player matching the name Alpah.\r\n"_s
        << u"review refused: There is no player matching the name Alpah."_s;
    QTest::newRow("no player, named in another case")
        << u"There is no player matching the name alpah."_s
        << u"review refused: There is no player matching the name alpah."_s;
    QTest::newRow("no history games of the full handle of an abbreviation")
        << u"Alpha has no history games.\r\n"_s
        << u"save to a.pgn refused: Alpha has no history games."_s;
    QTest::newRow("no player no request names")
        << u"There is no player matching the name Bob.\r\n"_s << u"other"_s;
    QTest::newRow("no history games in someone's text")
        << u"Carl says: Alpha has no history games.\r\n"_s << u"other"_s;
}

void TestGameRouter::replyLines()
{
    QFETCH(QString, line);
    QFETCH(QString, read);
    GameRouter router;
    for (const QString &r :
         {u"moves 14 > board 14"_s, u"smoves Alpah 3 > review"_s, u"smoves alp 4 > save a.pgn"_s})
        ask(router, r);
    const QString prompt = u"fics% "_s;
    QString seen = u"other"_s;
    if (router.replyTitle(line, prompt))
        seen = u"title"_s;
    else if (const auto refused = router.replyRefusal(line, prompt))
        seen = describe(refused->target) + u" refused: "_s + refused->words;
    QCOMPARE(seen, read);
    QCOMPARE(router.movesRequests().size(), read.contains(u"refused") ? 2 : 3);
}

void TestGameRouter::listEndFindsItsRequest_data()
{
    QTest::addColumn<QStringList>("requests"); // "command > target", in the order sent
    QTest::addColumn<int>("named"); // the game the reply's title names; 0: none
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("left"); // requests still awaited
    const QStringList four{u"moves 918 > board 918"_s, u"moves 924 > board 924"_s,
                           u"moves 930 > board 930"_s, u"moves 944 > board 944"_s};
    QTest::newRow("the first of four, in order") << four << 918 << u"board 918"_s << 3;
    QTest::newRow("the last of four, out of order") << four << 944 << u"board 944"_s << 3;
    QTest::newRow("a review names no game: its own target")
        << QStringList{u"moves 918 > board 918"_s, u"smoves bob 3 > review"_s} << 0 << u"review"_s
        << 1;
    QTest::newRow("an examined game's list with a title answers the request without a name")
        << QStringList{u"smoves bob 3 > board 33"_s} << 33 << u"board 33"_s << 0;
    QTest::newRow("a reply without a title answers the oldest request")
        << QStringList{u"moves 918 > board 918"_s, u"moves 924 > board 924"_s} << 0
        << u"board 918"_s << 1;
    QTest::newRow("a game nobody asked for goes to its own board, not to another")
        << QStringList{u"moves 918 > board 918"_s} << 950 << u"board 950"_s << 1;
    QTest::newRow("nothing asked: nowhere, not where an earlier request said")
        << QStringList{} << 0 << u"nowhere"_s << 0;
}

void TestGameRouter::listEndFindsItsRequest()
{
    QFETCH(QStringList, requests);
    QFETCH(int, named);
    QFETCH(QString, target);
    QFETCH(int, left);
    GameRouter router;
    for (const QString &r : requests)
        ask(router, r);
    if (named > 0)
        QVERIFY(router.replyTitle(u"Movelist for game %1:\r\n"_s.arg(named), u"fics% "_s));
    QCOMPARE(describe(router.listEnded()), target);
    QCOMPARE(router.movesRequests().size(), left);
}

void TestGameRouter::eachReplyToItsOwnRequest_data()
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
    QTest::newRow("a list cut short leaves nothing in the next one")
        << QStringList{u"moves 16 > board 16"_s, u"moves 21 > board 21"_s}
        << QStringList{u"cut list 16"_s, u"list 21"_s} << QStringList{u"board 21 <- list 21"_s}
        << 1;
    QTest::newRow("a titled list nobody asked for goes to its game's board, not another")
        << QStringList{u"moves 6 > board 6"_s} << QStringList{u"list 30"_s, u"list 6"_s}
        << QStringList{u"board 30 <- list 30"_s, u"board 6 <- list 6"_s} << 0;
    QTest::newRow("titled and untitled replies in turn")
        << QStringList{u"moves 21 > board 21"_s, u"smoves Bob 2 > review"_s,
                       u"moves 22 > board 22"_s, u"smoves Carl 7 > save c.pgn"_s}
        << QStringList{u"list 21"_s, u"smoves Bob 2"_s, u"list 22"_s, u"smoves Carl 7"_s}
        << QStringList{u"board 21 <- list 21"_s, u"review <- smoves Bob 2"_s,
                       u"board 22 <- list 22"_s, u"save to c.pgn <- smoves Carl 7"_s}
        << 0;
    QTest::newRow("a stored game's list titled with the server's own number")
        << QStringList{u"moves 21 > board 21"_s, u"smoves Bob 2 > review"_s}
        << QStringList{u"list 21"_s, u"smoves Bob 2 as 87"_s}
        << QStringList{u"board 21 <- list 21"_s, u"review <- smoves Bob 2 as 87"_s} << 0;
    QTest::newRow("the seek ads, then no such game right after their prompt, then a list")
        << QStringList{u"sought"_s, u"moves 6 > board 6"_s, u"moves 14 > board 14"_s}
        << QStringList{u"seek ads"_s, u"There is no such game."_s, u"list 14"_s}
        << QStringList{u"board 6 <- refused: There is no such game."_s, u"board 14 <- list 14"_s}
        << 0;
    QTest::newRow("the seek ads, then a titled list right after their prompt")
        << QStringList{u"sought"_s, u"moves 6 > board 6"_s}
        << QStringList{u"seek ads"_s, u"glued list 6"_s} << QStringList{u"board 6 <- list 6"_s}
        << 0;
    QTest::newRow("a titled list after a review's asked for goes to its own board")
        << QStringList{u"smoves Bob 2 > review"_s, u"moves 21 > board 21"_s}
        << QStringList{u"smoves Bob 2"_s, u"list 21"_s}
        << QStringList{u"review <- smoves Bob 2"_s, u"board 21 <- list 21"_s} << 0;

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

void TestGameRouter::eachReplyToItsOwnRequest()
{
    QFETCH(QStringList, requests);
    QFETCH(QStringList, replies);
    QFETCH(QStringList, delivered);
    QFETCH(int, pending);
    // The contents each list has when read alone.
    QStringList expected;
    for (const QString &d : delivered) {
        const QString reply = d.section(u" <- "_s, 1);
        expected << d.section(u" <- "_s, 0, 0) + u" <- "_s
                        + (reply.startsWith(u"refused: ") ? reply : contentsOf(reply));
    }
    // All replies in one arrival (0), each in its own (-1), and cut into batches of three lines.
    for (const int batchLines : {0, -1, 3}) {
        Session t;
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
        const QString way = u"batches of %1 lines"_s.arg(batchLines);
        QCOMPARE(QStringList{way} + t.delivered, QStringList{way} + expected);
        QCOMPARE(t.s.gameRouter.movesRequests().size(), pending);
        QCOMPARE(t.s.awaiting(ReplyKind::Moves), pending > 0);
        QVERIFY(!t.s.awaiting(ReplyKind::Sought));
        // A refusal stays in the console, in the server's words.
        for (const QString &r : replies) {
            if (!r.contains(u"list") && !r.startsWith(u"smoves") && r != u"seek ads")
                QVERIFY2(t.console.contains(r), qPrintable(t.console));
        }
    }
}

QTEST_APPLESS_MAIN(TestGameRouter)
#include "tst_gamerouter.moc"
