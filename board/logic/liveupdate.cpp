#include "board/logic/liveupdate.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace liveupdate {

namespace {

// Move numbers from a server line, kept far from overflow; any real one is tiny.
int clamped(qint64 n)
{
    constexpr qint64 kLimit = qint64(1) << 30;
    return int(std::clamp(n, -kLimit, kLimit));
}

} // namespace

QString soundFor(QStringView prettyMove)
{
    if (prettyMove.compare(u"none", Qt::CaseInsensitive) == 0)
        return u"fitebell.wav"_s;
    if (prettyMove.contains(u'x'))
        return u"capture.wav"_s;
    if (prettyMove.contains(u"O-O"))
        return u"castle.wav"_s;
    return u"move.wav"_s;
}

QString moveLabel(int moveNumber, int sideFlag, const QString &prettyMove)
{
    if (moveNumber == 0)
        return {};
    return QString::number(moveNumber) + (sideFlag == 1 ? u". "_s : u".. "_s) + prettyMove;
}

Step takePosition(bool writeList, BoardState &state, PlayState &play, MoveGridCells &cells,
                  MoveListMarks &marks)
{
    const Style12Rec &rec = state.boardRec;
    const int sideFlag = rec.SideFlag != 0 ? 1 : 0;
    const int moveNumber = clamped(rec.MoveNumber);
    // The number of the move just played: White's of this number, or Black's of the one before.
    const int justPlayed = sideFlag == 1 ? moveNumber : clamped(qint64(moveNumber) - 1);
    const int column = 2 - sideFlag;
    const int code = state.plyCode();
    Step step;

    // The cell of the position the server shows, where clicks in an examined game count from,
    // follows every position, whether the list is written here or came from the server.
    marks.serverRow = justPlayed;
    marks.serverCol = column;
    if (!writeList) {
        cells.setCurrent(justPlayed, column);
    } else if (code <= play.newestCode) {
        // Back to a position already shown: the side to move's cells of its row are emptied.
        if (moveNumber >= 1 && moveNumber < MoveGridCells::kRows) {
            if (sideFlag == 1) {
                cells.setText(moveNumber, 2, {});
            } else {
                cells.setText(moveNumber, 1, {});
                cells.setText(moveNumber, 0, {});
            }
            step.firstRow = step.lastRow = moveNumber;
        }
        // The list now ends at the move that led here (none at the first position); moves past
        // the last recorded one leave the end where it is.
        if (justPlayed <= BoardState::kLastMove) {
            marks.lastMoveNo = std::max(justPlayed, 0);
            marks.lastColumn = justPlayed >= 1 ? 1 - sideFlag : 0;
        }
    } else {
        if (justPlayed >= 1 && justPlayed < MoveGridCells::kRows) {
            cells.setText(justPlayed, 0, QString::number(justPlayed));
            cells.setText(justPlayed, column, rec.PrettyMove);
            step.firstRow = step.lastRow = justPlayed;
        }
        state.setMoveText(justPlayed, 1 - sideFlag, rec.PrettyMove);
        state.zStorePos(clamped(2 * qint64(justPlayed) - sideFlag));
        if (justPlayed >= 0 && justPlayed <= BoardState::kLastMove) {
            marks.lastMoveNo = justPlayed;
            marks.lastColumn = 1 - sideFlag;
        }
    }

    step.justPlayed = justPlayed;
    step.label = moveLabel(justPlayed, sideFlag, rec.PrettyMove);
    play.newestCode = code;
    play.viewPly = code - 2;
    state.currentMove = moveNumber;
    state.sideToMove = 1 - 2 * sideFlag;
    step.sound = soundFor(rec.PrettyMove);
    step.firstPosition = step.sound == u"fitebell.wav";
    return step;
}

} // namespace liveupdate
