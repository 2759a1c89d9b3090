#pragma once

#include <QtGlobal>

#include "session/logic/linedispatch.h"
#include "session/logic/records.h"

// Reads the server's reply to "moves" and "smoves" into a MoveListRec, one line of the batch at
// a time (each line with its line break, as the dispatcher hands it on).
//
//   Movelist for game 12:                                    left for the console
//   (blank)                                                  hidden
//   Bob (1500) vs. Alice (1600) --- Sun Dec 14, 14:38 EST 2025   header: names, ratings, date
//   Rated blitz match, initial time: 5 minutes, increment: 2 seconds.   event, time control
//   Move  Bob                     Alice                      hidden
//   ----  ---------------------   ---------------------      hidden
//     1.  e4      (0:00)     e5      (0:00)                  a move line: both moves
//     2.  Nf3     (0:01)                                     White's move only
//         {Still in progress} *                              the result line: the list is done
//
// Lines shorter than 20 characters, and lines that match none of these, are left alone. Move
// times may carry milliseconds ("(0:01.617)"), which moves the columns of Black's move: each
// move is read as the word after the move number or after White's time. A move number outside
// 0 to 200 does not fit the record and is ignored.
//
// Returns true when line x was the result line. Lines it takes are hidden in the batch.
bool zMovesLines(LineBatch &batch, qsizetype x, MoveListRec &rec);

// A line that only a move list has: its header (the players and the date), its match line or a
// move line. An untitled list starts with one of them.
bool zStartsMoveList(QStringView line);

// A line of a move list after its title: a blank line, the header, the match line, the column
// titles and rule, a move line or the result line (without its line break).
bool zIsMoveListLine(QStringView line);

// The game a move-list reply names in its title line ("Movelist for game 918:"), or 0 when the
// line is no such title (or names no game number above 0).
int zMovesTitleGame(QStringView line);

// The end line a move list of a finished game has, from the server's notice of the game's end:
// "{Game 21 (Bob vs. Alice) Alice resigns} 1-0" gives "{Alice resigns} 1-0". "" for a line that
// is no such notice (no game number, no reason in braces, or no result after them).
QString zEndLineOfNotice(QStringView line);
