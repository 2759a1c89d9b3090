/*
 * Splits the text into fields in one pass; afterComma records whether the last field ended at a
 * comma, so that "a,\n" or a final "a," still yields an empty second field.
 */
#include "session/logic/positionfile.h"

namespace {

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

} // namespace

QStringList positionFileFields(QStringView text)
{
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype i = 0;
    // A comma promises a field even when the line then ends.
    bool afterComma = false;
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && isLineEnd(text[i])) {
            if (afterComma)
                fields << QString();
            afterComma = false;
            ++i;
            continue;
        }
        if (i >= n) {
            if (afterComma)
                fields << QString();
            break;
        }
        QString field;
        if (text[i] == u'"') {
            // An unclosed quote takes the rest of the text as the field: "\"ab" gives "ab".
            const qsizetype close = text.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? n : close;
            field = text.mid(i + 1, end - i - 1).toString();
            i = close < 0 ? n : close + 1;
            // Whatever follows the closing quote up to the separator is not part of the text.
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
        } else {
            const qsizetype start = i;
            while (i < n && text[i] != u',' && !isLineEnd(text[i]))
                ++i;
            // Leading blanks were already skipped, and trimming drops the trailing ones before a
            // separator: "a  ,b" gives "a" then "b".
            field = text.mid(start, i - start).trimmed().toString();
        }
        fields << field;
        // A line end is left in place for the next round, which consumes it without adding a
        // field.
        afterComma = i < n && text[i] == u',';
        if (afterComma)
            ++i;
    }
    return fields;
}
