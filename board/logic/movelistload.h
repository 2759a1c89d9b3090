#pragma once

#include <QString>
#include <QStringList>

#include "session/logic/records.h"

class BoardState;

// What a board takes from a server move list when it loads one: the moves in playing order,
// the number of rows, the window caption and the game's title.
namespace movelistload {

// Rows of the list: its move count rounded up (k full moves, or k - 0.5 when White's move k
// came last), at most 200 and never below 0.
int rowCount(const MoveListRec &list);

// The half-moves in playing order: White's and Black's move of each row, without Black's in the
// last row when White moved last. A move the list lacks stays as an empty text.
QStringList halfMoves(const MoveListRec &list);

// The half-moves a live board replays when a server list arrives under its newest position (ply
// newestPly): the list's, then the board's own texts of the half-moves after the list's last up
// to the newest one (up to the first it lacks), which board lines brought while the list was on
// its way. So the newest board line wins: a list that arrives after it fills in the moves before
// it and never takes the list back behind it.
QStringList liveHalfMoves(const MoveListRec &list, const BoardState &state, int newestPly);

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

// The initial time of a time control ("5+12", "5") in seconds; 0 when it names none.
int initialSeconds(const QString &timeControl);

// The record a live game starts with before its move list arrives: the players and the time
// control from its first position, no moves, and no end yet (written as "*").
MoveListRec liveRecord(const Style12Rec &rec);

// A live game's record follows its board: the moves become the board's move texts up to the
// last half-move entered (lastMoveNo, lastColumn 0 White or 1 Black), so a take-back shortens
// the list; the count says whose move came last. The header, the times and the end line stay.
// Moves past a text the board lacks are not counted.
void followBoard(MoveListRec &list, const BoardState &state, int lastMoveNo, int lastColumn);

} // namespace movelistload
