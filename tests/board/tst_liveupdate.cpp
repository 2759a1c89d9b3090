/*
 * Checks how liveupdate::takePosition turns a position from the server into changes to a board's
 * game state, move list cells and list marks, and what Step it returns. The Game fixture builds a
 * filled list ending at a chosen position, and take feeds it the next one. Further tests cover
 * soundFor's choice of sound file, zGridLight's recolouring of the lit cell and the one before it,
 * and zSetTop's choice of the list's top row.
 */
#include <QTest>

#include "board/logic/liveupdate.h"
#include "board/logic/movegridcells.h"

using namespace Qt::StringLiterals;

// The record a position from the server leaves in a board's game: move list cells, move texts,
// stored plies, label, sound and ply bookkeeping; and the lighting and scrolling of the list.
class TestLiveUpdate : public QObject
{
    Q_OBJECT
private slots:
    void sound_data();
    void sound();
    void positions_data();
    void positions();
    void examinedGameMovesTheCursor();
    void gridLight_data();
    void gridLight();
    void setTop_data();
    void setTop();
};

namespace {

// A board at a game's newest position, moveNumber and side given, with a full move list.
struct Game
{
    BoardState state;
    PlayState play;
    MoveGridCells cells;
    MoveListMarks marks;

    // Rows 1 up to moveNumber - 1, capped at 200, get a number, "w<row>" and "b<row>". When Black
    // is to move (sideFlag 1), row moveNumber also gets its number and White's move.
    Game(int moveNumber, int sideFlag)
    {
        cells.zInitMoveGrid();
        for (int row = 1; row <= std::min(moveNumber - 1, 200); ++row) {
            cells.setText(row, 0, QString::number(row));
            cells.setText(row, 1, u"w%1"_s.arg(row));
            cells.setText(row, 2, u"b%1"_s.arg(row));
        }
        if (sideFlag == 1) {
            cells.setText(moveNumber, 0, QString::number(moveNumber));
            cells.setText(moveNumber, 1, u"w%1"_s.arg(moveNumber));
        }
        // The position is coded as 2 * moveNumber + sideFlag, so Game(10, 0) gives 20 and Game(10,
        // 1) gives 21.
        play.newestCode = 2 * moveNumber + sideFlag;
        // The list ends at the newest recorded half-move.
        const int justPlayed = sideFlag == 1 ? moveNumber : moveNumber - 1;
        marks.lastMoveNo = std::min(justPlayed, 200);
        // lastColumn holds the colour of the last half-move, 0 for White and 1 for Black. For
        // example, Game(10, 0) has justPlayed 9, so the list ends at 9 with colour 1. Past move
        // 200 the list stays at Black's cell of row 200.
        marks.lastColumn = justPlayed > 200 ? 1 : 1 - sideFlag;
    }
    // Only the three position fields read by these tests are set before takePosition is called,
    // with true as its first argument. examinedGameMovesTheCursor passes false instead.
    liveupdate::Step take(int moveNumber, int sideFlag, const QString &pretty)
    {
        state.boardRec.MoveNumber = moveNumber;
        state.boardRec.SideFlag = sideFlag;
        state.boardRec.PrettyMove = pretty;
        return liveupdate::takePosition(true, state, play, cells, marks);
    }
};

} // namespace

void TestLiveUpdate::sound_data()
{
    QTest::addColumn<QString>("pretty");
    QTest::addColumn<QString>("file");
    // The rows expect the sound to depend on the move text alone. "none" in any case marks the
    // first position. An "x" wins over promotion and check. O-O texts give the castle sound, and a
    // drop gets the plain move sound.
    QTest::newRow("the first position") << u"none"_s << u"fitebell.wav"_s;
    QTest::newRow("the first position in capitals") << u"NONE"_s << u"fitebell.wav"_s;
    QTest::newRow("a plain move") << u"Nf3"_s << u"move.wav"_s;
    QTest::newRow("a capture") << u"Bxf7+"_s << u"capture.wav"_s;
    QTest::newRow("a capture that promotes: the capture wins") << u"exd8=Q"_s << u"capture.wav"_s;
    QTest::newRow("castling with check") << u"O-O+"_s << u"castle.wav"_s;
    QTest::newRow("castling long") << u"O-O-O"_s << u"castle.wav"_s;
    QTest::newRow("a drop") << u"P@f3"_s << u"move.wav"_s;
}

void TestLiveUpdate::sound()
{
    QFETCH(QString, pretty);
    QFETCH(QString, file);
    QCOMPARE(liveupdate::soundFor(pretty), file);
}

void TestLiveUpdate::positions_data()
{
    QTest::addColumn<int>("fromMove"); // the newest position before: move number, side flag
    QTest::addColumn<int>("fromSide");
    QTest::addColumn<int>("moveNumber"); // the position that comes
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("shownRow");
    QTest::addColumn<QStringList>("row"); // the cells of that row after it
    QTest::addColumn<int>("lastMoveNo"); // where the list ends after it
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<bool>("recorded"); // a new half-move is stored
    QTest::addColumn<int>("newestCode");

    // Tracing the first row: Game(10, 0) has rows 1 to 9 full. White's 10th move arrives as (10,
    // 1), so justPlayed is 10 and row 10 gets "10" and "Qd1". The list then ends at 10 with colour
    // 0, and newestCode is 2 * 10 + 1 = 21. The label uses the just-played number, with "." after
    // a White move and ".." after a Black one.
    QTest::newRow("White's move enters number and move")
        << 10 << 0 << 10 << 1 << u"10. Qd1"_s << 10 << QStringList{u"10"_s, u"Qd1"_s, QString()}
        << 10 << 0 << true << 21;
    QTest::newRow("Black's move fills the row")
        << 10 << 1 << 11 << 0 << u"10.. Qd1"_s << 10 << QStringList{u"10"_s, u"w10"_s, u"Qd1"_s}
        << 10 << 1 << true << 22;
    // A take-back to (9, 0) makes Black's 8th move the last one, hence the label "8.. Qd1". Row
    // 9's number and White cells are emptied, but its Black text "b9" stays. The list ends at 8
    // with colour 1, newestCode is 18, and nothing is stored because the half-move is not new.
    QTest::newRow("a take-back to White to move at 9 keeps Black's cell of row 9")
        << 10 << 0 << 9 << 0 << u"8.. Qd1"_s << 9 << QStringList{QString(), QString(), u"b9"_s} << 8
        << 1 << false << 18;
    QTest::newRow("a take-back to Black to move empties only Black's cell")
        << 10 << 0 << 9 << 1 << u"9. Qd1"_s << 9 << QStringList{u"9"_s, u"w9"_s, QString()} << 9
        << 0 << false << 19;
    // Back at the first position, justPlayed is 0, the label is empty and every cell of row 1 is
    // emptied.
    QTest::newRow("a take-back to the first position leaves no move")
        << 1 << 1 << 1 << 0 << QString() << 1 << QStringList{QString(), QString(), QString()} << 0
        << 0 << false << 2;
    QTest::newRow("the same position again empties the side to move's cells")
        << 10 << 1 << 10 << 1 << u"10. Qd1"_s << 10 << QStringList{u"10"_s, u"w10"_s, QString()}
        << 10 << 0 << false << 21;
    // Row 200 is the list's last. Black's 200th move is still written and stored, giving
    // newestCode 402.
    QTest::newRow("Black's 200th move is the last one recorded")
        << 200 << 1 << 201 << 0 << u"200.. Qd1"_s << 200
        << QStringList{u"200"_s, u"w200"_s, u"Qd1"_s} << 200 << 1 << true << 402;
    // White's 201st move only changes the label and the codes. Row 200 and the list end at 200,
    // colour 1, stay as they were.
    QTest::newRow("White's 201st move is only shown")
        << 201 << 0 << 201 << 1 << u"201. Qd1"_s << 200
        << QStringList{u"200"_s, u"w200"_s, u"b200"_s} << 200 << 1 << false << 403;
    QTest::newRow("a take-back past move 200 writes nothing")
        << 205 << 0 << 203 << 0 << u"202.. Qd1"_s << 200
        << QStringList{u"200"_s, u"w200"_s, u"b200"_s} << 200 << 1 << false << 406;
}

void TestLiveUpdate::positions()
{
    QFETCH(int, fromMove);
    QFETCH(int, fromSide);
    QFETCH(int, moveNumber);
    QFETCH(int, sideFlag);
    QFETCH(QString, label);
    QFETCH(int, shownRow);
    QFETCH(QStringList, row);
    QFETCH(int, lastMoveNo);
    QFETCH(int, lastColumn);
    QFETCH(bool, recorded);
    QFETCH(int, newestCode);
    Game g(fromMove, fromSide);
    // justPlayed is the number of the half-move that led to the new position: the same number when
    // Black is to move, one less when White is.
    const int justPlayed = sideFlag == 1 ? moveNumber : moveNumber - 1;
    const liveupdate::Step step = g.take(moveNumber, sideFlag, u"Qd1"_s);
    QCOMPARE(step.label, label);
    QCOMPARE(step.justPlayed, justPlayed);
    QCOMPARE((QStringList{g.cells.text(shownRow, 0), g.cells.text(shownRow, 1),
                          g.cells.text(shownRow, 2)}),
             row);
    QCOMPARE(g.marks.lastMoveNo, lastMoveNo);
    QCOMPARE(g.marks.lastColumn, lastColumn);
    QCOMPARE(g.play.newestCode, newestCode);
    // The view is expected two codes below the newest position, for example 19 after 21.
    // sideToMove is +1 with White to move and -1 with Black to move.
    QCOMPARE(g.play.viewPly, newestCode - 2);
    QCOMPARE(g.state.currentMove, moveNumber);
    QCOMPARE(g.state.sideToMove, 1 - 2 * sideFlag);
    // The header row is never written.
    QCOMPARE(g.cells.text(0, 1), u"White"_s);
    QCOMPARE(g.cells.text(0, 0), QString());
    // A new half-move keeps its text.
    QCOMPARE(g.state.moveText(justPlayed, 1 - sideFlag), recorded ? u"Qd1"_s : QString());
}

// Here the game is examined: takePosition gets false. Going back from move 5 to (3, 1) moves both
// the cursor and the server marks to row 3, White's column, and later cells keep their texts. The
// returned row range is empty, with lastRow below firstRow, and newestCode becomes 2 * 3 + 1 = 7.
void TestLiveUpdate::examinedGameMovesTheCursor()
{
    Game g(5, 0);
    g.state.boardRec.MoveNumber = 3;
    g.state.boardRec.SideFlag = 1;
    g.state.boardRec.PrettyMove = u"w3"_s;
    const liveupdate::Step step =
        liveupdate::takePosition(false, g.state, g.play, g.cells, g.marks);
    QCOMPARE(g.cells.row(), 3);
    QCOMPARE(g.cells.col(), 1);
    QCOMPARE(g.marks.serverRow, 3);
    QCOMPARE(g.marks.serverCol, 1);
    QCOMPARE(g.cells.text(4, 1), u"w4"_s); // nothing is emptied
    QCOMPARE(g.cells.text(3, 2), u"b3"_s);
    QVERIFY(step.lastRow < step.firstRow);
    QCOMPARE(step.label, u"3. w3"_s);
    QCOMPARE(g.play.newestCode, 7);
}

void TestLiveUpdate::gridLight_data()
{
    QTest::addColumn<int>("before"); // colour of the cell lit before
    QTest::addColumn<QString>("an");
    QTest::addColumn<int>("beforeAfter");
    QTest::addColumn<int>("current");
    const int cur = MoveGridCells::kCurrentBgr, off = MoveGridCells::kOffLineBgr,
              offBefore = MoveGridCells::kOffLineBeforeBgr, plain = MoveGridCells::kPlainBgr;
    // How the newly lit cell is coloured: a text equal to the cell's own text gives the current
    // colour, "No" gives the off-line colour, and any other text leaves the cell plain. How the
    // previously lit cell changes: a current cell turns plain, an off-line cell turns
    // off-line-before, and an off-line-before cell keeps its colour.
    QTest::newRow("a stored move after a stored move") << cur << u"e4"_s << plain << cur;
    QTest::newRow("a move off the line after a stored move") << cur << u"No"_s << plain << off;
    QTest::newRow("a stored move after one off the line") << off << u"e4"_s << offBefore << cur;
    QTest::newRow("off the line twice") << off << u"No"_s << offBefore << off;
    QTest::newRow("a cell off the line before keeps its colour")
        << offBefore << u"e4"_s << offBefore << cur;
    QTest::newRow("a text that is not the cell's leaves it") << cur << u"d4"_s << plain << plain;
}

void TestLiveUpdate::gridLight()
{
    QFETCH(int, before);
    QFETCH(QString, an);
    QFETCH(int, beforeAfter);
    QFETCH(int, current);
    MoveGridCells cells;
    cells.zInitMoveGrid();
    cells.setText(1, 1, u"d4"_s);
    cells.setText(2, 1, u"e4"_s);
    cells.setCurrent(1, 1);
    cells.zGridLight(u"d4");
    // Row 1 is lit first, and then its colour is forced to `before`. Each row can then check how
    // the next lighting treats a cell left in that state.
    cells.setColor(1, 1, before);
    cells.setCurrent(2, 1);
    cells.zGridLight(an);
    QCOMPARE(cells.color(1, 1), beforeAfter);
    QCOMPARE(cells.color(2, 1), current);
    QCOMPARE(cells.litRow(), 2);
}

void TestLiveUpdate::setTop_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("visible");
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("newTop");
    // A move already on view keeps the top row. A move below the view becomes the last visible
    // row: 21 - 20 + 1 = 2. A move on the top row moves the top up one, so it shows second. Moves
    // 0 and 1 put row 1 first.
    QTest::newRow("a move on view stays") << 1 << 20 << 20 << 1;
    QTest::newRow("a move below the view becomes its last row") << 1 << 20 << 21 << 2;
    QTest::newRow("a move at the top row becomes the second") << 10 << 20 << 10 << 9;
    QTest::newRow("move 1 puts row 1 first") << 10 << 20 << 1 << 1;
    QTest::newRow("the start (move 0) puts row 1 first") << 10 << 20 << 0 << 1;
    // With no visible rows counted, the top only ever moves up, so a far move leaves it at 5. A
    // move past the list, 230 here, still gives a top of 200.
    QTest::newRow("no rows counted yet: only upwards") << 5 << 0 << 150 << 5;
    QTest::newRow("a move past the list stays within it") << 1 << 20 << 230 << 200;
}

void TestLiveUpdate::setTop()
{
    QFETCH(int, top);
    QFETCH(int, visible);
    QFETCH(int, move);
    QFETCH(int, newTop);
    QCOMPARE(MoveGridCells::zSetTop(top, visible, move), newTop);
}

QTEST_APPLESS_MAIN(TestLiveUpdate)
#include "tst_liveupdate.moc"
