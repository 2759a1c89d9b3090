#include "board/logic/pgnreader.h"

#include <QFile>
#include <QStringDecoder>

#include "session/logic/textnum.h"

namespace pgnreader {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QString decodeLine(const QByteArray &bytes)
{
    bool ascii = true;
    for (char c : bytes) {
        if (uchar(c) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return QString::fromLatin1(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

// Undoes the escapes \" and \\ of a tag value; any other backslash stays.
QString unescape(QStringView value)
{
    if (!value.contains(u'\\'))
        return value.toString();
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value[i] == u'\\' && i + 1 < value.size()
            && (value[i + 1] == u'"' || value[i + 1] == u'\\'))
            ++i;
        out += value[i];
    }
    return out;
}

QString *field(IndexRecord &rec, const QString &lowerName)
{
    static const struct
    {
        const char16_t *name;
        QString IndexRecord::*member;
    } kFields[] = {
        {u"event", &IndexRecord::event},
        {u"site", &IndexRecord::site},
        {u"round", &IndexRecord::round},
        {u"white", &IndexRecord::white},
        {u"black", &IndexRecord::black},
        {u"result", &IndexRecord::result},
        {u"whiteelo", &IndexRecord::whiteElo},
        {u"blackelo", &IndexRecord::blackElo},
        {u"date", &IndexRecord::date},
        {u"time", &IndexRecord::time},
        {u"timecontrol", &IndexRecord::timeControl},
    };
    for (const auto &f : kFields) {
        if (lowerName == QStringView(f.name))
            return &(rec.*f.member);
    }
    return nullptr;
}

bool isTerminationMarker(QStringView token)
{
    return token == u"1-0" || token == u"0-1" || token == u"1/2-1/2" || token == u"*";
}

} // namespace

LineReader::LineReader(QIODevice &device)
    : m_device(device)
{ }

bool LineReader::fill()
{
    if (m_atEnd)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype old = m_buffer.size();
    m_buffer.resize(old + kChunk);
    const qint64 got = m_device.read(m_buffer.data() + old, kChunk);
    if (got <= 0) {
        m_buffer.resize(old);
        m_atEnd = true;
        return false;
    }
    m_buffer.resize(old + qsizetype(got));
    m_bytesRead += got;
    return true;
}

bool LineReader::readLine(QString &line)
{
    if (!m_started) {
        m_started = true;
        while (m_buffer.size() < 3 && fill()) {
        }
        if (m_buffer.startsWith("\xEF\xBB\xBF"))
            m_pos = 3;
    }
    qsizetype scanned = m_pos;
    for (;;) {
        qsizetype end = -1;
        for (qsizetype i = scanned; i < m_buffer.size(); ++i) {
            const char c = m_buffer.at(i);
            if (c == '\n' || c == '\r') {
                end = i;
                break;
            }
        }
        if (end >= 0) {
            // A CR at the end of the buffer may be the first half of CR LF.
            if (m_buffer.at(end) == '\r' && end + 1 == m_buffer.size()) {
                const qsizetype offset = end - m_pos;
                if (fill()) {
                    scanned = m_pos + offset;
                    continue;
                }
                end = m_pos + offset;
            }
            line = decodeLine(m_buffer.mid(m_pos, end - m_pos));
            qsizetype next = end + 1;
            if (m_buffer.at(end) == '\r' && next < m_buffer.size() && m_buffer.at(next) == '\n')
                ++next;
            m_pos = next;
            ++m_lines;
            return true;
        }
        const qsizetype offset = m_buffer.size() - m_pos;
        if (!fill()) {
            if (m_pos >= m_buffer.size())
                return false;
            line = decodeLine(m_buffer.mid(m_pos));
            m_pos = m_buffer.size();
            ++m_lines;
            return true;
        }
        scanned = m_pos + offset;
    }
}

bool fQuote(QStringView line, IndexRecord *rec)
{
    if (line.size() < 2 || !line.startsWith(u'[') || !line.endsWith(u']'))
        return false;
    if (!rec)
        return true;
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0)
        return true; // a tag with no value
    QString *target = field(*rec, line.mid(1, blank - 1).toString().toLower());
    if (!target)
        return true;
    const qsizetype from = blank + 2;
    const qsizetype to = line.size() - 2; // one past the value
    *target = to > from ? unescape(line.mid(from, to - from)) : QString();
    return true;
}

void indexGames(LineReader &reader, Index &index)
{
    index = Index();
    int game = 1;
    QString line;
    while (game <= Index::kMaxGames) {
        bool inTags = false;
        bool ended = false;
        for (;;) {
            if (!reader.readLine(line)) {
                ended = true;
                break;
            }
            if (fQuote(line, &index.records[size_t(game)])) {
                inTags = true;
            } else if (inTags) {
                index.records[size_t(game)].startLine = reader.lineCount();
                ++game;
                break;
            }
        }
        if (ended)
            break;
    }
    // A tag section that reaches the end of the file leaves its game uncounted.
    if (game <= Index::kMaxGames)
        index.records[size_t(game)] = IndexRecord();
    index.count = game - 1;
}

bool indexFile(const QString &fileName, Index &index)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        index = Index();
        return false;
    }
    LineReader reader(file);
    indexGames(reader, index);
    return true;
}

QString readMovetext(LineReader &reader)
{
    QString text;
    QString line;
    while (reader.readLine(line)) {
        if (line.isEmpty()) {
            if (text.isEmpty())
                continue;
            break;
        }
        text += line;
        text += u' ';
    }
    return text;
}

bool readGameMovetext(const QString &fileName, qint64 startLine, QString &movetext)
{
    movetext.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LineReader reader(file);
    QString line;
    while (reader.lineCount() < startLine - 1) {
        if (!reader.readLine(line))
            return true;
    }
    movetext = readMovetext(reader);
    return true;
}

bool Moves::endedOnResult() const
{
    return stop == Stop::End && (stopToken.isEmpty() || isTerminationMarker(stopToken));
}

QStringList halfMoves(const Moves &moves)
{
    QStringList list;
    for (int n = 1; n <= moves.lastMoveNo; ++n) {
        list << moves.texts[size_t(n)][0];
        if (n < moves.lastMoveNo || moves.lastColumn == 1)
            list << moves.texts[size_t(n)][1];
    }
    return list;
}

bool looksLikeMove(QStringView token)
{
    if (token.size() < 2)
        return false;
    const QChar a = token[0];
    const QChar b = token[1];
    const bool rank = b >= u'1' && b <= u'8';
    const bool file = b >= u'a' && b <= u'h';
    const bool takes = b == u'x' || b == u'X';
    if (a == u'K' || a == u'Q' || a == u'R' || a == u'B' || a == u'N')
        return rank || file || takes;
    if (a >= u'a' && a <= u'h')
        return rank || takes;
    if (a == u'O' || a == u'o')
        return b == u'-';
    return false;
}

Moves parseMovetext(QStringView text)
{
    Moves moves;
    enum
    {
        WhiteNext = 0,
        BlackNext = 1,
        AfterBlack = 2
    };
    int state = AfterBlack;
    int moveNo = 0;
    bool stored = false;
    qsizetype pos = 0;
    for (;;) {
        const qsizetype start = pos;
        const qsizetype blank = text.indexOf(u' ', pos);
        QStringView token = blank < 0 ? text.mid(pos) : text.mid(pos, blank - pos);
        pos = blank < 0 ? text.size() : blank + 1;
        // A move number written against its move ("1.e4", "12...Nf6", as most programs write
        // them) is read as the number, then the move.
        qsizetype digits = 0;
        while (digits < token.size() && token[digits] >= u'0' && token[digits] <= u'9')
            ++digits;
        qsizetype dots = digits;
        while (dots < token.size() && token[dots] == u'.')
            ++dots;
        if (digits > 0 && dots > digits && dots < token.size()) {
            token = token.first(dots);
            pos = start + dots;
        }
        while (pos < text.size() && text[pos] == u' ')
            ++pos;
        if (pos >= text.size()) {
            // The last token is the game's termination marker, never a move.
            moves.stopToken = token.toString();
            break;
        }
        if (token.endsWith(u'.')) {
            const double number = textnum::leadingNumber(token);
            if (number < 0 || number > Moves::kLastMove) {
                moves.stop = Moves::Stop::MoveNumberOutOfRange;
                moves.stopToken = token.toString();
                break;
            }
            moveNo = textnum::roundHalfEven(number);
            state = WhiteNext;
        } else if (state == WhiteNext) {
            moves.texts[size_t(moveNo)] = {token.toString(), QString()};
            moves.lastMoveNo = moveNo;
            moves.lastColumn = 0;
            state = BlackNext;
            stored = true;
        } else if (state == BlackNext) {
            if (!looksLikeMove(token)) {
                moves.stop = Moves::Stop::NotAMove;
                moves.stopToken = token.toString();
                break;
            }
            moves.texts[size_t(moveNo)][1] = token.toString();
            moves.lastMoveNo = moveNo;
            moves.lastColumn = 1;
            state = AfterBlack;
        } else if (!stored && moves.firstPassed.isEmpty()) {
            moves.firstPassed = token.toString();
        }
    }
    return moves;
}

} // namespace pgnreader
