/*
 * Tests the request logic behind the match dialog without any window. It covers building the line
 * sent to the server, reading whole numbers in the 16-bit range, loading saved fields from a key
 * lookup or from an old list of values, and bounding combo indices. Expected field lists follow
 * the order matchrequest::keys() gives, read back through values().
 */
#include <QTest>

#include "tools/logic/matchrequest.h"

using namespace Qt::StringLiterals;
using matchrequest::Fields;
using matchrequest::Request;

namespace {

// The boxes as a first run fills them, with "Bravo" as the opponent.
Request initial(bool matchMode)
{
    // typeIndex and colorIndex keep Request's own defaults; the expected lines for these requests
    // carry neither type nor colour text.
    Request r;
    r.matchMode = matchMode;
    r.opponent = u"Bravo"_s;
    r.time = u"2"_s;
    r.increment = u"12"_s;
    r.minimum = u"0"_s;
    r.maximum = u"9999"_s;
    r.typeText = u"Normal Chess"_s;
    r.colorText = u"Auto Color"_s;
    return r;
}

QList<int> values(const Fields &f)
{
    QList<int> out;
    // Each Key holds a pointer to a Fields member; the rows show the order Time, Increment, Rated,
    // Server_Settings, Minimum, Maximum, Color, Type.
    for (const matchrequest::Key &k : matchrequest::keys())
        out << f.*k.field;
    return out;
}

using Stored = QMap<QString, QString>;

} // namespace

// Lets Request serve as a QTest data column.
Q_DECLARE_METATYPE(matchrequest::Request)

class TestMatchRequest : public QObject
{
    Q_OBJECT
private slots:
    void line_data();
    void line();
    void int16_data();
    void int16();
    void stored_data();
    void stored();
    void legacy_data();
    void legacy();
    void comboIndex();
};

void TestMatchRequest::line_data()
{
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("sent");

    QTest::newRow("match with the first entries ends in a blank")
        << initial(true) << u"Match Bravo 2 12 r "_s;
    QTest::newRow("seek with the first entries") << initial(false) << u"Seek 2 12 r 0-9999"_s;
    {
        Request r = initial(false);
        r.rated = false;
        r.typeIndex = 1;
        r.typeText = u"Crazyhouse"_s;
        r.colorIndex = 1;
        r.colorText = u"White"_s;
        QTest::newRow("seek crazyhouse unrated white")
            << r << u"Seek 2 12 Crazyhouse u White 0-9999"_s;
    }
    {
        Request r = initial(true);
        r.typeIndex = 16;
        r.typeText = u"Wild fr"_s;
        r.colorIndex = 2;
        r.colorText = u"Black"_s;
        QTest::newRow("match wild fr as black") << r << u"Match Bravo 2 12 Wild fr r Black "_s;
    }
    {
        Request r = initial(false);
        r.typeIndex = -1;
        r.typeText = u"fr"_s;
        QTest::newRow("a typed type is sent as typed") << r << u"Seek 2 12 fr r 0-9999"_s;
    }
    {
        Request r = initial(false);
        // Time and increment are trimmed, while minimum keeps its leading blank.
        r.time = u" 2 "_s;
        r.increment = u"12 "_s;
        r.minimum = u" 100"_s;
        QTest::newRow("time trimmed, rating range as typed") << r << u"Seek 2 12 r  100-9999"_s;
    }
    {
        Request r = initial(true);
        r.serverSettings = true;
        r.typeIndex = 3;
        r.typeText = u"Losers"_s;
        QTest::newRow("server setting: match head alone") << r << u"Match Bravo "_s;
        // The same request with only matchMode cleared gives the seek head.
        r.matchMode = false;
        QTest::newRow("server setting: seek head alone") << r << u"Seek "_s;
    }
}

void TestMatchRequest::line()
{
    QFETCH(Request, request);
    QFETCH(QString, sent);
    QCOMPARE(matchrequest::requestLine(request), sent);
}

void TestMatchRequest::int16_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -99999: no value

    QTest::newRow("plain") << u"12"_s << 12;
    QTest::newRow("blanks around") << u" 2 "_s << 2;
    // 2.5 lies halfway and rounds to the even 2.
    QTest::newRow("fraction half to even") << u"2.5"_s << 2;
    QTest::newRow("negative") << u"-5"_s << -5;
    QTest::newRow("highest") << u"32767"_s << 32767;
    QTest::newRow("lowest") << u"-32768"_s << -32768;
    // 32768 is one past the 16-bit top, so no value.
    QTest::newRow("one above") << u"32768"_s << -99999;
    QTest::newRow("empty") << QString() << -99999;
    QTest::newRow("letters") << u"abc"_s << -99999;
    // Trailing letters reject the whole text rather than yielding 12.
    QTest::newRow("trailing letters") << u"12abc"_s << -99999;
    QTest::newRow("sign alone") << u"-"_s << -99999;
}

void TestMatchRequest::int16()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(matchrequest::int16Value(text).value_or(-99999), value);
}

void TestMatchRequest::stored_data()
{
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<QList<int>>("fields"); // Time .. Type

    QTest::newRow("nothing stored keeps the first-run values")
        << Stored{} << QList<int>{2, 12, 1, 0, 0, 9999, 0, 0};
    // Left and Top are no part of Fields, so every field keeps its first-run value.
    QTest::newRow("only a position stored") << Stored{{u"Left"_s, u"1200"_s}, {u"Top"_s, u"900"_s}}
                                            << QList<int>{2, 12, 1, 0, 0, 9999, 0, 0};
    QTest::newRow("every key") << Stored{
        {u"Left"_s, u"15"_s},      {u"Top"_s, u"30"_s},       {u"Time"_s, u"5"_s},
        {u"Increment"_s, u"0"_s},  {u"Rated"_s, u"0"_s},      {u"Server_Settings"_s, u"1"_s},
        {u"Minimum"_s, u"1200"_s}, {u"Maximum"_s, u"1800"_s}, {u"Color"_s, u"2"_s},
        {u"Type"_s, u"-1"_s}} << QList<int>{5, 0, 0, 1, 1200, 1800, 2, -1};
    // Time "x" and an empty Maximum keep 2 and 9999, while Increment 3, after the bad Time, is
    // still read.
    QTest::newRow("a bad value keeps its field, later keys still read")
        << Stored{{u"Time"_s, u"x"_s}, {u"Increment"_s, u"3"_s}, {u"Maximum"_s, u""_s}}
        << QList<int>{2, 3, 1, 0, 0, 9999, 0, 0};
}

void TestMatchRequest::stored()
{
    QFETCH(Stored, stored);
    QFETCH(QList<int>, fields);
    Fields f;
    // The lookup tells an absent key, nullopt, from a present one, even one with an empty value.
    matchrequest::readStored(f, [&](const QString &key) -> std::optional<QString> {
        if (!stored.contains(key))
            return std::nullopt;
        return stored.value(key);
    });
    QCOMPARE(values(f), fields);
}

void TestMatchRequest::legacy_data()
{
    QTest::addColumn<QStringList>("file");
    QTest::addColumn<QList<int>>("fields");

    // The first two numbers are the position, outside Fields; the next seven fill Time to Color,
    // and Type keeps 0.
    QTest::newRow("nine numbers, Type untouched")
        << QStringList{u"150"_s, u"300"_s,  u"3"_s,    u"0"_s, u"0"_s,
                       u"0"_s,   u"1000"_s, u"2000"_s, u"1"_s}
        << QList<int>{3, 0, 0, 0, 1000, 2000, 1, 0};
    // Time "x" stops the reading, so the later Increment 0 is never applied and every field keeps
    // its first-run value.
    QTest::newRow("a bad value ends the reading") << QStringList{u"150"_s, u"300"_s, u"x"_s, u"0"_s}
                                                  << QList<int>{2, 12, 1, 0, 0, 9999, 0, 0};
    QTest::newRow("a bad position ends the reading before the fields")
        << QStringList{u"150"_s, u"x"_s, u"3"_s, u"0"_s} << QList<int>{2, 12, 1, 0, 0, 9999, 0, 0};
    // Three values give the position and Time 7; the rest keep their first-run values.
    QTest::newRow("a short file") << QStringList{u"45"_s, u"60"_s, u"7"_s}
                                  << QList<int>{7, 12, 1, 0, 0, 9999, 0, 0};
}

void TestMatchRequest::legacy()
{
    QFETCH(QStringList, file);
    QFETCH(QList<int>, fields);
    Fields f;
    matchrequest::readLegacy(f, file);
    QCOMPARE(values(f), fields);
}

void TestMatchRequest::comboIndex()
{
    // An index inside the list is kept; -1, and 3 past the last of three items, both fall back to
    // 0.
    QCOMPARE(matchrequest::storedIndex(2, 3), 2);
    QCOMPARE(matchrequest::storedIndex(-1, 3), 0);
    QCOMPARE(matchrequest::storedIndex(3, 3), 0);
    // Index 16, the Wild fr entry of the line tests, is a valid type item.
    QCOMPARE(matchrequest::storedIndex(16, matchrequest::typeItems().size()), 16);
}

// No QApplication is built, as none of this logic needs a window.
QTEST_APPLESS_MAIN(TestMatchRequest)
#include "tst_matchrequest.moc"
