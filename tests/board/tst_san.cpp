/*
 * Tests how algebraic move texts are resolved against a position and played on it. One table of
 * positions and texts checks which from-square, target, promotion piece and drop piece san::zdeAnn
 * picks, or that it refuses the text. A second table checks that san::playSan leaves the position
 * as it was whenever it refuses. Whole games that pgnmoves reads from the real-data PGN files then
 * go through the local replay helper. It plays each text with playSan and checks the capture and
 * check marks against the new position, stopping at the first text that does not play. Positions
 * are built from FEN text by fentext, and final boards are compared as FEN placements.
 */
#include <QTest>

#include "board/logic/san.h"
#include "tests/board/fentext.h"
#include "tests/board/pgnmoves.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;
using namespace moverules;

namespace {

// A square name, or "@" for the hand.
int sq(const QString &name)
{
    // Drop moves carry kInHand as their from-square, so "@" in the expected columns stands for
    // that value rather than for a square name.
    return name == u"@" ? pieces::kInHand : pieces::squareFromName(name);
}

QString realDataFile(const QString &file)
{
    return realdata::path(u"pgn/"_s + file);
}

bool samePosition(const Position &a, const Position &b)
{
    // Compares the placement, the side to move, the four castling rights and the double-push file;
    // no other Position field is looked at.
    return a.board == b.board && a.sideToMove == b.sideToMove && a.whiteShort == b.whiteShort
           && a.whiteLong == b.whiteLong && a.blackShort == b.blackShort
           && a.blackLong == b.blackLong && a.doublePushFile == b.doublePushFile;
}

// Replays a game's moves from the initial position; each move must resolve, be made, and
// agree with its own marks: "x" exactly when something is taken, "+" or "#" exactly when the
// other king is attacked afterwards, and never leave the mover's own king attacked.
// Returns the number of half-moves made.
int replay(Position &pos, const QStringList &moves, int stopAt = -1)
{
    // Counts only the half-moves actually made, so the return value is also the index of the first
    // text that was not played.
    int ply = 0;
    for (const QString &text : moves) {
        // The default stopAt of -1 never equals ply, so the whole list is tried; with stopAt n
        // only the first n texts are played, e.g. 41 leaves the position just before the text at
        // index 41.
        if (ply == stopAt)
            break;
        // Read before the move because playSan changes sideToMove; colours are signed, so -mover
        // below is the side that just moved.
        const int mover = pos.sideToMove;
        MoveEffect effect;
        // A text that does not play ends the replay quietly; callers see it only as a count
        // shorter than the list.
        if (!san::playSan(pos, text, &effect))
            break;
        // Tags any failure message with the ply index and the text, e.g. "28 Vxc4".
        const QByteArray where = QByteArray::number(ply) + ' ' + text.toUtf8();
        // On failure QVERIFY2 returns from the function it sits in. Inside the lambda that return
        // leaves only the lambda, so replay can still return its count.
        [&] {
            QVERIFY2((effect.capturedSquare >= 0) == text.contains(u'x'), where.constData());
            QVERIFY2(zKingInCheck(pos, mover) == (text.contains(u'+') || text.contains(u'#')),
                     where.constData());
            QVERIFY2(!zKingInCheck(pos, -mover), where.constData());
        }();
        // Catches a failure raised inside the lambda and stops at the move that broke a mark rule,
        // so later moves add no further messages.
        if (QTest::currentTestFailed())
            break;
        ++ply;
    }
    return ply;
}

} // namespace

// Each slot that has a _data partner runs once for every row of that table.
class TestSan : public QObject
{
    Q_OBJECT
private slots:
    void zdeAnn_data();
    void zdeAnn();
    void noMoveLeavesThePosition_data();
    void noMoveLeavesThePosition();
    void realGames_data();
    void realGames();
    void crazyhouseGamesReplayToTheirLength();
    void pinnedBishopInARealGame();
    void unreadableMoveEndsTheReplay();
};

// A row with an empty from expects zdeAnn to find no move. promoteTo and dropPiece are 0 when
// nothing is promoted or dropped; otherwise they hold the piece codes the row names pair with
// letters, and a Black drop is negative, as P@d4 shows.
void TestSan::zdeAnn_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("from"); // "" when the text names no move
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("promoteTo");
    QTest::addColumn<int>("dropPiece");

    // Both sides keep every castling right and the paths are empty, so the castling rows test only
    // how the text is read, suffix marks and lower-case o included.
    const QString castling = u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"_s;
    const QString blackCastling = u"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"_s;
    QTest::newRow("O-O-O for White") << castling << u"O-O-O"_s << u"e1"_s << u"c1"_s << 0 << 0;
    QTest::newRow("O-O+ is kingside") << castling << u"O-O+"_s << u"e1"_s << u"g1"_s << 0 << 0;
    QTest::newRow("O-O# is kingside") << castling << u"O-O#"_s << u"e1"_s << u"g1"_s << 0 << 0;
    QTest::newRow("O-O-O!? is queenside")
        << castling << u"O-O-O!?"_s << u"e1"_s << u"c1"_s << 0 << 0;
    QTest::newRow("o-o for Black") << blackCastling << u"o-o"_s << u"e8"_s << u"g8"_s << 0 << 0;
    QTest::newRow("o-o-o for Black") << blackCastling << u"o-o-o"_s << u"e8"_s << u"c8"_s << 0 << 0;

    const QString knights = u"1n2k3/8/5n2/8/8/8/8/4K3 b - -"_s;
    QTest::newRow("Nbd7 takes the b-file knight")
        << knights << u"Nbd7"_s << u"b8"_s << u"d7"_s << 0 << 0;
    QTest::newRow("Nfd7 takes the f-file knight")
        << knights << u"Nfd7"_s << u"f6"_s << u"d7"_s << 0 << 0;
    // Both b8 and f6 reach d7 and there is no hint, so the lower square in zdeAnn's order wins,
    // here f6; the g1 and d2 knights below that both reach f3 follow the same rule.
    QTest::newRow("Nd7 without a hint takes the lower square")
        << knights << u"Nd7"_s << u"f6"_s << u"d7"_s << 0 << 0;

    const QString rooks = u"4k3/8/8/4R3/8/8/8/R5K1 w - -"_s;
    QTest::newRow("R1e1 takes the first-rank rook")
        << rooks << u"R1e1"_s << u"a1"_s << u"e1"_s << 0 << 0;
    QTest::newRow("R5e1 takes the fifth-rank rook")
        << rooks << u"R5e1"_s << u"e5"_s << u"e1"_s << 0 << 0;
    QTest::newRow("Ree1 takes the e-file rook")
        << rooks << u"Ree1"_s << u"e5"_s << u"e1"_s << 0 << 0;

    const QString capture = u"4k3/8/8/4p3/8/5N2/8/4K3 w - -"_s;
    QTest::newRow("Nxe5") << capture << u"Nxe5"_s << u"f3"_s << u"e5"_s << 0 << 0;
    QTest::newRow("Ne5 without the capture mark")
        << capture << u"Ne5"_s << u"f3"_s << u"e5"_s << 0 << 0;
    QTest::newRow("two knights reach f3: the lower square")
        << u"4k3/8/8/8/8/8/3N4/4K1N1 w - -"_s << u"Nf3"_s << u"g1"_s << u"f3"_s << 0 << 0;
    // The b4 bishop pins the d2 knight to the e1 king, so g5 is taken even though d2 comes first
    // in the lower-square order.
    QTest::newRow("a pinned knight that comes first is passed over")
        << u"4k3/8/8/6N1/1b6/8/3N4/4K3 w - -"_s << u"Nf3"_s << u"g5"_s << u"f3"_s << 0 << 0;
    QTest::newRow("the knight pinned on d7 after 4. d4 is passed over")
        << u"r1bqkbnr/pppn1ppp/3p4/1B2p3/3PP3/5N2/PPP2PPP/RNBQK2R b KQkq -"_s << u"Nf6"_s << u"g8"_s
        << u"f6"_s << 0 << 0;
    // The a1 rook attacks e1 whichever knight goes to f3, so no candidate keeps the king safe;
    // zdeAnn then takes the first in order instead of refusing.
    QTest::newRow("when every candidate leaves the king attacked the first is taken")
        << u"4k3/8/8/6N1/8/8/3N4/r3K3 w - -"_s << u"Nf3"_s << u"d2"_s << u"f3"_s << 0 << 0;

    const QString queens = u"K6k/8/8/8/4Q2Q/8/8/7Q w - -"_s;
    QTest::newRow("Qh4e1: a full-square hint")
        << queens << u"Qh4e1"_s << u"h4"_s << u"e1"_s << 0 << 0;
    QTest::newRow("Qe4e1: a full-square hint")
        << queens << u"Qe4e1"_s << u"e4"_s << u"e1"_s << 0 << 0;
    QTest::newRow("Qh4xe1+: a full-square hint with capture and check")
        << u"K6k/8/8/8/4Q2Q/8/8/4r2Q w - -"_s << u"Qh4xe1+"_s << u"h4"_s << u"e1"_s << 0 << 0;
    // The queens on e4 and h4 both reach e1, one down the file and one along the diagonal; the
    // rank hint leaves both, and the lower square, e4, is chosen.
    QTest::newRow("Q4e1: the first queen on rank 4")
        << queens << u"Q4e1"_s << u"e4"_s << u"e1"_s << 0 << 0;
    // The queens on h4 and h1 both reach e1, and the file hint keeps both; h1 wins as the lower
    // square.
    QTest::newRow("Qhe1: the first queen on the h-file")
        << queens << u"Qhe1"_s << u"h1"_s << u"e1"_s << 0 << 0;

    const QString pawns = u"4k3/8/8/3p4/2P1P3/8/8/4K3 w - -"_s;
    QTest::newRow("exd5 searches the e-file") << pawns << u"exd5"_s << u"e4"_s << u"d5"_s << 0 << 0;
    QTest::newRow("cxd5 searches the c-file") << pawns << u"cxd5"_s << u"c4"_s << u"d5"_s << 0 << 0;
    QTest::newRow("e4 from e2 when e3 is empty")
        << fentext::kStart.toString() << u"e4"_s << u"e2"_s << u"e4"_s << 0 << 0;
    QTest::newRow("e4 from e3 when a pawn stands there")
        << u"4k3/8/8/8/8/4P3/4P3/4K3 w - -"_s << u"e4"_s << u"e3"_s << u"e4"_s << 0 << 0;
    // The en passant field d6 in the FEN is what lets exd6 resolve; the matching row in
    // noMoveLeavesThePosition shows the same text refused without it.
    QTest::newRow("exd6 en passant")
        << u"4k3/8/8/3pP3/8/8/8/4K3 w - d6"_s << u"exd6"_s << u"e5"_s << u"d6"_s << 0 << 0;

    const QString promotion = u"3nk3/4P3/8/8/8/8/8/4K3 w - -"_s;
    QTest::newRow("e8=Q") << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8=Q"_s << u"e7"_s << u"e8"_s << 2
                          << 0;
    QTest::newRow("e8Q") << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8Q"_s << u"e7"_s << u"e8"_s << 2
                         << 0;
    QTest::newRow("exd8=N+") << promotion << u"exd8=N+"_s << u"e7"_s << u"d8"_s << 5 << 0;
    // A pawn that reaches the last rank still resolves without a piece letter, with promoteTo left
    // at 0.
    QTest::newRow("e8 names no piece")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8"_s << u"e7"_s << u"e8"_s << 0 << 0;
    QTest::newRow("e8+ names no piece and is no promotion mark")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8+"_s << u"e7"_s << u"e8"_s << 0 << 0;
    QTest::newRow("d1=R for Black")
        << u"4k3/8/8/8/8/8/3p4/K7 b - -"_s << u"d1=R"_s << u"d2"_s << u"d1"_s << 3 << 0;

    const QString drops = u"4k3/8/8/8/8/8/8/4K1N1 w - -"_s;
    // The @ sign makes the text a drop even though the g1 knight could reach f3.
    QTest::newRow("N@f3 drops though a knight could move there")
        << drops << u"N@f3"_s << u"@"_s << u"f3"_s << 0 << 5;
    QTest::newRow("P@d4 for Black")
        << u"4k3/8/8/8/8/8/8/4K3 b - -"_s << u"P@d4"_s << u"@"_s << u"d4"_s << 0 << -6;
    QTest::newRow("Q@h5+") << drops << u"Q@h5+"_s << u"@"_s << u"h5"_s << 0 << 2;

    // Only the letter O, upper- or lower-case, counts as castling, so texts written with zeros
    // must be refused.
    QTest::newRow("0-0 written with zeros")
        << castling << u"0-0"_s << QString() << QString() << 0 << 0;
    QTest::newRow("0-0-0 written with zeros")
        << castling << u"0-0-0"_s << QString() << QString() << 0 << 0;
    QTest::newRow("O-O-0 is no castling")
        << castling << u"O-O-0"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a word starting with O is no castling")
        << castling << u"Oops"_s << QString() << QString() << 0 << 0;
    QTest::newRow("O-O with a rook, not the king, on e1")
        << u"4k3/8/8/8/8/8/8/4R2K w - -"_s << u"O-O"_s << QString() << QString() << 0 << 0;
    QTest::newRow("o-o-o with a queen, not the king, on e8")
        << u"k3q3/8/8/8/8/8/8/4K3 b - -"_s << u"o-o-o"_s << QString() << QString() << 0 << 0;
    QTest::newRow("e8=q: a lower-case letter is no promotion piece")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8=q"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a8=n: a lower-case knight is no promotion piece")
        << u"8/P7/8/8/8/8/8/k3K3 w - -"_s << u"a8=n"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a8=K: a king is no promotion piece")
        << u"8/P7/8/8/8/8/8/k3K3 w - -"_s << u"a8=K"_s << QString() << QString() << 0 << 0;
    QTest::newRow("e8= names nothing after its mark")
        << u"8/4P3/8/8/8/8/8/k3K3 w - -"_s << u"e8="_s << QString() << QString() << 0 << 0;
    QTest::newRow("-- the null move") << castling << u"--"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a lower-case piece letter")
        << drops << u"nf3"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a target that is no square")
        << drops << u"Zz9"_s << QString() << QString() << 0 << 0;
    QTest::newRow("an empty text") << drops << QString() << QString() << QString() << 0 << 0;
    QTest::newRow("a result") << drops << u"1-0"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a hint that is no file or rank")
        << drops << u"Nzf3"_s << QString() << QString() << 0 << 0;
    QTest::newRow("a drop without a target")
        << drops << u"N@"_s << QString() << QString() << 0 << 0;
    QTest::newRow("Qd1 with no queen, though the rook on a1 could go there")
        << u"4k3/8/8/8/8/8/8/R3K3 w - -"_s << u"Qd1"_s << QString() << QString() << 0 << 0;
    QTest::newRow("e5 with no pawn able to step there")
        << fentext::kStart.toString() << u"e5"_s << QString() << QString() << 0 << 0;
    // Cuts the trailing "b - -" off the knights FEN so the same placement has White to move, and
    // White has no knight to reach d7.
    QTest::newRow("a Black knight move for White") << knights.left(knights.size() - 5) + u"w - -"_s
                                                   << u"Nd7"_s << QString() << QString() << 0 << 0;
}

void TestSan::zdeAnn()
{
    QFETCH(QString, fen);
    QFETCH(QString, text);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, promoteTo);
    QFETCH(int, dropPiece);

    // -7 is written into all four fields so that a refusal which still writes from or to is
    // caught; only those two are compared on refusal.
    const Move untouched{-7, -7, -7, -7};
    Move move = untouched;
    const bool found = san::zdeAnn(fentext::position(fen), text, move);
    // The expected outcome is read from the from column: an empty from means zdeAnn must return
    // false.
    QCOMPARE(found, !from.isEmpty());
    if (!found) {
        QCOMPARE(move.from, untouched.from);
        QCOMPARE(move.to, untouched.to);
        return;
    }
    QCOMPARE(move.from, sq(from));
    QCOMPARE(move.to, sq(to));
    QCOMPARE(move.promoteTo, promoteTo);
    QCOMPARE(move.dropPiece, dropPiece);
}

void TestSan::noMoveLeavesThePosition_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("text");

    QTest::newRow("Qd1 is not played by the rook on a1")
        << u"4k3/8/8/8/8/8/8/R3K3 w - -"_s << u"Qd1"_s;
    QTest::newRow("castling with zeros") << u"4k3/8/8/8/8/8/8/4K2R w K -"_s << u"0-0"_s;
    QTest::newRow("O-O with f1 occupied") << u"4k3/8/8/8/8/8/8/4KB1R w K -"_s << u"O-O"_s;
    QTest::newRow("O-O once White has castled") << u"4k3/8/8/8/8/8/8/4K2R w - -"_s << u"O-O"_s;
    QTest::newRow("O-O-O with no king on e1") << u"4k3/8/8/8/8/8/8/R2K4 w Q -"_s << u"O-O-O"_s;
    QTest::newRow("O-O does not move a rook standing on e1")
        << u"4k3/8/8/8/8/8/8/4R2K w - -"_s << u"O-O"_s;
    QTest::newRow("exd6 without a double step") << u"4k3/8/8/3pP3/8/8/8/4K3 w - -"_s << u"exd6"_s;
    // The null move "--" is refused rather than treated as passing the turn.
    QTest::newRow("the null move") << fentext::kStart.toString() << u"--"_s;
}

void TestSan::noMoveLeavesThePosition()
{
    QFETCH(QString, fen);
    QFETCH(QString, text);
    // The copy taken before the call is the reference the refused position must still match.
    const Position before = fentext::position(fen);
    Position pos = before;
    // playSan is called here without the effect argument that replay passes.
    QVERIFY(!san::playSan(pos, text));
    QVERIFY(samePosition(pos, before));
}

// Each row names a file, a zero-based game index in it, the expected number of move texts, which
// is also the number of half-moves, and the final placement.
void TestSan::realGames_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("plies");
    QTest::addColumn<QString>("final");

    // Twelve games with castling on both sides, one en passant capture (game 9, 26. exf6),
    // a promotion (game 4, 42. b8=Q) and hints by file (Nbd2, Rcf1) and rank (R1b4, N6d7).
    const QString few = u"raptor-afewgames.pgn"_s;
    QTest::newRow("Euwe - Kostic") << few << 0 << 98 << u"8/3k4/1n2N3/2P2pK1/8/8/8/8"_s;
    QTest::newRow("Marco - Kostic") << few << 1 << 69 << u"8/3n1p2/3k4/6p1/2PK4/5P2/5B2/8"_s;
    QTest::newRow("Hromadka - Gruenfeld")
        << few << 2 << 140 << u"2k5/6p1/2PBp2p/4P2P/6P1/2b5/3pK3/8"_s;
    QTest::newRow("Wolf - Bogoljubow, b8=Q")
        << few << 3 << 83 << u"1Q3qk1/2R3pp/1P2p3/8/4p3/P5P1/1Q4KP/3r4"_s;
    QTest::newRow("Emmrich - Becker, R1b4")
        << few << 4 << 68 << u"2kr4/P1p2pp1/2B1p2p/2b1P3/1R3P2/3r4/7P/6K1"_s;
    QTest::newRow("Lasker - Tarrasch")
        << few << 5 << 93 << u"4Rr1r/pBkP4/2p3p1/2P2p2/5P1p/P7/8/4RK2"_s;
    QTest::newRow("Norman Hansen - Oskam")
        << few << 6 << 78 << u"6k1/1pR1Q1pp/p5r1/2PpB3/1P2b1P1/P3q2P/8/5RK1"_s;
    QTest::newRow("Opocensky - Reti, N6d7")
        << few << 7 << 64 << u"3r3b/p1k1p3/2p5/3b1Q2/8/1N2q2P/P5P1/2R4K"_s;
    QTest::newRow("Da Cunha - Grau, exf6 en passant")
        << few << 8 << 68 << u"6k1/1pQ3p1/1p2p2p/8/3Pr3/8/3q1KPP/1R6"_s;
    QTest::newRow("Grau - Gabarain")
        << few << 9 << 53 << u"n1kr3r/1n2q3/B1p1pp2/2N5/3P1bbp/1Q3N2/5BPP/3RK2R"_s;
    QTest::newRow("Znosko Borovsky - Alekhine")
        << few << 10 << 67 << u"3bk2r/6pp/p3Q3/1b2P3/8/P7/6PP/7K"_s;
    QTest::newRow("Asztalos - Prokes") << few << 11 << 115 << u"6b1/2p1k2P/6P1/p3BBn1/8/8/8/6K1"_s;

    QTest::newRow("Shirov - Carlsen, 348 half-moves")
        << u"pychess-bilbao.pgn"_s << 0 << 348 << u"8/6b1/8/5k2/3np1b1/4Q3/5P2/6K1"_s;
    QTest::newRow("Chandler - Kengis")
        << u"raptor-error.pgn"_s << 0 << 79 << u"3r3k/3B3p/1p1Rb1p1/5p2/8/2N3P1/1P4KP/8"_s;
    QTest::newRow("Estrin - Nun, comments without blanks")
        << u"ictk-test_annotation.pgn"_s << 5 << 32
        << u"r3k2N/pppb2pp/5q2/3Pp3/2BP4/2P2KnP/PP1N2Pb/R1B1Q2R"_s;
    QTest::newRow("Nbd5 beside variations")
        << u"ictk-test_variation.pgn"_s << 9 << 43
        << u"3rr1k1/p1q2pp1/2p2n1p/P2n3b/3pP3/5NPP/1P1NQPB1/R1R3K1"_s;
    QTest::newRow("FICS game with a variation")
        << u"ictk-test_variation.pgn"_s << 6 << 18
        << u"r3kb1r/pp2pppp/2n5/3n1b2/1q1P4/5N2/PP2BPPP/RNBQ1RK1"_s;
    QTest::newRow("both castlings, comments and variations")
        << u"raptor-test2.pgn"_s << 2 << 50 << u"4r3/p3rp2/2k4p/1pp1p3/3pR1P1/5K1P/PPP5/3R4"_s;
    QTest::newRow("comments, NAGs and numbers such as 2...")
        << u"pychess-annotated.pgn"_s << 0 << 5
        << u"r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R"_s;
    QTest::newRow("no result at the end") << u"pychess-promotion.pgn"_s << 0 << 22
                                          << u"r3kb1r/ppP1pppp/5n2/8/b5P1/5P2/PP3K1P/nNq2BNR"_s;
    QTest::newRow("crazyhouse: drops and a pinned bishop")
        << u"pychess-zh.pgn"_s << 29 << 60 << u"1k5r/pNpp1ppp/1p1Nr3/3p4/5P2/3B2P1/PPP2P2/R2Kq3"_s;
}

void TestSan::realGames()
{
    QFETCH(QString, file);
    QFETCH(int, game);
    QFETCH(int, plies);
    QFETCH(QString, final);

    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(file));
    QUORV_VERIFY_REAL(game < games.size());
    // The length is checked before the replay, so a text that pgnmoves misreads or drops is told
    // apart from a move that fails to play.
    QCOMPARE(games[game].moves.size(), plies);
    Position pos = fentext::position(fentext::kStart);
    // A count equal to plies means every text in the game played and matched its capture and check
    // marks.
    QCOMPARE(replay(pos, games[game].moves), plies);
    QCOMPARE(fentext::placement(pos.board), final);
}

void TestSan::crazyhouseGamesReplayToTheirLength()
{
    // 83 games from a server's game archive: every move resolves, drops included, and each
    // game reaches the length its PlyCount tag gives.
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(u"pychess-zh.pgn"_s));
    QUORV_SKIP_WITHOUT_REALDATA();
    QCOMPARE(games.size(), 83);
    for (const pgnmoves::Game &game : games) {
        Position pos = fentext::position(fentext::kStart);
        const int plies = replay(pos, game.moves);
        // A game that stops early on a drop or move it cannot resolve shows up as a count below
        // its PlyCount tag.
        QCOMPARE(plies, pgnmoves::tag(game, u"PlyCount").toInt());
    }
}

void TestSan::pinnedBishopInARealGame()
{
    // 18... B@d8 blocks the queen's check on a8; 21. R@c8 pins that bishop to the king on e8,
    // and 21... Be7 can only be the bishop from f8, which 22. Rxd8+ Bxd8 needs.
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(u"pychess-zh.pgn"_s));
    QUORV_VERIFY_REAL(games.size() > 29);
    Position pos = fentext::position(fentext::kStart);
    // With stopAt 41 the texts at indices 0 to 40 are played, leaving Black to play the text at
    // index 41, 21... Be7.
    QCOMPARE(replay(pos, games[29].moves, 41), 41);
    QCOMPARE(games[29].moves.at(41), u"Be7"_s);
    QCOMPARE(pos.board[sq(u"d8"_s)], -pieces::Bishop);
    // zMoveLegal still accepts the pinned d8 bishop going to e7, so choosing f8 rests on zdeAnn
    // passing over candidates that leave the king attacked.
    QVERIFY(zMoveLegal(pos, sq(u"d8"_s), sq(u"e7"_s)));
    Move move;
    QVERIFY(san::zdeAnn(pos, u"Be7", move));
    QCOMPARE(move.from, sq(u"f8"_s));
}

void TestSan::unreadableMoveEndsTheReplay()
{
    // "15. Vxc4" names no piece: the replay stops there and the position stays that after
    // 14... Nc4.
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(u"ictk-test_bad.pgn"_s));
    QUORV_VERIFY_REAL(!games.isEmpty());
    Position pos = fentext::position(fentext::kStart);
    // The text at index 28, White's 15th move, does not play, so exactly 28 half-moves are
    // counted.
    QCOMPARE(replay(pos, games[0].moves), 28);
    QCOMPARE(games[0].moves.at(28), u"Vxc4"_s);
    QCOMPARE(fentext::placement(pos.board), u"r3k2r/pppn1pb1/4b1pp/8/2n1P3/2N1B3/PP1RBPPP/2K3NR"_s);
    // The failing text was White's, and sideToMove 1 shows that the refused text left the turn
    // where it was.
    QCOMPARE(pos.sideToMove, 1);
}

QTEST_APPLESS_MAIN(TestSan)
#include "tst_san.moc"
