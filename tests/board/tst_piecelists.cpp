/*
 * Checks how piecelists maps a chess set and a square size in pixels to an image list, what image
 * size and set each list has, and how a piece code becomes an image index. Row tables feed
 * chooseList and imageIndex. listsOutsideTheTable checks list numbers beyond the table and the
 * boundaries between sets.
 */
#include <limits>

#include <QTest>

#include "board/logic/piecelists.h"

class TestPieceLists : public QObject
{
    Q_OBJECT
private slots:
    void chooseList_data();
    void chooseList();
    void imageIndex_data();
    void imageIndex();
    void listsOutsideTheTable();
};

void TestPieceLists::chooseList_data()
{
    QTest::addColumn<int>("chessSet");
    QTest::addColumn<int>("squarePixels");
    QTest::addColumn<int>("list");
    QTest::addColumn<int>("size");
    // Within a set, higher list numbers hold smaller images: set 0 runs from list 0 at 76 px down
    // to list 7 at 24 px.
    QTest::newRow("set 0, 24 px: smallest list") << 0 << 24 << 7 << 24;
    QTest::newRow("set 1, 24 px: smallest list") << 1 << 24 << 15 << 24;
    // When no list of the set fits the square, the smallest is chosen anyway, so 25 px pieces go
    // on a 24 px square.
    QTest::newRow("set 2, 24 px: 25 px list, larger than the square") << 2 << 24 << 25 << 25;
    QTest::newRow("set 2, 25 px: exact fit of the smallest") << 2 << 25 << 25 << 25;
    QTest::newRow("set 0, 48 px: 46 px list") << 0 << 48 << 3 << 46;
    QTest::newRow("set 1, 48 px: 46 px list") << 1 << 48 << 11 << 46;
    QTest::newRow("set 2, 48 px: 45 px list") << 2 << 48 << 20 << 45;
    QTest::newRow("set 0, 30 px: 28 px list") << 0 << 30 << 6 << 28;
    QTest::newRow("set 1, 30 px: 28 px list") << 1 << 30 << 14 << 28;
    QTest::newRow("set 2, 30 px: 29 px list") << 2 << 30 << 24 << 29;
    QTest::newRow("set 0, 76 px: largest list") << 0 << 76 << 0 << 76;
    // List 16 at 76 px is too large for 75 px, so the next list, list 17 at 64 px, is the largest
    // that fits.
    QTest::newRow("set 2, 75 px: one below the largest") << 2 << 75 << 17 << 64;
    QTest::newRow("set 1, 80 px: largest list") << 1 << 80 << 8 << 76;
    QTest::newRow("set 2, 500 px: largest list") << 2 << 500 << 16 << 76;
    QTest::newRow("set 0, 25 px: 24 px list") << 0 << 25 << 7 << 24;
    QTest::newRow("set 0, 0 px: smallest list") << 0 << 0 << 7 << 24;
    QTest::newRow("set 1, negative size: smallest list") << 1 << -5 << 15 << 24;
    // Set values other than 0 and 1 behave as set 2: 3, -1 and 32767 all give set 2 lists.
    QTest::newRow("set 3 means the third set") << 3 << 48 << 20 << 45;
    QTest::newRow("set -1 means the third set") << -1 << 76 << 16 << 76;
    QTest::newRow("huge set value means the third set") << 32767 << 24 << 25 << 25;
}

void TestPieceLists::chooseList()
{
    QFETCH(int, chessSet);
    QFETCH(int, squarePixels);
    QFETCH(int, list);
    QFETCH(int, size);
    QCOMPARE(piecelists::chooseList(chessSet, squarePixels), list);
    QCOMPARE(piecelists::imageSize(list), size);
    // Compares with setOf rather than the raw value, so the rows with out-of-range set values
    // still pass.
    QCOMPARE(piecelists::setOfList(list), piecelists::setOf(chessSet));
}

void TestPieceLists::imageIndex_data()
{
    QTest::addColumn<int>("piece");
    QTest::addColumn<int>("index");
    QTest::newRow("White King") << 1 << 1;
    QTest::newRow("White Knight") << 5 << 5;
    QTest::newRow("White Pawn") << 6 << 6;
    // Black codes -1 to -6 map to indexes 7 to 12, so -2 gives 8. White codes 1 to 6 map to
    // themselves.
    QTest::newRow("Black King") << -1 << 7;
    QTest::newRow("Black Queen") << -2 << 8;
    QTest::newRow("Black Pawn") << -6 << 12;
    QTest::newRow("empty square") << 0 << 0;
    // Any code outside -6 to 6 gives 0, including the smallest int, which has no positive
    // counterpart.
    QTest::newRow("7 is no piece") << 7 << 0;
    QTest::newRow("-7 is no piece") << -7 << 0;
    QTest::newRow("smallest int is no piece") << std::numeric_limits<int>::min() << 0;
}

void TestPieceLists::imageIndex()
{
    QFETCH(int, piece);
    QFETCH(int, index);
    QCOMPARE(piecelists::imageIndex(piece), index);
}

void TestPieceLists::listsOutsideTheTable()
{
    // Lists -1 and 26 lie outside the table, so they give size 0 and set -1. The lines after pin
    // the set boundaries at lists 7/8 and 16, with 25 the last list.
    QCOMPARE(piecelists::imageSize(-1), 0);
    QCOMPARE(piecelists::imageSize(26), 0);
    QCOMPARE(piecelists::setOfList(-1), -1);
    QCOMPARE(piecelists::setOfList(26), -1);
    QCOMPARE(piecelists::setOfList(7), 0);
    QCOMPARE(piecelists::setOfList(8), 1);
    QCOMPARE(piecelists::setOfList(16), 2);
    QCOMPARE(piecelists::setOfList(25), 2);
}

QTEST_APPLESS_MAIN(TestPieceLists)
#include "tst_piecelists.moc"
