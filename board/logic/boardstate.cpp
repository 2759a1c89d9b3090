/*
 * Holds one board's state: 64 squares plus an in-hand slot, the last style-12 record, positions
 * stored by ply with a bitset marking which are stored, a parked copy of the live board, the text
 * of each move for both colours, and castling flags. Loading a position from a stored ply or the
 * parked copy returns a SquareSet with bit sq set for each square it wrote, so a caller can redraw
 * only those squares. The constructor puts the initial line in startLine and sets the board up
 * from it.
 */
#include "board/logic/boardstate.h"

#include <algorithm>
#include <cstdlib>

#include "session/logic/style12.h"

using namespace Qt::StringLiterals;

namespace {

// Ply arithmetic on numbers from the server, kept far from overflow: any real ply is tiny, and
// the clamped result still falls outside every table.
int clampedPly(qint64 ply)
{
    // Clamping to 2^30 keeps every ply result within int without overflow.
    constexpr qint64 kLimit = qint64(1) << 30;
    return int(std::clamp(ply, -kLimit, kLimit));
}

} // namespace

BoardState::BoardState()
{
    boardRec.Relation = relation::kIdle;
    startLine = initialLine();
    zSetupFromLine(startLine);
}

QString BoardState::initialLine()
{
    return u"<12> rnbqkbnr pppppppp -------- -------- -------- -------- PPPPPPPP RNBQKBNR W -1 "
           "1 1 1 1 0 72 White Black -1 0 0 39 39 0 0 1 none (0:00) none 1 0 0"_s;
}

int BoardState::pieceAt(int sq) const
{
    // Any other square off the board reads 0.
    if (pieces::onBoard(sq))
        return m_board[sq];
    return sq == pieces::kInHand ? m_inHand : 0;
}

void BoardState::setPiece(int sq, int code)
{
    // Writes to any other off-board square are ignored.
    if (pieces::onBoard(sq))
        m_board[sq] = code;
    else if (sq == pieces::kInHand)
        m_inHand = code;
}

int BoardState::squareMap(int sq) const
{
    if (!pieces::onBoard(sq))
        return kNoSquare;
    // Flipping mirrors the board, so square 0 maps to 63 and 63 to 0.
    return flipped ? 63 - sq : sq;
}

bool BoardState::zStyle12(QStringView p)
{
    Style12Fields fields;
    // When the split fails or moreFollow is unset, boardRec is left untouched and false is
    // returned.
    if (!splitStyle12(p, fields) || !fields.moreFollow)
        return false;
    readStyle12(fields, boardRec, false);
    return true;
}

void BoardState::zGS(const Style12Rec &rec)
{
    boardRec = rec;
    gameIndex = rec.GameNumber;
}

bool BoardState::offersUn() const
{
    // abs accepts examining relations of either sign.
    return boardRec.Relation == relation::kObserving
           || std::abs(boardRec.Relation) == relation::kExamining;
}

bool BoardState::userPlays() const
{
    return boardRec.Relation == relation::kMyMove || boardRec.Relation == relation::kOpponentToMove;
}

QString BoardState::gameTitle() const
{
    return boardRec.WhiteName + u" - "_s + boardRec.BlackName + u"    ["_s
           + QString::number(boardRec.InitialTime) + u' ' + QString::number(boardRec.Increment)
           + u']';
}

int BoardState::plyCode() const
{
    // With MoveNumber 5, a nonzero SideFlag gives 11 and zero gives 10.
    return clampedPly(2 * qint64(boardRec.MoveNumber) + (boardRec.SideFlag != 0 ? 1 : 0));
}

BoardState::SquareSet BoardState::takeBoardFromRecord()
{
    const QString &text = boardRec.Board;
    SquareSet changed = 0;
    for (int sq = 0; sq < 64; ++sq) {
        // A board text shorter than 64 characters leaves the remaining squares empty.
        const int code = sq < text.size() ? pieces::fromLetter(text[sq]) : pieces::Empty;
        if (code != m_board[sq]) {
            m_board[sq] = code;
            changed |= SquareSet(1) << sq;
        }
    }
    return changed;
}

void BoardState::zSetupFromLine(QStringView line)
{
    m_board.fill(kFiller);
    // The side flag read from the line is replaced by the one held before it was read.
    const int sideFlag = boardRec.SideFlag;
    zStyle12(line);
    boardRec.SideFlag = sideFlag;
    takeBoardFromRecord();
    m_whiteCastled = false;
    m_blackCastled = false;
    // Navigation starts over: move 1, no moves ahead, no deviation, and the set-up position
    // becomes ply 0.
    currentMove = 1;
    movesAhead = false;
    deviationPly = -1;
    zStorePos(0);
}

bool BoardState::zStorePos(int ply)
{
    // Plies outside 0 to kLastPly are refused and nothing is stored.
    if (ply < 0 || ply > kLastPly)
        return false;
    // The store grows with the game as far as it goes: most games fill a small part of it.
    if (size_t(ply) >= m_positions.size())
        m_positions.resize(size_t(ply) + 1);
    m_positions[size_t(ply)] = m_board;
    m_stored.set(size_t(ply));
    return true;
}

bool BoardState::hasPos(int ply) const
{
    return ply >= 0 && ply <= kLastPly && m_stored.test(size_t(ply));
}

void BoardState::forgetPositions()
{
    // Only the marks are cleared; the stored boards keep their memory, and hasPos reports each ply
    // as not stored.
    m_stored.reset();
}

BoardState::SquareSet BoardState::zGetPos(int ply, bool thorough)
{
    // Out of range, the live board is left as it is and no square is reported.
    if (ply < 0 || ply > kLastPly)
        return 0;
    // A ply never stored holds an empty board.
    static constexpr pieces::BoardArray kNeverStored{};
    const pieces::BoardArray &stored =
        size_t(ply) < m_positions.size() ? m_positions[size_t(ply)] : kNeverStored;
    SquareSet set = 0;
    for (int sq = 0; sq < 64; ++sq) {
        // Thorough writes and reports all 64 squares; otherwise only squares that differ from the
        // stored board.
        if (thorough || m_board[sq] != stored[sq]) {
            m_board[sq] = stored[sq];
            set |= SquareSet(1) << sq;
        }
    }
    return set;
}

void BoardState::parkLive()
{
    m_parked = m_board;
}

BoardState::SquareSet BoardState::restoreParked(bool thorough)
{
    SquareSet set = 0;
    for (int sq = 0; sq < 64; ++sq) {
        // Uses the same rule as zGetPos: thorough reports every square, otherwise only those that
        // change.
        if (thorough || m_board[sq] != m_parked[sq]) {
            m_board[sq] = m_parked[sq];
            set |= SquareSet(1) << sq;
        }
    }
    return set;
}

int BoardState::zDevMove() const
{
    // With currentMove 3, sideToMove 1 gives ply 4 and sideToMove -1 gives ply 5.
    return clampedPly(2 * (qint64(currentMove) - 1) + (1 - qint64(sideToMove)) / 2);
}

QString BoardState::moveText(int move, int colour) const
{
    // An out-of-range move or colour reads as an empty string.
    if (move < 0 || move > kLastMove || colour < 0 || colour > 1)
        return {};
    return m_moveTexts[move][colour];
}

bool BoardState::setMoveText(int move, int colour, const QString &text)
{
    // An out-of-range move or colour stores nothing and returns false.
    if (move < 0 || move > kLastMove || colour < 0 || colour > 1)
        return false;
    m_moveTexts[move][colour] = text;
    return true;
}

void BoardState::clearMoveTexts()
{
    for (auto &texts : m_moveTexts)
        texts = {};
}

bool BoardState::castled(int side) const
{
    // A positive side reads White's flag, a negative side Black's, and 0 is always false.
    return side > 0 ? m_whiteCastled : side < 0 && m_blackCastled;
}

void BoardState::setCastled(int side, bool value)
{
    // Side 0 changes neither flag.
    if (side > 0)
        m_whiteCastled = value;
    else if (side < 0)
        m_blackCastled = value;
}
