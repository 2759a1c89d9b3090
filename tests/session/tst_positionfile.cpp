/*
 * Checks positionFileFields, which splits text into fields, with one data row for each rule it
 * keeps. Commas and line ends both end a field, and blanks around a field are dropped. A
 * double-quoted text keeps its commas and blanks, and an empty line gives no field.
 */
#include <QTest>

#include "session/logic/positionfile.h"

using namespace Qt::StringLiterals;

class TestPositionFile : public QObject
{
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
};

void TestPositionFile::fields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("numbers and quoted folders on one line")
        << u"1500,900,7695,9420,\"C:\\pgn\",\"C:\\games\"\r\n"_s
        << QStringList{u"1500"_s, u"900"_s, u"7695"_s, u"9420"_s, u"C:\\pgn"_s, u"C:\\games"_s};
    QTest::newRow("one field a line, last line unterminated")
        << u"10\n20\r\n30"_s << QStringList{u"10"_s, u"20"_s, u"30"_s};
    QTest::newRow("blanks around fields are dropped")
        << u"  10 ,  20  \n"_s << QStringList{u"10"_s, u"20"_s};
    QTest::newRow("a quoted text keeps its commas and blanks")
        << u"\" a, b \",5"_s << QStringList{u" a, b "_s, u"5"_s};
    QTest::newRow("blank lines hold no field")
        << u"1\r\n\r\n\r\n2"_s << QStringList{u"1"_s, u"2"_s};
    // A comma just before a line end gives one more empty field, while a line end with no comma
    // before it gives none.
    QTest::newRow("empty fields between commas")
        << u"1,,3,\n"_s << QStringList{u"1"_s, QString(), u"3"_s, QString()};
    QTest::newRow("an unclosed quote runs to the end")
        << u"\"abc,def"_s << QStringList{u"abc,def"_s};
    // Whatever follows a closing quote, up to the next comma, is discarded.
    QTest::newRow("text after a closing quote is dropped")
        << u"\"ab\"cd,2"_s << QStringList{u"ab"_s, u"2"_s};
    // Empty text gives an empty list, with no single empty field.
    QTest::newRow("empty file") << QString() << QStringList{};
}

void TestPositionFile::fields()
{
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    QCOMPARE(positionFileFields(text), fields);
}

QTEST_APPLESS_MAIN(TestPositionFile)
#include "tst_positionfile.moc"
