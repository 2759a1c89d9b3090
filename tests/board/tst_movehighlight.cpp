/*
 * Drives MoveHighlight through Qt data-driven tests. squaresOf turns a verbose move text and a
 * side flag into from and to square indices, with a1 as 0 and h8 as 63. zHighlightMove remembers
 * the last move's squares and returns two 64-bit sets: plain for squares whose frame is cleared,
 * and framed for the new move's squares. Each zHighlightMove row starts from a fresh object, so
 * the state checked is only what the optional previous move and the tested move leave behind.
 */
#include <QTest>

#include "board/logic/movehighlight.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kNone = MoveHighlight::kNone;

// Builds a square set where bit n stands for square n; setOf({12, 28}) gives (1 << 12) | (1 <<
// 28), the e2 and e4 bits.
MoveHighlight::SquareSet setOf(std::initializer_list<int> squares)
{
    MoveHighlight::SquareSet set = 0;
    for (int sq : squares)
        set |= MoveHighlight::SquareSet(1) << sq;
    return set;
}

} // namespace

class TestMoveHighlight : public QObject
{
    Q_OBJECT
private slots:
    void squaresOf_data();
    void squaresOf();
    void zHighlightMove_data();
    void zHighlightMove();
};

void TestMoveHighlight::squaresOf_data()
{
    QTest::addColumn<QString>("verbose");
    QTest::addColumn<int>("sideFlag");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // A square is its file plus eight times its rank counted from a1: e2 is 4 + 8 * 1 = 12 and e4
    // is 4 + 8 * 3 = 28.
    QTest::newRow("pawn push") << u"P/e2-e4"_s << 1 << 12 << 28;
    QTest::newRow("queen across the board") << u"Q/d8-h4"_s << 0 << 59 << 31;
    QTest::newRow("corner to corner") << u"B/a1-h8"_s << 1 << 0 << 63;
    QTest::newRow("promotion: the suffix is not read") << u"P/e7-e8=Q"_s << 1 << 52 << 60;
    // Castling text names no squares, so the side flag picks the rank: 1 gives e1-g1 (4 to 6), and
    // 0 gives e8-g8 (60 to 62).
    QTest::newRow("White castles short") << u"o-o"_s << 1 << 4 << 6;
    QTest::newRow("Black castles short") << u"o-o"_s << 0 << 60 << 62;
    QTest::newRow("White castles long") << u"o-o-o"_s << 1 << 4 << 2;
    QTest::newRow("Black castles long") << u"o-o-o"_s << 0 << 60 << 58;
    // A drop has no from-square, so from stays kNone while the target is still read.
    QTest::newRow("drop: target only") << u"P/@@-f3"_s << 1 << kNone << 21;
    QTest::newRow("knight drop on the last rank") << u"N/@@-h8"_s << 0 << kNone << 63;
    // Each square is judged on its own, so a bad from-square still leaves the target to be read.
    QTest::newRow("file beyond h") << u"P/i2-e4"_s << 1 << kNone << 28;
    QTest::newRow("rank 0 and rank 9") << u"P/e0-e9"_s << 1 << kNone << kNone;
    QTest::newRow("upper-case file") << u"P/E2-E4"_s << 1 << kNone << kNone;
    // Cut-off text keeps whichever square was complete before the cut.
    QTest::newRow("text cut after the from-square") << u"P/e2"_s << 1 << 12 << kNone;
    QTest::newRow("text cut inside the target") << u"P/e2-e"_s << 1 << 12 << kNone;
    QTest::newRow("empty text") << QString() << 1 << kNone << kNone;
    QTest::newRow("castling written in capitals is no server form")
        << u"O-O"_s << 1 << kNone << kNone;
    QTest::newRow("letters outside Latin-1")
        << u"P/\u00e9\u0662-\u00e9\u0664"_s << 1 << kNone << kNone;
}

void TestMoveHighlight::squaresOf()
{
    QFETCH(QString, verbose);
    QFETCH(int, sideFlag);
    QFETCH(int, from);
    QFETCH(int, to);
    const MoveHighlight::Squares s = MoveHighlight::squaresOf(verbose, sideFlag);
    QCOMPARE(s.from, from);
    QCOMPARE(s.to, to);
}

void TestMoveHighlight::zHighlightMove_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("move");
    QTest::addColumn<quint64>("plain");
    QTest::addColumn<quint64>("framed");
    QTest::addColumn<int>("lastFrom");
    QTest::addColumn<int>("lastTo");
    // plain lists the squares of the move before, which lose their frame; framed lists the squares
    // of the move just given.
    QTest::newRow("first move: nothing to clear")
        << QString() << u"P/e2-e4"_s << quint64(0) << setOf({12, 28}) << 12 << 28;
    QTest::newRow("the next move clears the last one")
        << u"P/e2-e4"_s << u"P/e7-e5"_s << setOf({12, 28}) << setOf({52, 36}) << 52 << 36;
    QTest::newRow("a drop frames only its target")
        << u"P/e2-e4"_s << u"N/@@-f3"_s << setOf({12, 28}) << setOf({21}) << kNone << 21;
    QTest::newRow("after a drop only its target is cleared")
        << u"N/@@-f3"_s << u"P/e7-e5"_s << setOf({21}) << setOf({52, 36}) << 52 << 36;
    // The text none, in any letter case, drops the frames but leaves lastFrom and lastTo as they
    // were. Text that names no square instead resets both of them to kNone.
    QTest::newRow("none clears the frames and keeps the squares")
        << u"P/e2-e4"_s << u"none"_s << setOf({12, 28}) << quint64(0) << 12 << 28;
    QTest::newRow("NONE in capitals too")
        << u"P/e2-e4"_s << u"NONE"_s << setOf({12, 28}) << quint64(0) << 12 << 28;
    QTest::newRow("castling after a move")
        << u"P/e7-e5"_s << u"o-o"_s << setOf({52, 36}) << setOf({4, 6}) << 4 << 6;
    // A repeated move appears in both plain and framed.
    QTest::newRow("the same move again is cleared and framed")
        << u"P/e2-e4"_s << u"P/e2-e4"_s << setOf({12, 28}) << setOf({12, 28}) << 12 << 28;
    QTest::newRow("text that names no square frames nothing")
        << u"P/e2-e4"_s << u"garbage"_s << setOf({12, 28}) << quint64(0) << kNone << kNone;
}

void TestMoveHighlight::zHighlightMove()
{
    QFETCH(QString, previous);
    QFETCH(QString, move);
    QFETCH(quint64, plain);
    QFETCH(quint64, framed);
    QFETCH(int, lastFrom);
    QFETCH(int, lastTo);
    // A new object must report no last move before any call.
    MoveHighlight h;
    QCOMPARE(h.lastFrom(), kNone);
    // An empty previous means this row tests the first move, with nothing yet to clear.
    if (!previous.isEmpty())
        h.zHighlightMove(previous, 1);
    const MoveHighlight::Repaint r = h.zHighlightMove(move, 1);
    QCOMPARE(r.plain, plain);
    QCOMPARE(r.framed, framed);
    QCOMPARE(h.lastFrom(), lastFrom);
    QCOMPARE(h.lastTo(), lastTo);
}

QTEST_APPLESS_MAIN(TestMoveHighlight)
#include "tst_movehighlight.moc"
