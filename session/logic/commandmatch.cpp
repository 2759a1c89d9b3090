/*
 * Matches typed commands by abbreviation and compares texts by their start.
 */
#include "session/logic/commandmatch.h"

#include "session/logic/textnum.h"

using textnum::trimBlanks;

bool zMatchCommand(QString &line, QStringView cmd, int minLen)
{
    const qsizetype blank = line.indexOf(u' ');
    const qsizetype wordLength = blank < 0 ? line.size() : blank;
    if (wordLength < minLen || wordLength > cmd.size())
        return false;
    // Only the line is lowered, so cmd must be lower-case to match: "HEL me" against "help"
    // compares "hel" and leaves "me".
    if (QStringView(line).first(wordLength).toString().toLower() != cmd.first(wordLength))
        return false;
    line = blank < 0 ? QString() : line.sliced(blank + 1);
    return true;
}

bool zStartsWith(QStringView a, QStringView b)
{
    return trimBlanks(b).startsWith(trimBlanks(a), Qt::CaseInsensitive);
}
