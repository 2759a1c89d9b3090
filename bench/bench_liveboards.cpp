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
#include "bench/workload.h"
#include "board/frmchessboard.h"

using namespace Qt::StringLiterals;

constexpr int kGames = 6;
using workload::chatter;
using workload::moveList;
using workload::RandomGames;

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
        socket.serverSends((u"\n\r"_s + message + u"fics% "_s).toLatin1());
        lines += int(message.count(u'\n')) + 1;
    };
    QElapsedTimer all;
    all.start();
    for (int i = 0; sent < boardLines; ++i) {
        if (i % 3 == 0)
            arrive(chatter(i) + u"\n\r"_s);
        const QString next = games.next(i % kGames);
        if (next.startsWith(u"<12>")) {
            arrive(next);
            ++sent;
        } else {
            arrive(next + u"\n\r"_s);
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
