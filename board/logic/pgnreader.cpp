#include "board/logic/pgnreader.h"

#include <algorithm>

#include <QFile>
#include <QStringDecoder>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace pgnreader {

namespace {

constexpr qint64 kChunk = 64 * 1024;

QString decodeLine(QByteArrayView bytes)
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
        {u"setup", &IndexRecord::setUp},
        {u"fen", &IndexRecord::fen},
        {u"variant", &IndexRecord::variant},
    };
    for (const auto &f : kFields) {
        if (lowerName == QStringView(f.name))
            return &(rec.*f.member);
    }
    return nullptr;
}

// A move as the board reads it: suffixes such as "!?" taken off, castling with zeros written
// with letters.
QString moveText(QStringView token)
{
    while (token.endsWith(u'!') || token.endsWith(u'?'))
        token.chop(1);
    QString move = token.toString();
    for (const QStringView castling : {u"0-0-0", u"0-0"}) {
        if (move.startsWith(castling)) {
            move.replace(0, castling.size(), castling.toString().replace(u'0', u'O'));
            break;
        }
    }
    return move;
}

// A token that holds a move or starts with a move number ("12.", "12...Nf6").
bool holdsMove(QStringView token)
{
    qsizetype digits = 0;
    while (digits < token.size() && token[digits] >= u'0' && token[digits] <= u'9')
        ++digits;
    if (digits > 0 && digits < token.size() && token[digits] == u'.')
        return true;
    return looksLikeMove(moveText(token));
}

// fQuote's test of a tag line, on the line's bytes: "[" first and "]" last.
bool isTagLine(QByteArrayView line)
{
    return line.size() >= 2 && line.startsWith('[') && line.endsWith(']');
}

bool isTerminationMarker(QStringView token)
{
    return token == u"1-0" || token == u"0-1" || token == u"1/2-1/2" || token == u"*";
}

// Whether a line of bytes may hold a result token: it holds the characters of one.
bool mayHoldResult(QByteArrayView line)
{
    return line.contains('*') || line.contains("1-0") || line.contains("0-1")
           || line.contains("1/2-1/2");
}

} // namespace

LineReader::LineReader(QIODevice &device)
    : m_device(device)
{ }

bool LineReader::fill()
{
    // Called once the buffer is used up: the next piece of the file replaces it.
    m_pos = 0;
    if (m_atEnd) {
        m_buffer.clear();
        return false;
    }
    m_buffer.resize(kChunk);
    const qint64 got = m_device.read(m_buffer.data(), kChunk);
    if (got <= 0) {
        m_buffer.clear();
        m_atEnd = true;
        return false;
    }
    m_buffer.resize(qsizetype(got));
    m_bytesRead += got;
    return true;
}

bool LineReader::nextLine(qsizetype maxBytes)
{
    if (!m_started) {
        // A byte-order mark is looked for in the first three bytes, however the file hands
        // them out.
        m_started = true;
        QByteArray head;
        while (head.size() < 3 && fill())
            head += m_buffer;
        m_buffer = head;
        m_pos = head.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    }
    m_line.resize(0); // keeps its room: a line costs no allocation
    m_cut = false;
    bool any = false; // a byte or a line end of this line was seen
    for (;;) {
        if (m_pos >= m_buffer.size() && !fill())
            break;
        if (m_afterCr) {
            m_afterCr = false;
            if (m_buffer.at(m_pos) == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char *begin = m_buffer.constData() + m_pos;
        const char *end = m_buffer.constData() + m_buffer.size();
        const char *stop = std::find_if(begin, end, [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype room = std::max<qsizetype>(0, maxBytes - m_line.size());
        const qsizetype length = stop - begin;
        m_line.append(begin, std::min(room, length));
        m_cut = m_cut || length > room;
        any = true;
        m_pos += length;
        if (stop != end) {
            m_afterCr = *stop == '\r';
            ++m_pos;
            ++m_lines;
            return true;
        }
    }
    if (!any)
        return false;
    ++m_lines;
    return true;
}

bool LineReader::readLine(QString &line, qsizetype maxBytes)
{
    if (!nextLine(maxBytes))
        return false;
    line = decodeLine(m_line);
    return true;
}

bool LineReader::readBytes(QByteArrayView &line, qsizetype maxBytes)
{
    if (!nextLine(maxBytes))
        return false;
    line = m_line;
    return true;
}

bool LineReader::skipLine()
{
    return nextLine(0);
}

void skipToLine(LineReader &reader, qint64 line)
{
    while (reader.lineCount() < line - 1 && reader.skipLine()) {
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
    qint64 game = 1; // the game whose record comes next
    bool inTags = false;
    bool topPending = true; // the lines from the top may yet be a game without tags
    qint64 tagless = 0; // the game without tags the lines since the last game belong to
    MovetextLines between; // the lines since the last tag section, or since the top
    // A game without tags: the moves before the file's first tags, from line 1, or moves after
    // a game's result.
    const auto beginTagless = [&](qint64 startLine) {
        if (game <= Index::kMaxGames) {
            IndexRecord &rec = index.records[size_t(game)];
            rec.white = u"?"_s;
            rec.black = u"?"_s;
            rec.startLine = startLine;
        }
        tagless = game;
        ++game;
    };
    // The lines of a game end: one without tags takes the result its moves ended with.
    const auto endGame = [&] {
        if (tagless > 0 && tagless <= Index::kMaxGames)
            index.records[size_t(tagless)].result = between.result();
        tagless = 0;
    };
    QByteArrayView bytes;
    while (reader.readBytes(bytes)) {
        const bool cut = reader.lineCut();
        if (game > Index::kMaxGames) {
            // Past the games kept, games are only counted: their lines are followed as bytes,
            // which tells them apart as the decoded text would at a fraction of its cost.
            if (inTags ? !cut && isTagLine(bytes) : between.nextGameTags(bytes, cut)) {
                if (!inTags)
                    endGame();
                inTags = true;
                continue;
            }
            if (inTags) {
                ++game;
                inTags = false;
                between = MovetextLines();
            } else if (between.nextGameMoves(bytes)) {
                endGame();
                ++game;
                between = MovetextLines();
            }
            between.take(bytes);
            continue;
        }
        const QString line = decodeLine(bytes);
        if (inTags ? !cut && fQuote(line, nullptr) : between.nextGameTags(line, cut)) {
            if (!inTags)
                endGame();
            topPending = false;
            inTags = true;
            fQuote(line, &index.records[size_t(game)]);
            continue;
        }
        if (inTags) {
            // The first line after the tags ends the section and is the first of the movetext.
            index.records[size_t(game)].startLine = reader.lineCount();
            ++game;
            inTags = false;
            between = MovetextLines();
        } else if (between.nextGameMoves(line)) {
            endGame();
            between = MovetextLines();
            beginTagless(reader.lineCount());
        }
        between.take(line);
        if (topPending && between.movesSeen()) {
            topPending = false;
            beginTagless(1);
        }
    }
    endGame();
    // A tag section that reaches the end of the file leaves its game uncounted.
    if (game <= Index::kMaxGames)
        index.records[size_t(game)] = IndexRecord();
    index.total = game - 1;
    index.count = int(std::min<qint64>(index.total, Index::kMaxGames));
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

QString notReadReason(const IndexRecord &rec)
{
    if (!rec.fen.trimmed().isEmpty() || rec.setUp.trimmed() == u"1")
        return u"This game starts from a set-up position; such games are not read."_s;
    const QString variant = rec.variant.trimmed();
    if (!variant.isEmpty() && variant.compare(u"chess", Qt::CaseInsensitive) != 0
        && variant.compare(u"standard", Qt::CaseInsensitive) != 0
        && variant.compare(u"normal", Qt::CaseInsensitive) != 0)
        return u"This game is played as \"%1\"; games of variants are not read."_s.arg(variant);
    return {};
}

QString readMovetext(LineReader &reader, bool *cut)
{
    if (cut)
        *cut = false;
    QString text;
    QString line;
    MovetextLines lines;
    while (reader.readLine(line, kMaxMovetext - text.size() + 1)) {
        // Empty lines end nothing: moves may follow them, and what follows the game's last
        // moves is the next game's tags or the end of the file.
        if (lines.nextGameTags(line, reader.lineCut()) || lines.nextGameMoves(line))
            break;
        if (!lines.take(line))
            continue;
        const qsizetype room = kMaxMovetext - text.size();
        if (reader.lineCut() || line.size() >= room) {
            // The text ends after a blank, so that no move is read cut in two.
            qsizetype keep = std::min(room, line.size());
            while (keep > 0 && !line.at(keep - 1).isSpace())
                --keep;
            text += QStringView(line).first(keep);
            if (cut)
                *cut = true;
            break;
        }
        text += line;
        text += u'\n';
    }
    return text;
}

bool readGameMovetext(const QString &fileName, qint64 startLine, QString &movetext, bool *cut)
{
    movetext.clear();
    if (cut)
        *cut = false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    LineReader reader(file);
    skipToLine(reader, startLine);
    movetext = readMovetext(reader, cut);
    return true;
}

QStringView MovetextScanner::next(QStringView text, qsizetype &pos)
{
    const auto ends = [](QChar c) {
        return c.isSpace() || c == u'{' || c == u'}' || c == u'(' || c == u')' || c == u';'
               || c == u'$';
    };
    const qsizetype size = text.size();
    while (pos < size) {
        if (m_comment) {
            const qsizetype close = text.indexOf(u'}', pos);
            pos = close < 0 ? size : close + 1;
            m_comment = close < 0;
            continue;
        }
        const QChar c = text[pos];
        if (c == u'{') {
            m_comment = true;
            ++pos;
        } else if (c == u';') {
            const qsizetype lineEnd = text.indexOf(u'\n', pos);
            pos = lineEnd < 0 ? size : lineEnd + 1;
        } else if (c == u'(') {
            ++m_depth;
            ++pos;
        } else if (c == u')') {
            m_depth = std::max(0, m_depth - 1);
            ++pos;
        } else if (c == u'}' || c.isSpace()) {
            ++pos;
        } else {
            const qsizetype from = pos++;
            while (pos < size && !ends(text[pos]))
                ++pos;
            // Annotation glyphs ($n) and the moves of side lines are passed over.
            if (c != u'$' && m_depth == 0)
                return text.sliced(from, pos - from);
        }
    }
    return {};
}

bool MovetextLines::nextGameTags(QStringView line, bool cut) const
{
    return (quiet() || m_afterEmpty) && !cut && fQuote(line, nullptr) && line.at(1).isLetter();
}

void MovetextScanner::pass(QByteArrayView line)
{
    const char *pos = line.begin();
    const char *const end = line.end();
    while (pos != end) {
        if (m_comment) {
            pos = std::find(pos, end, '}');
            if (pos == end)
                return;
            m_comment = false;
        } else if (*pos == '{') {
            m_comment = true;
        } else if (*pos == ';') {
            return;
        } else if (*pos == '(') {
            ++m_depth;
        } else if (*pos == ')') {
            m_depth = std::max(0, m_depth - 1);
        }
        ++pos;
    }
}

bool MovetextLines::nextGameTags(QByteArrayView line, bool cut) const
{
    if (!(quiet() || m_afterEmpty) || cut || !isTagLine(line))
        return false;
    // The name's first character may be a letter of more than one byte.
    const uchar second = uchar(line.at(1));
    return second < 0x80 ? QChar::fromLatin1(char(second)).isLetter()
                         : decodeLine(line).at(1).isLetter();
}

bool MovetextLines::nextGameMoves(QStringView line) const
{
    if (m_result.isEmpty() || (!m_scanner.inComment() && line.startsWith(u'%')))
        return false;
    MovetextScanner scanner = m_scanner;
    qsizetype pos = 0;
    const QStringView token = scanner.next(line, pos);
    return !token.isEmpty() && holdsMove(token);
}

bool MovetextLines::nextGameMoves(QByteArrayView line) const
{
    // Only the few lines after a result are decoded.
    return !m_result.isEmpty() && nextGameMoves(QStringView(decodeLine(line)));
}

bool MovetextLines::take(QByteArrayView line)
{
    // A line that may hold the main line's result is read as text, so that the result is
    // found as it is in the games kept.
    if (m_result.isEmpty() && mayHoldResult(line))
        return take(QStringView(decodeLine(line)));
    m_afterEmpty = line.isEmpty();
    if (line.isEmpty() || (!m_scanner.inComment() && line.startsWith('%')))
        return false;
    m_scanner.pass(line);
    return true;
}

bool MovetextLines::take(QStringView line)
{
    m_afterEmpty = line.isEmpty();
    if (line.isEmpty() || (!m_scanner.inComment() && line.startsWith(u'%')))
        return false;
    for (qsizetype pos = 0;;) {
        const QStringView token = m_scanner.next(line, pos);
        if (token.isEmpty())
            break;
        if (m_result.isEmpty() && isTerminationMarker(token))
            m_result = token.toString();
        m_movesSeen = m_movesSeen || holdsMove(token);
    }
    return true;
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
    const bool piece = a == u'K' || a == u'Q' || a == u'R' || a == u'B' || a == u'N';
    if ((piece || a == u'P') && b == u'@')
        return true;
    if (piece)
        return rank || file || takes;
    if (a >= u'a' && a <= u'h')
        return rank || takes;
    if (a == u'O' || a == u'o')
        return b == u'-';
    return false;
}

namespace {

// A token with no letter and no digit: an evaluation or other glyph such as "+-" or "=".
bool isGlyph(QStringView token)
{
    return std::none_of(token.begin(), token.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

} // namespace

Moves parseMovetext(QStringView text)
{
    Moves moves;
    MovetextScanner scanner;
    int moveNo = 1;
    int colour = 0; // of the move due
    qsizetype pos = 0;
    for (;;) {
        QStringView token = scanner.next(text, pos);
        if (token.isEmpty())
            break;
        if (isTerminationMarker(token)) {
            moves.stopToken = token.toString();
            break;
        }
        // A move number, also written against its move ("1.e4", "12...Nf6", as most programs
        // write them); more than one dot puts Black's move next.
        qsizetype digits = 0;
        while (digits < token.size() && token[digits] >= u'0' && token[digits] <= u'9')
            ++digits;
        qsizetype dots = digits;
        while (dots < token.size() && token[dots] == u'.')
            ++dots;
        if (digits > 0 && dots > digits) {
            const double number = textnum::leadingNumber(token.first(digits));
            if (number > Moves::kLastMove) {
                moves.stop = Moves::Stop::MoveNumberOutOfRange;
                moves.stopToken = token.first(dots).toString();
                break;
            }
            moveNo = int(number);
            colour = dots - digits > 1 ? 1 : 0;
            token = token.sliced(dots);
            if (token.isEmpty())
                continue;
        } else if (digits == 0 && dots >= 2 && dots == token.size()) {
            // "12. ... Nf6": the dots on their own say that Black's move follows.
            colour = 1;
            continue;
        }
        // A null move ("--") is no move a board can replay.
        if (token != u"--" && (isGlyph(token) || token == u"e.p." || token == u"ep"))
            continue;
        const QString move = moveText(token);
        if (!looksLikeMove(move)) {
            moves.stop = Moves::Stop::NotAMove;
            moves.stopToken = token.toString();
            break;
        }
        if (moveNo > Moves::kLastMove) {
            moves.stop = Moves::Stop::MoveNumberOutOfRange;
            moves.stopToken = token.toString();
            break;
        }
        std::array<QString, 2> &texts = moves.texts[size_t(moveNo)];
        texts[size_t(colour)] = move;
        if (colour == 0)
            texts[1].clear();
        moves.lastMoveNo = moveNo;
        moves.lastColumn = colour;
        if (colour == 1)
            ++moveNo;
        colour = 1 - colour;
    }
    return moves;
}

} // namespace pgnreader
