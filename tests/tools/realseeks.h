#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "session/logic/records.h"
#include "tests/support/realdata.h"

// Seek ads the real server announced (seeks-sought.txt: the readable "seeking" lines and the
// "<s>"/"<sn>" lines), the first of each ad number, and the "sought" listing that shows them.
namespace realseeks {

using namespace Qt::StringLiterals;

inline int ratingOf(const QString &text)
{
    const QString t = text.trimmed();
    if (t.startsWith(u"++++") || t.startsWith(u"----") || t == u"0P")
        return -1;
    int end = 0;
    while (end < t.size() && t.at(end).isDigit())
        ++end;
    return t.first(end).toInt();
}

// "mrbishop (1701) seeking 30 15 rated standard [white] m f ("play 10" to respond)"
inline bool readableAd(const QString &line, SeekAd &ad)
{
    const qsizetype seeking = line.indexOf(u") seeking ");
    const qsizetype open = line.lastIndexOf(u" (", seeking);
    const qsizetype play = line.indexOf(u"(\"play ");
    if (seeking < 0 || open < 0 || play < 0)
        return false;
    ad.Player = line.first(open);
    ad.Rating = ratingOf(line.sliced(open + 2, seeking - open - 2));
    const QStringList words =
        line.sliced(seeking + 10, play - seeking - 10).split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 4)
        return false;
    ad.BaseMinutes = words[0].toInt();
    ad.IncSeconds = words[1].toInt();
    ad.Rated = words[2];
    ad.GameType = words[3];
    ad.Extra = u"0-9999"_s;
    for (const QString &w : words.sliced(4)) {
        if (w == u"m" || w == u"f")
            ad.Extra += u' ' + w;
    }
    ad.AdNumber = line.sliced(play + 7).section(u'"', 0, 0).toInt();
    return true;
}

// "<s> 10 w=warbly ti=00 rt=1291  t=3 i=0 r=r tp=blitz c=? rr=1200-1400 a=t f=t"
inline bool taggedAd(const QString &line, SeekAd &ad)
{
    if (!line.startsWith(u"<s> ") && !line.startsWith(u"<sn> "))
        return false;
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 12)
        return false;
    ad.AdNumber = words[1].toInt();
    QString flags;
    for (const QString &w : words.sliced(2)) {
        const QString key = w.section(u'=', 0, 0);
        const QString value = w.section(u'=', 1);
        if (key == u"w")
            ad.Player = value;
        else if (key == u"ti" && (value.toInt(nullptr, 16) & 2))
            ad.Computer = true;
        else if (key == u"rt")
            ad.Rating = ratingOf(value);
        else if (key == u"t")
            ad.BaseMinutes = value.toInt();
        else if (key == u"i")
            ad.IncSeconds = value.toInt();
        else if (key == u"r")
            ad.Rated = value == u"r" ? u"rated"_s : u"unrated"_s;
        else if (key == u"tp")
            ad.GameType = value;
        else if (key == u"rr")
            ad.Extra = value;
        else if (key == u"a" && value == u"f")
            flags += u" m"_s;
        else if (key == u"f" && value == u"t")
            flags += u" f"_s;
    }
    if (ad.Computer)
        ad.Player += u"(C)"_s;
    ad.Extra += flags;
    return true;
}

inline QList<SeekAd> ads()
{
    QList<SeekAd> found;
    QSet<int> numbers;
    for (const QString &line : realdata::ficsLines(u"seeks-sought.txt"_s)) {
        SeekAd ad;
        if ((readableAd(line, ad) || taggedAd(line, ad)) && !numbers.contains(ad.AdNumber)) {
            ad.Computer = ad.Player.contains(u"(C)");
            numbers.insert(ad.AdNumber);
            found << ad;
        }
    }
    return found;
}

// The ad lines as "sought" prints them: number, rating ("++++" for none), handle, time,
// increment, rated, type and the rest, each line ending in CR LF.
inline QString soughtLines(const QList<SeekAd> &list)
{
    QString text;
    for (const SeekAd &ad : list) {
        const QString rating = ad.Rating < 0 ? u"++++"_s : QString::number(ad.Rating);
        text += QString::number(ad.AdNumber).rightJustified(3) + u' ' + rating.rightJustified(4)
                + u' ' + ad.Player.leftJustified(18)
                + QString::number(ad.BaseMinutes).rightJustified(3) + u' '
                + QString::number(ad.IncSeconds).rightJustified(3) + u' '
                + ad.Rated.leftJustified(8) + ad.GameType.leftJustified(20) + ad.Extra + u"\r\n"_s;
    }
    return text;
}

// The whole listing: the ad lines, then the count line.
inline QString soughtListing(const QList<SeekAd> &list)
{
    return soughtLines(list) + QString::number(list.size()) + u" ads displayed.\r\n"_s;
}

} // namespace realseeks
