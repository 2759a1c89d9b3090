#include "session/logic/pgnwriter.h"

#include <cmath>

#include <QFile>

using namespace Qt::StringLiterals;

namespace pgnwriter {

namespace {

// A line break inside a text the file keeps on one line (a tag value, the end line) would end
// that line early and break the file's structure: it is written as a blank.
QChar onOneLine(QChar c)
{
    return c == u'\r' || c == u'\n' ? QChar(u' ') : c;
}

} // namespace

QString zWriteTag(QStringView tag, QStringView value)
{
    QString escaped;
    escaped.reserve(value.size() + 2);
    for (QChar c : value) {
        if (c == u'"' || c == u'\\')
            escaped += u'\\';
        escaped += onOneLine(c);
    }
    return u'[' + tag.toString() + u" \""_s + escaped + u"\"]\n"_s;
}

void zWriteMoveText(QString &out, QStringView token, int &column)
{
    if (token.size() + column < kWrapColumn) {
        column += int(token.size()) + 1;
    } else {
        out += u'\n';
        column = int(token.size()) + 1;
    }
    out += token;
    out += u' ';
}

QString endText(QStringView endLine)
{
    // Only the line end and the indentation go; a result line without a line end keeps its text.
    QString text = endLine.toString().trimmed();
    for (QChar &c : text)
        c = onOneLine(c);
    return text.isEmpty() ? u"*"_s : text;
}

QString resultText(QStringView endLine)
{
    QString text = endText(endLine);
    const qsizetype brace = text.indexOf(u'}');
    if (brace < 0)
        return text;
    const QString result = text.mid(brace + 1).trimmed();
    return result.isEmpty() ? u"*"_s : result;
}

QString gameText(const MoveListRec &game)
{
    const QString result = resultText(game.EndLine);
    QString out;
    out += zWriteTag(u"Event", game.Event);
    out += zWriteTag(u"Site", game.Site);
    out += zWriteTag(u"Date", game.Date);
    out += zWriteTag(u"Time", game.Time);
    out += zWriteTag(u"White", game.White);
    out += zWriteTag(u"Black", game.Black);
    out += zWriteTag(u"WhiteElo", QString::number(game.WhiteElo));
    out += zWriteTag(u"BlackElo", QString::number(game.BlackElo));
    out += zWriteTag(u"TimeControl", game.TimeControl);
    out += zWriteTag(u"Result", result);

    // Starting past the wrap column makes the first token open the movetext line, which leaves
    // the empty line after the tag pairs.
    int column = 80;
    const double count = std::isfinite(game.MoveCount) ? double(game.MoveCount) : 0.0;
    for (int n = 1; n < MoveListRec::kMoves && n <= count + 0.6; ++n) {
        zWriteMoveText(out, QString::number(n) + u". "_s + game.WhiteMoves[size_t(n)], column);
        if (n <= count)
            zWriteMoveText(out, game.BlackMoves[size_t(n)], column);
    }
    if (column == 80)
        out += u'\n'; // no moves: the movetext line stays empty
    out += u'\n';

    QString end = endText(game.EndLine);
    const qsizetype brace = end.indexOf(u'}');
    if (brace >= 0 && end.mid(brace + 1).trimmed().isEmpty())
        end += u" *"_s; // a comment alone does not end a game
    out += end + u"\n\n"_s;
    return out;
}

bool appendGame(const QString &fileName, const MoveListRec &game)
{
    // Unbuffered, so a write that fails has failed here and nothing is left to go out at close.
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    const qint64 before = file.size();
    const QByteArray bytes = gameText(game).toLatin1();
    if (file.write(bytes) != bytes.size()) {
        // A write that stopped part way (a full disk, a size limit) leaves no half game behind.
        if (!file.isSequential())
            file.resize(before);
        return false;
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace pgnwriter
