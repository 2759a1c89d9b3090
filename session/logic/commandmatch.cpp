#include "session/logic/commandmatch.h"

namespace {

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.sliced(begin, end - begin);
}

} // namespace

bool zMatchCommand(QString &line, QStringView cmd, int minLen)
{
    const qsizetype blank = line.indexOf(u' ');
    const qsizetype wordLength = blank < 0 ? line.size() : blank;
    if (wordLength < minLen || wordLength > cmd.size())
        return false;
    if (QStringView(line).first(wordLength).toString().toLower() != cmd.first(wordLength))
        return false;
    line = blank < 0 ? QString() : line.sliced(blank + 1);
    return true;
}

bool zStartsWith(QStringView a, QStringView b)
{
    return trimBlanks(b).startsWith(trimBlanks(a), Qt::CaseInsensitive);
}
