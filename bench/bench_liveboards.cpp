// Streams board lines of several games at once, with prompts and chatter between them, through
// the main window's input road (socket arrival, buffer, dispatcher) into real board windows on
// the offscreen platform, and prints how many lines a second get through. Then it times one
// live position update of a board on its own, over the same kind of lines.
#include <algorithm>
#include <array>
#include <cstdio>
#include <random>
#include <utility>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "bench/benchclient.h"
#include "board/frmchessboard.h"
#include "tests/support/gamelines.h"

namespace {

constexpr int kGames = 6;

// Games of random moves: any piece of the side to move goes to any square that is empty or
// holds an opponent's piece other than the king; a game ends after its number of half-moves
// and the next one starts on the same board.
class RandomGames
{
public:
    explicit RandomGames(int firstGame)
        : m_firstGame(firstGame)
    {
        for (int i = 0; i < kGames; ++i)
            restart(i);
    }

    // The next server text for game slot i: a board line, or a game end and the next start.
    QString next(int i)
    {
        Slot &slot = m_slots[size_t(i)];
        if (!slot.started) {
            slot.started = true;
            return slot.game.start();
        }
        if (slot.plies == 0) {
            const QString end = QStringLiteral("{Game %1 (GuestAAAA vs. GuestBBBB) Game aborted} *")
                                    .arg(slot.number);
            restart(i);
            return end;
        }
        --slot.plies;
        return randomMove(slot.game);
    }

private:
    struct Slot
    {
        GameLines game{0, 0};
        int number = 0;
        int plies = 0;
        bool started = false;
    };

    void restart(int i)
    {
        Slot &slot = m_slots[size_t(i)];
        slot.number = m_firstGame + m_count++ * kGames + i;
        slot.game = GameLines(slot.number, 0, 5);
        slot.plies = std::uniform_int_distribution<int>(60, 160)(m_random);
        slot.started = false;
    }

    QString randomMove(GameLines &game)
    {
        const QString board = game.board();
        const bool white = game.whiteToMove();
        auto own = [white](QChar c) {
            return c != u'-' && c.isUpper() == white;
        };
        std::uniform_int_distribution<int> any(0, 63);
        for (;;) {
            const int from = any(m_random);
            const int to = any(m_random);
            const QChar piece = board[from];
            const QChar target = board[to];
            if (from == to || !own(piece) || own(target) || target.toLower() == u'k')
                continue;
            const QString squares = name(from) + name(to);
            const QChar letter = piece.toUpper();
            const QString capture = target == u'-' ? QString() : QStringLiteral("x");
            const QString pretty =
                letter == u'P'
                    ? (capture.isEmpty() ? name(to) : name(from).left(1) + capture + name(to))
                    : letter + capture + name(to);
            return game.play(squares, pretty, std::uniform_int_distribution<int>(0, 3)(m_random));
        }
    }

    static QString name(int sq) { return QChar(u'a' + sq % 8) + QString::number(sq / 8 + 1); }

    int m_firstGame;
    int m_count = 0;
    std::array<Slot, kGames> m_slots;
    std::mt19937 m_random{12345};
};

QString chatter(int i)
{
    switch (i % 4) {
    case 0:
        return QStringLiteral("bob(1834) tells you: message number %1 for you").arg(i);
    case 1:
        return QStringLiteral("carol(50): channel chatter number %1 with a few words").arg(i);
    case 2:
        return QStringLiteral("eve(C)(2100)[12] kibitzes: thinking about move %1").arg(i);
    default:
        return QStringLiteral("Notification: dave%1 has arrived.").arg(i);
    }
}

// The server's answer to "moves" for a game that has just begun.
QString moveList(int game)
{
    return QStringLiteral("Movelist for game %1:\n\r\n\r"
                          "GuestAAAA (1500) vs. GuestBBBB (1500) --- Mon Dec 14, 12:00 UTC 2026\n\r"
                          "Unrated blitz match, initial time: 5 minutes, increment: 0 seconds.\n\r"
                          "\n\rMove  GuestAAAA               GuestBBBB\n\r"
                          "----  ---------------------   ---------------------\n\r"
                          "      {Still in progress} *\n\r")
        .arg(game);
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int boardLines = argc > 1 ? QByteArray(argv[1]).toInt() : 20000;

    BenchClient client;
    modChess &mod = client.mod;
    fakes::Socket &socket = client.socket();

    // The input road: each message of the server arrives on its own and ends with the prompt,
    // as the server sends them; a tell or channel line comes before every third board line.
    RandomGames games(1);
    int lines = 0;
    int sent = 0;
    auto arrive = [&](const QString &message) {
        socket.serverSends(
            (QStringLiteral("\n\r") + message + QStringLiteral("fics% ")).toLatin1());
        lines += int(message.count(u'\n')) + 1;
    };
    QElapsedTimer all;
    all.start();
    for (int i = 0; sent < boardLines; ++i) {
        if (i % 3 == 0)
            arrive(chatter(i) + QStringLiteral("\n\r"));
        const QString next = games.next(i % kGames);
        if (next.startsWith(u"<12>")) {
            arrive(next);
            ++sent;
        } else {
            arrive(next + QStringLiteral("\n\r"));
        }
        // A new game asks for its move list, and the server answers.
        for (const QString &command : std::exchange(socket.sent, {})) {
            if (command.startsWith(u"moves "))
                arrive(moveList(command.mid(6).toInt()));
        }
    }
    const double seconds = double(all.nsecsElapsed()) / 1e9;
    const int boards = int(mod.windowsOf<frmChessBoard>().size());

    // One update on its own: the same kind of lines, routed, then zSetPosition timed alone.
    for (frmChessBoard *board : mod.windowsOf<frmChessBoard>())
        board->zEndParms();
    RandomGames timed(1000);
    QList<qint64> times;
    times.reserve(boardLines);
    for (int i = 0; times.size() < boardLines; ++i) {
        const QString next = timed.next(i % kGames);
        if (!next.startsWith(u"<12>")) {
            const int game = next.mid(6, next.indexOf(u' ', 6) - 6).toInt();
            if (frmChessBoard *board = mod.zFindGameBoard(game))
                board->zEndParms();
            continue;
        }
        if (!mod.zRouteStyle12(next, true))
            continue;
        frmChessBoard *board = mod.zFindGameBoard(mod.gStyle12.GameNumber);
        QElapsedTimer one;
        one.start();
        board->zSetPosition(false);
        times << one.nsecsElapsed();
        if (mod.gNewGame)
            board->zExitMove();
    }
    qint64 sum = 0;
    for (qint64 t : times)
        sum += t;
    std::sort(times.begin(), times.end());
    auto micro = [](qint64 ns) {
        return double(ns) / 1000;
    };

    QTextStream out(stdout);
    out << "board lines: " << sent << " of " << kGames << " games at once, on " << boards
        << " board windows\n"
        << "server lines in all (with prompts and chatter): " << lines << "\n"
        << "lines per second: " << qRound(lines / seconds) << "\n"
        << "board lines per second: " << qRound(sent / seconds) << "\n"
        << "zSetPosition calls timed: " << times.size() << "\n"
        << "zSetPosition mean: " << micro(sum / std::max<qsizetype>(times.size(), 1)) << " us\n"
        << "zSetPosition median: " << micro(times.at(times.size() / 2)) << " us\n"
        << "zSetPosition 99th percentile: " << micro(times.at(times.size() * 99 / 100)) << " us\n"
        << "zSetPosition worst: " << micro(times.last()) << " us\n";
    return 0;
}
