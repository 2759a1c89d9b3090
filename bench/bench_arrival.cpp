// Input-road throughput: a flood of board lines and prompts, cut into TCP-sized pieces, through
// the arrival buffer's decisions and batches. Prints lines per second for a few piece sizes.

#include <cstdio>

#include <QElapsedTimer>

#include "session/logic/arrivalbuffer.h"

using namespace Qt::StringLiterals;

// Every fourth board line (i = 3, 7, 11, …) is followed by a prompt, so the 200,000 lines carry
// 50,000 prompts and some pieces end mid-line, some on a prompt.
int main()
{
    const QByteArray board = "<12> rnbqkbnr pppp-ppp -------- ----p--- ------P- -----P-- PPPPP--P "
                             "RNBQKBNR B 6 1 1 1 1 0 107 gbtami ggbtami 1 5 0 39 39 297338 300000 "
                             "2 P/g2-g4 (0:02.662) g4 0 1 296\n\r";
    constexpr int kLines = 200000;
    QByteArray stream;
    for (int i = 0; i < kLines; ++i) {
        stream += board;
        if (i % 4 == 3)
            stream += "fics% ";
    }

    // 536 and 1460 are the usual TCP segment payloads; 64 and 16384 bracket them with very small
    // and very large reads.
    for (const qsizetype piece : {64, 536, 1460, 16384}) {
        ArrivalBuffer buffer;
        qsizetype lines = 0;
        QElapsedTimer clock;
        clock.start();
        for (qsizetype at = 0; at < stream.size(); at += piece) {
            // The last piece is cut short by std::min so the slice never runs past the stream's
            // end.
            buffer.append(QByteArrayView(stream).sliced(at, std::min(piece, stream.size() - at)));
            // While decide answers Wait nothing is drained: partial lines stay in the buffer and
            // join the next piece.
            if (buffer.decide(u"fics% "_s) != ArrivalBuffer::Decision::Wait)
                buffer.drain(false, [&lines](QStringList &batch) { lines += batch.size(); });
        }
        // After the last piece, drain is called once more with true so lines still held at the
        // stream's end are counted too.
        buffer.drain(true, [&lines](QStringList &batch) { lines += batch.size(); });
        // At least 1 ns keeps the rates below from dividing by zero.
        const double seconds = std::max<qint64>(clock.nsecsElapsed(), 1) / 1e9;
        std::printf("%6lld-byte pieces: %lld lines in %.3f s, %.0f lines/s, %.1f MB/s\n",
                    static_cast<long long>(piece), static_cast<long long>(lines), seconds,
                    lines / seconds, stream.size() / seconds / 1e6);
    }
    return 0;
}
