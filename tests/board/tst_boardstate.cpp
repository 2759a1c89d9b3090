/*
 * Checks BoardState without drawing anything: the start position, set-up from a board line,
 * reading the board, side and flip fields of a server line, taking a parsed record, the ply store
 * with its parked slot, the move-text table, the flipped square map and the square past the board.
 * The helpers turn the board into an a1-first letter text and back, so each test can set a
 * position and compare it in one string. Each test builds its own BoardState, so no test depends
 * on another's state.
 */
#include <limits>

#include <QTest>

#include "board/logic/boardstate.h"
#include "session/logic/style12.h"
#include "tests/support/boardlines.h"

using namespace Qt::StringLiterals;

namespace {

using boardlines::kHead;
using boardlines::kStartBoard;
using boardlines::withFields;

// The start position after 1. e4, a1 first.
const QString kAfterE4 = u"RNBQKBNRPPPP-PPP------------P-------------------pppppppprnbqkbnr"_s;
// A lone White king on e1.
const QString kLoneKing = u"----K"_s + QString(59, u'-');

// The squares as a board text, a1 first.
QString boardText(const BoardState &state)
{
    // One character per entry of board(), in board order; a kFiller entry shows as '?', so a
    // filler left on the board fails any comparison with a letter text.
    QString text;
    for (int code : state.board())
        text += code == BoardState::kFiller ? QChar(u'?') : pieces::toLetter(code);
    return text;
}

// The text must hold at least 64 characters, one per square, a1 first; kLoneKing is 5 + 59 = 64.
void setBoardText(BoardState &state, const QString &text)
{
    for (int sq = 0; sq < 64; ++sq)
        state.setPiece(sq, pieces::fromLetter(text[sq]));
}

// One square's bit, for comparing the change sets that takeBoardFromRecord and zGetPos return:
// bit(12) | bit(28) are e2 and e4, the two squares that 1. e4 changes.
constexpr BoardState::SquareSet bit(int sq)
{
    return BoardState::SquareSet(1) << sq;
}

} // namespace

// Each slot with a _data partner runs once per row, and QTEST compares a value with the column of
// the same name.
class TestBoardState : public QObject
{
    Q_OBJECT
private slots:
    void freshBoard();
    void setupFromLine_data();
    void setupFromLine();
    void style12_data();
    void style12();
    void takesAServerPosition_data();
    void takesAServerPosition();
    void boardTextIsReadWithinItsSquares();
    void plyStore_data();
    void plyStore();
    void getPosChangesOnlyDifferingSquares();
    void plyNeverStoredLoadsAnEmptyBoard();
    void parkedPositionHasItsOwnSlot();
    void plyOfAServerPosition_data();
    void plyOfAServerPosition();
    void localPly_data();
    void localPly();
    void moveTexts_data();
    void moveTexts();
    void squareMap_data();
    void squareMap();
    void squaresOffTheBoard();
    void gameTitle();
};

// A new state already holds the start position as ply 0: overwriting the squares and loading ply 0
// brings it back.
void TestBoardState::freshBoard()
{
    BoardState state;
    QCOMPARE(state.xMyRel(), u"-100"_s);
    QCOMPARE(state.gameIndex, 0);
    QCOMPARE(boardText(state), kStartBoard);
    QCOMPARE(state.sideToMove, 1);
    QCOMPARE(state.currentMove, 1);
    QCOMPARE(state.zDevMove(), 0);
    QCOMPARE(state.startLine, BoardState::initialLine());
    QVERIFY(state.startLine.startsWith(u"<12> "_s));
    setBoardText(state, kLoneKing);
    state.zGetPos(0, false);
    QCOMPARE(boardText(state), kStartBoard); // ply 0 holds the start position
}

// recordBoard is what boardRec.Board holds before the set-up; when the line is refused, the
// squares come from it instead.
void TestBoardState::setupFromLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("recordBoard"); // boardRec's Board before the set-up
    QTest::addColumn<QString>("squares");
    QTest::addColumn<bool>("flip");

    QTest::newRow("the built-in line sets up the start position, flip field 1")
        << BoardState::initialLine() << kLoneKing << kStartBoard << true;
    QTest::newRow("a line of 33 fields")
        << (kHead + u" 0 0 0\r\n"_s) << kLoneKing << kStartBoard << false;
    QTest::newRow("a line ending at field 30 is refused: the record's board stays")
        << (kHead + u" 1"_s) << kLoneKing << kLoneKing << false;
    QTest::newRow("no board line and no record board: an empty board")
        << u"hello"_s << QString() << QString(64, u'-') << false;
    // Lines list rank 8 first: the eighth rank "rnbqkbnrpp" has ten letters and only eight are
    // kept, while the first rank "RNB" has three and the rest are empty, so the a1-first text
    // starts RNB-----.
    QTest::newRow("short and long ranks stay within their ranks")
        << (u"<12> rnbqkbnrpp pppppppp -------- -------- -------- -------- PPPPPPPP RNB W -1 1 1 1 "
            "1 0 7 A B 1 3 0 39 39 180 180 1 none (0:00) none 0 0 0"_s)
        << kLoneKing << (u"RNB-----PPPPPPPP"_s + QString(32, u'-') + u"pppppppprnbqkbnr"_s)
        << false;
}

// The state is filled with everything a set-up must reset (move 9, moves ahead, deviation ply 5,
// both castled flags), and with the record fields and off-board piece it must keep.
void TestBoardState::setupFromLine()
{
    QFETCH(QString, line);
    QFETCH(QString, recordBoard);
    QFETCH(QString, squares);

    BoardState state;
    setBoardText(state, kAfterE4);
    // A piece parked on the square past the board survives the set-up, as checked below.
    state.setPiece(BoardState::kNoSquare, -pieces::Knight);
    state.boardRec.Board = recordBoard;
    state.boardRec.SideFlag = 1;
    state.boardRec.Flip = false;
    state.boardRec.GameNumber = 12;
    state.currentMove = 9;
    state.movesAhead = true;
    state.deviationPly = 5;
    state.setCastled(1, true);
    state.setCastled(-1, true);

    state.zSetupFromLine(line);
    QCOMPARE(boardText(state), squares);
    QTEST(state.boardRec.Flip, "flip");
    // SideFlag stays 1 even for lines whose side field says White.
    QCOMPARE(state.boardRec.SideFlag, 1); // kept whatever the line says
    QCOMPARE(state.boardRec.GameNumber, 12);
    QCOMPARE(state.pieceAt(BoardState::kNoSquare), -pieces::Knight);
    QCOMPARE(state.currentMove, 1);
    QCOMPARE(state.movesAhead, false);
    QCOMPARE(state.deviationPly, -1);
    QCOMPARE(state.castled(1), false);
    QCOMPARE(state.castled(-1), false);
    // Loading ply 0 over a different board shows that the set-up stored its position there.
    setBoardText(state, kAfterE4);
    state.zGetPos(0, false);
    QCOMPARE(boardText(state), squares); // the set-up position is ply 0
}

// The field after kHead is read as the flip; it counts only when a blank follows it, so " 1 " is
// accepted and " 1" at the line end is refused.
void TestBoardState::style12_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<bool>("flip");

    QTest::newRow("33 fields") << (kHead + u" 1 0 0"_s) << true << kStartBoard << 0 << true;
    // The tag is found after other text on the line.
    QTest::newRow("text before the tag")
        << (u"fics% "_s + kHead + u" 0 0 0"_s) << true << kStartBoard << 0 << false;
    QTest::newRow("31 blank-ended fields")
        << (kHead + u" 1 "_s) << true << kStartBoard << 0 << true;
    QTest::newRow("field 30 at the line end is refused")
        << (kHead + u" 1"_s) << false << kLoneKing << 1 << false;
    QTest::newRow("30 fields are refused") << (kHead + u" "_s) << false << kLoneKing << 1 << false;
    QTest::newRow("side B is Black to move")
        << withFields(kHead + u" 0 0 0"_s, {{9, u"B"_s}}) << true << kStartBoard << 1 << false;
}

// The record is preset so that a refused line visibly leaves board, side and flip alone, and an
// accepted one changes no field beyond those three.
void TestBoardState::style12()
{
    QFETCH(QString, line);

    BoardState state;
    state.boardRec.Board = kLoneKing;
    state.boardRec.SideFlag = 1;
    state.boardRec.Flip = false;
    state.boardRec.GameNumber = 99;
    state.boardRec.WhiteClock = 11;
    QTEST(state.zStyle12(line), "ok");
    QTEST(state.boardRec.Board, "board");
    QTEST(state.boardRec.SideFlag, "sideFlag");
    QTEST(state.boardRec.Flip, "flip");
    QCOMPARE(state.boardRec.GameNumber, 99); // no other field is read
    QCOMPARE(state.boardRec.WhiteClock, 11);
}

// Un is offered for relations 0, 2 and -2 and hidden for 1, -1 and -3.
void TestBoardState::takesAServerPosition_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<bool>("un");

    QTest::newRow("observing offers Un") << 0 << true;
    QTest::newRow("examining offers Un") << 2 << true;
    QTest::newRow("observing an examined game offers Un") << -2 << true;
    QTest::newRow("playing, user to move, hides Un") << 1 << false;
    QTest::newRow("playing, opponent to move, hides Un") << -1 << false;
    QTest::newRow("isolated position hides Un") << -3 << false;
}

// zGS takes the record whole: the game number 7 comes from kHead, and the relation is also kept as
// text.
void TestBoardState::takesAServerPosition()
{
    QFETCH(int, relation);

    Style12Rec rec;
    QVERIFY(parseStyle12(kHead + u" 0 0 0"_s, rec));
    rec.Relation = relation;
    BoardState state;
    state.zGS(rec);
    QCOMPARE(state.gameIndex, 7);
    QCOMPARE(state.xGameNum(), 7);
    QCOMPARE(state.xMyRel(), QString::number(relation));
    QCOMPARE(state.boardRec.WhiteName, u"GuestAAAA"_s);
    QTEST(state.offersUn(), "un");
}

// Only the first 64 characters of the record's board are squares; a shorter text leaves the
// remaining squares empty.
void TestBoardState::boardTextIsReadWithinItsSquares()
{
    BoardState state;
    state.boardRec.Board = kAfterE4 + u"KKKKKKKK"_s;
    // The fresh state holds the start position, so against the after-e4 text only e2 and e4
    // differ.
    QCOMPARE(state.takeBoardFromRecord(), bit(12) | bit(28));
    QCOMPARE(boardText(state), kAfterE4);

    state.boardRec.Board = u"RNBQ"_s;
    state.takeBoardFromRecord();
    QCOMPARE(boardText(state), u"RNBQ"_s + QString(60, u'-'));
}

// Plies 0 to 400 each have a slot; any other number is refused.
void TestBoardState::plyStore_data()
{
    QTest::addColumn<int>("ply");
    QTest::addColumn<bool>("stored");

    QTest::newRow("ply 0, the set-up position") << 0 << true;
    QTest::newRow("ply 399, after White's 200th move") << 399 << true;
    QTest::newRow("ply 400, after Black's 200th move") << 400 << true;
    QTest::newRow("ply 401 is beyond the store") << 401 << false;
    QTest::newRow("ply -1") << -1 << false;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << false;
    QTest::newRow("smallest int") << std::numeric_limits<int>::min() << false;
}

void TestBoardState::plyStore()
{
    QFETCH(int, ply);
    QFETCH(bool, stored);

    // Ply 200 is stored with the start position first; finding it unchanged at the end shows the
    // tested ply wrote only to its own slot.
    constexpr int kSentinel = 200; // a ply no row stores
    BoardState state;
    QVERIFY(state.zStorePos(kSentinel)); // the start position
    setBoardText(state, kLoneKing);
    QCOMPARE(state.zStorePos(ply), stored);
    setBoardText(state, kAfterE4);
    // With true, a load reports every square as changed; a refused load reports none and leaves
    // the board as it was.
    QCOMPARE(state.zGetPos(ply, true), stored ? BoardState::kAllSquares : 0);
    QCOMPARE(boardText(state), stored ? kLoneKing : kAfterE4);
    state.zGetPos(kSentinel, true);
    QCOMPARE(boardText(state), kStartBoard); // no other ply was touched
}

void TestBoardState::getPosChangesOnlyDifferingSquares()
{
    BoardState state;
    setBoardText(state, kAfterE4);
    // With false, only squares that differ are reported: e2 and e4 going back from after-e4 to the
    // start, then nothing on a repeat.
    QCOMPARE(state.zGetPos(0, false), bit(12) | bit(28));
    QCOMPARE(boardText(state), kStartBoard);
    QCOMPARE(state.zGetPos(0, false), BoardState::SquareSet(0));
}

// The store holds the plies up to the last one stored; a ply past them loads an empty board.
void TestBoardState::plyNeverStoredLoadsAnEmptyBoard()
{
    BoardState state; // ply 0 only
    // Nothing has been stored at kLastPly yet, yet loading it still succeeds, with an empty board.
    QVERIFY(!state.hasPos(BoardState::kLastPly));
    QCOMPARE(state.zGetPos(BoardState::kLastPly, true), BoardState::kAllSquares);
    QCOMPARE(boardText(state), QString(64, u'-'));
    // bit(48) - bit(16) sets bits 16 to 47, ranks 3 to 6, which are empty on both boards, so every
    // other square is reported.
    QCOMPARE(state.zGetPos(0, false), BoardState::kAllSquares & ~(bit(48) - bit(16)));
    QCOMPARE(boardText(state), kStartBoard);
}

// A live game parks its position while a move list of 200 full moves is replayed over it.
void TestBoardState::parkedPositionHasItsOwnSlot()
{
    // parkLive keeps the live board apart from the ply slots, so the set-up and a store at
    // kLastPly leave it untouched; restoreParked brings it back and reports all squares.
    BoardState state;
    setBoardText(state, kLoneKing);
    state.parkLive();
    state.zSetupFromLine(state.startLine);
    setBoardText(state, kAfterE4);
    QVERIFY(state.zStorePos(BoardState::kLastPly));

    QCOMPARE(state.restoreParked(), BoardState::kAllSquares);
    QCOMPARE(boardText(state), kLoneKing);
    state.zGetPos(BoardState::kLastPly, true);
    QCOMPARE(boardText(state), kAfterE4);
}

// The code is twice the move number plus one when Black is to move, and the ply is the code less
// 2: move 201 with Black to move gives 403, ply 401, one past the store.
void TestBoardState::plyOfAServerPosition_data()
{
    QTest::addColumn<QString>("moveNumber");
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("storable");

    // A move number past the int range gives this capped code instead of an overflow.
    constexpr int kLimit = 1 << 30;
    QTest::newRow("move 1, White to move: ply 0") << u"1"_s << u"W"_s << 2 << true;
    QTest::newRow("move 1, Black to move: ply 1") << u"1"_s << u"B"_s << 3 << true;
    QTest::newRow("after Black's 200th move: ply 400") << u"201"_s << u"W"_s << 402 << true;
    QTest::newRow("after White's 201st move: ply 401") << u"201"_s << u"B"_s << 403 << false;
    QTest::newRow("move number beyond the int range")
        << u"99999999999"_s << u"B"_s << kLimit << false;
    // A move number below 1 can't be read: the record keeps its 0.
    QTest::newRow("move number far below zero") << u"-99999999999"_s << u"W"_s << 0 << false;
}

void TestBoardState::plyOfAServerPosition()
{
    QFETCH(QString, moveNumber);
    QFETCH(QString, side);
    QFETCH(int, code);
    QFETCH(bool, storable);

    Style12Rec rec;
    QVERIFY(parseStyle12(withFields(kHead + u" 0 0 0"_s, {{9, side}, {26, moveNumber}}), rec));
    BoardState state;
    state.zGS(rec);
    QCOMPARE(state.plyCode(), code);
    QCOMPARE(state.zStorePos(state.plyCode() - 2), storable);
}

// The local ply is twice the moves made before the current one, plus one when Black is to move:
// move 2 with White to move is ply 2.
void TestBoardState::localPly_data()
{
    QTest::addColumn<int>("currentMove");
    QTest::addColumn<int>("sideToMove");
    QTest::addColumn<int>("ply");

    QTest::newRow("set-up position") << 1 << 1 << 0;
    QTest::newRow("after White's first move") << 1 << -1 << 1;
    QTest::newRow("after Black's reply") << 2 << 1 << 2;
    // From the largest int the ply is capped at 1 << 30 rather than overflowing.
    QTest::newRow("a move number beyond any game stays clear of overflow")
        << std::numeric_limits<int>::max() << -1 << (1 << 30);
}

void TestBoardState::localPly()
{
    BoardState state;
    QFETCH(int, currentMove);
    QFETCH(int, sideToMove);
    state.currentMove = currentMove;
    state.sideToMove = sideToMove;
    QTEST(state.zDevMove(), "ply");
}

// Rows 0 to 200 and colours 0 and 1 are kept; a write outside them returns false and stores
// nothing.
void TestBoardState::moveTexts_data()
{
    QTest::addColumn<int>("move");
    QTest::addColumn<int>("colour");
    QTest::addColumn<bool>("kept");

    QTest::newRow("White's first move") << 1 << 0 << true;
    QTest::newRow("Black's 200th move") << 200 << 1 << true;
    QTest::newRow("row 0") << 0 << 0 << true;
    QTest::newRow("move 201 is beyond the table") << 201 << 0 << false;
    QTest::newRow("move -1") << -1 << 1 << false;
    QTest::newRow("colour 2") << 1 << 2 << false;
    QTest::newRow("colour -1") << 1 << -1 << false;
    QTest::newRow("largest int") << std::numeric_limits<int>::max() << 0 << false;
}

void TestBoardState::moveTexts()
{
    QFETCH(int, move);
    QFETCH(int, colour);
    QFETCH(bool, kept);

    BoardState state;
    QCOMPARE(state.setMoveText(move, colour, u"Nf3"_s), kept);
    QCOMPARE(state.moveText(move, colour), kept ? u"Nf3"_s : QString());
    // Writing one entry leaves the others empty; no row writes move 1 for Black.
    QCOMPARE(state.moveText(1, 1), QString());
    state.clearMoveTexts();
    QCOMPARE(state.moveText(move, colour), QString());
}

// Flipped, a square maps to 63 minus itself (e4, 28, goes to 35); any number off the board maps to
// 64 either way.
void TestBoardState::squareMap_data()
{
    QTest::addColumn<bool>("flipped");
    QTest::addColumn<int>("square");
    QTest::addColumn<int>("screen");

    QTest::newRow("a1, White at the bottom") << false << 0 << 0;
    QTest::newRow("h8, White at the bottom") << false << 63 << 63;
    QTest::newRow("a1, Black at the bottom") << true << 0 << 63;
    QTest::newRow("e4, Black at the bottom") << true << 28 << 35;
    QTest::newRow("no square stays no square") << false << 64 << 64;
    QTest::newRow("no square stays no square when flipped") << true << 64 << 64;
    QTest::newRow("a negative number is no square") << true << -1 << 64;
    QTest::newRow("a large number is no square") << false << 1000 << 64;
}

void TestBoardState::squareMap()
{
    QFETCH(bool, flipped);
    QFETCH(int, square);

    BoardState state;
    state.flipped = flipped;
    QTEST(state.squareMap(square), "screen");
}

// The square past the board holds a piece of its own; 65 and -1 are ignored, read as 0, and leave
// the board as it was.
void TestBoardState::squaresOffTheBoard()
{
    BoardState state;
    state.setPiece(BoardState::kNoSquare, pieces::Queen);
    state.setPiece(65, pieces::Rook);
    state.setPiece(-1, pieces::Rook);
    QCOMPARE(state.pieceAt(BoardState::kNoSquare), int(pieces::Queen));
    QCOMPARE(state.pieceAt(65), 0);
    QCOMPARE(state.pieceAt(-1), 0);
    QCOMPARE(boardText(state), kStartBoard);
}

// The title is the two names joined by " - ", four blanks, then initial time and increment in
// brackets.
void TestBoardState::gameTitle()
{
    BoardState state;
    state.boardRec.WhiteName = u"A"_s;
    state.boardRec.BlackName = u"B"_s;
    state.boardRec.InitialTime = 3;
    state.boardRec.Increment = 0;
    QCOMPARE(state.gameTitle(), u"A - B    [3 0]"_s);
}

// The tests run without an application object, as none of them draws or waits for events.
QTEST_APPLESS_MAIN(TestBoardState)
#include "tst_boardstate.moc"
