#include "session/logic/style12.h"

#include <algorithm>
#include <limits>

#include "session/logic/tells.h"
#include "session/logic/textnum.h"

namespace {

void readInt(QStringView field, int &value)
{
    if (const std::optional<double> number = textnum::tryLeadingNumber(field))
        value = textnum::roundHalfEven(*number);
}

// A number from lo to hi; anything else is a field that can't be read and keeps value.
void readIntIn(QStringView field, int &value, int lo, int hi)
{
    if (const std::optional<double> number = textnum::tryLeadingNumber(field)) {
        const int n = textnum::roundHalfEven(*number);
        if (n >= lo && n <= hi)
            value = n;
    }
}

void readBool(QStringView field, bool &value)
{
    if (const std::optional<double> number = textnum::tryLeadingNumber(field))
        value = *number != 0;
}

void readText(QStringView field, QString &value)
{
    if (value != field) // names and the like repeat from line to line: keep the old text then
        value = field.toString();
}

// Fields 8 down to 1 are the ranks 1 to 8. Each gives exactly eight squares, so a malformed
// rank neither shifts the ranks above it nor leaves the board short of 64 squares.
void readBoard(const Style12Fields &fields, QString &board)
{
    constexpr int kFiles = 8;
    board.resize(kFiles * kFiles);
    QChar *square = board.data();
    for (int rank = 0; rank < kFiles; ++rank) {
        const QStringView row = fields.field[8 - rank];
        for (int file = 0; file < kFiles; ++file)
            *square++ = file < row.size() ? row[file] : QChar(u'-');
    }
}

// Shapes of the fields that have one. A line whose fields don't all have their shape is no
// board line: a token too many or too few among its fields (a prompt glued in) would otherwise
// be read with every field after it shifted onto the wrong one.

bool isDigits(QStringView text)
{
    return !text.isEmpty()
           && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A whole number, optionally negative: "-1", "39", "180000".
bool isInteger(QStringView text)
{
    return isDigits(text.startsWith(u'-') ? text.sliced(1) : text);
}

// A whole number or one with a fraction: a clock ("180", "178.5", "-7.5").
bool isDecimal(QStringView text)
{
    const qsizetype point = text.indexOf(u'.');
    return point < 0 ? isInteger(text)
                     : isInteger(text.first(point)) && isDigits(text.sliced(point + 1));
}

// Eight squares, each empty ("-") or a piece letter.
bool isSquare(QChar c)
{
    switch (c.unicode()) {
    case u'-':
    case u'P':
    case u'N':
    case u'B':
    case u'R':
    case u'Q':
    case u'K':
    case u'p':
    case u'n':
    case u'b':
    case u'r':
    case u'q':
    case u'k':
        return true;
    default:
        return false;
    }
}

bool isRank(QStringView text)
{
    return text.size() == 8 && std::all_of(text.begin(), text.end(), isSquare);
}

// A game number the server gives: a whole number from 1 to the top of the int range. Anything
// else would take an idle board for a game that does not exist, or be clamped or wrapped onto
// another game's board.
bool isGameNumber(QStringView text)
{
    if (!isDigits(text))
        return false;
    const std::optional<double> number = textnum::tryLeadingNumber(text);
    return number && *number >= 1 && *number <= std::numeric_limits<int>::max();
}

bool isFlag(QStringView text)
{
    return text == u"0" || text == u"1";
}

// The file of a pawn that has just moved two squares, 0 to 7, or -1 for none.
bool isDoublePushFile(QStringView text)
{
    return text == u"-1" || (text.size() == 1 && text[0] >= u'0' && text[0] <= u'7');
}

// The user's relation to the game, as the server gives it: from an isolated position to
// examining.
bool isRelation(QStringView text)
{
    if (!isInteger(text) || text.size() > 2)
        return false;
    const int n = textnum::leadingInt(text);
    return n >= relation::kIsolatedPosition && n <= relation::kExamining;
}

// The time the last move took: "(0:02)", "(0:02.662)".
bool isMoveTime(QStringView text)
{
    return text.size() >= 2 && text.startsWith(u'(') && text.endsWith(u')');
}

bool haveTheirShapes(const Style12Fields &fields, QStringView lag)
{
    const auto &f = fields.field;
    const auto all = [&f](int first, int last, bool (*shape)(QStringView)) {
        return std::all_of(f.begin() + first, f.begin() + last + 1, shape);
    };
    return all(1, 8, isRank) && (f[9] == u"W" || f[9] == u"B") && isDoublePushFile(f[10])
           && all(11, 14, isFlag) && isInteger(f[15]) && isGameNumber(f[16]) && !f[17].isEmpty()
           && !f[18].isEmpty() && isRelation(f[19]) && all(20, 23, isInteger)
           && all(24, 25, isDecimal) && isInteger(f[26]) && !f[27].isEmpty() && isMoveTime(f[28])
           && !f[29].isEmpty() && isFlag(f[30]) && isFlag(fields.clockField) && isInteger(lag);
}

// A line of the server that begins with tag once the prompts before it are passed over; the
// line without those prompts and without its line break, or an empty view.
QStringView tagLine(QStringView line, QStringView prompt, QStringView tag)
{
    QStringView text = zStripPrompts(line, prompt);
    if (!text.startsWith(tag))
        return {};
    while (text.endsWith(u'\r') || text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

} // namespace

bool splitStyle12(QStringView line, Style12Fields &fields)
{
    qsizetype pos = line.indexOf(QStringView(u"<12> "));
    if (pos < 0)
        return false;
    for (int k = 0; k < Style12Fields::kCount; ++k) {
        const qsizetype blank = line.indexOf(u' ', pos);
        if (blank < 0) {
            if (k < Style12Fields::kCount - 1)
                return false;
            fields.field[k] = line.sliced(pos);
            fields.moreFollow = false;
            fields.clockField = {};
            return true;
        }
        fields.field[k] = line.sliced(pos, blank - pos);
        pos = blank + 1;
    }
    fields.moreFollow = true;
    const qsizetype blank = line.indexOf(u' ', pos);
    fields.clockField = blank < 0 ? line.sliced(pos) : line.sliced(pos, blank - pos);
    return true;
}

void readStyle12(const Style12Fields &fields, Style12Rec &rec, bool full)
{
    const auto &f = fields.field;
    readBoard(fields, rec.Board);
    rec.SideFlag = f[9] == u"W" ? 0 : 1;
    if (full) {
        readInt(f[10], rec.DoublePushFile);
        readBool(f[11], rec.WhiteShort);
        readBool(f[12], rec.WhiteLong);
        readBool(f[13], rec.BlackShort);
        readBool(f[14], rec.BlackLong);
        readInt(f[15], rec.Irreversible);
        readInt(f[16], rec.GameNumber);
        readText(f[17], rec.WhiteName);
        readText(f[18], rec.BlackName);
        readInt(f[19], rec.Relation);
        readInt(f[20], rec.InitialTime);
        readInt(f[21], rec.Increment);
        readInt(f[22], rec.WhiteMaterial);
        readInt(f[23], rec.BlackMaterial);
        readIntIn(f[24], rec.WhiteClock, -Style12Rec::kClockLimit, Style12Rec::kClockLimit);
        readIntIn(f[25], rec.BlackClock, -Style12Rec::kClockLimit, Style12Rec::kClockLimit);
        // The move about to be made: the first is move 1.
        readIntIn(f[26], rec.MoveNumber, 1, std::numeric_limits<int>::max());
        readText(f[27], rec.VerboseMove);
        readText(f[28], rec.MoveTime);
        readText(f[29], rec.PrettyMove);
    }
    readBool(f[30], rec.Flip);
    if (full) {
        const std::optional<double> running = textnum::tryLeadingNumber(fields.clockField);
        rec.ClockRunning = running ? int(*running != 0) : -1;
    }
}

bool splitBoardLine(QStringView line, QStringView prompt, Style12Fields &fields)
{
    const QStringView text = tagLine(line, prompt, u"<12> ");
    if (text.count(u' ') != kBoardLineFields - 1 || !splitStyle12(text, fields))
        return false;
    return haveTheirShapes(fields, text.sliced(text.lastIndexOf(u' ') + 1));
}

bool isHoldingsLine(QStringView line, QStringView prompt)
{
    return !tagLine(line, prompt, u"<b1> ").isEmpty();
}

bool parseStyle12(QStringView line, Style12Rec &rec, bool full, QStringView prompt)
{
    Style12Fields fields;
    if (!splitBoardLine(line, prompt, fields))
        return false;
    readStyle12(fields, rec, full);
    return true;
}
