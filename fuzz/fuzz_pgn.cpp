// PGN files: the input is a file, read the way a board reads one: its games indexed by their
// tag pairs, then one game chosen, its movetext read and parsed, and its moves replayed from the
// start position. The file arrives in pieces of a few bytes, so that every line end and
// byte-order mark falls across the reader's refills somewhere.

#include <QIODevice>

#include "board/logic/boardstate.h"
#include "board/logic/pgnreader.h"
#include "board/logic/replay.h"
#include "fuzz/fuzzinput.h"

namespace {

// A file that hands out at most `step` bytes per read.
class TrickleFile : public QIODevice
{
public:
    TrickleFile(QByteArrayView bytes, qint64 step)
        : m_bytes(bytes)
        , m_step(step)
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = std::min({maxSize, m_step, qint64(m_bytes.size())});
        std::copy_n(m_bytes.data(), n, data);
        m_bytes = m_bytes.sliced(qsizetype(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArrayView m_bytes;
    qint64 m_step;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Input in(data, size);
    // The first byte sizes the pieces, the second chooses the game.
    const qint64 step = 1 + in.byte() % 64;
    const unsigned choice = in.byte();

    pgnreader::Index index;
    {
        TrickleFile file(in.rest(), step);
        pgnreader::LineReader reader(file);
        pgnreader::indexGames(reader, index);
    }
    fuzz::check(index.count >= 0 && index.count <= pgnreader::Index::kMaxGames);
    fuzz::check(index.total >= index.count
                && (index.total == index.count || index.count == pgnreader::Index::kMaxGames));

    // A file without games is read from its top: any text can stand after a game's tags.
    const qint64 startLine =
        index.count == 0 ? 0 : index.records[size_t(1 + choice % unsigned(index.count))].startLine;
    TrickleFile file(in.rest(), step);
    pgnreader::LineReader reader(file);
    pgnreader::skipToLine(reader, startLine);
    bool cut = false;
    const QString movetext = pgnreader::readMovetext(reader, &cut);
    fuzz::check(movetext.size() <= pgnreader::kMaxMovetext);
    const pgnreader::Moves moves = pgnreader::parseMovetext(movetext);
    fuzz::check(moves.lastMoveNo >= 0 && moves.lastMoveNo <= pgnreader::Moves::kLastMove);
    const QStringList halfMoves = pgnreader::halfMoves(moves);

    BoardState state;
    PlayState play;
    const replay::Result played = replay::replayGame(state, play, halfMoves);
    fuzz::check(played.plies <= halfMoves.size());
    return 0;
}
