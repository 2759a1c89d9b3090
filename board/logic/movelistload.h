#pragma once

#include <QString>
#include <QStringList>

#include "session/logic/records.h"

// What a board takes from a server move list when it loads one: the moves in playing order,
// the number of rows, the window caption and the game's title.
namespace movelistload {

// Rows of the list: its move count rounded up (k full moves, or k - 0.5 when White's move k
// came last), at most 200 and never below 0.
int rowCount(const MoveListRec &list);

// The half-moves in playing order: White's and Black's move of each row, without Black's in the
// last row when White moved last. A move the list lacks stays as an empty text.
QStringList halfMoves(const MoveListRec &list);

// The caption: the first header line up to and including its second ")" (both players with
// their ratings; nothing when it has fewer), then " - Reviewing" for a review, or by the
// board's relation " - Observing" (0) or " - Examining" (2).
QString caption(const QString &header1, bool review, int relation);

// The first word of the match line ("Rated", "Unrated"): the text before its first blank, or
// the whole line without its line break when there is no blank.
QString firstWord(const QString &header2);

// The title of a reviewed game: "White - Black   5  Rated", or with an increment
// "White - Black   [5 12]  Rated".
QString reviewTitle(const MoveListRec &list);

} // namespace movelistload
