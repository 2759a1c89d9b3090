#include <QTest>

#include "board/logic/replay.h"
#include "board/logic/san.h"
#include "tests/board/fentext.h"
#include "tests/board/pgnmoves.h"

using namespace Qt::StringLiterals;

// Whole games replayed onto a board from their move texts: the positions stored ply by ply,
// the move texts kept, and a clean stop at the first text that names no move.
class TestReplay : public QObject
{
    Q_OBJECT
private slots:
    void replayGame_data();
    void replayGame();
    void everyPlyIsStored();
    void earlierGameIsForgotten();
    void twoHundredMoves();
    void liveRecordAndModeStay();
    void stepsGoOnFromTheStoredTexts();
};

namespace {

QString placementOf(const BoardState &state)
{
    return fentext::placement(state.board());
}

const QString kStartPlacement = u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"_s;

QStringList words(const QString &text)
{
    return text.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

void TestReplay::replayGame_data()
{
    QTest::addColumn<QStringList>("moves");
    QTest::addColumn<int>("plies");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("lastMoveNo");
    QTest::addColumn<int>("lastColumn");
    QTest::addColumn<QString>("final");

    QTest::newRow("ends on Black's move")
        << words(u"e4 e5 Nf3 Nc6"_s) << 4 << 4 << 2 << 1
        << u"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"_s;
    QTest::newRow("ends on White's move") << words(u"e4 e5 Nf3"_s) << 3 << 3 << 2 << 0
                                          << u"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"_s;
    QTest::newRow("no moves") << QStringList() << 0 << 0 << 0 << 0 << kStartPlacement;
    QTest::newRow("en passant and castling on both sides")
        << words(u"e4 Nf6 e5 d5 exd6 cxd6 Nf3 Nc6 Bc4 e6 O-O Qc7 d4 Bd7 Nc3 O-O-O"_s) << 16 << 16
        << 8 << 1 << u"2kr1b1r/ppqb1ppp/2nppn2/8/2BP4/2N2N2/PPP2PPP/R1BQ1RK1"_s;
    QTest::newRow("a promotion with capture")
        << words(u"h4 g5 hxg5 h6 gxh6 Nf6 h7 Ng8 hxg8=Q Rxg8"_s) << 10 << 10 << 5 << 1
        << u"rnbqkbr1/pppppp2/8/8/8/8/PPPPPPP1/RNBQKBNR"_s;
    QTest::newRow("drops from the hand")
        << words(u"e4 d5 exd5 Qxd5 Nc3 Qa5 P@d4 P@e5"_s) << 8 << 8 << 4 << 1
        << u"rnb1kbnr/ppp1pppp/8/q3p3/3P4/2N5/PPPP1PPP/R1BQKBNR"_s;
    QTest::newRow("a move the rules refuse ends the replay")
        << words(u"e4 e5 Ke3 Nc6"_s) << 2 << 4 << 1 << 1
        << u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s;
    QTest::newRow("an empty text ends the replay")
        << QStringList{u"e4"_s, QString(), u"Nf3"_s} << 1 << 3 << 1 << 0
        << u"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR"_s;
    QTest::newRow("an untimed list's placeholder")
        << QStringList{u"..."_s} << 0 << 1 << 0 << 0 << kStartPlacement;
}

void TestReplay::replayGame()
{
    QFETCH(QStringList, moves);
    QFETCH(int, plies);
    QFETCH(int, texts);
    QFETCH(int, lastMoveNo);
    QFETCH(int, lastColumn);
    QFETCH(QString, final);

    BoardState state;
    PlayState play;
    const replay::Result r = replay::replayGame(state, play, moves);
    QCOMPARE(r.plies, plies);
    QCOMPARE(r.texts, texts);
    QCOMPARE(r.complete(), plies == texts);
    QCOMPARE(r.lastMoveNo, lastMoveNo);
    QCOMPARE(r.lastColumn, lastColumn);
    QCOMPARE(placementOf(state), final);
    QCOMPARE(state.zDevMove(), plies);
    // The plies played are stored; those after the stop are not.
    QVERIFY(state.hasPos(plies));
    QVERIFY(!state.hasPos(plies + 1));
    // Every text stays, the ones after the stop too.
    for (int i = 0; i < moves.size(); ++i)
        QCOMPARE(state.moveText(i / 2 + 1, i % 2), moves.at(i));
}

void TestReplay::everyPlyIsStored()
{
    const QString path = QStringLiteral(QUORV_REALDATA_DIR "/pgn/pychess-bilbao.pgn");
    if (!QFile::exists(path))
        QSKIP("needs ../shared/realdata/pgn/pychess-bilbao.pgn");
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(path);
    QVERIFY(!games.isEmpty());
    const QStringList moves = games.first().moves;
    QCOMPARE(moves.size(), 348);

    BoardState state;
    PlayState play;
    QVERIFY(replay::replayGame(state, play, moves).complete());
    // Each stored ply is the position after that many half-moves.
    moverules::Position pos = fentext::position(fentext::kStart);
    for (int ply = 0; ply <= moves.size(); ++ply) {
        state.zGetPos(ply, true);
        QVERIFY2(state.board() == pos.board, QByteArray::number(ply).constData());
        if (ply < moves.size())
            QVERIFY(san::playSan(pos, moves.at(ply)));
    }
}

void TestReplay::earlierGameIsForgotten()
{
    BoardState state;
    PlayState play;
    replay::replayGame(state, play, words(u"d4 d5 c4 e6 Nc3 Nf6 Bg5 Be7 e3 O-O"_s));
    QVERIFY(state.hasPos(10));

    const replay::Result r = replay::replayGame(state, play, words(u"e4 e5"_s));
    QCOMPARE(r.plies, 2);
    // Nothing of the longer game is left to step into.
    QCOMPARE(state.moveText(2, 0), QString());
    QVERIFY(!state.hasPos(3));
    QVERIFY(!state.hasPos(10));
    QVERIFY(!replay::zStepForward(state, play).made());
    QCOMPARE(placementOf(state), u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s);
}

void TestReplay::twoHundredMoves()
{
    // The knights go out and back: after every four half-moves the start position again.
    QStringList moves;
    for (int i = 0; i < 201; ++i)
        moves << u"Nf3"_s << u"Nf6"_s << u"Ng1"_s << u"Ng8"_s;

    BoardState state;
    PlayState play;
    // A position of a live game parked beside the replay.
    state.setPiece(12, pieces::Empty);
    state.setPiece(28, pieces::Pawn);
    const pieces::BoardArray live = state.board();
    state.parkLive();

    const replay::Result r = replay::replayGame(state, play, moves);
    QCOMPARE(r.texts, 400);
    QCOMPARE(r.plies, 400);
    QCOMPARE(r.lastMoveNo, 200);
    QCOMPARE(r.lastColumn, 1);
    QCOMPARE(state.moveText(200, 1), u"Ng8"_s);
    QCOMPARE(state.moveText(201, 0), QString());
    // Ply 400 is the position after Black's 200th move, stored like any other.
    QVERIFY(state.hasPos(400));
    state.zGetPos(399, true);
    QCOMPARE(placementOf(state), u"rnbqkb1r/pppppppp/5n2/8/8/8/PPPPPPPP/RNBQKBNR"_s);
    state.zGetPos(400, true);
    QCOMPARE(placementOf(state), kStartPlacement);
    // Nothing goes past move 200, and the parked position is still there.
    QVERIFY(!replay::zStepForward(state, play).made());
    state.restoreParked();
    QCOMPARE(state.board(), live);
}

void TestReplay::liveRecordAndModeStay()
{
    BoardState state;
    PlayState play;
    play.icsMode = true;
    state.boardRec.Relation = 0;
    state.boardRec.Board = u"live"_s;
    state.boardRec.Flip = false;

    const replay::Result r = replay::replayGame(state, play, words(u"e4 e5"_s));
    // Played as a local game: positions stored, no command.
    QCOMPARE(r.plies, 2);
    QVERIFY(state.hasPos(2));
    QVERIFY(play.icsMode);
    QCOMPARE(state.boardRec.Relation, 0);
    QCOMPARE(state.boardRec.Board, u"live"_s);
    QVERIFY(!state.boardRec.Flip);
}

void TestReplay::stepsGoOnFromTheStoredTexts()
{
    BoardState state;
    PlayState play;
    replay::replayGame(state, play, words(u"e4 e5 Nf3 Nc6 Bb5"_s));
    // Back to the start: the texts are still there to step through.
    state.zSetupFromLine(state.startLine);
    state.sideToMove = 1;
    const makemove::MoveOutcome first = replay::zStepForward(state, play);
    QCOMPARE(first.text, u"e4"_s);
    QCOMPARE(first.moveNumber, 1);
    QCOMPARE(first.colour, 0);
    QCOMPARE(replay::zEnd(state, play), 4);
    QCOMPARE(placementOf(state), u"r1bqkbnr/pppp1ppp/2n5/1B2p3/4P3/5N2/PPPP1PPP/RNBQK2R"_s);
}

QTEST_APPLESS_MAIN(TestReplay)
#include "tst_replay.moc"
