// Board lines: each line of the input is parsed as a style-12 line and, when it is one, taken
// into a board the way a live game's positions are.

#include "board/logic/holdings.h"
#include "fuzz/boardroad.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Board board;
    Style12Rec rec;
    Holdings holdings;
    bool first = true;
    for (const QString &line : fuzz::latin1Lines(QByteArrayView(data, qsizetype(size)))) {
        parseHoldings(line, holdings);
        Style12Fields fields;
        if (splitStyle12(line, fields))
            board.state.zStyle12(line);
        if (!parseStyle12(line, rec))
            continue;
        fuzz::check(rec.Board.size() == 64);
        board.take(rec, first);
        first = false;
    }
    return 0;
}
