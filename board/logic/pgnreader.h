#pragma once

#include <array>

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading PGN files: their lines, the index of the first games by their tag pairs, and the
// movetext of one game turned into the move texts a board replays. The reader takes a plain
// subset of PGN (tag pairs on lines of their own, move numbers followed by a blank, SAN moves
// separated by blanks) and stops where a file leaves it.
namespace pgnreader {

// The lines of a PGN file, read as they are needed. A line ends at CR LF, LF or a lone CR; a
// UTF-8 byte-order mark at the start is dropped; a line is UTF-8 when it is valid UTF-8 and
// Latin-1 otherwise.
class LineReader
{
public:
    explicit LineReader(QIODevice &device);
    // The next line without its line end; false at the end of the file.
    bool readLine(QString &line);
    // Lines read so far.
    qint64 lineCount() const { return m_lines; }
    // Bytes taken from the device so far (for figures: how much of a file was read).
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool fill();

    QIODevice &m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    qint64 m_lines = 0;
    qint64 m_bytesRead = 0;
};

// The tags one game of a file is listed by, as written in the file (escapes undone), and the
// number (from 1) of the first line after its tag section.
struct IndexRecord
{
    QString event;
    QString site;
    QString round;
    QString white;
    QString black;
    QString result;
    QString whiteElo;
    QString blackElo;
    QString date;
    QString time;
    QString timeControl;
    qint64 startLine = 0;
};

// The games of a file that are offered: records 1 to count (record 0 is never filled).
struct Index
{
    static constexpr int kMaxGames = 100;
    std::array<IndexRecord, kMaxGames + 1> records{};
    int count = 0;
};

// True when the line is a tag line ("[" first, "]" last, nothing around them). The name runs
// from the second character to the first blank and is compared without case; the value starts
// two characters after that blank and ends two characters before the end of the line, with
// the escapes \" and \\ undone. A known tag's value goes into rec (when given).
bool fQuote(QStringView line, IndexRecord *rec);

// Indexes the first games of a file: every record is cleared, then each game whose tag section
// ends before the end of the file is counted, up to kMaxGames. Lines after the last counted
// game's tag section are not read.
void indexGames(LineReader &reader, Index &index);
// The same for a file; false when it cannot be opened (the index is then empty).
bool indexFile(const QString &fileName, Index &index);

// The movetext of the game at which the reader stands: empty lines before it are skipped, each
// line after is joined with one blank after it, and the first empty line or the end of the
// file ends it.
QString readMovetext(LineReader &reader);
// The movetext of the game whose tag section ends before line startLine of the file; false
// when the file cannot be opened.
bool readGameMovetext(const QString &fileName, qint64 startLine, QString &movetext);

// Move texts read from a movetext, by move number (0 to 200) and colour (0 White, 1 Black).
struct Moves
{
    static constexpr int kLastMove = 200;
    std::array<std::array<QString, 2>, kLastMove + 1> texts{};
    // The last half-move stored: its move number and colour (0 White, 1 Black); move 0 with
    // colour 1 when none was stored.
    int lastMoveNo = 0;
    int lastColumn = 1;

    // Why reading ended and at which token: the end of the text (the token is the last one,
    // which is never read as a move: it is the game's result), a token where Black's move should
    // stand that is not one, or a move number outside 0 to 200.
    enum class Stop
    {
        End,
        NotAMove,
        MoveNumberOutOfRange
    };
    Stop stop = Stop::End;
    QString stopToken;
    // The first token passed over before any move was stored (such as "1.e4"); empty when none.
    QString firstPassed;

    // The last token is a game termination marker or there was no token.
    bool endedOnResult() const;
};

// The half-moves read, in playing order from White's move 1 to the last one stored; a move the
// text skipped stays as an empty text.
QStringList halfMoves(const Moves &moves);

// True when a token looks like a move: a piece letter followed by a digit 1 to 8, a file, or
// "x"; a file followed by a digit 1 to 8 or "x"; or "O" or "o" followed by "-".
bool looksLikeMove(QStringView token);

// Reads a movetext: a token ending in "." is a move number and the next token is White's move
// (taken as it is); Black's move follows when it looks like a move, and reading ends when it
// does not; after Black's move other tokens up to the next move number are passed over. The last
// token of the text is never read as a move.
Moves parseMovetext(QStringView text);

} // namespace pgnreader
