/*
 * Checks makemove::zMakeMove, which plays a Move on a BoardState and PlayState and returns a
 * MoveOutcome. The outcome holds the move in algebraic text, the command a live game sends, the
 * changed squares, and the move number and colour. zMakeMove also writes a MoveRecord into
 * play.records and flips sideToMove. Most rows load a FEN through playfixture, play one move,
 * compare the resulting placement, and read the text back with san::zdeAnn. Further tests cover
 * the stored half-move record, en passant timing, castling once, the stored plies, the move-200
 * limit, and whole games from real PGN files.
 */
#include <QTest>

#include "board/logic/makemove.h"
#include "board/logic/san.h"
#include "tests/board/fentext.h"
#include "tests/board/pgnmoves.h"
#include "tests/board/playfixture.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;
using namespace moverules;

namespace {

// A square name, or "@N", "@p" ... for a drop of that piece from the hand.
Move moveOf(const QString &from, const QString &to, int promoteTo)
{
    if (from.startsWith(u'@'))
        return Move{pieces::kInHand, pieces::squareFromName(to), 0, pieces::fromLetter(from[1])};
    return Move{pieces::squareFromName(from), pieces::squareFromName(to), promoteTo, 0};
}

QString realDataFile(const QString &file)
{
    // Real game files are looked up under the "pgn/" folder of realdata.
    return realdata::path(u"pgn/"_s + file);
}

} // namespace

class TestMakeMove : public QObject
{
    Q_OBJECT
private slots:
    void zMakeMove_data();
    void zMakeMove();
    void refusedMoveChangesNothing();
    void recordOfTheHalfMove_data();
    void recordOfTheHalfMove();
    void enPassantOnlyRightAfterTheDoubleStep();
    void castlingOnceOnTheLocalBoard();
    void plyStoredAndTurnPassed();
    void localBoardStopsAfterMove200();
    void realGamesAreWrittenAsTheirFilesWriteThem_data();
    void realGamesAreWrittenAsTheirFilesWriteThem();
};

void TestMakeMove::zMakeMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("promoteTo");
    QTest::addColumn<bool>("live");
    QTest::addColumn<QString>("text"); // "" when the move is refused
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("after"); // placement after the move

    // Local-board rows expect an empty command. Live rows expect the from and to squares joined by
    // a hyphen.
    const QString start = fentext::kStart.toString();
    const QString afterE4 = u"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"_s;
    QTest::newRow("e2-e4 on a local board")
        << start << u"e2"_s << u"e4"_s << 0 << false << u"e4"_s << QString() << afterE4;
    QTest::newRow("e2-e4 in a live game is sent with a hyphen")
        << start << u"e2"_s << u"e4"_s << 0 << true << u"e4"_s << u"e2-e4"_s << afterE4;
    QTest::newRow("knight g1-f3") << start << u"g1"_s << u"f3"_s << 0 << true << u"Nf3"_s
                                  << u"g1-f3"_s
                                  << u"rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R"_s;

    // Castling is a two-square king move. The rook jumps as well, and both the text and the
    // placement show it.
    const QString castling = u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"_s;
    QTest::newRow("O-O: the rook jumps from h1 to f1")
        << castling << u"e1"_s << u"g1"_s << 0 << true << u"O-O"_s << u"e1-g1"_s
        << u"r3k2r/8/8/8/8/8/8/R4RK1"_s;
    QTest::newRow("O-O-O: the rook jumps from a1 to d1")
        << castling << u"e1"_s << u"c1"_s << 0 << false << u"O-O-O"_s << QString()
        << u"r3k2r/8/8/8/8/8/8/2KR3R"_s;
    QTest::newRow("O-O-O for Black")
        << u"r3k2r/8/8/8/8/8/8/R3K2R b KQkq -"_s << u"e8"_s << u"c8"_s << 0 << true << u"O-O-O"_s
        << u"e8-c8"_s << u"2kr3r/8/8/8/8/8/8/R3K2R"_s;
    QTest::newRow("O-O giving check with the rook: the mark after the castling")
        << u"5k2/8/8/8/8/8/8/4K2R w K -"_s << u"e1"_s << u"g1"_s << 0 << false << u"O-O+"_s
        << QString() << u"5k2/8/8/8/8/8/8/5RK1"_s;
    // A two-square king move with no rook on the corner is written as a plain king move, even
    // though the FEN grants castling rights.
    QTest::newRow("king d1-b1 without a rook moves alone")
        << u"4k3/8/8/8/8/8/8/3K4 w KQkq -"_s << u"d1"_s << u"b1"_s << 0 << false << u"Kb1"_s
        << QString() << u"4k3/8/8/8/8/8/8/1K6"_s;
    QTest::newRow("king f8-h8 without a rook moves alone")
        << u"5k2/8/8/8/8/8/8/4K3 b KQkq -"_s << u"f8"_s << u"h8"_s << 0 << false << u"Kh8"_s
        << QString() << u"7k/8/8/8/8/8/8/4K3"_s;

    QTest::newRow("en passant d5xe6 takes the pawn on e5")
        << u"4k3/8/8/3Pp3/8/8/8/4K3 w - e6"_s << u"d5"_s << u"e6"_s << 0 << false << u"dxe6"_s
        << QString() << u"4k3/8/4P3/8/8/8/8/4K3"_s;
    QTest::newRow("en passant in a live game")
        << u"4k3/8/8/8/3pP3/8/8/4K3 b - e3"_s << u"d4"_s << u"e3"_s << 0 << true << u"dxe3"_s
        << u"d4-e3"_s << u"4k3/8/8/8/8/4p3/8/4K3"_s;
    // With no en passant square in the FEN, the same diagonal pawn step is refused. The capture
    // depends on the recorded double step, not only on where the pawns stand.
    QTest::newRow("the same diagonal step without a double step before it")
        << u"4k3/8/8/3Pp3/8/8/8/4K3 w - -"_s << u"d5"_s << u"e6"_s << 0 << false << QString()
        << QString() << QString();

    // The promoteTo codes, as these rows use them, are 2 queen, 3 rook, 4 bishop and 5 knight.
    // Code 0 names no piece and gives a queen.
    const QString promotion = u"8/k3P3/8/8/8/8/8/4K3 w - -"_s;
    QTest::newRow("e7-e8 queen") << promotion << u"e7"_s << u"e8"_s << 2 << true << u"e8=Q"_s
                                 << u"e7-e8=Q"_s << u"4Q3/k7/8/8/8/8/8/4K3"_s;
    QTest::newRow("e7-e8 knight") << promotion << u"e7"_s << u"e8"_s << 5 << true << u"e8=N"_s
                                  << u"e7-e8=N"_s << u"4N3/k7/8/8/8/8/8/4K3"_s;
    QTest::newRow("e7-e8 with no piece named becomes a queen")
        << promotion << u"e7"_s << u"e8"_s << 0 << false << u"e8=Q"_s << QString()
        << u"4Q3/k7/8/8/8/8/8/4K3"_s;
    // In a live promotion the piece and the check mark follow the squares in the command.
    QTest::newRow("a checking promotion keeps its mark in the command")
        << u"k7/4P3/8/8/8/8/8/4K3 w - -"_s << u"e7"_s << u"e8"_s << 2 << true << u"e8=Q+"_s
        << u"e7-e8=Q+"_s << u"k3Q3/8/8/8/8/8/8/4K3"_s;
    QTest::newRow("promotion taking on d8")
        << u"3r3k/4P3/8/8/8/8/8/K7 w - -"_s << u"e7"_s << u"d8"_s << 4 << true << u"exd8=B"_s
        << u"e7-d8=B"_s << u"3B3k/8/8/8/8/8/8/K7"_s;
    QTest::newRow("promotion while another queen reaches e8: no file hint")
        << u"Q7/4P3/8/8/8/8/7k/4K3 w - -"_s << u"e7"_s << u"e8"_s << 2 << false << u"e8=Q"_s
        << QString() << u"Q3Q3/8/8/8/8/8/7k/4K3"_s;
    QTest::newRow("Black promotes on d1")
        << u"4k3/8/8/8/8/8/3p3K/8 b - -"_s << u"d2"_s << u"d1"_s << 3 << true << u"d1=R"_s
        << u"d2-d1=R"_s << u"4k3/8/8/8/8/8/7K/3r4"_s;

    QTest::newRow("pawn takes: the file of its square")
        << u"4k3/8/8/3p4/4P3/8/8/4K3 w - -"_s << u"e4"_s << u"d5"_s << 0 << false << u"exd5"_s
        << QString() << u"4k3/8/8/3P4/8/8/8/4K3"_s;
    QTest::newRow("bishop takes") << u"4k3/8/8/3p4/8/8/B7/4K3 w - -"_s << u"a2"_s << u"d5"_s << 0
                                  << false << u"Bxd5"_s << QString() << u"4k3/8/8/3B4/8/8/8/4K3"_s;
    QTest::newRow("rook checks") << u"4k3/8/8/8/8/8/8/R3K3 w - -"_s << u"a1"_s << u"a8"_s << 0
                                 << false << u"Ra8+"_s << QString() << u"R3k3/8/8/8/8/8/8/4K3"_s;

    // When another piece of the same kind can reach the target, the text adds the from file. It
    // adds the rank if the file is shared, and both when three pieces can reach it (Qh4e1).
    QTest::newRow("knights b1 and f3: Nbd2")
        << u"4k3/8/8/8/8/5N2/8/1N2K3 w - -"_s << u"b1"_s << u"d2"_s << 0 << false << u"Nbd2"_s
        << QString() << u"4k3/8/8/8/8/5N2/3N4/4K3"_s;
    QTest::newRow("knights g1 and g5 on one file: N5f3")
        << u"4k3/8/8/6N1/8/8/8/4K1N1 w - -"_s << u"g5"_s << u"f3"_s << 0 << false << u"N5f3"_s
        << QString() << u"4k3/8/8/8/8/5N2/8/4K1N1"_s;
    QTest::newRow("rooks a1 and a3: R1a2")
        << u"4k3/8/8/8/8/R7/8/R3K3 w - -"_s << u"a1"_s << u"a2"_s << 0 << false << u"R1a2"_s
        << QString() << u"4k3/8/8/8/8/R7/R7/4K3"_s;
    QTest::newRow("three queens reach e1: Qh4e1")
        << u"2k4K/8/8/Q7/4Q2Q/8/8/8 w - -"_s << u"h4"_s << u"e1"_s << 0 << false << u"Qh4e1"_s
        << QString() << u"2k4K/8/8/Q7/4Q3/8/8/4Q3"_s;
    // The b1 knight cannot reach f3, so it forces no hint.
    QTest::newRow("a knight that cannot reach the square gives no hint")
        << u"4k3/8/8/8/8/8/8/1N2K1N1 w - -"_s << u"g1"_s << u"f3"_s << 0 << false << u"Nf3"_s
        << QString() << u"4k3/8/8/8/8/5N2/8/1N2K3"_s;

    // A drop is written as piece, "@", square. Its live command leaves off the check mark, giving
    // "N@f6" for the text "N@f6+", unlike the promotion command above.
    QTest::newRow("knight drop") << u"4k3/8/8/8/8/8/8/4K3 w - -"_s << u"@N"_s << u"f3"_s << 0
                                 << false << u"N@f3"_s << QString() << u"4k3/8/8/8/8/5N2/8/4K3"_s;
    QTest::newRow("knight drop giving check in a live game")
        << u"4k3/8/8/8/8/8/8/4K3 w - -"_s << u"@N"_s << u"f6"_s << 0 << true << u"N@f6+"_s
        << u"N@f6"_s << u"4k3/8/5N2/8/8/8/8/4K3"_s;
    // A Black pawn drop is still written with an upper-case P.
    QTest::newRow("Black pawn drop")
        << u"4k3/8/8/8/8/8/8/4K3 b - -"_s << u"@p"_s << u"d4"_s << 0 << false << u"P@d4"_s
        << QString() << u"4k3/8/8/8/3p4/8/8/4K3"_s;

    // Refused rows expect empty text and command, and the test function then returns before the
    // board checks.
    QTest::newRow("a knight move the rules refuse")
        << start << u"g1"_s << u"g3"_s << 0 << true << QString() << QString() << QString();
    QTest::newRow("the opponent's piece may not be moved")
        << start << u"e7"_s << u"e5"_s << 0 << true << QString() << QString() << QString();
    QTest::newRow("a move onto its own square")
        << start << u"e2"_s << u"e2"_s << 0 << false << QString() << QString() << QString();
    QTest::newRow("a move off the board") << u"R3k3/8/8/8/8/8/8/4K3 w - -"_s << u"a8"_s << QString()
                                          << 0 << false << QString() << QString() << QString();
    QTest::newRow("a drop of nothing")
        << start << u"@-"_s << u"e4"_s << 0 << false << QString() << QString() << QString();
}

void TestMakeMove::zMakeMove()
{
    QFETCH(QString, fen);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, promoteTo);
    QFETCH(bool, live);
    QFETCH(QString, text);
    QFETCH(QString, command);
    QFETCH(QString, after);

    BoardState state;
    PlayState play;
    play.icsMode = live;
    playfixture::load(state, play, fen);
    const Position before = makemove::boardPosition(state, play);
    const Move move = moveOf(from, to, promoteTo);

    // The text and command are compared first, since both are the outcome of a refused move as
    // well.
    const makemove::MoveOutcome out = makemove::zMakeMove(state, play, move, true);
    QCOMPARE(out.text, text);
    QCOMPARE(out.command, command);
    if (text.isEmpty())
        return;
    // After a made move the placement matches, the turn flips sign, and the hand square is empty
    // again, drops included.
    QCOMPARE(fentext::placement(state.board()), after);
    QCOMPARE(state.sideToMove, -before.sideToMove);
    QCOMPARE(state.pieceAt(pieces::kInHand), 0);

    // What the board writes, the move list reads back as the same move.
    Move read;
    QVERIFY(san::zdeAnn(before, text, read));
    QCOMPARE(read.from, move.from);
    QCOMPARE(read.to, move.to);
}

void TestMakeMove::refusedMoveChangesNothing()
{
    BoardState state;
    PlayState play;
    playfixture::load(state, play, u"4k3/8/8/8/8/8/4P3/4K1N1 w - -");
    // Copies of the board and move number let the test show that a refused knight move leaves
    // everything as it was.
    const pieces::BoardArray board = state.board();
    const int move = state.currentMove;

    const makemove::MoveOutcome out = makemove::zMakeMove(
        state, play, Move{pieces::squareFromName(u"g1"), pieces::squareFromName(u"g3"), 0, 0},
        true);
    QVERIFY(!out.made());
    QCOMPARE(out.changed, BoardState::SquareSet(0));
    QCOMPARE(state.board(), board);
    QCOMPARE(state.sideToMove, 1);
    QCOMPARE(state.currentMove, move);
    // The record for White's move 1 keeps -1 as its from square, the value an unused record field
    // holds in recordOfTheHalfMove.
    QCOMPARE(play.records.at(1, 0).from, -1);
}

void TestMakeMove::recordOfTheHalfMove_data()
{
    QTest::addColumn<QString>("fen");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("rookFrom");
    QTest::addColumn<int>("rookTo");
    QTest::addColumn<int>("capturedSquare");
    QTest::addColumn<int>("capturedPiece");
    QTest::addColumn<int>("promotion");
    QTest::addColumn<QString>("changed"); // the squares that changed, a1 first

    // Squares count from a1 = 0 along each rank, so d5 = 3 + 4 * 8 = 35 and d8 = 59. capturedPiece
    // is 0 when nothing is taken, and Black's pieces are negative, -6 for the pawn and -3 for the
    // rook. Unused square fields hold -1.
    QTest::newRow("a quiet move") << fentext::kStart.toString() << u"e2"_s << u"e4"_s << -1 << -1
                                  << -1 << 0 << 0 << u"e2 e4"_s;
    // For O-O the rook goes from h1 = 7 to f1 = 5, and capturedPiece holds 7, the castling mark
    // named by the row.
    QTest::newRow("castling carries the castling mark")
        << u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"_s << u"e1"_s << u"g1"_s << 7 << 5 << -1 << 7 << 0
        << u"e1 f1 g1 h1"_s;
    QTest::newRow("a capture") << u"4k3/8/8/3p4/4P3/8/8/4K3 w - -"_s << u"e4"_s << u"d5"_s << -1
                               << -1 << 35 << -6 << 0 << u"e4 d5"_s;
    // En passant records the taken pawn's square e5 = 36, not the target e6, and lists all three
    // squares as changed.
    QTest::newRow("en passant: the pawn behind the target")
        << u"4k3/8/8/3Pp3/8/8/8/4K3 w - e6"_s << u"d5"_s << u"e6"_s << -1 << -1 << 36 << -6 << 0
        << u"d5 e5 e6"_s;
    QTest::newRow("a promotion taking a rook")
        << u"3r3k/4P3/8/8/8/8/8/K7 w - -"_s << u"e7"_s << u"d8"_s << -1 << -1 << 59 << -3 << 5
        << u"e7 d8"_s;
    QTest::newRow("a drop") << u"4k3/8/8/8/8/8/8/4K3 w - -"_s << u"@N"_s << u"f3"_s << -1 << -1
                            << -1 << 0 << 0 << u"f3"_s;
}

void TestMakeMove::recordOfTheHalfMove()
{
    QFETCH(QString, fen);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, rookFrom);
    QFETCH(int, rookTo);
    QFETCH(int, capturedSquare);
    QFETCH(int, capturedPiece);
    QFETCH(int, promotion);
    QFETCH(QString, changed);

    BoardState state;
    PlayState play;
    playfixture::load(state, play, fen);
    const Move move = moveOf(from, to, 0);
    const makemove::MoveOutcome out =
        makemove::zMakeMove(state, play, Move{move.from, move.to, promotion, move.dropPiece}, true);
    QVERIFY(out.made());
    // Each row starts with White to move at move 1, so every record is read at (1, 0).
    QCOMPARE(out.moveNumber, 1);
    QCOMPARE(out.colour, 0);

    const MoveRecord record = play.records.at(1, 0);
    QCOMPARE(record.from, move.from);
    QCOMPARE(record.to, move.to);
    QCOMPARE(record.rookFrom, rookFrom);
    QCOMPARE(record.rookTo, rookTo);
    QCOMPARE(record.capturedSquare, capturedSquare);
    QCOMPARE(record.capturedPiece, capturedPiece);
    QCOMPARE(record.promotion, promotion);

    QStringList squares;
    // Bits are read in square order, so the names come out a1 first, matching the expected
    // strings.
    for (int sq = 0; sq < 64; ++sq) {
        if (out.changed & (BoardState::SquareSet(1) << sq))
            squares << pieces::squareName(sq);
    }
    QCOMPARE(squares.join(u' '), changed);
}

void TestMakeMove::enPassantOnlyRightAfterTheDoubleStep()
{
    // White e2-e4 lands beside the Black pawn on d4: Black may take on e3 at once, and the
    // record of Black's half-move says so. A move later the chance is gone.
    BoardState state;
    PlayState play;
    // Black's a7 pawn gives Black a quiet move for the later part of the test.
    playfixture::load(state, play, u"4k3/p7/8/8/3p4/8/4P3/4K3 w - -");
    auto play1 = [&](QStringView from, QStringView to) {
        return makemove::zMakeMove(
                   state, play,
                   Move{pieces::squareFromName(from), pieces::squareFromName(to), 0, 0}, true)
            .text;
    };
    QCOMPARE(play1(u"e2", u"e4"), u"e4"_s);
    // The double step leaves its file, e = 4 counting from a = 0, in the record at (1, 1), which
    // belongs to Black's reply rather than to White's own half-move.
    QCOMPARE(play.records.at(1, 1).enPassantFile, 4);
    // The state is copied right after e4, so the second part can replay from that position.
    BoardState later = state;
    PlayState laterPlay = play;
    QCOMPARE(play1(u"d4", u"e3"), u"dxe3"_s);
    QCOMPARE(fentext::placement(state.board()), u"4k3/p7/8/8/8/4p3/8/4K3"_s);

    // The same capture after one more pair of moves is refused.
    state = later;
    play = laterPlay;
    QCOMPARE(play1(u"a7", u"a6"), u"a6"_s);
    QCOMPARE(play1(u"e1", u"f1"), u"Kf1"_s);
    // After a6 and Kf1 the file is gone, and the same pawn capture is refused.
    QCOMPARE(play1(u"d4", u"e3"), QString());
}

void TestMakeMove::castlingOnceOnTheLocalBoard()
{
    const QString fen = u"r3k2r/8/8/8/8/8/8/R3K2R w KQkq -"_s;
    const Move kingside{pieces::squareFromName(u"e1"), pieces::squareFromName(u"g1"), 0, 0};

    BoardState state;
    PlayState play;
    playfixture::load(state, play, fen);
    QCOMPARE(makemove::zMakeMove(state, play, kingside, true).text, u"O-O"_s);
    // Only White's castled flag is set. Black's stays clear.
    QVERIFY(state.castled(1));
    QVERIFY(!state.castled(-1));

    // A side that has castled on the local board may not castle there again; a live game
    // leaves that to the server.
    playfixture::load(state, play, fen);
    // setCastled marks White as castled without moving any piece, so the refusal comes from the
    // flag alone. With icsMode on, the same move goes through as a command.
    state.setCastled(1, true);
    QVERIFY(!makemove::zMakeMove(state, play, kingside, true).made());
    play.icsMode = true;
    QCOMPARE(makemove::zMakeMove(state, play, kingside, true).command, u"e1-g1"_s);
}

void TestMakeMove::plyStoredAndTurnPassed()
{
    BoardState state;
    PlayState play;
    const Move e4{pieces::squareFromName(u"e2"), pieces::squareFromName(u"e4"), 0, 0};
    const Move e5{pieces::squareFromName(u"e7"), pieces::squareFromName(u"e5"), 0, 0};
    QVERIFY(makemove::zMakeMove(state, play, e4, true).made());
    // After White's half-move the move number is still 1 and the turn passes to Black (-1).
    // Black's half-move is reported as move 1, colour 1, and advances currentMove to 2.
    QCOMPARE(state.currentMove, 1);
    QCOMPARE(state.sideToMove, -1);
    QCOMPARE(state.zDevMove(), 1);
    const pieces::BoardArray afterE4 = state.board();

    const makemove::MoveOutcome black = makemove::zMakeMove(state, play, e5, true);
    QCOMPARE(black.moveNumber, 1);
    QCOMPARE(black.colour, 1);
    QCOMPARE(state.currentMove, 2);
    QCOMPARE(state.sideToMove, 1);

    // Ply 1 holds the position after e4; loading it changes e7 and e5 back.
    const BoardState::SquareSet set = state.zGetPos(1, false);
    QCOMPARE(state.board(), afterE4);
    // The returned set holds just those two squares: e7 = 4 + 6 * 8 = 52 and e5 = 4 + 4 * 8 = 36.
    QCOMPARE(set, (BoardState::SquareSet(1) << 52) | (BoardState::SquareSet(1) << 36));

    // A live game stores nothing: the server's position does.
    BoardState live;
    PlayState livePlay;
    livePlay.icsMode = true;
    QVERIFY(makemove::zMakeMove(live, livePlay, e4, true).made());
    // In live mode nothing was stored for ply 1, so loading it gives an empty board.
    live.zGetPos(1, true);
    QCOMPARE(fentext::placement(live.board()), u"8/8/8/8/8/8/8/8"_s);
}

void TestMakeMove::localBoardStopsAfterMove200()
{
    const Move kingMove{pieces::squareFromName(u"e1"), pieces::squareFromName(u"f1"), 0, 0};
    const Move blackKing{pieces::squareFromName(u"e8"), pieces::squareFromName(u"f8"), 0, 0};
    BoardState state;
    PlayState play;
    playfixture::load(state, play, u"4k3/8/8/8/8/8/8/4K3 b - -");
    // Black's half-move at the last move number is still made and pushes currentMove one past
    // kLastMove.
    state.currentMove = BoardState::kLastMove;
    QVERIFY(makemove::zMakeMove(state, play, blackKing, true).made());
    QCOMPARE(state.currentMove, BoardState::kLastMove + 1);
    // The rook put on a1 is gone once ply kLastPly is loaded. That shows the ply holds the
    // position right after Kf8.
    state.setPiece(0, pieces::Rook);
    state.zGetPos(BoardState::kLastPly, true);
    QCOMPARE(fentext::placement(state.board()), u"5k2/8/8/8/8/8/8/4K3"_s);

    // Move 201 has no room in the local tables.
    QVERIFY(!makemove::zMakeMove(state, play, kingMove, true).made());
    // The refused move leaves White to move.
    QCOMPARE(state.sideToMove, 1);

    // A live game goes on; the server keeps its record.
    play.icsMode = true;
    // In live mode the same move is accepted and sent as a command.
    QCOMPARE(makemove::zMakeMove(state, play, kingMove, true).command, u"e1-f1"_s);
}

void TestMakeMove::realGamesAreWrittenAsTheirFilesWriteThem_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("game");
    QTest::addColumn<int>("pinHints"); // hints the board adds for a piece the file knows is pinned

    const QString few = u"raptor-afewgames.pgn"_s;
    // Twelve games come from the first file, and none is expected to need a pin hint.
    for (int game = 0; game < 12; ++game)
        QTest::addRow("raptor-afewgames game %d", game) << few << game << 0;
    QTest::newRow("Shirov - Carlsen, 348 half-moves") << u"pychess-bilbao.pgn"_s << 0 << 0;
    // In this game exactly one half-move is expected to gain a hint, from a pinned bishop.
    QTest::newRow("crazyhouse with drops and a pinned bishop") << u"pychess-zh.pgn"_s << 29 << 1;
}

void TestMakeMove::realGamesAreWrittenAsTheirFilesWriteThem()
{
    QFETCH(QString, file);
    QFETCH(int, game);
    QFETCH(int, pinHints);

    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(realDataFile(file));
    QUORV_VERIFY_REAL(game < games.size());
    BoardState state;
    PlayState play;
    int ply = 0;
    int hints = 0;
    for (const QString &text : games[game].moves) {
        Move move;
        // Each file text is read against the position before it and then played, so the board's
        // own text can be compared with the file's.
        const Position before = makemove::boardPosition(state, play);
        QVERIFY2(san::zdeAnn(before, text, move), qPrintable(text));
        const makemove::MoveOutcome out = makemove::zMakeMove(state, play, move, true);
        // The board never writes "#": a mate reads as a check.
        QString expected = text;
        if (expected.endsWith(u'#'))
            expected.back() = u'+';
        // The movement rules know no pins, so a pinned piece of the kind that could reach the
        // target adds a file or rank hint the file leaves out; it still reads back the same.
        if (out.text != expected && out.text.size() == expected.size() + 1
            && QString(out.text).remove(1, 1) == expected) {
            Move back;
            QVERIFY(san::zdeAnn(before, out.text, back));
            QCOMPARE(back.from, move.from);
            ++hints;
        } else {
            QCOMPARE(out.text, expected);
        }
        ++ply;
    }
    // Every half-move of the game must pass the loop, and the hint count must match the row
    // exactly.
    QCOMPARE(ply, games[game].moves.size());
    QCOMPARE(hints, pinHints);
}

QTEST_APPLESS_MAIN(TestMakeMove)
#include "tst_makemove.moc"
