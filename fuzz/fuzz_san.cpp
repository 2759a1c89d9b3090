// Move texts as move lists and PGN files hold them: every word of the input is resolved as a
// SAN move and, when it names one, made on the position, from the initial position or from a
// board line the input starts with.

#include "board/logic/boardstate.h"
#include "board/logic/san.h"
#include "fuzz/fuzzinput.h"
#include "session/logic/style12.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromLatin1(QByteArrayView(data, qsizetype(size)));
    Style12Rec rec;
    parseStyle12(BoardState::initialLine(), rec);
    if (text.startsWith(u"<12> "))
        parseStyle12(QStringView(text).first(std::max<qsizetype>(0, text.indexOf(u'\n'))), rec);
    moverules::Position pos = moverules::positionFromStyle12(rec);

    qsizetype plies = 0;
    for (QStringView word : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts)) {
        word = word.trimmed();
        moverules::Move move;
        if (san::zdeAnn(pos, word, move)) {
            fuzz::check(move.to >= 0 && move.to < 64);
            fuzz::check(move.from == pieces::kInHand || (move.from >= 0 && move.from < 64));
        }
        if (san::playSan(pos, word))
            ++plies;
        // A replay stops with the move list: 200 moves each side.
        if (plies >= 2 * BoardState::kLastMove)
            break;
    }
    return 0;
}
