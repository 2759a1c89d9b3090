/*
 * Drives the match and seek dialog through a client fixture whose fake socket records each line
 * sent and whose fake settings store holds the dialog's saved "Match" keys. Each test builds a
 * MatchFixture, opens the dialog in match or seek mode, fills its widgets, and clicks OK or
 * Cancel. It then compares the sent lines, the stored keys and what a later opening shows. Each
 * _data function feeds its rows, one per run, to the test of the same name.
 */
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/clientfixture.h"
#include "tools/frmmatch.h"

using namespace Qt::StringLiterals;

namespace {

using Stored = QMap<QString, QString>;

// A main window connected through the fake socket, the settings marked as written once.
struct MatchFixture
{
    // Stored match keys are written into the fake settings before the client is built, so the
    // dialog finds them on opening; registryOK "Yes" marks the settings as written, and a null
    // string as never written, the case in which oldPositionFile shows an old match.def being read
    // instead.
    explicit MatchFixture(const Stored &match = {}, const QString &registryOK = u"Yes"_s)
        : client([&](fakes::Services &fx) {
            fx.settings.values[{u"Client"_s, u"Registry_OK"_s}] = registryOK;
            for (auto it = match.begin(); it != match.end(); ++it)
                fx.settings.values[{u"Match"_s, it.key()}] = it.value();
        })
        , socket(client.connectFake())
    {
        // The shared state gets the same flag as the stored setting, so the two agree within a
        // test.
        client.mod.gRegistryOK = registryOK;
    }
    frmMatch *open(bool matchMode)
    {
        // matchMode true opens a match request and false a seek; opening again while the dialog is
        // open returns the same window, as modeSwitchWhileOpen checks.
        frmMatch *m = frmMatch::zOpen(client.mod, matchMode);
        // The wait's result is ignored; only the wait itself matters before widgets are read or
        // clicked.
        [[maybe_unused]] bool exposed = QTest::qWaitForWindowExposed(m);
        return m;
    }
    QString stored(const QString &key) const
    {
        // A key never written comes back as an empty string, so comparing with a value also
        // catches a missing key.
        return client.fx.settings.values.value({u"Match"_s, key});
    }

    // Declared before socket so it is built first: socket's initialiser calls
    // client.connectFake().
    ClientFixture client;
    fakes::Socket &socket;
};

} // namespace

class TestMatchDialog : public QObject
{
    Q_OBJECT
private slots:
    void requests_data();
    void requests();
    void fieldsRoundTrip();
    void firstRunSendsAValidSeek_data();
    void firstRunSendsAValidSeek();
    void serverSettingDisablesFields();
    void refusedRequests_data();
    void refusedRequests();
    void cancelKeepsTheLoadedFields();
    void oldPositionFile();
    void modeSwitchWhileOpen_data();
    void modeSwitchWhileOpen();
};

void TestMatchDialog::requests_data()
{
    QTest::addColumn<bool>("matchMode");
    QTest::addColumn<bool>("rated");
    QTest::addColumn<int>("type"); // -1: the text "fr" typed
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("minimum");
    // The line the OK click sends: a match ends with a blank where a seek has its rating range,
    // and index 0 of type and of colour adds no word.
    QTest::addColumn<QString>("sent");

    QTest::newRow("match, first entries")
        << true << true << 0 << 0 << false << u"2"_s << u"0"_s << u"Match Bravo 2 12 r "_s;
    QTest::newRow("seek, first entries")
        << false << true << 0 << 0 << false << u"2"_s << u"0"_s << u"Seek 2 12 r 0-9999"_s;
    QTest::newRow("seek crazyhouse unrated white")
        << false << false << 1 << 1 << false << u"2"_s << u"0"_s
        << u"Seek 2 12 Crazyhouse u White 0-9999"_s;
    // Type index 16 sends "Wild fr" before the r for rated, and colour index 2 sends "Black" after
    // it.
    QTest::newRow("match wild fr black") << true << true << 16 << 2 << false << u"2"_s << u"0"_s
                                         << u"Match Bravo 2 12 Wild fr r Black "_s;
    QTest::newRow("typed type") << false << true << -1 << 0 << false << u"2"_s << u"0"_s
                                << u"Seek 2 12 fr r 0-9999"_s;
    // Time " 2 " is trimmed to 2, while minimum " 100" keeps its blank, giving two blanks before
    // 100.
    QTest::newRow("time trimmed, minimum as typed")
        << false << true << 0 << 0 << false << u" 2 "_s << u" 100"_s << u"Seek 2 12 r  100-9999"_s;
    // With the server setting ticked only the head goes out, whatever type and colour are chosen.
    QTest::newRow("server setting, match")
        << true << true << 3 << 2 << true << u"2"_s << u"0"_s << u"Match Bravo "_s;
    QTest::newRow("server setting, seek")
        << false << false << 3 << 2 << true << u"2"_s << u"0"_s << u"Seek "_s;
}

void TestMatchDialog::requests()
{
    QFETCH(bool, matchMode);
    QFETCH(bool, rated);
    QFETCH(int, type);
    QFETCH(int, color);
    QFETCH(bool, server);
    QFETCH(QString, time);
    QFETCH(QString, minimum);
    QFETCH(QString, sent);

    MatchFixture f;
    frmMatch *m = f.open(matchMode);
    m->txtOpp->setText(u"Bravo"_s);
    m->txtTime->setText(time);
    m->txtMin->setText(minimum);
    m->chkRated->setChecked(rated);
    // Typing "fr" over the editable combo's text leaves no chosen item, so the type is stored as
    // -1, the row's type value.
    if (type < 0) {
        m->cboType->setFocus();
        m->cboType->lineEdit()->selectAll();
        QTest::keyClicks(m->cboType->lineEdit(), u"fr"_s);
    } else {
        m->cboType->setCurrentIndex(type);
    }
    m->cboColor->setCurrentIndex(color);
    if (server)
        QTest::mouseClick(m->chkServer, Qt::LeftButton, {}, QPoint(5, m->chkServer->height() / 2));
    QCOMPARE(m->chkServer->isChecked(), server);
    // Lines sent before the click are dropped so only the OK click's line is compared.
    f.socket.sent.clear();
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    QCOMPARE(f.socket.sent, QStringList{sent});
    // QTRY polls, so a dialog that goes away only after further events still passes.
    QTRY_VERIFY(!f.client.mod.firstWindow<frmMatch>());
    // OK stores the combo indices as numbers, -1 for a typed type.
    QCOMPARE(f.stored(u"Type"_s), QString::number(type));
    QCOMPARE(f.stored(u"Color"_s), QString::number(color));
    QCOMPARE(f.stored(u"Server_Settings"_s), server ? u"1"_s : u"0"_s);
}

void TestMatchDialog::fieldsRoundTrip()
{
    MatchFixture f;
    frmMatch *m = f.open(false);
    // Position 150, 100 in pixels is stored as 2250 and 1500, fifteen per pixel.
    m->move(150, 100);
    m->txtTime->setText(u"5"_s);
    m->txtInc->setText(u"0"_s);
    m->txtMin->setText(u"1200"_s);
    m->txtMax->setText(u"1800"_s);
    m->chkRated->setChecked(false);
    m->cboColor->setCurrentIndex(2);
    m->cboType->setCurrentIndex(5);
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    // Unrated gives u, type 5 gives Atomic and colour 2 Black; a seek ends with the typed range
    // 1200-1800.
    QCOMPARE(f.socket.sent.last(), u"Seek 5 0 Atomic u Black 1200-1800"_s);
    QTRY_VERIFY(!f.client.mod.firstWindow<frmMatch>());
    const Stored expected{{u"Left"_s, u"2250"_s},    {u"Top"_s, u"1500"_s},
                          {u"Time"_s, u"5"_s},       {u"Increment"_s, u"0"_s},
                          {u"Rated"_s, u"0"_s},      {u"Server_Settings"_s, u"0"_s},
                          {u"Minimum"_s, u"1200"_s}, {u"Maximum"_s, u"1800"_s},
                          {u"Color"_s, u"2"_s},      {u"Type"_s, u"5"_s}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QCOMPARE(f.stored(it.key()), it.value());

    // A new run reads them back from the store.
    MatchFixture again(expected);
    frmMatch *m2 = again.open(true);
    QCOMPARE(m2->pos(), QPoint(150, 100));
    QCOMPARE(m2->txtTime->text(), u"5"_s);
    QCOMPARE(m2->txtInc->text(), u"0"_s);
    QCOMPARE(m2->txtMin->text(), u"1200"_s);
    QCOMPARE(m2->txtMax->text(), u"1800"_s);
    QVERIFY(!m2->chkRated->isChecked());
    QCOMPARE(m2->cboColor->currentText(), u"Black"_s);
    QCOMPARE(m2->cboType->currentText(), u"Atomic"_s);
    m2->txtOpp->setText(u"Alpha"_s);
    QTest::mouseClick(m2->cmdOK, Qt::LeftButton);
    // Match mode drops the rating range and ends in a blank.
    QCOMPARE(again.socket.sent.last(), u"Match Alpha 5 0 Atomic u Black "_s);
}

void TestMatchDialog::firstRunSendsAValidSeek_data()
{
    QTest::addColumn<QString>("registryOK");
    QTest::addColumn<Stored>("stored");
    QTest::newRow("settings never written, no old file") << QString() << Stored{};
    QTest::newRow("settings written, no match keys yet") << u"Yes"_s << Stored{};
    // A stored colour of -1 shows index 0, not a typed entry.
    QTest::newRow("a typed colour stored as -1") << u"Yes"_s << Stored{{u"Color"_s, u"-1"_s}};
    // Time "abc", an empty Maximum and Type 99, past the last type item, are each ignored, so the
    // seek still reads 2 12 r 0-9999.
    QTest::newRow("bad stored numbers keep the first-run values")
        << u"Yes"_s << Stored{{u"Time"_s, u"abc"_s}, {u"Maximum"_s, u""_s}, {u"Type"_s, u"99"_s}};
}

void TestMatchDialog::firstRunSendsAValidSeek()
{
    QFETCH(QString, registryOK);
    QFETCH(Stored, stored);
    QTemporaryDir dir;
    const QString was = QDir::currentPath();
    // An empty temporary directory as the working directory means no match.def is found; the old
    // directory is restored before the last check.
    QDir::setCurrent(dir.path());
    MatchFixture f(stored, registryOK);
    frmMatch *m = f.open(false);
    QCOMPARE(m->cboColor->currentIndex(), 0);
    QCOMPARE(m->cboType->currentIndex(), 0);
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    QDir::setCurrent(was);
    QCOMPARE(f.socket.sent.last(), u"Seek 2 12 r 0-9999"_s);
}

void TestMatchDialog::serverSettingDisablesFields()
{
    // Only Server_Settings is stored, so every other field has its first-run value.
    MatchFixture f({{u"Server_Settings"_s, u"1"_s}});
    frmMatch *m = f.open(true);
    QVERIFY(m->chkServer->isChecked());
    // Each widget's object name is printed if its check fails.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m->lblTime, m->lblInc, m->txtTime, m->txtInc, m->txtMin,
                                          m->txtMax, m->cboColor, m->chkRated})
        QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
    // The type, the opponent and the two labels stay usable with server settings on.
    for (QWidget *w : std::initializer_list<QWidget *>{m->cboType, m->txtOpp, m->Label1, m->Label2})
        QVERIFY2(w->isEnabled(), qPrintable(w->objectName()));
    // Unticking through setChecked, without a click, still re-enables the fields.
    m->chkServer->setChecked(false);
    QVERIFY(m->txtTime->isEnabled() && m->chkRated->isEnabled());
}

void TestMatchDialog::refusedRequests_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::newRow("disconnected") << false << u"2"_s
                                  << u"Not connected: the request was not sent."_s;
    // "two" is no number and 40000 lies above 32767; both get the same message.
    QTest::newRow("time is no number")
        << true << u"two"_s << u"Initial Time must be a whole number from -32768 to 32767."_s;
    QTest::newRow("time out of range")
        << true << u"40000"_s << u"Initial Time must be a whole number from -32768 to 32767."_s;
}

void TestMatchDialog::refusedRequests()
{
    QFETCH(bool, connected);
    QFETCH(QString, time);
    QFETCH(QString, message);
    MatchFixture f;
    if (!connected)
        f.socket.serverCloses();
    frmMatch *m = f.open(false);
    m->txtTime->setText(time);
    f.socket.sent.clear();
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    // Nothing is sent, exactly one message is shown, and the dialog stays open and visible for
    // another try.
    QCOMPARE(f.socket.sent, QStringList{});
    QCOMPARE(f.client.fx.dialogs.messages, QStringList{message});
    QCOMPARE(f.client.mod.firstWindow<frmMatch>(), m);
    QVERIFY(m->isVisible());
}

void TestMatchDialog::cancelKeepsTheLoadedFields()
{
    MatchFixture f({{u"Time"_s, u"3"_s}});
    frmMatch *m = f.open(true);
    m->txtTime->setText(u"45"_s);
    m->txtOpp->setText(u"Kilo"_s);
    // Cancel stores none of the typed fields: Time stays 3 though 45 was typed, while the opponent
    // is kept in gLastOpponent.
    QTest::mouseClick(m->cmdCancel, Qt::LeftButton);
    QTRY_VERIFY(!f.client.mod.firstWindow<frmMatch>());
    QCOMPARE(f.socket.sent.filter(u"Match"_s), QStringList{});
    QCOMPARE(f.stored(u"Time"_s), u"3"_s);
    QCOMPARE(f.client.mod.gLastOpponent, u"Kilo"_s);
    // Reopening reloads the stored time and fills the opponent from gLastOpponent.
    frmMatch *again = f.open(true);
    QCOMPARE(again->txtOpp->text(), u"Kilo"_s);
    QCOMPARE(again->txtTime->text(), u"3"_s);
}

void TestMatchDialog::oldPositionFile()
{
    QTemporaryDir dir;
    QFile def(dir.filePath(u"match.def"_s));
    QVERIFY(def.open(QIODevice::WriteOnly));
    // In order: Left, Top, Time, Increment, Rated, Server_Settings, Minimum, Maximum, Color; Left
    // 1500 and Top 1200 give 100, 80 in pixels, Rated 0 gives u and Color 2 gives Black.
    def.write("1500,1200,5,3,0,0,1000,2000,2\r\n");
    def.close();
    const QString was = QDir::currentPath();
    QDir::setCurrent(dir.path());
    // A null registry flag means the settings were never written, the case in which the old file
    // is read.
    MatchFixture f({}, QString());
    frmMatch *m = f.open(false);
    QDir::setCurrent(was);
    QCOMPARE(m->pos(), QPoint(100, 80));
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    QCOMPARE(f.socket.sent.last(), u"Seek 5 3 u Black 1000-2000"_s);
}

void TestMatchDialog::modeSwitchWhileOpen_data()
{
    QTest::addColumn<bool>("first"); // the mode it opens in; then it is opened in the other
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("timingTop"); // pixels
    QTest::addColumn<int>("height");
    QTest::addColumn<QString>("sent");
    // Sizes are twips divided by 15: the timing frame sits 32 pixels down in match mode and 8 in
    // seek mode, and the dialog is 206 or 182 pixels high.
    QTest::newRow("open for a seek, then for a match")
        << false << u"Match"_s << 480 / 15 << 3090 / 15 << u"Match Bravo 2 12 r "_s;
    QTest::newRow("open for a match, then for a seek")
        << true << u"Seek"_s << 120 / 15 << 2730 / 15 << u"Seek 2 12 r 0-9999"_s;
}

void TestMatchDialog::modeSwitchWhileOpen()
{
    QFETCH(bool, first);
    QFETCH(QString, caption);
    QFETCH(int, timingTop);
    QFETCH(int, height);
    QFETCH(QString, sent);
    MatchFixture f;
    frmMatch *m = f.open(first);
    m->txtOpp->setText(u"Kilo"_s);
    // Opening in the other mode returns the same window, laid out again for the new mode.
    QCOMPARE(f.open(!first), m);
    // The opponent is set again after the switch, so a match line names Bravo.
    m->txtOpp->setText(u"Bravo"_s);
    QCOMPARE(m->windowTitle(), caption);
    // isVisibleTo checks each widget against the dialog alone: the opponent box and its label show
    // only in match mode, the rating frame only in seek mode.
    QCOMPARE(m->txtOpp->isVisibleTo(m), first == false);
    QCOMPARE(m->lblOpp->isVisibleTo(m), first == false);
    QCOMPARE(m->fraRating->isVisibleTo(m), first == true);
    // The rating frame shares the timing frame's top, and the settings frame lies 1020 / 15 = 68
    // pixels below it.
    QCOMPARE(m->fraTiming->y(), timingTop);
    QCOMPARE(m->fraRating->y(), timingTop);
    QCOMPARE(m->fraSettings->y(), timingTop + 1020 / 15);
    QCOMPARE(m->height(), height);
    f.socket.sent.clear();
    QTest::mouseClick(m->cmdOK, Qt::LeftButton);
    QCOMPARE(f.socket.sent, QStringList{sent});
}

QTEST_MAIN(TestMatchDialog)
#include "tst_matchdialog.moc"
