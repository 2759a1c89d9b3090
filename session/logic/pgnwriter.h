#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include "session/logic/records.h"

// A server move list written as one game of a PGN file: ten tag pairs, the movetext in lines
// that stay below column 77, and the game's end line.
namespace pgnwriter {

// Movetext lines end before this column.
constexpr int kWrapColumn = 77;

// One tag pair line, "[Tag "value"]" and a line end; a quote or backslash in the value is
// escaped with a backslash so that the value reads back as it was. A line break in the value is
// written as a blank: the tag pair stays one line.
QString zWriteTag(QStringView tag, QStringView value);

// Appends one movetext token and a blank to out, first ending the line when the token would
// reach the wrap column; column counts the characters on the current line.
void zWriteMoveText(QString &out, QStringView token, int &column);

// The end line of a move list without its indentation and line end, e.g. "{White resigns} 1-0";
// "*" when it holds nothing. A line break inside it becomes a blank.
QString endText(QStringView endLine);
// The result of the game: the text after the end line's comment, or the whole end text.
QString resultText(QStringView endLine);

// The whole game as the file gets it, lines ended by a line feed, followed by an empty line.
// A move list without moves is still a complete game (tags, empty movetext, result).
QString gameText(const MoveListRec &game);

// Appends the game to the file (created when missing), in Latin-1 as PGN files are written.
// False when the file cannot be opened or written.
bool appendGame(const QString &fileName, const MoveListRec &game);

} // namespace pgnwriter
