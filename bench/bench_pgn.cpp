// Reading PGN files: indexing a 100-game file and replaying every one of its games; indexing a
// 50 MB file of 100,000 games, of which only the first hundred are kept and listed while the
// rest are only counted; and choosing a game whose movetext is one line of 100 MB, which reading
// stops at its bound, so that it costs little time and memory.
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "board/logic/pgnreader.h"
#include "board/logic/replay.h"

using namespace Qt::StringLiterals;

namespace {

// A legal game of 40 moves: castling both ways, en passant, then knights going to and fro.
QByteArray gameText(int n)
{
    QByteArray text =
        "[Event \"Bench\"]\n[Site \"Here\"]\n[Date \"2026.12.14\"]\n[Round \""
        + QByteArray::number(n) + "\"]\n[White \"White " + QByteArray::number(n)
        + "\"]\n[Black \"Black\"]\n[Result \"*\"]\n\n"
          "1. e4 Nf6 2. e5 d5 3. exd6 cxd6 4. Nf3 Nc6 5. Bc4 e6 6. O-O Qc7 7. d4 Bd7 8. Nc3\n"
          "O-O-O ";
    for (int m = 9; m <= 40; ++m) {
        text += m % 2 ? QByteArray::number(m) + ". Ng5 Nb8 " : QByteArray::number(m) + ". Nf3 Nc6 ";
        if (m % 6 == 0)
            text += '\n';
    }
    return text + "*\n\n";
}

QString writeFile(const QTemporaryDir &dir, const QString &name, int games)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray chunk;
    for (int n = 1; n <= games; ++n) {
        chunk += gameText(n);
        if (chunk.size() > (1 << 20)) {
            file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk);
    return path;
}

// One game whose movetext is a single line of about 100 MB: knights going to and fro, move
// numbers counting on far past any real game.
QString writeHugeGame(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"huge.pgn"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("[Event \"Huge\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]\n\n");
    QByteArray chunk;
    qint64 written = 0;
    for (int m = 1; written < 100 * 1024 * 1024; ++m) {
        chunk += QByteArray::number(m) + (m % 2 ? ". Nf3 Nf6 " : ". Ng1 Ng8 ");
        if (chunk.size() > (1 << 20)) {
            written += file.write(chunk);
            chunk.clear();
        }
    }
    file.write(chunk + "*\n");
    return path;
}

// The process's peak resident memory so far, in MiB.
long peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace

int main()
{
    QTextStream out(stdout);
    QTemporaryDir dir;

    // First, while the process is small: the peak memory it reaches is the huge game's.
    const QString huge = writeHugeGame(dir);
    if (huge.isEmpty())
        return 1;
    const long peakBefore = peakMiB();
    QElapsedTimer hugeTimer;
    hugeTimer.start();
    pgnreader::Index hugeIndex;
    pgnreader::indexFile(huge, hugeIndex);
    const double hugeIndexMs = hugeTimer.nsecsElapsed() / 1e6;
    hugeTimer.restart();
    QString hugeText;
    bool cut = false;
    pgnreader::readGameMovetext(huge, hugeIndex.records[1].startLine, hugeText, &cut);
    const pgnreader::Moves hugeMoves = pgnreader::parseMovetext(hugeText);
    BoardState hugeState;
    PlayState hugePlay;
    const int hugePlies =
        replay::replayGame(hugeState, hugePlay, pgnreader::halfMoves(hugeMoves)).plies;
    const double hugeReadMs = hugeTimer.nsecsElapsed() / 1e6;
    out << "a game of one " << QFile(huge).size() / (1024 * 1024) << " MB line: indexed in "
        << hugeIndexMs << " ms; read, parsed and replayed in " << hugeReadMs << " ms ("
        << hugeText.size() / 1024 << " Ki characters kept, " << (cut ? "cut" : "whole") << ", "
        << hugePlies << " half-moves, stopped at \"" << hugeMoves.stopToken << "\"); peak memory "
        << peakBefore << " -> " << peakMiB() << " MiB\n";

    const QString small = writeFile(dir, u"hundred.pgn"_s, 100);
    const QString big = writeFile(dir, u"big.pgn"_s, 100000);
    if (small.isEmpty() || big.isEmpty())
        return 1;

    constexpr int kRounds = 20;
    QElapsedTimer timer;
    timer.start();
    pgnreader::Index index;
    for (int i = 0; i < kRounds; ++i)
        pgnreader::indexFile(small, index);
    const double indexMs = timer.nsecsElapsed() / 1e6 / kRounds;

    BoardState state;
    PlayState play;
    timer.restart();
    int plies = 0;
    for (int n = 1; n <= index.count; ++n) {
        QString text;
        pgnreader::readGameMovetext(small, index.records[size_t(n)].startLine, text);
        const pgnreader::Moves moves = pgnreader::parseMovetext(text);
        plies += replay::replayGame(state, play, pgnreader::halfMoves(moves)).plies;
    }
    const double replayMs = timer.nsecsElapsed() / 1e6;

    QFile file(big);
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    timer.restart();
    pgnreader::LineReader reader(file);
    pgnreader::Index bigIndex;
    pgnreader::indexGames(reader, bigIndex);
    const double bigMs = timer.nsecsElapsed() / 1e6;

    out << "index of a 100-game file (" << QFile(small).size() / 1024 << " KiB): " << indexMs
        << " ms\n"
        << "reading and replaying its 100 games (" << plies << " half-moves): " << replayMs
        << " ms\n"
        << "index of a " << file.size() / (1024 * 1024)
        << " MB file of 100000 games: " << bigIndex.count << " games listed and " << bigIndex.total
        << " counted in " << bigMs << " ms, " << reader.bytesRead() / 1024 << " KiB read\n";
    return plies == 100 * 80 && bigIndex.count == 100 && bigIndex.total == 100000 && cut
                   && hugePlies == 400
               ? 0
               : 1;
}
