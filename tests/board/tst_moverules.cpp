/*
 * Checks the moverules functions against positions built from FEN text by fentext. The functions
 * covered are zMoveLegal for how pieces may move, zKingInCheck for attacks on a king, zCastle and
 * zEnPassantOK on a bare board, makeMove for the board, side and effects it leaves, and
 * positionFromStyle12 for reading a server board line. Squares run from 0 (a1) to 63 (h8); 64 is
 * the hand square drops come from, and -1 lies below the board. Sides are 1 for White and -1 for
 * Black. The two sequence tests feed one Position through several makeMove calls, so their later
 * checks depend on the rights and en passant file the earlier moves left.
 */
#include <QTest>

#include "board/logic/moverules.h"
#include "session/logic/records.h"
#include "tests/board/fentext.h"

using namespace Qt::StringLiterals;
using namespace moverules;

namespace {

// A square name, or a plain number for the squares that lie off the board ("64", "-1").
int sq(const QString &name)
{
    // A negative result from squareFromName counts as no square name, and the text is read as a
    // number instead: "64" gives 64 and "-1" gives -1.
    const int named = pieces::squareFromName(name);
    return named >= 0 ? named : name.toInt();
}

} // namespace

class TestMoveRules : public QObject
{
    Q_OBJECT
private slots:
    void moveLegal_data();
    void moveLegal();
    void kingInCheck_data();
    void kingInCheck();
    void castleAndEnPassantOK_data();
    void castleAndEnPassantOK();
    void makeMove_data();
    void makeMove();
    void castlingClosesBothDirections();
    void doubleStepOpensEnPassantForOneMove();
    void positionFromStyle12();
};

void TestMoveRules::moveLegal_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("legal");

    // Rows in a block share one FEN and differ only in the squares tried.
    const QString knight = u"4k3/8/8/8/8/8/8/4K1N1 w - -"_s;
    QTest::newRow("knight g1-e2") << knight << u"g1"_s << u"e2"_s << true;
    QTest::newRow("knight g1-f3") << knight << u"g1"_s << u"f3"_s << true;
    QTest::newRow("knight g1-h3") << knight << u"g1"_s << u"h3"_s << true;
    QTest::newRow("knight g1-g3 refused") << knight << u"g1"_s << u"g3"_s << false;
    QTest::newRow("knight g1-e3 refused") << knight << u"g1"_s << u"e3"_s << false;
    // A square that only a wrap from the h-file round to the a-file could reach must be refused.
    QTest::newRow("knight does not wrap round the edge")
        << u"4k3/8/8/8/8/8/7N/4K3 w - -"_s << u"h2"_s << u"a4"_s << false;

    const QString rook = u"4k3/8/8/8/p7/8/8/R3K3 w - -"_s;
    QTest::newRow("rook a1-a3 below a piece") << rook << u"a1"_s << u"a3"_s << true;
    QTest::newRow("rook takes the Black piece on a4") << rook << u"a1"_s << u"a4"_s << true;
    // Sliding pieces stop at the first occupied square. They may take it when it holds the other
    // colour, but they never pass it.
    QTest::newRow("rook may not pass a4") << rook << u"a1"_s << u"a5"_s << false;
    QTest::newRow("rook may not take its own piece")
        << u"4k3/8/8/8/P7/8/8/R3K3 w - -"_s << u"a1"_s << u"a4"_s << false;
    QTest::newRow("rook along the rank up to the king") << rook << u"a1"_s << u"d1"_s << true;
    QTest::newRow("rook may not move diagonally") << rook << u"a1"_s << u"b2"_s << false;

    const QString bishop = u"4k3/8/8/8/8/8/3P4/2B1K3 w - -"_s;
    QTest::newRow("bishop c1-a3") << bishop << u"c1"_s << u"a3"_s << true;
    QTest::newRow("bishop blocked by its pawn on d2") << bishop << u"c1"_s << u"e3"_s << false;
    QTest::newRow("bishop may not move straight") << bishop << u"c1"_s << u"c4"_s << false;

    const QString queen = u"4k3/8/8/8/8/8/P7/3QK3 w - -"_s;
    QTest::newRow("queen d1-h5 diagonally") << queen << u"d1"_s << u"h5"_s << true;
    QTest::newRow("queen d1-d8 along the file") << queen << u"d1"_s << u"d8"_s << true;
    QTest::newRow("queen d1-a4 diagonally") << queen << u"d1"_s << u"a4"_s << true;
    QTest::newRow("queen may not jump like a knight") << queen << u"d1"_s << u"e3"_s << false;
    // The own king on e1 blocks the slide, so d1-f1 is refused even though f1 is empty.
    QTest::newRow("queen d1-f1 through the king refused") << queen << u"d1"_s << u"f1"_s << false;

    const QString king = u"4k3/8/8/8/8/8/8/4K3 w - -"_s;
    QTest::newRow("king one step up") << king << u"e1"_s << u"e2"_s << true;
    QTest::newRow("king one step diagonally") << king << u"e1"_s << u"f2"_s << true;
    QTest::newRow("king two ranks refused") << king << u"e1"_s << u"e3"_s << false;

    // Castling is a two-file king move. These rows show that zMoveLegal checks the matching right
    // and the empty squares between king and rook, but not whether the king stands on or crosses
    // an attacked square.
    const QString castling = u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"_s;
    QTest::newRow("castling kingside") << castling << u"e1"_s << u"g1"_s << true;
    QTest::newRow("castling queenside") << castling << u"e1"_s << u"c1"_s << true;
    QTest::newRow("Black castling kingside")
        << u"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"_s << u"e8"_s << u"g8"_s << true;
    QTest::newRow("Black castling queenside")
        << u"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"_s << u"e8"_s << u"c8"_s << true;
    // The rights field kq keeps only Black's rights, so both of White's two-file king moves are
    // refused.
    QTest::newRow("no castling once the side has castled")
        << u"r3k2r/8/8/8/8/8/8/R3K2R w kq -"_s << u"e1"_s << u"g1"_s << false;
    QTest::newRow("no queenside castling once the side has castled")
        << u"r3k2r/8/8/8/8/8/8/R3K2R w kq -"_s << u"e1"_s << u"c1"_s << false;
    QTest::newRow("castling kingside blocked on f1")
        << u"4k3/8/8/8/8/8/8/R3KB1R w KQ -"_s << u"e1"_s << u"g1"_s << false;
    QTest::newRow("castling kingside blocked on g1")
        << u"4k3/8/8/8/8/8/8/R3K1NR w KQ -"_s << u"e1"_s << u"g1"_s << false;
    // b1 must be empty for the queenside move, even though the king never crosses it.
    QTest::newRow("castling queenside blocked on b1")
        << u"4k3/8/8/8/8/8/8/RN2K2R w KQ -"_s << u"e1"_s << u"c1"_s << false;
    QTest::newRow("castling queenside blocked on d1")
        << u"4k3/8/8/8/8/8/8/R2QK2R w KQ -"_s << u"e1"_s << u"c1"_s << false;
    QTest::newRow("castling across an attacked square passes the piece rules")
        << u"4kr2/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"g1"_s << true;
    QTest::newRow("castling out of check passes the piece rules")
        << u"4r1k1/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"g1"_s << true;
    // The two-file king move passes on the right alone: no rook and no home square are needed, as
    // the d4 row shows too.
    QTest::newRow("two-file king move with no rook passes")
        << u"4k3/8/8/8/8/8/8/4K3 w K -"_s << u"e1"_s << u"g1"_s << true;
    QTest::newRow("two-file king move from d4")
        << u"4k3/8/8/8/3K4/8/8/8 w KQ -"_s << u"d4"_s << u"f4"_s << true;
    // With no rights, the same d4-f4 step is refused, so it is the right that admits it.
    QTest::newRow("two-file king move from d4 after castling")
        << u"4k3/8/8/8/3K4/8/8/8 w - -"_s << u"d4"_s << u"f4"_s << false;
    // A two-file move against the a-file edge still passes with the Q right; the row checks that
    // the emptiness test reads no square beyond the first rank.
    QTest::newRow("king c1-a1 reads nothing beyond the rank")
        << u"4k3/8/8/8/8/8/8/2K5 w Q -"_s << u"c1"_s << u"a1"_s << true;
    // c2 is 10 and a2 is 8. The square just before a2 in index order is h1 (7), so a rook there
    // must not block a move on rank 2.
    QTest::newRow("king c2-a2 is not blocked by a piece on h1")
        << u"4k3/8/8/8/8/8/2K5/7R w Q -"_s << u"c2"_s << u"a2"_s << true;
    // The target itself must be empty: a knight on g1 refuses the two-file move.
    QTest::newRow("king two files onto a piece refused")
        << u"4k3/8/8/8/8/8/8/4K1n1 w K -"_s << u"e1"_s << u"g1"_s << false;

    // White pawns move toward higher ranks. They step one square onto an empty square, two squares
    // from rank 2 over two empty squares, or one square diagonally onto an enemy piece.
    const QString pawns = u"4k3/8/8/8/8/3p4/4P3/4K3 w - -"_s;
    QTest::newRow("White pawn one step") << pawns << u"e2"_s << u"e3"_s << true;
    QTest::newRow("White pawn double step") << pawns << u"e2"_s << u"e4"_s << true;
    QTest::newRow("White pawn takes on d3") << pawns << u"e2"_s << u"d3"_s << true;
    QTest::newRow("White pawn may not step diagonally onto an empty square")
        << pawns << u"e2"_s << u"f3"_s << false;
    QTest::newRow("White pawn may not step back") << pawns << u"e2"_s << u"e1"_s << false;
    QTest::newRow("White pawn may not step sideways")
        << u"4k3/8/8/8/8/8/4P3/K7 w - -"_s << u"e2"_s << u"f2"_s << false;
    QTest::newRow("double step over a piece on e3 refused")
        << u"4k3/8/8/8/8/4n3/4P3/4K3 w - -"_s << u"e2"_s << u"e4"_s << false;
    QTest::newRow("double step onto a piece on e4 refused")
        << u"4k3/8/8/8/4n3/8/4P3/4K3 w - -"_s << u"e2"_s << u"e4"_s << false;
    QTest::newRow("pawn one step onto a piece refused")
        << u"4k3/8/8/8/8/4n3/4P3/4K3 w - -"_s << u"e2"_s << u"e3"_s << false;
    QTest::newRow("pawn on e3 may not step two")
        << u"4k3/8/8/8/8/4P3/8/4K3 w - -"_s << u"e3"_s << u"e5"_s << false;
    QTest::newRow("Black pawn double step")
        << u"4k3/4p3/8/8/8/8/8/4K3 b - -"_s << u"e7"_s << u"e5"_s << true;
    QTest::newRow("Black pawn may not step towards rank 8")
        << u"4k3/8/4p3/8/8/8/8/4K3 b - -"_s << u"e6"_s << u"e7"_s << false;
    QTest::newRow("Black pawn takes on d5")
        << u"4k3/8/4p3/3P4/8/8/8/4K3 b - -"_s << u"e6"_s << u"d5"_s << true;
    QTest::newRow("White pawn steps onto the last rank")
        << u"4k3/P7/8/8/8/8/8/4K3 w - -"_s << u"a7"_s << u"a8"_s << true;

    // The en passant field e3 opens file e, so Black's d4 pawn may take on e3 but not on c3.
    const QString passed = u"4k3/8/8/8/2PpP3/8/8/4K3 b - e3"_s;
    QTest::newRow("en passant after e2-e4") << passed << u"d4"_s << u"e3"_s << true;
    QTest::newRow("en passant only on the double-push file")
        << passed << u"d4"_s << u"c3"_s << false;
    QTest::newRow("no en passant without a double step")
        << u"4k3/8/8/8/2PpP3/8/8/4K3 b - -"_s << u"d4"_s << u"e3"_s << false;
    QTest::newRow("White en passant after d7-d5")
        << u"4k3/8/8/3pP3/8/8/8/4K3 w - d6"_s << u"e5"_s << u"d6"_s << true;
    // File d is open, yet c2-d3 lands on an empty d3 rather than d6, so the open file alone does
    // not admit a diagonal step.
    QTest::newRow("en passant only onto the square the pawn passed")
        << u"4k3/8/8/3pP3/8/8/2Pp4/4K3 w - d6"_s << u"c2"_s << u"d3"_s << false;
    // With Black to move, White's e5 pawn may not use the open d-file.
    QTest::newRow("the side that stepped two may not take en passant")
        << u"4k3/8/8/3pP3/8/8/8/4K3 b - d6"_s << u"e5"_s << u"d6"_s << false;

    // Malformed moves are refused: an empty from-square, a move onto its own square, and any
    // square outside 0 to 63 at either end.
    QTest::newRow("empty from-square") << king << u"e4"_s << u"e5"_s << false;
    QTest::newRow("from equals to") << king << u"e1"_s << u"e1"_s << false;
    // a8 is 56 and 56 + 8 = 64, so a rook stepping up the a-file would land on the hand square;
    // from b8, 57 + 7 is 64 for the king.
    QTest::newRow("rook on a8 to the hand square 64")
        << u"R3k3/8/8/8/8/8/8/4K3 w - -"_s << u"a8"_s << u"64"_s << false;
    QTest::newRow("king on b8 to the hand square 64")
        << u"1K2k3/8/8/8/8/8/8/8 w - -"_s << u"b8"_s << u"64"_s << false;
    QTest::newRow("from the hand square") << king << u"64"_s << u"e2"_s << false;
    QTest::newRow("from below the board") << king << u"-1"_s << u"e2"_s << false;
}

void TestMoveRules::moveLegal()
{
    QFETCH(QString, fen);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, legal);
    QCOMPARE(zMoveLegal(fentext::position(fen), sq(from), sq(to)), legal);
}

void TestMoveRules::kingInCheck_data()
{
    QTest::addColumn<QString>("fen");
    // side names the attacking side: 1 asks whether White attacks the Black king, and -1 asks
    // whether Black attacks the White king.
    QTest::addColumn<int>("side");
    QTest::addColumn<bool>("check");

    QTest::newRow("White bishop on a free diagonal to the Black king")
        << u"4k3/8/8/1B6/8/8/8/4K3 w - -"_s << 1 << true;
    QTest::newRow("the same diagonal blocked on d7")
        << u"4k3/3p4/8/1B6/8/8/8/4K3 w - -"_s << 1 << false;
    QTest::newRow("a Black knight gives check to White")
        << u"4k3/8/8/8/8/5n2/8/4K3 w - -"_s << -1 << true;
    QTest::newRow("a pawn attacks diagonally") << u"4k3/3P4/8/8/8/8/8/4K3 w - -"_s << 1 << true;
    QTest::newRow("a pawn straight in front of the king does not attack it")
        << u"8/8/8/8/8/4p3/8/4K3 b - -"_s << -1 << false;
    // A king two files from the enemy king attacks nothing through its castling step, even with
    // the right set.
    QTest::newRow("a king two files away gives no check by castling")
        << u"8/8/8/8/8/8/8/4K1k1 w K -"_s << 1 << false;
    // With side -1 only Black pieces attack, so the White rook that reaches its own king on e1
    // does not count.
    QTest::newRow("the attacking side's own king is not the target")
        << u"4k3/8/8/8/8/8/8/R3K3 w - -"_s << -1 << false;
    // With no king of the attacked side on the board, the answer is false.
    QTest::newRow("no Black king on the board") << u"8/8/8/8/8/8/8/R3K3 w - -"_s << 1 << false;
}

void TestMoveRules::kingInCheck()
{
    QFETCH(QString, fen);
    QFETCH(int, side);
    QFETCH(bool, check);
    QCOMPARE(zKingInCheck(fentext::position(fen), side), check);
}

void TestMoveRules::castleAndEnPassantOK_data()
{
    QTest::addColumn<bool>("castleTest"); // true: zCastle, false: zEnPassantOK
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("result");

    // zCastle sees only the board, so rights play no part. It needs a king on from making a
    // two-file step, and a rook of that king's colour beyond the target: h1 for g1, and a1 for c1.
    QTest::newRow("castling: e1-g1 with the rook on h1")
        << true << u"8/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"g1"_s << true;
    QTest::newRow("castling: e1-c1 with the rook on a1")
        << true << u"8/8/8/8/8/8/8/R3K3 w Q -"_s << u"e1"_s << u"c1"_s << true;
    QTest::newRow("castling: e8-c8 with the Black rook on a8")
        << true << u"r3k3/8/8/8/8/8/8/8 b q -"_s << u"e8"_s << u"c8"_s << true;
    QTest::newRow("castling: e1-g1 without a rook")
        << true << u"8/8/8/8/8/8/8/4K3 w K -"_s << u"e1"_s << u"g1"_s << false;
    QTest::newRow("castling: e1-g1 with a Black rook on h1")
        << true << u"8/8/8/8/8/8/8/4K2r w K -"_s << u"e1"_s << u"g1"_s << false;
    // The rook's square is placed relative to the king's move, so near an edge it falls off the
    // rank or the board. The answer is then false, even with a White rook elsewhere on the board.
    QTest::newRow("castling: d1-b1: the rook's square would lie off the rank")
        << true << u"8/8/8/8/8/8/7R/3K4 w Q -"_s << u"d1"_s << u"b1"_s << false;
    QTest::newRow("castling: f8-h8: the rook's square would lie off the board")
        << true << u"5k2/8/8/8/8/8/8/8 b k -"_s << u"f8"_s << u"h8"_s << false;
    QTest::newRow("castling: a king step of one file")
        << true << u"8/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"f1"_s << false;
    // A rook making the two-file step is no castling, because the piece on from must be a king.
    QTest::newRow("castling: a rook moving two files")
        << true << u"8/8/8/8/8/8/8/4R2K w - -"_s << u"e1"_s << u"g1"_s << false;

    // zEnPassantOK tells whether a pawn's double step lands beside an enemy pawn, on either side,
    // that could take it en passant.
    QTest::newRow("chance: e2-e4 beside a Black pawn on d4")
        << false << u"4k3/8/8/8/3p4/8/4P3/4K3 w - -"_s << u"e2"_s << u"e4"_s << true;
    QTest::newRow("chance: e2-e4 beside a Black pawn on f4")
        << false << u"4k3/8/8/8/5p2/8/4P3/4K3 w - -"_s << u"e2"_s << u"e4"_s << true;
    QTest::newRow("chance: e2-e4 beside a Black knight")
        << false << u"4k3/8/8/8/3n4/8/4P3/4K3 w - -"_s << u"e2"_s << u"e4"_s << false;
    QTest::newRow("chance: e2-e3 is no double step")
        << false << u"4k3/8/8/8/8/3p4/4P3/4K3 w - -"_s << u"e2"_s << u"e3"_s << false;
    // a4 is 24 and 24 - 1 = 23 is h3, so a neighbour found by index alone would wrap round; the
    // file must bound the search.
    QTest::newRow("chance: a2-a4 does not wrap to h3")
        << false << u"4k3/8/8/8/8/7p/P7/4K3 w - -"_s << u"a2"_s << u"a4"_s << false;
    // h4 is 31 and 31 + 1 = 32 is a5, the same wrap on the other edge.
    QTest::newRow("chance: h2-h4 does not wrap to a5")
        << false << u"4k3/8/8/p7/8/8/7P/4K3 w - -"_s << u"h2"_s << u"h4"_s << false;
    QTest::newRow("chance: e7-e5 beside a White pawn on d5")
        << false << u"4k3/4p3/8/3P4/8/8/8/4K3 b - -"_s << u"e7"_s << u"e5"_s << true;
}

void TestMoveRules::castleAndEnPassantOK()
{
    QFETCH(bool, castleTest);
    QFETCH(QString, fen);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, result);
    const pieces::BoardArray board = fentext::position(fen).board;
    QCOMPARE(castleTest ? zCastle(board, sq(from), sq(to)) : zEnPassantOK(board, sq(from), sq(to)),
             result);
}

void TestMoveRules::makeMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("promoteTo");
    QTest::addColumn<int>("dropPiece");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("captured"); // square of the piece taken, "" none
    QTest::addColumn<QString>("rookJump"); // rook's from and to squares, "" none

    // after is compared with the placement field only. The captured square and rook squares are
    // compared as names, where an empty name marks none.
    QTest::newRow("kingside castling: the rook jumps h1-f1")
        << u"4k3/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"g1"_s << 0 << 0
        << u"4k3/8/8/8/8/8/8/5RK1"_s << QString() << u"h1f1"_s;
    QTest::newRow("queenside castling: the rook jumps a1-d1")
        << u"4k3/8/8/8/8/8/8/R3K3 w Q -"_s << u"e1"_s << u"c1"_s << 0 << 0
        << u"4k3/8/8/8/8/8/8/2KR4"_s << QString() << u"a1d1"_s;
    QTest::newRow("Black kingside castling")
        << u"4k2r/8/8/8/8/8/8/4K3 b k -"_s << u"e8"_s << u"g8"_s << 0 << 0
        << u"5rk1/8/8/8/8/8/8/4K3"_s << QString() << u"h8f8"_s;
    // Without a rook on h1 the king still moves two files, and no rook jump is reported.
    QTest::newRow("two files with no rook: the king moves alone")
        << u"4k3/8/8/8/8/8/8/4K3 w K -"_s << u"e1"_s << u"g1"_s << 0 << 0
        << u"4k3/8/8/8/8/8/8/6K1"_s << QString() << QString();
    QTest::newRow("d1-b1 writes nothing off the rank")
        << u"4k3/8/8/8/8/8/7R/3K4 w Q -"_s << u"d1"_s << u"b1"_s << 0 << 0
        << u"4k3/8/8/8/8/8/7R/1K6"_s << QString() << QString();
    QTest::newRow("f8-h8 writes nothing off the board")
        << u"5k2/8/8/8/8/8/8/4K3 b k -"_s << u"f8"_s << u"h8"_s << 0 << 0 << u"7k/8/8/8/8/8/8/4K3"_s
        << QString() << QString();
    // A rook of the other colour on h1 stays where it is with its own colour, and the king lands
    // beside it on g1.
    QTest::newRow("an enemy rook on h1 neither jumps nor turns White")
        << u"4k3/8/8/8/8/8/8/4K2r w K -"_s << u"e1"_s << u"g1"_s << 0 << 0
        << u"4k3/8/8/8/8/8/8/6Kr"_s << QString() << QString();
    // En passant reports the square of the pawn removed, e5, not the target e6.
    QTest::newRow("en passant d5xe6 removes the pawn on e5")
        << u"4k3/8/8/3Pp3/8/8/8/4K3 w - e6"_s << u"d5"_s << u"e6"_s << 0 << 0
        << u"4k3/8/4P3/8/8/8/8/4K3"_s << u"e5"_s << QString();
    QTest::newRow("Black en passant d4xe3 removes the pawn on e4")
        << u"4k3/8/8/8/3pP3/8/8/4K3 b - e3"_s << u"d4"_s << u"e3"_s << 0 << 0
        << u"4k3/8/8/8/8/4p3/8/4K3"_s << u"e4"_s << QString();
    QTest::newRow("a capture") << u"4k3/8/8/3p4/4P3/8/8/4K3 w - -"_s << u"e4"_s << u"d5"_s << 0 << 0
                               << u"4k3/8/8/3P4/8/8/8/4K3"_s << u"d5"_s << QString();
    // promoteTo 0 gives a queen. Other values name the piece, and the colour follows the pawn, as
    // Black's rook on c1 shows.
    QTest::newRow("promotion with no piece named gives a queen")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e7"_s << u"e8"_s << 0 << 0
        << u"4Q3/8/8/8/8/8/8/k3K3"_s << QString() << QString();
    QTest::newRow("promotion to a knight")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e7"_s << u"e8"_s << 5 << 0
        << u"4N3/8/8/8/8/8/8/k3K3"_s << QString() << QString();
    QTest::newRow("Black promotes to a rook taking on c1")
        << u"4k3/8/8/8/8/8/3p4/2B1K3 b - -"_s << u"d2"_s << u"c1"_s << 3 << 0
        << u"4k3/8/8/8/8/8/8/2r1K3"_s << u"c1"_s << QString();
    // A drop comes from the hand square 64 and puts dropPiece on the target; its sign carries the
    // colour, as the Black pawn row shows.
    QTest::newRow("a knight dropped on f3")
        << u"4k3/8/8/8/8/8/8/4K3 w - -"_s << u"64"_s << u"f3"_s << 0 << 5
        << u"4k3/8/8/8/8/5N2/8/4K3"_s << QString() << QString();
    QTest::newRow("a Black pawn dropped on d4")
        << u"4k3/8/8/8/8/8/8/4K3 b - -"_s << u"64"_s << u"d4"_s << 0 << -6
        << u"4k3/8/8/8/3p4/8/8/4K3"_s << QString() << QString();
    // A move onto 64 leaves both the board and the side to move unchanged.
    QTest::newRow("a move to the hand square changes nothing")
        << u"R3k3/8/8/8/8/8/8/4K3 w - -"_s << u"a8"_s << u"64"_s << 0 << 0
        << u"R3k3/8/8/8/8/8/8/4K3"_s << QString() << QString();
}

void TestMoveRules::makeMove()
{
    QFETCH(QString, fen);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, promoteTo);
    QFETCH(int, dropPiece);
    QFETCH(QString, after);
    QFETCH(QString, captured);
    QFETCH(QString, rookJump);

    Position pos = fentext::position(fen);
    // The side is read before makeMove, which flips it only for moves that land on the board.
    const int side = pos.sideToMove;
    const bool onBoard = pieces::onBoard(sq(to));
    const MoveEffect effect =
        moverules::makeMove(pos, Move{sq(from), sq(to), promoteTo, dropPiece});
    QCOMPARE(fentext::placement(pos.board), after);
    QCOMPARE(pieces::squareName(effect.capturedSquare), captured);
    // The two names are joined, so h1f1 checks both rook squares at once, and an empty string
    // means no jump.
    QCOMPARE(pieces::squareName(effect.rookFrom) + pieces::squareName(effect.rookTo), rookJump);
    QCOMPARE(pos.sideToMove, onBoard ? -side : side);
}

void TestMoveRules::castlingClosesBothDirections()
{
    // Castling clears both of the mover's rights and leaves the other side's rights alone.
    Position pos = fentext::position(u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    moverules::makeMove(pos, Move{sq(u"e1"_s), sq(u"g1"_s)});
    QVERIFY(!pos.whiteShort && !pos.whiteLong);
    QVERIFY(pos.blackShort && pos.blackLong);
    // The king steps back: castling again is no longer a move of this board.
    moverules::makeMove(pos, Move{sq(u"e8"_s), sq(u"d8"_s)});
    // Moving back to e1 puts the king on its home square again, yet the rights stay cleared.
    // Black's move in between keeps the turns alternating.
    moverules::makeMove(pos, Move{sq(u"g1"_s), sq(u"e1"_s)});
    QVERIFY(!zMoveLegal(pos, sq(u"e1"_s), sq(u"g1"_s)));
    QVERIFY(!zMoveLegal(pos, sq(u"e1"_s), sq(u"c1"_s)));
}

void TestMoveRules::doubleStepOpensEnPassantForOneMove()
{
    // A White pawn on d5 beside e5 makes e7-e5 an en passant chance, and doublePushFile records
    // file e as 4.
    Position pos = fentext::position(u"4k3/4p3/8/3P4/8/8/7P/4K3 b - -");
    const MoveEffect step = moverules::makeMove(pos, Move{sq(u"e7"_s), sq(u"e5"_s)});
    QVERIFY(step.epChance);
    QCOMPARE(pos.doublePushFile, 4);
    QVERIFY(zMoveLegal(pos, sq(u"d5"_s), sq(u"e6"_s)));
    // White plays elsewhere and Black replies: the chance has gone.
    moverules::makeMove(pos, Move{sq(u"h2"_s), sq(u"h3"_s)});
    // Any next move resets the file to -1, so the chance lasts for one reply only.
    QCOMPARE(pos.doublePushFile, -1);
    moverules::makeMove(pos, Move{sq(u"e8"_s), sq(u"f8"_s)});
    QVERIFY(!zMoveLegal(pos, sq(u"d5"_s), sq(u"e6"_s)));
}

void TestMoveRules::positionFromStyle12()
{
    // After 1. e4 as a style-12 line gives it: Black to move, double-push file 4.
    Style12Rec rec;
    // The board text runs from a1 to h1 first, one character per square, with '-' for empty and
    // upper case for White; index 28 holds the pawn on e4.
    rec.Board = u"RNBQKBNRPPPP-PPP------------P-------------------pppppppprnbqkbnr"_s;
    // SideFlag 1 here becomes sideToMove -1, Black to move, as after 1. e4.
    rec.SideFlag = 1;
    rec.DoublePushFile = 4;
    // BlackLong is left at its default, which the check below expects to be false.
    rec.WhiteShort = rec.WhiteLong = rec.BlackShort = true;
    const Position pos = moverules::positionFromStyle12(rec);
    QCOMPARE(fentext::placement(pos.board), u"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"_s);
    QCOMPARE(pos.sideToMove, -1);
    QCOMPARE(pos.doublePushFile, 4);
    QVERIFY(pos.blackShort && !pos.blackLong);

    rec.Board = u"RNBQKBNR"_s; // a short board leaves the rest empty
    // A double-push file of 9 lies outside 0 to 7 and comes back as -1, meaning no en passant.
    rec.DoublePushFile = 9;
    const Position shortBoard = moverules::positionFromStyle12(rec);
    QCOMPARE(fentext::placement(shortBoard.board), u"8/8/8/8/8/8/8/RNBQKBNR"_s);
    QCOMPARE(shortBoard.doublePushFile, -1);
}

QTEST_APPLESS_MAIN(TestMoveRules)
#include "tst_moverules.moc"
