#include "session/logic/movelist.h"

#include <array>
#include <cmath>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kShortLine = 20;

bool isBlank(QChar c)
{
    return c == u' ';
}

qsizetype skipBlanks(QStringView line, qsizetype from)
{
    while (from < line.size() && isBlank(line[from]))
        ++from;
    return from;
}

// A number as the program writes it in text: "5", "2.5".
QString decimal(double value)
{
    return QString::number(value, 'g', 15);
}

// The word of a move from position from: up to a blank, a "(" or the line break.
QStringView moveWord(QStringView line, qsizetype from)
{
    qsizetype end = from;
    while (end < line.size() && !isBlank(line[end]) && line[end] != u'(' && line[end] != u'\r'
           && line[end] != u'\n')
        ++end;
    return line.mid(from, end - from);
}

// The move number of a move line ("  1.  e4 ...", also without the leading blanks some
// captures lost): the digits, then a dot and two blanks. -1 when the line is no move line;
// sets where the move starts.
qint64 moveLineNumber(QStringView line, qsizetype &moveAt)
{
    const qsizetype digits = skipBlanks(line, 0);
    qsizetype end = digits;
    while (end < line.size() && line[end] >= u'0' && line[end] <= u'9')
        ++end;
    if (end == digits || !line.mid(end).startsWith(u".  "))
        return -1;
    moveAt = end + 3;
    // Any number of more than nine digits lies far outside the record.
    constexpr qint64 kFarOut = 1000000000;
    return end - digits > 9 ? kFarOut : line.mid(digits, end - digits).toLongLong();
}

// A game-end notice ("{Game 12 (Bob vs. Alice) Alice resigns} 1-0") belongs to the console,
// also while a move list is read.
bool isGameNotice(QStringView text)
{
    return text.startsWith(u"{Game ") && text.size() > 6 && text[6] >= u'0' && text[6] <= u'9';
}

// The result line ends the list: "      {Still in progress} *", "      {Bob resigns} 1-0".
bool isResultLine(QStringView line)
{
    const QStringView text = line.mid(skipBlanks(line, 0));
    return text.startsWith(u'{') && text.contains(u"} ") && !isGameNotice(text);
}

QString monthNumber(QStringView name)
{
    static constexpr std::array<QStringView, 12> kMonths = {u"Jan", u"Feb", u"Mar", u"Apr",
                                                            u"May", u"Jun", u"Jul", u"Aug",
                                                            u"Sep", u"Oct", u"Nov", u"Dec"};
    for (size_t i = 0; i < kMonths.size(); ++i) {
        if (name == kMonths[i])
            return QString::number(i + 1).rightJustified(2, u'0');
    }
    return u"00"_s;
}

// The time of a move from position from on: the first "(" to the next ")", both kept. Returns
// the position after it, -1 when either mark is missing.
qsizetype readTime(QStringView line, qsizetype from, QString &time)
{
    const qsizetype p = line.indexOf(u'(', from);
    const qsizetype q = p < 0 ? -1 : line.indexOf(u')', p);
    if (q < 0)
        return -1;
    time = line.mid(p, q - p + 1).toString();
    return q + 1;
}

void readMoveLine(QStringView line, qint64 n, qsizetype moveAt, MoveListRec &rec)
{
    if (n < 0 || n >= MoveListRec::kMoves)
        return;
    const size_t i = size_t(n);
    rec.WhiteMoves[i] = moveWord(line, skipBlanks(line, moveAt)).toString();
    const qsizetype afterWhite = readTime(line, moveAt, rec.WhiteTimes[i]);
    if (afterWhite < 0)
        return;
    const qsizetype blackAt = skipBlanks(line, afterWhite);
    const QStringView black = moveWord(line, blackAt);
    if (black.isEmpty()) {
        rec.BlackMoves[i].clear();
        rec.BlackTimes[i].clear();
        rec.MoveCount = float(n) - 0.5f;
        return;
    }
    rec.BlackMoves[i] = black.toString();
    if (readTime(line, blackAt, rec.BlackTimes[i]) >= 0)
        rec.MoveCount = float(n);
}

// "Bob (1500) vs. Alice (1600) --- Sun Dec 14, 14:38 EST 2025": each field is read while its
// marks are there; the first missing mark leaves the rest as it was.
void readHeader(QStringView line, MoveListRec &rec)
{
    rec.Site = u"FICS, Fremont, California USA"_s;
    rec.Header1 = line.toString();
    qsizetype p = line.indexOf(u'(');
    if (p <= 1)
        return;
    rec.White = line.left(p - 1).toString();
    qsizetype q = line.indexOf(u')', p);
    if (q < 0)
        return;
    rec.WhiteElo = textnum::leadingInt(line.mid(p + 1, q - p - 1));
    const qsizetype v = line.indexOf(u"vs.", q);
    p = v < 0 ? -1 : line.indexOf(u'(', v);
    if (p < 0)
        return;
    rec.Black = line.mid(v + 4, std::max<qsizetype>(0, p - 1 - (v + 4))).toString();
    q = line.indexOf(u')', p);
    if (q < 0)
        return;
    rec.BlackElo = textnum::leadingInt(line.mid(p + 1, q - p - 1));
    const qsizetype d = line.indexOf(u" --- ", q);
    if (d < 0)
        return;
    const qsizetype date = d + 5;
    const qsizetype c = line.indexOf(u',', date);
    if (c >= 0) {
        rec.RawDate = line.mid(date, c - date).toString();
        const qsizetype k = line.indexOf(u':', c + 2);
        if (k >= 0) {
            const qsizetype y = line.indexOf(u"20", k + 2);
            if (y >= 0)
                rec.RawDate += u' ' + line.mid(y, 4).toString();
            rec.Time = textnum::trimBlanks(line.mid(k - 2, 5)).toString();
        }
    }
    if (rec.RawDate.size() > 9) {
        const int day = textnum::leadingInt(QStringView(rec.RawDate).mid(8, 2));
        rec.Date = rec.RawDate.right(4) + u'.' + monthNumber(QStringView(rec.RawDate).mid(4, 3))
                   + u'.' + QString::number(day).rightJustified(2, u'0');
    }
}

// "Rated blitz match, initial time: 5 minutes, increment: 2 seconds."
void readMatchLine(QStringView line, MoveListRec &rec)
{
    rec.Header2 = line.toString();
    rec.Event = line.left(line.indexOf(u',')).toString();
    const qsizetype p = line.indexOf(u"initial time: ");
    if (p < 0)
        return;
    const qsizetype minutes = p + 14;
    const qsizetype c = line.indexOf(u',', minutes);
    if (c < 0)
        return;
    rec.TimeControl = decimal(textnum::leadingNumber(line.mid(minutes, c - minutes)));
    const qsizetype i = line.indexOf(u"increment: ");
    if (i < 0)
        return;
    const qsizetype seconds = i + 11;
    if (line.indexOf(u"seconds", seconds) >= 0)
        rec.TimeControl += u'+' + decimal(textnum::leadingNumber(line.mid(seconds)));
}

} // namespace

bool zMovesLines(LineBatch &batch, qsizetype x, MoveListRec &rec)
{
    if (x < 0 || x >= batch.count())
        return false;
    const QString line = batch.lines.at(x);
    if (line == u"\r\n") {
        batch.zClearLines(x);
        return false;
    }
    if (line.size() < kShortLine)
        return false;
    qsizetype moveAt = 0;
    if (const qint64 n = moveLineNumber(line, moveAt); n >= 0) {
        batch.zClearLines(x);
        readMoveLine(line, n, moveAt, rec);
        return false;
    }
    if (line.contains(u") vs. ")) {
        batch.zClearLines(x);
        readHeader(line, rec);
        return false;
    }
    if (line.contains(u"match, initial")) {
        batch.zClearLines(x);
        readMatchLine(line, rec);
        return false;
    }
    if (isResultLine(line)) {
        batch.zClearLines(x);
        rec.EndLine = line;
        return true;
    }
    if (line.startsWith(u"Move  ") || line.startsWith(u"----  "))
        batch.zClearLines(x);
    return false;
}

bool zStartsMoveList(QStringView line)
{
    qsizetype moveAt = 0;
    return line.size() >= kShortLine
           && (moveLineNumber(line, moveAt) >= 0 || line.contains(u") vs. ")
               || line.contains(u"match, initial"));
}

bool zIsMoveListLine(QStringView line)
{
    qsizetype moveAt = 0;
    return line.trimmed().isEmpty() || moveLineNumber(line, moveAt) >= 0 || line.contains(u") vs. ")
           || line.contains(u"match, initial") || isResultLine(line) || line.startsWith(u"Move  ")
           || line.startsWith(u"----  ");
}

int zMovesTitleGame(QStringView line)
{
    constexpr QStringView kTitle = u"Movelist for game ";
    const QStringView text = line.mid(skipBlanks(line, 0));
    if (!text.startsWith(kTitle))
        return 0;
    const QStringView number = text.mid(kTitle.size());
    qsizetype end = 0;
    while (end < number.size() && number[end] >= u'0' && number[end] <= u'9')
        ++end;
    // Game numbers are small; a longer run of digits names no game.
    if (end == 0 || end > 9 || !number.mid(end).startsWith(u':'))
        return 0;
    return number.left(end).toInt();
}

QString zEndLineOfNotice(QStringView line)
{
    const qsizetype open = line.indexOf(u"{Game ");
    if (open < 0)
        return {};
    const qsizetype close = line.indexOf(u'}', open);
    const qsizetype players = line.indexOf(u") ", open);
    if (close < 0 || players < 0 || players > close)
        return {};
    const QString reason = line.mid(players + 2, close - players - 2).trimmed().toString();
    const QString result = line.mid(close + 1).trimmed().toString();
    if (reason.isEmpty() || result.isEmpty())
        return {};
    return u'{' + reason + u"} "_s + result;
}
