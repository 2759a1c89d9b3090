#pragma once

#include <array>

#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QStringView>

// Reading PGN files: their lines, the index of the first games by their tag pairs, and the
// movetext of one game turned into the main line's move texts a board replays. Tag pairs stand
// on lines of their own; in the movetext, comments ({...} across lines, ; to the end of the
// line), side lines (...) with any nesting, annotation glyphs ($n) and move suffixes (!, ?, !?,
// ...) are passed over, and the main line is read to its result.
namespace pgnreader {

// The lines of a PGN file, read as they are needed. A line ends at CR LF, LF or a lone CR; a
// UTF-8 byte-order mark at the start is dropped; a line is UTF-8 when it is valid UTF-8 and
// Latin-1 otherwise.
class LineReader
{
public:
    // Lines are kept up to this many bytes unless a reader asks for more or less.
    static constexpr qsizetype kMaxLineBytes = 1024 * 1024;

    explicit LineReader(QIODevice &device);
    // The next line without its line end; false at the end of the file. A line longer than
    // maxBytes gives its first maxBytes bytes, and the rest of it is passed over unkept (see
    // lineCut), so a huge line costs no more memory than maxBytes.
    bool readLine(QString &line, qsizetype maxBytes = kMaxLineBytes);
    // The same line as its bytes, not decoded; the view holds until the next read.
    bool readBytes(QByteArrayView &line, qsizetype maxBytes = kMaxLineBytes);
    // The next line is passed over without being kept; false at the end of the file.
    bool skipLine();
    // The last line read was longer than what was kept of it.
    bool lineCut() const { return m_cut; }
    // Lines read so far.
    qint64 lineCount() const { return m_lines; }
    // Bytes taken from the device so far (for figures: how much of a file was read).
    qint64 bytesRead() const { return m_bytesRead; }

private:
    bool fill();
    bool nextLine(qsizetype maxBytes);

    QIODevice &m_device;
    QByteArray m_buffer;
    QByteArray m_line;
    qsizetype m_pos = 0;
    bool m_atEnd = false;
    bool m_started = false;
    bool m_afterCr = false; // the last line ended with CR: an LF right after it belongs to it
    bool m_cut = false;
    qint64 m_lines = 0;
    qint64 m_bytesRead = 0;
};

// Passes over lines so that the next line read is line number `line` (counting from 1).
void skipToLine(LineReader &reader, qint64 line);

// The tags one game of a file is listed by, as written in the file (escapes undone), the tags
// that tell whether the game starts from the usual position, and the number (from 1) of the
// first line after its tag section.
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
    QString setUp;
    QString fen;
    QString variant;
    qint64 startLine = 0;
};

// Why a game is not read onto a board, or "" when it is: a game set up from another position
// (a FEN tag, or SetUp "1") or of a variant would be replayed from the wrong position or under
// the wrong rules.
QString notReadReason(const IndexRecord &rec);

// The games of a file that are offered: records 1 to count (record 0 is never filled), the
// first kMaxGames of the total the file holds.
struct Index
{
    static constexpr int kMaxGames = 100;
    std::array<IndexRecord, kMaxGames + 1> records{};
    int count = 0;
    qint64 total = 0;
};

// True when the line is a tag line ("[" first, "]" last, nothing around them). The name runs
// from the second character to the first blank and is compared without case; the value starts
// two characters after that blank and ends two characters before the end of the line, with
// the escapes \" and \\ undone. A known tag's value goes into rec (when given).
bool fQuote(QStringView line, IndexRecord *rec);

// Indexes the games of a file: every record is cleared, then each game whose tag section ends
// before the end of the file is counted, and the first kMaxGames are kept; the games past them
// are only counted. A game's tags begin where MovetextLines finds the next game's tags, so a
// bracketed line in a comment starts none. Moves before the file's first tags (or in a file
// without tags) are one game of its own, listed with unknown players and starting at line 1;
// so is each run of moves that follows a game's result before any tags (as MovetextLines finds
// it), starting at its first line. A game without tags takes the result its moves end with.
void indexGames(LineReader &reader, Index &index);
// The same for a file; false when it cannot be opened (the index is then empty).
bool indexFile(const QString &fileName, Index &index);

// No real game's movetext comes near this many characters (a long game with a comment on every
// move is some tens of kilobytes); reading stops here, so a huge file costs little time and
// memory.
inline constexpr qsizetype kMaxMovetext = 4 * 1024 * 1024;

// The movetext of the game at which the reader stands: empty lines and escape lines (a "%"
// first) are dropped; each other line is joined with a line end after it. It ends at the next
// game (its tags, or moves after this game's result, as MovetextLines finds them) or at the end
// of the file, so an empty line among the moves ends nothing. When it would grow past kMaxMovetext
// characters it ends at the last blank before them, and cut (when given) is set.
QString readMovetext(LineReader &reader, bool *cut = nullptr);
// The movetext of the game whose tag section ends before line startLine of the file; false
// when the file cannot be opened.
bool readGameMovetext(const QString &fileName, qint64 startLine, QString &movetext,
                      bool *cut = nullptr);

// Walks a movetext and yields the tokens of its main line: comments ({...}, and ; to the line
// end), side lines in parentheses with any nesting, and annotation glyphs ($n) are passed over.
// A token ends at a blank or at any of { } ( ) ; $. The scanner keeps whether it stands inside a
// comment or a side line from one text to the next, so a text can be fed line by line.
class MovetextScanner
{
public:
    // The next main-line token of text at or after pos, with pos moved past it; an empty view
    // at the end of the text.
    QStringView next(QStringView text, qsizetype &pos);
    // Follows a line of a file's bytes as next() follows the line decoded, yielding no token:
    // only the ASCII characters { } ( ) ; move the scanner, and in UTF-8 no byte of a longer
    // character is one of them.
    void pass(QByteArrayView line);
    bool inComment() const { return m_comment; }
    int depth() const { return m_depth; }

private:
    bool m_comment = false;
    int m_depth = 0;
};

// Follows the lines between one game's tag section and the next: whether they stand inside a
// comment or a side line, so that a bracketed line in a comment is not taken for the next
// game's tags, and whether the main line has reached its result, after which moves begin
// another game.
class MovetextLines
{
public:
    // True when a line is the next game's first tag line: a tag line kept whole whose name
    // begins with a letter (a comment's bracketed commands such as "[%clk 0:01:00]" do not),
    // outside comments and side lines, or inside one right after an empty line (an unclosed
    // comment ends at the next game).
    bool nextGameTags(QStringView line, bool cut) const;
    bool nextGameTags(QByteArrayView line, bool cut) const;
    // True when a line begins the next game without tags: the main line has reached its result
    // on an earlier line, and this line's first main-line token is a move or a move number. A
    // move after the result on the result's own line begins nothing.
    bool nextGameMoves(QStringView line) const;
    bool nextGameMoves(QByteArrayView line) const;
    // Takes the next line in; false for a line that holds no movetext: an empty line, or an
    // escape line ("%" first, outside a comment).
    bool take(QStringView line);
    // The same for a line of bytes, which is only followed: no move is looked for.
    bool take(QByteArrayView line);
    // Outside comments and side lines.
    bool quiet() const { return !m_scanner.inComment() && m_scanner.depth() == 0; }
    // A move or a move number was among the main-line tokens taken in.
    bool movesSeen() const { return m_movesSeen; }
    // The result the main line ended with ("1-0", "0-1", "1/2-1/2", "*"); "" while none came.
    const QString &result() const { return m_result; }

private:
    MovetextScanner m_scanner;
    bool m_afterEmpty = false;
    bool m_movesSeen = false;
    QString m_result;
};

// Move texts read from a movetext, by move number (0 to 200) and colour (0 White, 1 Black).
struct Moves
{
    static constexpr int kLastMove = 200;
    std::array<std::array<QString, 2>, kLastMove + 1> texts{};
    // The last half-move stored: its move number and colour (0 White, 1 Black); move 0 with
    // colour 1 when none was stored.
    int lastMoveNo = 0;
    int lastColumn = 1;

    // Why reading ended and at which token: the main line's result or the end of the text
    // (the token is the result, or empty), a token where a move should stand that is not one,
    // or a move number outside 0 to 200 (also a move after Black's 200th).
    enum class Stop
    {
        End,
        NotAMove,
        MoveNumberOutOfRange
    };
    Stop stop = Stop::End;
    QString stopToken;

    // The main line was read to its result, or to the end of the text.
    bool complete() const { return stop == Stop::End; }
};

// The half-moves read, in playing order from White's move 1 to the last one stored; a move the
// text skipped stays as an empty text.
QStringList halfMoves(const Moves &moves);

// True when a token looks like a move: a piece letter followed by a digit 1 to 8, a file, or
// "x"; a file followed by a digit 1 to 8 or "x"; "O" or "o" followed by "-"; or a piece letter
// (also "P") followed by "@", a drop.
bool looksLikeMove(QStringView token);

// Reads the main line of a movetext. A move number ("12.", also written against its move,
// "12.e4") puts the next move at White's move of that number, one with more dots ("12...")
// at Black's; each move otherwise follows the one before. Move suffixes (! ? !! ?? !? ?!) are
// taken off the moves, castling written with zeros is read as with letters, and tokens that
// hold no letter or digit (+-, =, ...) are passed over. Reading ends at the result (1-0, 0-1,
// 1/2-1/2, *), at the end of the text, at a token where a move should stand that does not look
// like one, or at a move past Black's 200th.
Moves parseMovetext(QStringView text);

} // namespace pgnreader
