/*
 * Checks parseHoldings, which reads White's and Black's bracketed piece lists from a line into
 * per-side counts and keeps each bracket's text as that side's label. Each row of parse_data gives
 * a line together with the ten counts and two labels expected after parsing it.
 * lineWithoutBracketChangesNothing covers the path where the parser refuses the line.
 */
#include <QTest>

#include "board/logic/holdings.h"

using namespace Qt::StringLiterals;

using Counts = QList<int>; // White's five kinds, then Black's

class TestHoldings : public QObject
{
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void lineWithoutBracketChangesNothing();
};

void TestHoldings::parse_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<QString>("white");
    QTest::addColumn<QString>("black");
    // The rows fix the order of each side's five counts as Q, R, B, N, P. Here [QNP] sets White's
    // counts 0, 3 and 4 to one, and [bb] sets Black's count 2 to two.
    QTest::newRow("queen knight pawn against two bishops")
        << u"<b1> game 12 white [QNP] black [bb]\r\n"_s << Counts{1, 0, 0, 1, 1, 0, 0, 2, 0, 0}
        << u"[QNP]"_s << u"[bb]"_s;
    QTest::newRow("empty hands") << u"<b1> game 3 white [] black []"_s << Counts(10, 0) << u"[]"_s
                                 << u"[]"_s;
    QTest::newRow("letters count in either case")
        << u"<b1> game 3 white [pPrR] black [Nn]"_s << Counts{0, 2, 0, 0, 2, 0, 0, 0, 2, 0}
        << u"[pPrR]"_s << u"[Nn]"_s;
    QTest::newRow("a run ends at the first other letter")
        << u"<b1> game 3 white [QkQ] black [x]"_s << Counts{1, 0, 0, 0, 0, 0, 0, 0, 0, 0}
        << u"[QkQ]"_s << u"[x]"_s;
    QTest::newRow("only one pair: Black holds nothing")
        << u"<b1> game 3 white [RR]"_s << Counts{0, 2, 0, 0, 0, 0, 0, 0, 0, 0} << u"[RR]"_s
        << QString();
    QTest::newRow("unclosed bracket at the end of the line")
        << u"<b1> game 3 white [B] black [pp"_s << Counts{0, 0, 1, 0, 0, 0, 0, 0, 0, 2} << u"[B]"_s
        << u"[pp"_s;
}

void TestHoldings::parse()
{
    QFETCH(QString, line);
    QFETCH(Counts, counts);
    QFETCH(QString, white);
    QFETCH(QString, black);
    Holdings h;
    h.count[1][0] = 9; // earlier holdings are replaced, not added to
    QVERIFY(parseHoldings(line, h));
    Counts got;
    // Each side's five counts are appended in turn, White first, to match the Counts layout.
    for (const auto &side : h.count)
        got += Counts(side.begin(), side.end());
    QCOMPARE(got, counts);
    QCOMPARE(h.label[0], white);
    QCOMPARE(h.label[1], black);
}

// With no bracket on the line, the parser is expected to return false and leave the earlier counts
// and labels in place.
void TestHoldings::lineWithoutBracketChangesNothing()
{
    Holdings h;
    h.count[0][4] = 3;
    h.label[0] = u"[PPP]"_s;
    QVERIFY(!parseHoldings(u"<b1> game 3 white black"_s, h));
    QCOMPARE(h.count[0][4], 3);
    QCOMPARE(h.label[0], u"[PPP]"_s);
}

QTEST_APPLESS_MAIN(TestHoldings)
#include "tst_holdings.moc"
