#pragma once

#include <QString>
#include <QStringView>

#include "board/logic/boardstate.h"
#include "board/logic/makemove.h"
#include "board/logic/movegridcells.h"
#include "session/logic/records.h"

// Where a board's move list stands: the last move entered (its number and colour, 0 White or
// 1 Black), the rows of a list loaded from the server or a file, and the cell of the position
// the server shows in an examined game.
struct MoveListMarks
{
    int lastMoveNo = 0;
    int lastColumn = 0;
    int listRows = 0;
    int serverRow = 0;
    int serverCol = 0;
};

// The part of a new position from the server that needs no drawing: the move list, the move
// texts and stored positions, the move label, the ply bookkeeping and the choice of sound.
namespace liveupdate {

struct Step
{
    int justPlayed = 0; // number of the move just played (0 at the start)
    QString label; // the move label: "12. Nf3", "12.. Nc6", or "" at the start
    QString sound; // the wave file the position rings
    bool firstPosition = false; // the game's first position ("none")
    int firstRow = 1; // the move-list rows whose cells changed (none when lastRow < firstRow)
    int lastRow = 0;
};

// The wave file of a position by its move in algebraic form: "fitebell.wav" for the first
// position ("none" in any case), else "capture.wav" when the move takes ("x", also in a
// promotion), else "castle.wav" for "O-O" and "O-O-O", else "move.wav".
QString soundFor(QStringView prettyMove);

// The move label for the move just played: its number, ". " after White's move or ".. " after
// Black's (sideFlag of the position after it: 1 after White's), and the move; "" for move 0.
QString moveLabel(int moveNumber, int sideFlag, const QString &prettyMove);

// Takes state.boardRec into the game record. A new half-move (its ply code above the newest one)
// gets its number and text in the move list, its text among the move texts and its position in
// the store; a ply code at or below the newest (a take-back, or the same position again) empties
// the cells of the side to move in the row of the move number, and nothing else. While an
// examined game's list came from the server (writeList false) only the current cell moves. The
// server's cell follows every position. Then the newest ply code, the ply on view, the move number
// and the side to move follow the position. Past move 200 nothing more is recorded, but the
// position is taken all the same; the header row is never written.
Step takePosition(bool writeList, BoardState &state, PlayState &play, MoveGridCells &cells,
                  MoveListMarks &marks);

} // namespace liveupdate
