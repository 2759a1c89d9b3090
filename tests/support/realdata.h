#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

// Real server text kept outside the project, read by the tests as it is: the folder the build
// names (QUORV_REALDATA_DIR), or the one the environment variable of that name gives. A clone
// without that folder skips what needs it, and the skip names the folder. A _data function
// holds no checks, for a failed check there stops the whole test executable: it skips.
namespace realdata {

inline QString dir()
{
    const QString set = qEnvironmentVariable("QUORV_REALDATA_DIR");
    return set.isEmpty() ? QStringLiteral(QUORV_REALDATA_DIR) : set;
}

// A file of the folder, such as "pgn/pychess-zh.pgn".
inline QString path(const QString &file)
{
    return dir() + u'/' + file;
}

inline bool available()
{
    return QFileInfo(dir()).isDir();
}

// Skips the test function (or, in a _data function, the whole table) when the folder is absent.
#define QUORV_SKIP_WITHOUT_REALDATA()                                                              \
    do {                                                                                           \
        if (!realdata::available())                                                                \
            QSKIP(qPrintable(QStringLiteral("real data not found: ") + realdata::dir()));          \
    } while (false)

// A check on something read from the real data: skips when the folder is absent, fails when
// the folder is there and the check does not hold.
#define QUORV_VERIFY_REAL(condition)                                                               \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            QUORV_SKIP_WITHOUT_REALDATA();                                                         \
            QVERIFY2(condition, "in the real data");                                               \
        }                                                                                          \
    } while (false)

// The lines of one file of fics-samples, without their line ends; the sample headers ("%%%%")
// and the case labels of some sources ("##") are left out.
inline QStringList ficsLines(const QString &fileName)
{
    QFile file(path(QStringLiteral("fics-samples/") + fileName));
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
