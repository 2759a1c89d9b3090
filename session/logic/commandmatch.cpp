#include "session/logic/commandmatch.h"

bool zMatchCommand(QString &line, const QString &cmd, int minLen)
{
    const qsizetype blank = line.indexOf(u' ');
    const qsizetype wordLength = blank < 0 ? line.size() : blank;
    if (wordLength < minLen || wordLength > cmd.size())
        return false;
    if (QStringView(line)
            .left(wordLength)
            .compare(QStringView(cmd).left(wordLength), Qt::CaseInsensitive)
        != 0)
        return false;
    line = blank < 0 ? QString() : line.mid(blank + 1);
    return true;
}
