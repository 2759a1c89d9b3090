/*
 * Checks the small conversions used when reading server and stored values: the number a string
 * starts with, rounding half to even with clamping to the int range, colours stored blue-green-red
 * turned into RGB, and twips turned into pixels.
 */
#include <QTest>

#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

class TestTextNum : public QObject
{
    Q_OBJECT
private slots:
    void leadingNumber_data();
    void leadingNumber();
    void roundHalfEven_data();
    void roundHalfEven();
    void colours();
};

void TestTextNum::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("converts");
    // leadingNumber gives the number after any leading blanks and ignores what follows it, or 0
    // when there is none; tryLeadingNumber returns the same value but leaves the optional empty
    // when nothing converts, which tells "0" apart from "abc".
    QTest::newRow("plain") << u"5000"_s << 5000.0 << true;
    QTest::newRow("leading blanks and trailing text") << u"  12abc"_s << 12.0 << true;
    QTest::newRow("negative") << u"-60"_s << -60.0 << true;
    QTest::newRow("decimal") << u"179.5"_s << 179.5 << true;
    QTest::newRow("zero is a number") << u"0"_s << 0.0 << true;
    QTest::newRow("point and digits") << u".5"_s << 0.5 << true;
    QTest::newRow("no number") << u"abc"_s << 0.0 << false;
    QTest::newRow("empty") << QString() << 0.0 << false;
    QTest::newRow("sign alone") << u"-"_s << 0.0 << false;
    QTest::newRow("point alone") << u"."_s << 0.0 << false;
    QTest::newRow("CR LF after the number") << u"7\r\n"_s << 7.0 << true;
    // Only ASCII digits count, so an Arabic-Indic digit converts to nothing.
    QTest::newRow("non-ASCII digits are no number") << u"\u0663"_s << 0.0 << false;
}

void TestTextNum::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(double, value);
    QFETCH(bool, converts);
    QCOMPARE(textnum::leadingNumber(text), value);
    const std::optional<double> tried = textnum::tryLeadingNumber(text);
    QCOMPARE(tried.has_value(), converts);
    // value_or(0) lets a row that fails to convert also check the 0 that both functions agree on.
    QCOMPARE(tried.value_or(0), value);
}

void TestTextNum::roundHalfEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("rounded");
    // Ties go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and -0.5 gives 0.
    QTest::newRow("half down to even") << 2.5 << 2;
    QTest::newRow("half up to even") << 3.5 << 4;
    QTest::newRow("negative half") << -0.5 << 0;
    QTest::newRow("above half") << 2.51 << 3;
    // A value beyond the int range is clamped to the largest int.
    QTest::newRow("clamped") << 1e12 << std::numeric_limits<int>::max();
}

void TestTextNum::roundHalfEven()
{
    QFETCH(double, value);
    QFETCH(int, rounded);
    QCOMPARE(textnum::roundHalfEven(value), rounded);
}

void TestTextNum::colours()
{
    // Stored blue-green-red: &H80FF is orange, &HFF red, &HFF0000 blue.
    QCOMPARE(textnum::rgbFromBgr(0x80FF), 0xFF8000u);
    // The red and blue bytes swap places and green stays where it is, so 0xFF stored as BGR is
    // 0xFF0000 in RGB.
    QCOMPARE(textnum::rgbFromBgr(0xFF), 0xFF0000u);
    QCOMPARE(textnum::rgbFromBgr(0xFF0000), 0x0000FFu);
    // 9705 / 15 = 647, so the conversion checked here uses 15 twips for each pixel.
    QCOMPARE(textnum::pixelsFromTwips(9705), 647);
}

QTEST_APPLESS_MAIN(TestTextNum)
#include "tst_textnum.moc"
