/*
 * Table-driven checks for two conversions of option box text: port text becomes an optional port
 * number, and warning-time text becomes whole seconds. Each _data method fills a table, and QTest
 * runs its rows one by one through the matching test method, which fetches the columns by name.
 */
#include <QTest>

#include "tools/logic/optionvalues.h"

using namespace Qt::StringLiterals;

class TestOptionValues : public QObject
{
    Q_OBJECT
private slots:
    void port_data();
    void port();
    void warnTime_data();
    void warnTime();
};

void TestOptionValues::port_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("port"); // 0: no port, the one in use stays
    QTest::newRow("a port") << u"5001"_s << 5001;
    QTest::newRow("the lowest") << u"1"_s << 1;
    QTest::newRow("the highest") << u"65535"_s << 65535;
    QTest::newRow("blanks around it") << u" 23 "_s << 23;
    QTest::newRow("an empty box") << u""_s << 0;
    QTest::newRow("zero") << u"0"_s << 0;
    QTest::newRow("past the highest") << u"65536"_s << 0;
    QTest::newRow("far past any number") << u"99999999999999999999"_s << 0;
    QTest::newRow("negative") << u"-5000"_s << 0;
    // A port must be the whole text apart from surrounding blanks: trailing letters, a fraction or
    // a sign rejects it, and so does anything outside 1 to 65535.
    QTest::newRow("letters after the digits") << u"5000x"_s << 0;
    QTest::newRow("a fraction") << u"5000.5"_s << 0;
    QTest::newRow("letters") << u"port"_s << 0;
}

void TestOptionValues::port()
{
    QFETCH(QString, text);
    QFETCH(int, port);
    // A rejected text gives an empty optional, and value_or(0) turns it into the 0 these rows
    // expect, so "0" itself and a rejection look alike here.
    QCOMPARE(optionvalues::portFromText(text).value_or(0), port);
}

void TestOptionValues::warnTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("seconds");
    QTest::newRow("whole seconds") << u"20"_s << 20;
    // Halves round to the even neighbour, so 7.5 gives 8 but 6.5 gives 6; rounding halves up would
    // fail the second row.
    QTest::newRow("7.5 rounds to the even 8") << u"7.5"_s << 8;
    QTest::newRow("6.5 rounds to the even 6") << u"6.5"_s << 6;
    // Unlike the port, trailing letters are tolerated here: the leading number is read and the
    // rest ignored, while text with no leading number gives 0.
    QTest::newRow("letters after the number") << u"12abc"_s << 12;
    QTest::newRow("letters alone") << u"abc"_s << 0;
    QTest::newRow("an empty box") << u""_s << 0;
    // Large values are clamped, not rejected: 99999 and a 20-digit number both give 32767, and a
    // negative gives 0.
    QTest::newRow("past the largest") << u"99999"_s << 32767;
    QTest::newRow("far past any number") << u"99999999999999999999"_s << 32767;
    QTest::newRow("negative") << u"-3"_s << 0;
}

void TestOptionValues::warnTime()
{
    QFETCH(QString, text);
    QFETCH(int, seconds);
    QCOMPARE(optionvalues::warnTimeFromText(text), seconds);
}

QTEST_APPLESS_MAIN(TestOptionValues)
#include "tst_optionvalues.moc"
