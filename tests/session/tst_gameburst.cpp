#include <algorithm>
#include <cstdlib>
#include <numeric>

#include <QApplication>
#include <QPalette>
#include <QRandomGenerator>
#include <QTimer>

#include "board/clockticker.h"
#include "board/logic/clocks.h"
#include "board/logic/movelistload.h"
#include "board/logic/moverules.h"
#include "board/logic/pieces.h"
#include "session/logic/style12.h"
#include "tests/support/gamelines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Twelve observed games joined at once, over and over: their board lines arrive together, the
// client asks for the twelve move lists, the server answers in order while the games go on, and
// the text comes in writes cut at varied places. Every board must end with its own caption, its
// own whole game in its list and the position, clocks and move label of its newest board line.
class TestGameBurst : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void burst_data();
    void burst();
};

namespace {

constexpr int kGames = 12;
// A new session (and new boards) every so many runs; in between, the boards of the ended games
// take the next run's games.
constexpr int kRunsPerSession = 16;

const QString kStartSquares = u"RNBQKBNRPPPPPPPP"_s + QString(32, u'-') + u"pppppppprnbqkbnr"_s;

// ---------------------------------------------------------------------------------------------
// Random legal games

struct HalfMove
{
    QString squares;
    QString pretty;
    int seconds = 0;
};

// The moves the side to move may make, by the movement rules and leaving its king safe. Castling,
// en passant and promotion are left out (the board-line helper writes none of them); with
// firstOnly the search stops at the first move found.
QList<moverules::Move> legalMoves(const moverules::Position &pos, bool firstOnly = false)
{
    QList<moverules::Move> moves;
    const int side = pos.sideToMove;
    for (int from = 0; from < 64; ++from) {
        const int piece = pos.board[size_t(from)];
        if (piece == 0 || (piece > 0) != (side > 0))
            continue;
        const int kind = std::abs(piece);
        for (int to = 0; to < 64; ++to) {
            if (!moverules::zMoveLegal(pos, from, to))
                continue;
            const int fileStep = pieces::fileOf(to) - pieces::fileOf(from);
            const int rank = pieces::rankOf(to);
            if (kind == pieces::King && std::abs(fileStep) == 2)
                continue;
            if (kind == pieces::Pawn
                && ((fileStep != 0 && pos.board[size_t(to)] == 0) || rank == 0 || rank == 7))
                continue;
            moverules::Position after = pos;
            moverules::makeMove(after, {from, to, 0, 0});
            if (moverules::zKingInCheck(after, -side))
                continue;
            moves.append({from, to, 0, 0});
            if (firstOnly)
                return moves;
        }
    }
    return moves;
}

// The move in algebraic notation, as the server writes it.
QString sanOf(const moverules::Position &pos, const moverules::Move &move,
              const QList<moverules::Move> &legal)
{
    const int piece = pos.board[size_t(move.from)];
    const bool capture = pos.board[size_t(move.to)] != 0;
    const QString target = pieces::squareName(move.to);
    QString text;
    if (std::abs(piece) == pieces::Pawn) {
        if (capture)
            text = pieces::squareName(move.from).left(1) + u'x';
        text += target;
    } else {
        text = u"KQRBN"_s.at(std::abs(piece) - 1);
        bool other = false;
        bool sameFile = false;
        bool sameRank = false;
        for (const moverules::Move &m : legal) {
            if (m.to != move.to || m.from == move.from || pos.board[size_t(m.from)] != piece)
                continue;
            other = true;
            sameFile = sameFile || pieces::fileOf(m.from) == pieces::fileOf(move.from);
            sameRank = sameRank || pieces::rankOf(m.from) == pieces::rankOf(move.from);
        }
        const QString from = pieces::squareName(move.from);
        if (other)
            text += !sameFile ? from.left(1) : !sameRank ? from.mid(1) : from;
        if (capture)
            text += u'x';
        text += target;
    }
    moverules::Position after = pos;
    moverules::makeMove(after, move);
    if (moverules::zKingInCheck(after, pos.sideToMove))
        text += u'+';
    return text;
}

// A game of up to plies half-moves; a move that would leave the other side without a move is
// passed over, and the game is shorter when no other is left.
QList<HalfMove> randomGame(QRandomGenerator &rng, int plies)
{
    moverules::Position pos;
    for (int sq = 0; sq < 64; ++sq)
        pos.board[size_t(sq)] = pieces::fromLetter(kStartSquares.at(sq));
    QList<HalfMove> game;
    while (game.size() < plies) {
        QList<moverules::Move> legal = legalMoves(pos);
        const QList<moverules::Move> all = legal;
        bool played = false;
        while (!legal.isEmpty() && !played) {
            const moverules::Move move = legal.takeAt(rng.bounded(int(legal.size())));
            moverules::Position after = pos;
            moverules::makeMove(after, move);
            if (legalMoves(after, true).isEmpty())
                continue;
            game.append({pieces::squareName(move.from) + pieces::squareName(move.to),
                         sanOf(pos, move, all), rng.bounded(4)});
            pos = after;
            played = true;
        }
        if (!played)
            break;
    }
    return game;
}

QString randomName(QRandomGenerator &rng)
{
    static const QStringList syllables = {u"tu"_s,  u"qui"_s, u"mar"_s, u"lo"_s,  u"gri"_s,
                                          u"ba"_s,  u"zen"_s, u"ko"_s,  u"vel"_s, u"ra"_s,
                                          u"dim"_s, u"os"_s,  u"pe"_s,  u"nu"_s,  u"shi"_s};
    QString name;
    const int count = 2 + rng.bounded(3);
    for (int i = 0; i < count; ++i)
        name += syllables.at(rng.bounded(int(syllables.size())));
    name[0] = name[0].toUpper();
    return name;
}

// ---------------------------------------------------------------------------------------------
// One run's games and the server's text

struct Game
{
    movelistlines::Game listed; // number, players, ratings, match line
    QList<HalfMove> moves; // every half-move of the run
    int joined = 0; // half-moves played before the first board line
    int inList = 0; // half-moves the server's list holds
    QStringList lines; // the board line after each half-move from `joined` on
    QString finalSquares;

    int plies() const { return int(moves.size()); }
    QString line(int ply) const { return lines.at(ply - joined); }
    QString caption() const
    {
        return listed.white + u" ("_s + listed.whiteElo + u") vs. "_s + listed.black + u" ("_s
               + listed.blackElo + u") - Observing"_s;
    }
};

QList<Game> makeGames(QRandomGenerator &rng)
{
    QList<int> numbers;
    QStringList names;
    while (numbers.size() < kGames) {
        const int n = 1 + rng.bounded(999);
        if (!numbers.contains(n))
            numbers.append(n);
    }
    while (names.size() < 2 * kGames) {
        const QString name = randomName(rng);
        if (!names.contains(name))
            names.append(name);
    }
    QList<Game> games;
    for (int i = 0; i < kGames; ++i) {
        Game g;
        const int minutes = 2 + rng.bounded(29);
        g.listed.number = numbers.at(i);
        g.listed.white = names.at(2 * i);
        g.listed.black = names.at(2 * i + 1);
        g.listed.whiteElo = QString::number(1000 + rng.bounded(1400));
        g.listed.blackElo = QString::number(1000 + rng.bounded(1400));
        g.listed.match =
            u"Rated blitz match, initial time: %1 minutes, increment: 0 seconds."_s.arg(minutes);
        g.joined = rng.bounded(50);
        g.moves = randomGame(rng, g.joined + rng.bounded(15));
        g.joined = std::min(g.joined, g.plies());
        g.inList = g.joined + rng.bounded(g.plies() - g.joined + 1);
        GameLines lines(g.listed.number, 0, minutes, g.listed.white, g.listed.black);
        if (g.joined == 0)
            g.lines << lines.start();
        for (int k = 0; k < g.plies(); ++k) {
            const HalfMove &m = g.moves.at(k);
            const QString line = lines.play(m.squares, m.pretty, m.seconds);
            if (k + 1 >= g.joined)
                g.lines << line;
        }
        g.finalSquares = lines.board();
        games << g;
    }
    return games;
}

// The server's text of a run as one stream, with what the writes must respect: a list is sent
// only once its request has come, and the place after each whole board line and its prompt.
struct Script
{
    QByteArray bytes;
    qsizetype firstLinesEnd = 0; // the twelve first board lines end here
    QList<QPair<qsizetype, int>> listStarts; // where each list's title starts, and its game
    QList<QPair<qsizetype, int>> boardLineEnds; // after a board line and its prompt, and its game
};

// The stream of a run: the games' first board lines together in the given order (which is the
// order of the requests and so of the lists), then the lists in that order, with board lines of
// the games' further moves before, between and inside them. A game's board lines that its list
// holds come before the list, the others after its title.
Script makeScript(QRandomGenerator &rng, const QList<Game> &games, const QList<int> &order)
{
    Script s;
    const QByteArray prompt = "fics% ";
    QList<int> next(kGames); // the next half-move whose board line is due, by game
    QList<bool> listed(kGames, false); // its list has started
    auto boardEvent = [&](int i) {
        const Game &g = games.at(i);
        s.bytes += "\n\r" + g.line(next[i]).toLatin1() + prompt;
        s.boardLineEnds.append({s.bytes.size(), i});
        ++next[i];
    };
    // A board line may come once the one before it came, and one that the list does not hold
    // only once the list has started.
    auto due = [&](int i) {
        const Game &g = games.at(i);
        return next[i] <= g.plies() && (next[i] <= g.inList || listed[i]);
    };
    // A game whose next board line may come, at random; -1 when none.
    auto pickDue = [&] {
        QList<int> ready;
        for (int i = 0; i < kGames; ++i) {
            if (due(i))
                ready << i;
        }
        return ready.isEmpty() ? -1 : ready.at(rng.bounded(int(ready.size())));
    };
    auto someMoves = [&](int most) {
        const int count = rng.bounded(most + 1);
        for (int n = 0, i = pickDue(); n < count && i >= 0; ++n, i = pickDue())
            boardEvent(i);
    };

    for (int i : order) {
        next[i] = games.at(i).joined;
        boardEvent(i);
    }
    s.firstLinesEnd = s.bytes.size();
    for (int i : order) {
        const Game &g = games.at(i);
        someMoves(6);
        while (next[i] <= g.inList) {
            boardEvent(i);
            someMoves(1);
        }
        QStringList moves;
        for (int k = 0; k < g.inList; ++k)
            moves << g.moves.at(k).pretty;
        const QByteArray list = movelistlines::listing(g.listed, moves).toLatin1();
        s.listStarts.append({s.bytes.size() + 2, i});
        listed[i] = true;
        // Board lines may come inside the list, between two of its lines after the title and
        // before the result line.
        QList<qsizetype> cuts;
        for (qsizetype at = list.indexOf("\n\r", 2); at >= 0; at = list.indexOf("\n\r", at + 2))
            cuts << at + 2;
        cuts = cuts.mid(0, cuts.size() - 2); // not after the result line
        qsizetype from = 0;
        if (!cuts.isEmpty() && rng.bounded(2) == 0) {
            const qsizetype cut = cuts.at(rng.bounded(int(cuts.size())));
            s.bytes += list.first(cut);
            from = cut;
            const int count = 1 + rng.bounded(3);
            for (int n = 0, j = pickDue(); n < count && j >= 0; ++n, j = pickDue()) {
                s.bytes += games.at(j).line(next[j]).toLatin1(); // no prompt inside a list
                ++next[j];
            }
        }
        s.bytes += list.sliced(from) + prompt;
    }
    for (bool left = true; left;) {
        left = false;
        for (int i = 0; i < kGames; ++i)
            left = left || due(i);
        someMoves(4);
    }
    return s;
}

// How the stream is cut into writes.
enum class Cutting
{
    WholeEvents, // at the end of a board line or a list, one to six of them per write
    AnywhereSmall, // at any byte, writes of 1 to 400 bytes
    AnywhereLarge, // at any byte, writes of 200 to 12000 bytes
    Mixed, // each write chosen from the three above
};

QList<qsizetype> cutPoints(QRandomGenerator &rng, const Script &s, Cutting cutting)
{
    QList<qsizetype> eventEnds{s.firstLinesEnd};
    for (const auto &[end, game] : s.boardLineEnds)
        eventEnds << end;
    for (qsizetype at = s.bytes.indexOf("fics% "); at >= 0; at = s.bytes.indexOf("fics% ", at + 1))
        eventEnds << at + 6;
    std::sort(eventEnds.begin(), eventEnds.end());
    eventEnds.erase(std::unique(eventEnds.begin(), eventEnds.end()), eventEnds.end());

    QList<qsizetype> cuts;
    qsizetype at = 0;
    const qsizetype end = s.bytes.size();
    while (at < end) {
        Cutting how = cutting;
        if (how == Cutting::Mixed)
            how = Cutting(rng.bounded(3));
        qsizetype next = end;
        if (how == Cutting::WholeEvents) {
            auto it = std::upper_bound(eventEnds.cbegin(), eventEnds.cend(), at);
            it += std::min<qsizetype>(rng.bounded(6), eventEnds.cend() - it - 1);
            next = it == eventEnds.cend() ? end : *it;
        } else if (how == Cutting::AnywhereSmall) {
            next = at + 1 + rng.bounded(400);
        } else {
            next = at + 200 + rng.bounded(11800);
        }
        // The first board lines end a write, and come in one write in half the runs: the lists
        // wait for the requests they bring.
        if (at == 0 && rng.bounded(2) == 0)
            next = s.firstLinesEnd;
        if (at < s.firstLinesEnd)
            next = std::min(next, s.firstLinesEnd);
        at = std::min(next, end);
        cuts << at;
    }
    return cuts;
}

// Runs the event loop until done() holds, waking for each event (and at least every 20 ms)
// rather than sleeping between looks; false when ms pass first.
bool waitUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    QTimer wake;
    wake.start(20);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QString labelOf(const Game &g)
{
    const int plies = g.plies();
    if (plies == 0)
        return {};
    const QString move = g.moves.last().pretty;
    return plies % 2 == 1 ? u"%1. %2"_s.arg((plies + 1) / 2).arg(move)
                          : u"%1.. %2"_s.arg(plies / 2).arg(move);
}

// What a board shows that differs from its game's end; empty when all is right. mostTicks is how
// many seconds the clock of the side to move may have counted since its last board line came.
QStringList differences(frmChessBoard *b, const Game &g, int mostTicks)
{
    QStringList out;
    auto differ = [&out](const QString &what, const QString &seen, const QString &wanted) {
        if (seen != wanted)
            out << u"%1: \"%2\", not \"%3\""_s.arg(what, seen, wanted);
    };
    differ(u"caption"_s, b->windowTitle(), g.caption());
    const int plies = g.plies();
    for (int k = 1; k <= plies + 2; ++k) {
        const QString wanted = k <= plies ? g.moves.at(k - 1).pretty : QString();
        const int row = (k + 1) / 2;
        const int colour = (k + 1) % 2;
        differ(u"list cell of half-move %1"_s.arg(k), b->grdMoves->text(row, colour + 1), wanted);
        differ(u"move text of half-move %1"_s.arg(k), b->boardState().moveText(row, colour),
               wanted);
    }
    QStringList own;
    for (const HalfMove &m : g.moves)
        own << m.pretty;
    differ(u"stored game"_s, movelistload::halfMoves(b->boardState().movesRec).join(u' '),
           own.join(u' '));
    differ(u"stored players"_s,
           b->boardState().movesRec.White + u" - "_s + b->boardState().movesRec.Black,
           g.listed.white + u" - "_s + g.listed.black);

    QString squares;
    for (int sq = 0; sq < 64; ++sq) {
        const int piece = b->boardState().board()[size_t(sq)];
        squares += piece == pieces::Empty ? QChar(u'-') : pieces::toLetter(piece);
    }
    differ(u"squares"_s, squares, g.finalSquares);
    differ(u"move label"_s, b->lblMove->text(), labelOf(g));

    Style12Rec last;
    parseStyle12(g.line(plies), last);
    const int toMove = last.SideFlag != 0 ? 1 : 0;
    const int waiting = 1 - toMove;
    const int clocks[2] = {last.WhiteClock, last.BlackClock};
    differ(u"clock of the side not to move"_s, b->lblTime[size_t(waiting)]->text(),
           BoardClocks::zTimeFix(clocks[waiting]) + u' ');
    const QString running = b->lblTime[size_t(toMove)]->text();
    bool fits = false;
    for (int t = 0; t <= mostTicks && !fits; ++t)
        fits = running == BoardClocks::zTimeFix(clocks[toMove] - t) + u' ';
    if (!fits) {
        out << u"clock of the side to move: \"%1\", not %2 or up to %3 s less"_s
                   .arg(running, BoardClocks::zTimeFix(clocks[toMove]))
                   .arg(mostTicks);
    }
    const QColor idle = QApplication::palette().color(QPalette::Button);
    if (b->lblTime[size_t(toMove)]->shade() == idle || b->lblTime[size_t(waiting)]->shade() != idle)
        out << u"the clock shaded as running is not the side to move's"_s;
    return out;
}

QtMessageHandler previousMessageHandler = nullptr;

} // namespace

void TestGameBurst::initTestCase()
{
    // A new game raises its board, and the offscreen platform says at each raise that it can't:
    // thousands of lines that would bury what a failure says.
    previousMessageHandler = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (!text.contains(u"does not support raise()"_s))
                previousMessageHandler(type, context, text);
        });
}

void TestGameBurst::burst_data()
{
    QTest::addColumn<int>("cutting");
    QTest::addColumn<quint32>("firstSeed");
    QTest::addColumn<int>("runs");
    QTest::newRow("writes of whole board lines and lists")
        << int(Cutting::WholeEvents) << 1000u << 80;
    QTest::newRow("small writes cut anywhere, also inside lines")
        << int(Cutting::AnywhereSmall) << 2000u << 80;
    QTest::newRow("large writes cut anywhere") << int(Cutting::AnywhereLarge) << 3000u << 80;
    QTest::newRow("each write cut its own way") << int(Cutting::Mixed) << 4000u << 80;
}

void TestGameBurst::burst()
{
    QFETCH(int, cutting);
    QFETCH(quint32, firstSeed);
    QFETCH(int, runs);
    // QUORV_BURST_SEED replays the one run a failure names.
    bool single = false;
    const quint32 only = qEnvironmentVariable("QUORV_BURST_SEED").toUInt(&single);
    if (single) {
        if (only < firstSeed || only >= firstSeed + quint32(runs))
            QSKIP("the seed asked for belongs to another row");
        runs = 1;
    }

    qint64 now = 0; // the boards' clocks run on this virtual time
    std::unique_ptr<ServerSession> s;
    for (int run = 0; run < runs; ++run) {
        const quint32 seed = single ? only : firstSeed + quint32(run);
        const QByteArray where = "seed " + QByteArray::number(seed) + ": ";
        if (!s || (seed - firstSeed) % kRunsPerSession == 0) {
            s.reset();
            s = std::make_unique<ServerSession>();
            QVERIFY(s->startSession());
            s->client.mod.clockTicker().setClock([&now] { return now; });
            // A piece of a line waits the program's full second for its rest: a write cut
            // inside a line is followed by its rest at once, but a slow machine (the
            // sanitizers, a loaded build) can pause longer than the fixture's tenth of it.
            s->client.mod.timings.promptQuietMs = Timings().promptQuietMs;
        }
        modChess &mod = s->client.mod;
        ScriptedServer &server = s->server;
        ClockTicker &ticker = mod.clockTicker();
        QRandomGenerator rng(seed);
        const QList<Game> games = makeGames(rng);
        QList<int> order(kGames);
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), rng);
        const Script script = makeScript(rng, games, order);
        const QList<qsizetype> cuts = cutPoints(rng, script, Cutting(cutting));
        server.clearReceived();

        QList<qint64> lastLineAt(kGames, 0); // virtual time each game's newest line was written
        qsizetype written = 0;
        qsizetype listsAsked = 0;
        qsizetype linesWritten = 0;
        for (const qsizetype cut : cuts) {
            // The server answers a request once it has come.
            while (listsAsked < script.listStarts.size()
                   && script.listStarts.at(listsAsked).first < cut) {
                const QString ask =
                    u"moves "_s
                    + QString::number(
                        games.at(script.listStarts.at(listsAsked).second).listed.number);
                QVERIFY2(waitUntil([&] { return server.received().contains(ask); }, 10000),
                         (where + "the client never asked " + ask.toLatin1()).constData());
                ++listsAsked;
            }
            now += rng.bounded(1200);
            ticker.wake();
            server.send(script.bytes.sliced(written, cut - written));
            written = cut;
            int lastGame = -1;
            while (linesWritten < script.boardLineEnds.size()
                   && script.boardLineEnds.at(linesWritten).first <= cut) {
                lastGame = script.boardLineEnds.at(linesWritten).second;
                lastLineAt[lastGame] = now;
                ++linesWritten;
            }
            // Then at once, after a turn of the event loop, or once the client has shown the
            // board line the write ended with.
            const int pause = rng.bounded(3);
            if (pause == 1) {
                QCoreApplication::processEvents();
            } else if (pause == 2 && lastGame >= 0 && linesWritten > 0
                       && script.boardLineEnds.at(linesWritten - 1).first == cut) {
                Style12Rec shown;
                // The newest line of that game so far: its moves are counted by what was written.
                const QByteArray upTo = script.bytes.first(cut);
                const qsizetype at =
                    upTo.lastIndexOf(" " + QByteArray::number(games.at(lastGame).listed.number)
                                     + " " + games.at(lastGame).listed.white.toLatin1() + " ");
                const qsizetype start = upTo.lastIndexOf("<12>", at);
                const qsizetype end = upTo.indexOf('\n', start);
                QVERIFY(parseStyle12(QString::fromLatin1(end < 0 ? upTo.sliced(start)
                                                                 : upTo.sliced(start, end - start)),
                                     shown));
                const int number = shown.GameNumber;
                QVERIFY2(waitUntil(
                             [&] {
                                 frmChessBoard *b = mod.zFindGameBoard(number);
                                 return b && b->boardState().boardRec.MoveNumber == shown.MoveNumber
                                        && b->boardState().boardRec.SideFlag == shown.SideFlag;
                             },
                             10000),
                         (where + "a board line was never shown").constData());
            }
        }

        // Every list taken and every game at its newest line.
        const bool settled = waitUntil(
            [&] {
                if (mod.awaiting(ReplyKind::Moves) || mod.requests.movesPending())
                    return false;
                for (const Game &g : games) {
                    frmChessBoard *b = mod.zFindGameBoard(g.listed.number);
                    Style12Rec last;
                    parseStyle12(g.line(g.plies()), last);
                    if (!b || b->boardState().boardRec.MoveNumber != last.MoveNumber
                        || b->boardState().boardRec.SideFlag != last.SideFlag)
                        return false;
                }
                return true;
            },
            20000);
        QStringList wanted;
        for (int i : order)
            wanted << u"moves "_s + QString::number(games.at(i).listed.number);
        QVERIFY2(server.received() == wanted,
                 (where + "asked " + server.received().join(u", "_s).toLatin1()).constData());
        QVERIFY2(settled, (where + "the lists or the board lines were not all taken").constData());
        for (int i = 0; i < kGames; ++i) {
            const Game &g = games.at(i);
            frmChessBoard *b = mod.zFindGameBoard(g.listed.number);
            // A second at each change of second since the line came, and a game's very first
            // look counts at once.
            const int mostTicks = int((now - lastLineAt[i]) / 1000) + 2;
            const QStringList wrong = differences(b, g, mostTicks);
            QVERIFY2(wrong.isEmpty(), (where + "game " + QByteArray::number(g.listed.number) + ": "
                                       + wrong.join(u"; "_s).toLatin1())
                                          .constData());
        }

        // The games end; their boards take the next run's games.
        QString ends;
        for (const Game &g : games) {
            ends += u"\n\r{Game %1 (%2 vs. %3) %3 resigns} 1-0\n\r"_s.arg(g.listed.number)
                        .arg(g.listed.white, g.listed.black);
        }
        s->send(ends);
        QVERIFY2(waitUntil(
                     [&] {
                         for (frmChessBoard *b : mod.windowsOf<frmChessBoard>()) {
                             if (b->xMyRel() != u"-100"_s)
                                 return false;
                         }
                         return true;
                     },
                     10000),
                 (where + "the games did not end").constData());
    }
}

QTEST_MAIN(TestGameBurst)
#include "tst_gameburst.moc"
