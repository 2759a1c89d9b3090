/*
 * Checks the window placement helpers: reading numbers from an old position file, loading a stored
 * rectangle from settings or from that file, saving it back, pulling an off-screen rectangle to
 * the corner, and putting a tool window beside a board. load and saveThenLoad use a
 * fakes::SettingsStore whose values map a section and key to text and whose saveOrder lists each
 * key as written. load writes its file into a temporary folder made current for the call, so the
 * plain file name resolves there. Stored, Placed, Keys and Point are declared as metatypes so they
 * can serve as table columns.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/fakes.h"
#include "tools/logic/placement.h"

using namespace Qt::StringLiterals;
using placement::Keys;
using placement::Placed;
using placement::Stored;

Q_DECLARE_METATYPE(Stored)
Q_DECLARE_METATYPE(Placed)
Q_DECLARE_METATYPE(Keys)
Q_DECLARE_METATYPE(placement::Point)

class TestPlacement : public QObject
{
    Q_OBJECT
private slots:
    void fileNumbers_data();
    void fileNumbers();
    void load_data();
    void load();
    void saveThenLoad();
    void fit_data();
    void fit();
    void besideBoard_data();
    void besideBoard();
};

void TestPlacement::fileNumbers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<int>>("numbers");
    QTest::newRow("commas") << u"120,240,7575,5250"_s << 4 << QList<int>{120, 240, 7575, 5250};
    QTest::newRow("line breaks and blanks") << u" 120\r\n 240 \r\n"_s << 2 << QList<int>{120, 240};
    QTest::newRow("more fields than asked") << u"1,2,3,4,5"_s << 2 << QList<int>{1, 2};
    // Reading stops at the first field that isn't a number or doesn't fit in 16 bits; the fields
    // before it are kept and the later ones dropped, even a valid 7000.
    QTest::newRow("a bad field ends the reading") << u"300,abc,7000"_s << 4 << QList<int>{300};
    QTest::newRow("beyond 16 bits ends the reading") << u"300,40000,1"_s << 4 << QList<int>{300};
    // 2.5 gives 2 and 3.5 gives 4, so fractions round half to even.
    QTest::newRow("halves to even") << u"2.5,3.5"_s << 2 << QList<int>{2, 4};
    QTest::newRow("negative kept") << u"-15,30"_s << 2 << QList<int>{-15, 30};
    // A null string stands for an empty file and gives no numbers at all.
    QTest::newRow("empty file") << QString() << 4 << QList<int>{};
}

void TestPlacement::fileNumbers()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QFETCH(QList<int>, numbers);
    QCOMPARE(placement::positionFileNumbers(text, count), numbers);
}

void TestPlacement::load_data()
{
    QTest::addColumn<bool>("registryWritten");
    QTest::addColumn<QString>("defText"); // "<none>": no file
    QTest::addColumn<QStringList>("settings"); // Left, Top, Width, Height; "" absent
    QTest::addColumn<Stored>("expected");
    // The start values are what load keeps for any number it can't read; they match the defaults
    // passed to placement::load below.
    const Stored start{0, 0, 4800, 3600};
    const QStringList none{QString(), QString(), QString(), QString()};
    const QStringList stored{u"1500"_s, u"900"_s, u"7000"_s, u"5000"_s};
    // When the settings were written they win: the file's "15,15,15,15" is ignored.
    QTest::newRow("settings written: the section")
        << true << u"15,15,15,15"_s << stored << Stored{1500, 900, 7000, 5000};
    QTest::newRow("settings written, keys absent: the start values")
        << true << u"<none>"_s << none << start;
    // Reading stops at the "x" for Top: Left comes from the settings, and Top, Width and Height
    // keep their start values although Width and Height are stored.
    QTest::newRow("a bad key stops the reading there")
        << true << u"<none>"_s << QStringList{u"1500"_s, u"x"_s, u"7000"_s, u"5000"_s}
        << Stored{1500, 0, 4800, 3600};
    // When the settings were never written, the old file is read instead and the stored keys are
    // ignored.
    QTest::newRow("never written: the old file")
        << false << u"30,45,6000,4000"_s << stored << Stored{30, 45, 6000, 4000};
    // A file with one number sets only Left; the other three keep their start values.
    QTest::newRow("never written, short file keeps the rest")
        << false << u"30"_s << stored << Stored{30, 0, 4800, 3600};
    QTest::newRow("never written, no file: the start values")
        << false << u"<none>"_s << stored << start;
}

void TestPlacement::load()
{
    QFETCH(bool, registryWritten);
    QFETCH(QString, defText);
    QFETCH(QStringList, settings);
    QFETCH(Stored, expected);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString old = QDir::currentPath();
    // The old folder is saved so it can be restored before the comparison, so a failed compare
    // does not leave the test in the temporary folder.
    QDir::setCurrent(dir.path());
    if (defText != u"<none>") {
        QFile file(u"chat.def"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(defText.toLatin1());
    }
    fakes::SettingsStore store;
    const QStringList keys{u"Left"_s, u"Top"_s, u"Width"_s, u"Height"_s};
    for (int i = 0; i < 4; ++i) {
        // An empty entry stands for an absent key, so nothing is stored for it and load has to
        // fall back.
        if (!settings.at(i).isEmpty())
            store.values[{u"Chat"_s, keys.at(i)}] = settings.at(i);
    }
    const Stored got = placement::load(store, registryWritten, u"Chat"_s, u"chat.def"_s,
                                       Keys::PositionAndSize, {0, 0, 4800, 3600});
    QDir::setCurrent(old);
    QCOMPARE(got, expected);
}

void TestPlacement::saveThenLoad()
{
    fakes::SettingsStore store;
    // With Keys::Position only Left and Top are written, in that order, so the 9999 width and
    // height never reach the store.
    placement::save(store, u"Notes"_s, Keys::Position, {1200, 600, 9999, 9999});
    QCOMPARE(store.saveOrder, (QStringList{u"Notes/Left"_s, u"Notes/Top"_s}));
    QCOMPARE(store.values.value({u"Notes"_s, u"Left"_s}), u"1200"_s);
    const Stored got =
        placement::load(store, true, u"Notes"_s, u"notes.def"_s, Keys::Position, {0, 0, 300, 200});
    // Loading back with Keys::Position takes Left and Top from the store and keeps the 300 by 200
    // start size.
    QCOMPARE(got, (Stored{1200, 600, 300, 200}));
}

void TestPlacement::fit_data()
{
    // A screen of 1024 by 768 pixels is 15360 by 11520 twips.
    QTest::addColumn<Stored>("stored");
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<Placed>("placed");
    QTest::newRow("on screen with size")
        << Stored{1500, 900, 7000, 5000} << Keys::PositionAndSize << Placed{1500, 900, 7000, 5000};
    // Position only leaves width and height empty in Placed, so the window keeps its own size.
    QTest::newRow("on screen, position only")
        << Stored{1500, 900, 7000, 5000} << Keys::Position << Placed{1500, 900, {}, {}};
    // An empty Placed means the window goes to the corner; a left of exactly 0 is enough for that,
    // while a left of 1 stays on screen in the last row.
    QTest::newRow("left of 0 goes to the corner, size kept")
        << Stored{0, 900, 7000, 5000} << Keys::PositionAndSize << Placed{};
    QTest::newRow("negative top goes to the corner")
        << Stored{1500, -30, 7000, 5000} << Keys::PositionAndSize << Placed{};
    // The right edge is exclusive: a left equal to the 15360 width is off screen, while a top of
    // 11519, one below the height, still stays.
    QTest::newRow("beyond the right edge goes to the corner")
        << Stored{15360, 900, 7000, 5000} << Keys::PositionAndSize << Placed{};
    QTest::newRow("just inside the bottom edge stays")
        << Stored{1, 11519, 7000, 5000} << Keys::Position << Placed{1, 11519, {}, {}};
}

void TestPlacement::fit()
{
    QFETCH(Stored, stored);
    QFETCH(Keys, keys);
    QFETCH(Placed, placed);
    QCOMPARE(placement::fit(stored, keys, 15360, 11520), placed);
}

void TestPlacement::besideBoard_data()
{
    // A screen 15360 twips wide and a window 4050 wide.
    QTest::addColumn<int>("boardLeft");
    QTest::addColumn<int>("boardWidth");
    QTest::addColumn<placement::Point>("placed");
    // Board 1000 to 7000 has its centre at 4000, left of the screen's middle 7680, so the window
    // goes to the board's right edge at 7000; the top is always the board's 900.
    QTest::newRow("centre in the left half: on the right, top aligned")
        << 1000 << 6000 << placement::Point{7000, 900};
    // Centre 12000 is right of 7680, so the window sits left of the board: 9000 - 4050 = 4950.
    QTest::newRow("centre in the right half: on the left")
        << 9000 << 6000 << placement::Point{4950, 900};
    // Centre 4680 + 3000 = 7680 equals the middle and still counts as right, giving 4680 - 4050 =
    // 630.
    QTest::newRow("centre just on the middle counts as the right half")
        << 4680 << 6000 << placement::Point{630, 900};
    // Centre 8000 puts the window left: 2000 - 4050 = -2050, raised to 0.
    QTest::newRow("left of the screen starts at 0") << 2000 << 12000 << placement::Point{0, 900};
    // Centre 7500 puts the window right at 12000, but 12000 + 4050 passes 15360, so it is pulled
    // back to 15360 - 4050 = 11310.
    QTest::newRow("past the right edge is pulled back")
        << 3000 << 9000 << placement::Point{11310, 900};
}

void TestPlacement::besideBoard()
{
    QFETCH(int, boardLeft);
    QFETCH(int, boardWidth);
    QFETCH(placement::Point, placed);
    QCOMPARE(placement::besideBoard(boardLeft, 900, boardWidth, 4050, 15360), placed);
}

QTEST_APPLESS_MAIN(TestPlacement)
#include "tst_placement.moc"
