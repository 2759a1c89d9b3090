// Pushes a large mixed transcript through the main window's input road (socket arrival, buffer,
// dispatcher, console) on the offscreen platform and prints how fast it goes, and whether the
// console costs more when it is long.
#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include "bench/benchclient.h"

namespace {

// One of a handful of kinds of server line, numbered so no two are alike.
QByteArray serverLine(int i)
{
    const QByteArray n = QByteArray::number(i);
    switch (i % 8) {
    case 0:
        return "bob(1834) tells you: message number " + n + " for you";
    case 1:
        return "alice shouts: line " + n + " of a shout to everybody on the server";
    case 2:
        return "carol(50): channel chatter number " + n + " with a few more words";
    case 3:
        return "Notification: dave" + n + " has arrived.";
    case 4:
        return "fics% ";
    case 5:
        return "eve(C)(2100)[12] kibitzes: thinking about move " + n;
    case 6:
        return "frank(*)(TM)(1500)(1): a tournament announcement " + n;
    default:
        return "Game " + n + ": gina moves: e4";
    }
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int total = argc > 1 ? QByteArray(argv[1]).toInt() : 100000;
    const int chunkLines = 50; // lines per socket arrival

    BenchClient client;
    fakes::Socket &socket = client.socket();

    QList<qint64> perChunk;
    QElapsedTimer all;
    all.start();
    for (int start = 0; start < total; start += chunkLines) {
        QByteArray chunk;
        for (int i = start; i < std::min(total, start + chunkLines); ++i)
            chunk += serverLine(i) + "\n\r";
        chunk += "fics% ";
        QElapsedTimer one;
        one.start();
        socket.serverSends(chunk);
        perChunk << one.nsecsElapsed();
    }
    const double seconds = double(all.nsecsElapsed()) / 1e9;
    const int chunksPer10k = 10000 / chunkLines;
    auto sum = [&](qsizetype from) {
        qint64 s = 0;
        for (qsizetype i = from; i < from + chunksPer10k && i < perChunk.size(); ++i)
            s += perChunk.at(i);
        return double(s) / 1e6;
    };
    const double first = sum(0);
    const double last = sum(perChunk.size() - chunksPer10k);
    QTextStream out(stdout);
    out << "lines: " << total << "\n"
        << "lines per second: " << qRound(total / seconds) << "\n"
        << "first 10,000 lines: " << first << " ms\n"
        << "last 10,000 lines: " << last << " ms\n"
        << "last / first: " << (first > 0 ? last / first : 0) << "\n";
    return 0;
}
