/*
 * Converts between a server move list record and a board. It counts the record's rows and
 * half-moves, extends them with the board's own texts for a live game, and builds the caption and
 * the review title. followBoard goes the other way and rewrites the record from the board's move
 * texts. The fractional MoveCount it stores is what rowCount and halfMoves read back as the same
 * half-moves.
 */
#include "board/logic/movelistload.h"

#include <algorithm>
#include <cmath>

#include "board/logic/boardstate.h"

using namespace Qt::StringLiterals;

namespace movelistload {

int rowCount(const MoveListRec &list)
{
    const double count = double(list.MoveCount);
    if (!(count > 0))
        return 0; // also a count that is not a number
    // A count of 12.5 (White moved last) gives 13 rows, 12 gives 12; more than kLastMove rows are
    // cut off.
    return int(std::min<double>(std::ceil(count), BoardState::kLastMove));
}

QStringList halfMoves(const MoveListRec &list)
{
    QStringList moves;
    const int rows = rowCount(list);
    for (int i = 1; i <= rows; ++i) {
        moves << list.WhiteMoves[size_t(i)];
        // The count is fractional, so in the last row of 12.5 the test 13 <= 12.5 fails and only
        // White's move is added, while every earlier row gets both.
        if (i <= list.MoveCount)
            moves << list.BlackMoves[size_t(i)];
    }
    return moves;
}

QStringList liveHalfMoves(const MoveListRec &list, const BoardState &state, int newestPly)
{
    QStringList moves = halfMoves(list);
    // Plies past kLastPly are never asked of the board.
    const int newest = std::min(newestPly, BoardState::kLastPly);
    for (int ply = int(moves.size()) + 1; ply <= newest; ++ply) {
        // With 25 half-moves listed, ply 26 comes next: (26 + 1) / 2 is move 13 and (26 + 1) % 2
        // is column 1, Black's.
        const QString text = state.moveText((ply + 1) / 2, (ply + 1) % 2);
        if (text.isEmpty())
            break; // a board that does not write its moves (an examined game's)
        moves << text;
    }
    return moves;
}

QString caption(const QString &header1, bool review, int relation)
{
    QString title;
    const qsizetype first = header1.indexOf(u')');
    // The second ")" is searched for only after the first; with fewer than two, the title holds
    // only the suffix, if any.
    const qsizetype second = first < 0 ? -1 : header1.indexOf(u')', first + 1);
    if (second >= 0)
        title = header1.left(second + 1);
    if (review)
        title += u" - Reviewing"_s;
    else if (relation == relation::kObserving)
        title += u" - Observing"_s;
    else if (relation == relation::kExamining)
        title += u" - Examining"_s;
    return title;
}

QString firstWord(const QString &header2)
{
    const qsizetype blank = header2.indexOf(u' ');
    if (blank >= 0)
        return header2.left(blank);
    QString word = header2;
    while (word.endsWith(u'\n') || word.endsWith(u'\r'))
        word.chop(1);
    return word;
}

QString reviewTitle(const MoveListRec &list)
{
    QString control = list.TimeControl;
    // "5+12" becomes "[5 12]"; a control without "+" stays as it is.
    if (control.contains(u'+'))
        control = u'[' + control.replace(u'+', u' ') + u']';
    return list.White + u" - "_s + list.Black + u"   "_s + control + u"  "_s
           + firstWord(list.Header2);
}

int initialSeconds(const QString &timeControl)
{
    bool ok = false;
    // "5+12" gives 300; text that is not a number, 0 and more than 1440 minutes all give 0.
    const int minutes = timeControl.section(u'+', 0, 0).trimmed().toInt(&ok);
    // A day's worth of minutes bounds what a clock can show.
    return ok && minutes > 0 && minutes <= 24 * 60 ? minutes * 60 : 0;
}

MoveListRec liveRecord(const Style12Rec &rec)
{
    MoveListRec list;
    list.Site = u"FICS, Fremont, California USA"_s;
    list.White = rec.WhiteName;
    list.Black = rec.BlackName;
    list.TimeControl = QString::number(rec.InitialTime) + u'+' + QString::number(rec.Increment);
    return list;
}

void followBoard(MoveListRec &list, const BoardState &state, int lastMoveNo, int lastColumn)
{
    // Keeps both the board's and the record's arrays from being indexed past their ends by the
    // loops below.
    const int last =
        std::clamp(lastMoveNo, 0, std::min(BoardState::kLastMove, MoveListRec::kMoves - 1));
    // Half-moves in playing order up to the last one entered, ending early at a missing text.
    int plies = 0;
    // A last entry of move 5 in White's column gives ply 9, in Black's column ply 10; move 0 gives
    // no plies.
    const int lastPly = last == 0 ? 0 : 2 * last - (lastColumn == 0 ? 1 : 0);
    // Ply p, counted from 0, is move p / 2 + 1 in column p % 2, so the count stops at the first
    // missing text.
    while (plies < lastPly && !state.moveText(plies / 2 + 1, plies % 2).isEmpty())
        ++plies;
    for (int n = 1; n < MoveListRec::kMoves; ++n) {
        const size_t i = size_t(n);
        // Cells past the counted plies are cleared, which is how a take-back shortens the record.
        list.WhiteMoves[i] = 2 * n - 1 <= plies ? state.moveText(n, 0) : QString();
        list.BlackMoves[i] = 2 * n <= plies ? state.moveText(n, 1) : QString();
    }
    // Nine plies give 4.5, which rowCount rounds back up to 5 rows, with no Black move in row 5.
    list.MoveCount = float(plies) / 2.0f;
}

} // namespace movelistload
