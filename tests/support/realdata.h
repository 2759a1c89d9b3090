#pragma once

#include <QFile>
#include <QString>
#include <QStringList>

// Real server text kept outside the project (QUORV_REALDATA_DIR), read by the tests as it is.
namespace realdata {

// The lines of one file of fics-samples, without their line ends; the sample headers ("%%%%")
// and the case labels of some sources ("##") are left out.
inline QStringList ficsLines(const QString &fileName)
{
    QFile file(QStringLiteral(QUORV_REALDATA_DIR "/fics-samples/") + fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QString line : QString::fromLatin1(file.readAll()).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (!line.startsWith(u"%%%%") && !line.startsWith(u"##"))
            lines << line;
    }
    return lines;
}

// The first line of the file that starts with prefix; empty when there is none.
inline QString ficsLine(const QString &fileName, const QString &prefix)
{
    for (const QString &line : ficsLines(fileName)) {
        if (line.startsWith(prefix))
            return line;
    }
    return {};
}

} // namespace realdata
