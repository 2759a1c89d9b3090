/*
 * Converts between piece codes and board letters, and between square numbers and names such as
 * "e4". Both letter conversions index one table by the code's magnitude, and the letter's case
 * gives the colour.
 */
#include "board/logic/pieces.h"

#include <QString>

namespace pieces {

namespace {
constexpr char16_t kLetters[] = u"-KQRBNP";
}

int fromLetter(QChar letter)
{
    for (int code = King; code <= Pawn; ++code) {
        if (letter == QChar(kLetters[code]))
            return code;
        // Upper case is tried first, so 'K' gives 1 and 'k' gives -1.
        if (letter == QChar(kLetters[code]).toLower())
            return -code;
    }
    return Empty;
}

QChar toLetter(int piece)
{
    if (piece == Empty || piece > Pawn || piece < -Pawn)
        return u'-';
    const QChar letter(kLetters[piece > 0 ? piece : -piece]);
    return piece > 0 ? letter : letter.toLower();
}

int squareFromName(QStringView name)
{
    if (name.size() != 2)
        return -1;
    const int file = name[0].unicode() - u'a';
    const int rank = name[1].unicode() - u'1';
    if (file < 0 || file > 7 || rank < 0 || rank > 7)
        return -1;
    // For "e4": file 4 and rank 3 give square 3 * 8 + 4 = 28.
    return square(file, rank);
}

QString squareName(int sq)
{
    if (!onBoard(sq))
        return {};
    const QChar name[] = {QChar(u'a' + fileOf(sq)), QChar(u'1' + rankOf(sq))};
    return QString(name, 2);
}

} // namespace pieces
