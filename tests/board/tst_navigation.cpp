#include <QFile>
#include <QTest>

#include "board/logic/moveentry.h"
#include "board/logic/navigation.h"
#include "board/logic/replay.h"
#include "board/logic/san.h"
#include "session/logic/sharedstate.h"
#include "tests/board/fentext.h"
#include "tests/board/gamepositions.h"
#include "tests/board/pgnmoves.h"

using namespace Qt::StringLiterals;

// Stepping through a board's moves: the positions each step shows against a replay of the
// moves from the start, the move list's cells and label, the stored line when the user leaves
// it, and the commands of an examined game.
class TestNavigation : public QObject
{
    Q_OBJECT
private slots:
    void sixtyMoveGame();
    void stepBackOnALocalBoard_data();
    void stepBackOnALocalBoard();
    void castlingTakenBack();
    void leavingTheStoredLine();
    void toEnd_data();
    void toEnd();
    void replayStoppedEarly();
    void shorterGameAfterALongerOne();
    void examinedGameCommands_data();
    void examinedGameCommands();
    void label_data();
    void label();
};

using gamepositions::positionsOf;
using gamepositions::words;

namespace {

int sq(const char16_t *name)
{
    return pieces::squareFromName(QStringView(name));
}

// One board's game with the move list beside it, and the mouse's move entry on it.
struct Board
{
    SharedState shared;
    BoardState state;
    PlayState play;
    MoveGridCells cells;
    MoveListMarks marks;
    bool reviewMode = false;
    MoveNavigation nav{state, play, cells, marks, reviewMode};
    MoveEntry entry{state, play, shared};
    QString sent;

    Board()
    {
        shared.gMoveAllowed = true;
        shared.gDragMode = 1;
        cells.zInitMoveGrid();
    }

    // Loads a game to step through, as a list from the server or a file arrives: every move
    // replayed, then back to the start with the whole list shown.
    replay::Result load(const QStringList &moves)
    {
        const replay::Result r = replay::replayGame(state, play, moves);
        marks = MoveListMarks{};
        marks.lastMoveNo = r.lastMoveNo;
        marks.lastColumn = r.lastColumn;
        marks.listRows = (int(moves.size()) + 1) / 2;
        cells.zInitMoveGrid();
        nav.zStart();
        play.gameLoaded = true;
        reviewMode = true;
        return r;
    }

    // A new game as the New Game menu starts it.
    void newGame()
    {
        state.forgetPositions();
        play.records.clear();
        marks = MoveListMarks{};
        state.zSetupFromLine(state.startLine);
        state.clearMoveTexts();
        cells.zInitMoveGrid();
        state.sideToMove = 1;
        play.gameLoaded = false;
        reviewMode = false;
    }

    // A move made with the mouse; false when the board refused it.
    bool drag(int from, int to)
    {
        entry.press(from, Qt::LeftButton);
        for (const EntryEffect &fx : entry.release(to, Qt::LeftButton)) {
            if (fx.kind != EntryEffect::MoveMade)
                continue;
            makemove::MoveOutcome made;
            made.text = fx.text;
            made.moveNumber = fx.moveNumber;
            made.colour = fx.colour;
            nav.enterMove(made);
            return true;
        }
        return false;
    }

    NavStep step(int n)
    {
        const NavStep s = nav.zReposition(n);
        sent = s.send;
        return s;
    }
    QString placement() const { return fentext::placement(state.board()); }
};

const QString kStart = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"_s;
const QString kAfterE4 = u"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"_s;

// Ten moves of an opening with castling on both sides.
QStringList ruyLopez()
{
    return words(u"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 Nb8 d4 Nbd7"_s);
}

// Ten moves that come back to the start every four half-moves, then the ten above.
QStringList knightsThenGame()
{
    QStringList moves;
    for (int i = 0; i < 5; ++i)
        moves << words(u"Nf3 Nf6 Ng1 Ng8"_s);
    return moves + ruyLopez();
}

} // namespace

void TestNavigation::sixtyMoveGame()
{
    const QString path = QStringLiteral(QUORV_REALDATA_DIR "/pgn/raptor-afewgames.pgn");
    if (!QFile::exists(path))
        QSKIP("needs ../shared/realdata/pgn/raptor-afewgames.pgn");
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(path);
    QVERIFY(games.size() > 2);
    const QStringList moves = games[2].moves.mid(0, 120); // Hromadka - Gruenfeld, 60 moves
    const QList<pieces::BoardArray> expected = positionsOf(moves);
    QCOMPARE(expected.size(), 121);

    Board b;
    QVERIFY(b.load(moves).complete());
    QCOMPARE(b.state.board(), expected[0]);
    QCOMPARE(b.cells.text(60, 2), moves[119]);

    // Forward one half-move at a time, then no further.
    for (int ply = 1; ply <= 120; ++ply) {
        b.step(1);
        QVERIFY2(b.state.board() == expected[ply], QByteArray::number(ply).constData());
    }
    QVERIFY(b.step(1).repaint == 0);
    QCOMPARE(b.state.board(), expected[120]);
    // Back to the start one at a time, then no further.
    for (int ply = 119; ply >= 0; --ply) {
        b.step(-1);
        QVERIFY2(b.state.board() == expected[ply], QByteArray::number(ply).constData());
    }
    QVERIFY(b.step(-1).repaint == 0);
    // The ends.
    b.step(2);
    QCOMPARE(b.state.board(), expected[120]);
    b.step(-2);
    QCOMPARE(b.state.board(), expected[0]);
    // Cells, each followed by a step on from there.
    for (const auto &[row, col] : {std::pair{17, 2}, {1, 1}, {60, 1}, {33, 2}, {2, 2}, {45, 1}}) {
        const int ply = 2 * row + col - 2;
        const NavStep jump = b.nav.cellClicked(row, col);
        QVERIFY(jump.clean);
        QCOMPARE(b.state.board(), expected[ply]);
        QCOMPARE(b.state.zDevMove(), ply);
        QCOMPARE(*jump.label,
                 QString::number(row) + (col == 1 ? u". "_s : u".. "_s) + moves[ply - 1]);
        b.step(1);
        QCOMPARE(b.state.board(), expected[ply + 1]);
        b.step(-1);
        b.step(-1);
        QCOMPARE(b.state.board(), expected[ply - 1]);
        QVERIFY(b.sent.isEmpty());
    }
}

void TestNavigation::stepBackOnALocalBoard_data()
{
    QTest::addColumn<bool>("review");
    QTest::addColumn<int>("plies"); // half-moves played forward first
    QTest::addColumn<int>("currentMove"); // after one step back
    QTest::addColumn<int>("sideToMove");
    QTest::addColumn<QStringList>("cells"); // row 10 (or 1): number, White, Black
    QTest::addColumn<QString>("label");

    QTest::newRow("Black's 10th move taken back empties only its cell")
        << false << 20 << 10 << -1 << QStringList{u"10"_s, u"d4"_s, QString()} << u"10. d4"_s;
    QTest::newRow("reviewing, the cell of White's 10th move is lit instead")
        << true << 20 << 10 << -1 << QStringList{u"10"_s, u"d4"_s, u"Nbd7"_s} << u"10. d4"_s;
    QTest::newRow("White's 1st move taken back empties its row")
        << false << 1 << 1 << 1 << QStringList{QString(), QString(), QString()} << QString();
}

void TestNavigation::stepBackOnALocalBoard()
{
    QFETCH(bool, review);
    QFETCH(int, plies);
    QFETCH(int, currentMove);
    QFETCH(int, sideToMove);
    QFETCH(QStringList, cells);
    QFETCH(QString, label);

    const QStringList moves = ruyLopez().mid(0, plies);
    const QList<pieces::BoardArray> expected = positionsOf(moves);
    Board b;
    if (review) {
        b.load(moves);
    } else {
        for (int i = 0; i < plies; ++i)
            b.state.setMoveText(i / 2 + 1, i % 2, moves[i]);
        b.state.movesAhead = true;
    }
    for (int i = 0; i < plies; ++i)
        QVERIFY(b.nav.zStepForward(true).grid);

    const NavStep back = b.step(-1);
    QCOMPARE(b.state.board(), expected[plies - 1]);
    QCOMPARE(b.state.currentMove, currentMove);
    QCOMPARE(b.state.sideToMove, sideToMove);
    const int row = (plies + 1) / 2;
    QCOMPARE(QStringList({b.cells.text(row, 0), b.cells.text(row, 1), b.cells.text(row, 2)}),
             cells);
    QCOMPARE(*back.label, label);
    // The text stays to be stepped into again.
    QCOMPARE(b.state.moveText(row, (plies - 1) % 2), moves[plies - 1]);
    if (review) {
        QCOMPARE(b.cells.color(row, 1), MoveGridCells::kCurrentBgr);
        QCOMPARE(b.cells.color(row, 2), MoveGridCells::kPlainBgr);
    }
    if (plies == 1) {
        QCOMPARE(b.placement(), kStart);
        QVERIFY(b.step(-1).repaint == 0); // at the start nothing more happens
        QCOMPARE(b.state.currentMove, 1);
        QCOMPARE(b.state.sideToMove, 1);
    }
    b.step(1);
    QCOMPARE(b.state.board(), expected[plies]);
}

void TestNavigation::castlingTakenBack()
{
    Board b;
    for (const auto &[from, to] : {std::pair{u"e2", u"e4"},
                                   {u"e7", u"e5"},
                                   {u"g1", u"f3"},
                                   {u"b8", u"c6"},
                                   {u"f1", u"c4"},
                                   {u"g8", u"f6"}})
        QVERIFY(b.drag(sq(from), sq(to)));
    QVERIFY(b.drag(sq(u"e1"), sq(u"g1")));
    QCOMPARE(b.cells.text(4, 1), u"O-O"_s);
    QVERIFY(b.state.castled(1));
    QCOMPARE(b.state.pieceAt(sq(u"f1")), int(pieces::Rook));

    b.step(-1);
    // The rook is home and White may castle again.
    QCOMPARE(b.state.pieceAt(sq(u"h1")), int(pieces::Rook));
    QCOMPARE(b.state.pieceAt(sq(u"e1")), int(pieces::King));
    QVERIFY(!b.state.castled(1));
    QCOMPARE(b.cells.text(4, 1), QString());
    QVERIFY(b.drag(sq(u"e1"), sq(u"g1")));
    QCOMPARE(b.cells.text(4, 1), u"O-O"_s);

    // A loaded game: from its end back to a move before both castlings, then forward through
    // them.
    const QStringList moves = ruyLopez();
    const QList<pieces::BoardArray> expected = positionsOf(moves);
    b.load(moves);
    b.step(2);
    QVERIFY(b.state.castled(1) && b.state.castled(-1));
    QVERIFY(b.nav.cellClicked(4, 2).clean);
    QVERIFY(!b.state.castled(1) && !b.state.castled(-1));
    for (int ply = 9; ply <= 20; ++ply) {
        b.step(1);
        QVERIFY2(b.state.board() == expected[ply], QByteArray::number(ply).constData());
    }
    // Between the two castlings only White's counts.
    QVERIFY(b.nav.cellClicked(6, 1).clean);
    QVERIFY(b.state.castled(1));
    QVERIFY(!b.state.castled(-1));
}

void TestNavigation::leavingTheStoredLine()
{
    Board b;
    b.load(words(u"e4 e5 Nf3 Nc6 Bb5 a6"_s));
    b.step(1);
    b.step(1);
    b.step(1); // 2. Nf3 on the board, Black to move
    QVERIFY(b.drag(sq(u"g8"), sq(u"f6"))); // 2... Nf6 instead of Nc6
    QVERIFY(!b.state.movesAhead);
    QCOMPARE(b.cells.text(2, 2), u"Nf6"_s);
    QCOMPARE(b.cells.color(2, 2), MoveGridCells::kOffLineBgr);
    // The stored moves are no longer ahead.
    QVERIFY(b.step(1).repaint == 0);
    QVERIFY(b.step(2).repaint == 0);

    // Back before the move that left the line: the stored moves are ahead again.
    b.step(-1);
    QVERIFY(b.state.movesAhead);
    QCOMPARE(b.cells.color(2, 1), MoveGridCells::kCurrentBgr);
    QCOMPARE(b.cells.color(2, 2), MoveGridCells::kOffLineBeforeBgr);
    b.step(1);
    QCOMPARE(b.state.pieceAt(sq(u"c6")), -int(pieces::Knight));
    QCOMPARE(b.cells.text(2, 2), u"Nc6"_s);
}

void TestNavigation::toEnd_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<QString>("final");
    QTest::addColumn<int>("sideToMove");
    QTest::addColumn<int>("currentMove");

    QTest::newRow("a list ending on Black's move")
        << words(u"e4 e5"_s) << u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s << 1 << 2;
    QTest::newRow("a list ending on White's move")
        << words(u"e4 e5 Nf3"_s) << u"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"_s << -1
        << 2;
    QTest::newRow("a list of one move") << words(u"e4"_s) << kAfterE4 << -1 << 1;
}

void TestNavigation::toEnd()
{
    QFETCH(QStringList, moves);
    QFETCH(QString, final);
    QFETCH(int, sideToMove);
    QFETCH(int, currentMove);

    Board b;
    b.load(moves);
    QCOMPARE(b.placement(), kStart);
    b.step(2);
    QCOMPARE(b.placement(), final);
    QCOMPARE(b.state.sideToMove, sideToMove);
    QCOMPARE(b.state.currentMove, currentMove);
    // Nothing lies beyond, and a step back still works.
    b.step(1);
    QCOMPARE(b.placement(), final);
    b.step(-1);
    QCOMPARE(b.state.zDevMove(), int(moves.size()) - 1);
}

void TestNavigation::replayStoppedEarly()
{
    // White's 6th move names no legal move: the list shows ten moves, the board has five.
    QStringList moves = ruyLopez();
    moves[10] = u"Qh5"_s;
    Board b;
    const replay::Result r = b.load(moves);
    QCOMPARE(r.plies, 10);
    QCOMPARE(b.cells.text(10, 2), u"Nbd7"_s); // every move of the list is shown
    const pieces::BoardArray atFive = positionsOf(moves.mid(0, 10)).last();

    for (const auto &[row, col] : {std::pair{8, 1}, {6, 1}, {10, 2}}) {
        const NavStep jump = b.nav.cellClicked(row, col);
        QVERIFY(!jump.clean);
        QCOMPARE(b.placement(), kStart);
    }
    b.step(2);
    QCOMPARE(b.state.board(), atFive);
    QVERIFY(b.step(1).repaint == 0);
    QCOMPARE(b.state.board(), atFive);
    QVERIFY(b.nav.cellClicked(5, 2).clean);
}

void TestNavigation::shorterGameAfterALongerOne()
{
    Board b;
    b.load(knightsThenGame()); // 20 moves
    b.step(2);
    // A game of one move on the same board, then back to its start and forward to its end.
    b.load(words(u"d4"_s));
    b.step(2);
    QCOMPARE(b.placement(), u"rnbqkbnr/pppppppp/8/8/3P4/8/PPP1PPPP/RNBQKBNR"_s);
    QVERIFY(b.step(1).repaint == 0);
    QVERIFY(!b.nav.cellClicked(2, 1).clean);
    QCOMPARE(b.cells.text(2, 1), QString());

    // A new local game: e4, back, to the end: the position after e4, nothing of the old game.
    b.newGame();
    QVERIFY(b.drag(sq(u"e2"), sq(u"e4")));
    b.step(-1);
    QCOMPARE(b.placement(), kStart);
    QVERIFY(b.state.movesAhead);
    b.step(2);
    QCOMPARE(b.placement(), kAfterE4);
    QCOMPARE(b.state.sideToMove, -1);
    QCOMPARE(b.cells.text(1, 1), u"e4"_s);
    QVERIFY(b.step(1).repaint == 0);
    QCOMPARE(b.placement(), kAfterE4);
}

void TestNavigation::examinedGameCommands_data()
{
    QTest::addColumn<int>("strip"); // 0: a cell click instead
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("sent");

    QTest::newRow("to the start") << -2 << 0 << 0 << u"Back 999"_s;
    QTest::newRow("back") << -1 << 0 << 0 << u"Back"_s;
    QTest::newRow("forward") << 1 << 0 << 0 << u"For"_s;
    QTest::newRow("to the end") << 2 << 0 << 0 << u"For 999"_s;
    // The server shows the position after White's 3rd move.
    QTest::newRow("Black's 5th move is 5 half-moves ahead") << 0 << 5 << 2 << u"For 5"_s;
    QTest::newRow("White's 2nd move is 2 half-moves back") << 0 << 2 << 1 << u"Back 2"_s;
    QTest::newRow("the cell shown sends nothing") << 0 << 3 << 1 << QString();
    QTest::newRow("the number column sends nothing") << 0 << 5 << 0 << QString();
}

void TestNavigation::examinedGameCommands()
{
    QFETCH(int, strip);
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, sent);

    Board b;
    b.play.icsMode = true;
    b.state.boardRec.Relation = 2;
    b.marks.serverRow = 3;
    b.marks.serverCol = 1;
    const pieces::BoardArray before = b.state.board();
    const NavStep s = strip != 0 ? b.step(strip) : b.nav.cellClicked(row, col);
    QCOMPARE(s.send, sent);
    // The board waits for the server's position.
    QCOMPARE(b.state.board(), before);
    QVERIFY(s.repaint == 0);
}

void TestNavigation::label_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("label");

    QTest::newRow("White's move") << 7 << 1 << u"7. e4"_s;
    QTest::newRow("Black's move") << 7 << 2 << u"7.. e5"_s;
    QTest::newRow("the header row") << 0 << 2 << QString();
}

void TestNavigation::label()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, label);

    MoveGridCells cells;
    cells.zInitMoveGrid();
    cells.setText(7, 1, u"e4"_s);
    cells.setText(7, 2, u"e5"_s);
    QCOMPARE(MoveNavigation::zShowAnn(cells, row, col), label);
}

QTEST_APPLESS_MAIN(TestNavigation)
#include "tst_navigation.moc"
