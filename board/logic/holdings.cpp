#include "board/logic/holdings.h"

namespace {

// The kind index of a piece letter, -1 for any other character.
int kindOf(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'q':
        return 0;
    case u'r':
        return 1;
    case u'b':
        return 2;
    case u'n':
        return 3;
    case u'p':
        return 4;
    default:
        return -1;
    }
}

// Counts the run of piece letters after the bracket at open and returns the bracketed text.
QString readSide(QStringView line, qsizetype open, std::array<int, Holdings::kKinds> &count)
{
    count.fill(0);
    if (open < 0)
        return {};
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        const int kind = kindOf(line[i]);
        if (kind < 0)
            break;
        ++count[size_t(kind)];
    }
    const qsizetype close = line.indexOf(u']', open);
    return line.mid(open, close < 0 ? -1 : close - open + 1).toString();
}

} // namespace

bool parseHoldings(QStringView line, Holdings &holdings)
{
    const qsizetype first = line.indexOf(u'[');
    if (first < 0)
        return false;
    const qsizetype second = line.indexOf(u'[', first + 1);
    holdings.label[0] = readSide(line, first, holdings.count[0]);
    holdings.label[1] = readSide(line, second, holdings.count[1]);
    return true;
}
