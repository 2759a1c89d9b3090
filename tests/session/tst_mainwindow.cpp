/*
 * Tests of the client's main window and the module behind it: defaults on a first run, the
 * settings written on exit and read back, how the password is kept in storage, window placement,
 * the settings dump, typing on the command line, recall, login filling, function keys, buttons,
 * sounds, blocking, start-up notices, the XP layout, the board menu item and shutdown. Nearly
 * every test builds a ClientFixture over fake services (settings, data protection, dialogs, sound,
 * file opener and socket), and an optional lambda seeds the fake settings before the window is
 * built, so that start-up reads them. A test connects a fake socket only when it needs lines to
 * reach the server, and reads what was sent from that socket. Placements and sizes are checked in
 * twips at 15 per pixel.
 */
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "tests/support/clientfixture.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"

using namespace Qt::StringLiterals;

namespace {
// Section name under which the client window's keys are read and saved in the fake settings.
const QString kClient = u"Client"_s;

// Falls back to "<absent>" so that a missing key never compares equal to a real value, not even an
// empty one.
QString stored(const ClientFixture &c, const QString &key)
{
    return c.fx.settings.get(kClient, key, u"<absent>"_s);
}
} // namespace

// Each slot builds its own fixture, so no window, setting or socket is shared between tests.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void firstRunDefaults();
    void exitSavesEveryKeyInOrder();
    void storedValuesReadBack();
    void passwordNeverStoredInClear();
    void failedProtectionKeepsStoredPassword();
    void positionSavedFromWhereTheWindowIs();
    void oldPlainPasswordIsUpgraded();
    void damagedPasswordYieldsEmpty();
    void placement_data();
    void placement();
    void registryDump();
    void typedLinesReachServerOnlyWhileConnected();
    void replyToTypedLineStartsItsOwnLine();
    void typedCommands_data();
    void typedCommands();
    void helpWhileOpenRearmsTimer();
    void recallList();
    void recallEditedLineComesBack();
    void loginFill();
    void functionKeys();
    void consoleTypingGoesToCommandLine();
    void buttons();
    void playSound_data();
    void playSound();
    void blockMode();
    void aboutBox();
    void startUpNotices_data();
    void startUpNotices();
    void xpStyleLiftsCommandLine();
    void xpTickReachesToolWindows_data();
    void xpTickReachesToolWindows();
    void lastBoardCloseShowsBoardItem();
    void shutDownClosesEverything();

private:
    QTemporaryDir m_dir;
};

// Running in a fresh temporary directory and removing regdump.txt means that the relative dump
// file read in registryDump can only have been written by that test's own run.
void TestMainWindow::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    QFile::remove(u"regdump.txt"_s);
}

// With empty settings every value comes from the module's defaults. Colours are kept as 0xBBGGRR
// integers: 0x80FF has red FF, green 80 and blue 00, which is the orange checked on the console
// below.
void TestMainWindow::firstRunDefaults()
{
    ClientFixture c;
    const modChess &m = c.mod;
    QCOMPARE(m.gColorMain, 0x80FF);
    QCOMPARE(m.gColorBackground, 0);
    QCOMPARE(m.gColorBarBackgnd, 0xFFFFFF);
    QCOMPARE(m.gColorTell, 0xFF);
    QCOMPARE(m.gColorCopy, 0xE2C9A9);
    QCOMPARE(m.gColorType, 0);
    QCOMPARE(m.gColorShout, 0xFFFFFF);
    QCOMPARE(m.gColorWhite, 0xCDEAF1);
    QCOMPARE(m.gColorBlack, 0x2E83BC);
    QCOMPARE(m.gMainFont, u"Fixedsys"_s);
    QCOMPARE(m.gIP, u"167.114.65.195"_s); // the default server's numeric address
    QCOMPARE(m.gPort, 5000);
    QCOMPARE(m.gWarnTime, 10);
    // No quick command is set, so the first tell button has no tooltip.
    QVERIFY(m.gQuickCommands == (std::array<QString, 10>{}));
    QCOMPARE(c.window->cmdTell[0]->toolTip(), QString());
    QCOMPARE(m.gDragMode, 1);
    QCOMPARE(m.gSeekColor, -1);
    QCOMPARE(m.gConfirmResign, 1);
    QCOMPARE(m.gSeekOff, 1);
    QCOMPARE((QList<int>{m.gSoundMove, m.gSoundArrive, m.gSoundStart, m.gSoundTell, m.gSoundOn}),
             (QList<int>{3, 1, 3, 3, 1}));
    QCOMPARE(m.gRegistryOK, u"No"_s);
    QVERIFY(c.window->mnuUseTS->isChecked());
    QVERIFY(!c.window->mnuAutoCon->isChecked());
    QVERIFY(!c.window->mnuAutoLogon->isChecked());
    // The board menu item stays hidden while a board is open, and exactly one board opens at
    // start-up.
    QVERIFY(!c.window->mnuBoard->isVisible());

    // The console shows the dark scheme: orange on black, command line black on white.
    QCOMPARE(c.window->txtOutput->palette().color(QPalette::Base), QColor(0, 0, 0));
    QCOMPARE(c.window->txtSend->palette().color(QPalette::Base), QColor(255, 255, 255));

    // Centred at the design size.
    QCOMPARE(c.window->outerWidthTwips(), 9705 + 105);
    QCOMPARE(c.window->outerHeightTwips(), 7215 + 645);
    const QRect screen = c.window->screen()->geometry();
    // 9810 twips / 15 = 654 pixels, so x should be (screen width − 654) / 2. One pixel of slack
    // absorbs rounding.
    QVERIFY(qAbs(c.window->x() - (screen.width() - (9810 / 15)) / 2) <= 1);

    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 1);
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().first()->xMyRel(), u"-100"_s);
    QVERIFY(c.window->windowTitle().startsWith(u"Quorvalent - Client"_s));
}

// Closing the window saves every key through the fake settings, and saveOrder records each save in
// the order it happened.
void TestMainWindow::exitSavesEveryKeyInOrder()
{
    ClientFixture c;
    c.window->close();
    QStringList expected{u"Registry_OK"_s, u"Left"_s,   u"Top"_s,     u"Width"_s,
                         u"Height"_s,      u"Handle"_s, u"Password"_s};
    // One key per quick command button, Tell_0 to Tell_9.
    for (int i = 0; i < 10; ++i)
        expected << u"Tell_%1"_s.arg(i);
    expected << u"Seek_Graph"_s << u"Auto_Connect"_s << u"Auto_Logon"_s << u"Use_Timeseal"_s
             << u"Last_Server"_s << u"Color_Main"_s << u"Color_Background"_s
             << u"Color_Bar_Backgnd"_s << u"Color_Tell"_s << u"Color_Copy"_s << u"Color_Type"_s
             << u"Color_Shout"_s << u"Color_White"_s << u"Color_Black"_s << u"Color_Move"_s
             << u"Color_PreMove"_s << u"Main_Font"_s << u"Sound_On"_s << u"Sound_Move"_s
             << u"Sound_Arrive"_s << u"Sound_Start"_s << u"Sound_Tell"_s << u"IP"_s << u"Port"_s
             << u"PreMove_OK"_s << u"AutoQueen"_s << u"Confirm_Resign"_s << u"Chess_Set"_s
             << u"Mouse_Slip"_s << u"Drag_Mode"_s << u"Seek_Color"_s << u"Seek_Off"_s
             << u"PGN_Path"_s << u"Game_Path"_s << u"Warn_Time"_s << u"XP_Style"_s;
    for (QString &key : expected)
        key.prepend(u"Client/"_s);
    // The board closes first and leaves its placement.
    expected = QStringList{u"Board/Left"_s, u"Board/Top"_s, u"Board/Width"_s, u"Board/Height"_s}
               + expected;
    QCOMPARE(c.fx.settings.saveOrder, expected);
    // Read as "No" on a first run, but written as "Yes" on exit.
    QCOMPARE(stored(c, u"Registry_OK"_s), u"Yes"_s);
    // Booleans are written as "True" or "False", and numbers as decimal text.
    QCOMPARE(stored(c, u"Use_Timeseal"_s), u"True"_s);
    QCOMPARE(stored(c, u"Auto_Connect"_s), u"False"_s);
    QCOMPARE(stored(c, u"Confirm_Resign"_s), u"1"_s);
    // 33023 is the decimal form of the default 0x80FF.
    QCOMPARE(stored(c, u"Color_Main"_s), u"33023"_s);
    // Drag and drop lives under "Seek_Color", the seek-graph colour under "Drag_Mode".
    QCOMPARE(stored(c, u"Seek_Color"_s), u"1"_s);
    QCOMPARE(stored(c, u"Drag_Mode"_s), u"-1"_s);
    // The design width of 9810 twips, as computed for firstRunDefaults.
    QCOMPARE(stored(c, u"Width"_s), u"9810"_s);
}

// Values that are malformed or unusual are seeded before start-up. "5001abc" is read as 5001, from
// its leading digits, and "not a number" is read as 0. A Confirm_Resign of -1 only has to be
// non-zero.
void TestMainWindow::storedValuesReadBack()
{
    ClientFixture c([](fakes::Services &fx) {
        fx.settings.values[{kClient, u"Use_Timeseal"_s}] = u"False"_s;
        fx.settings.values[{kClient, u"Auto_Logon"_s}] = u"True"_s;
        fx.settings.values[{kClient, u"Confirm_Resign"_s}] = u"-1"_s;
        fx.settings.values[{kClient, u"Tell_3"_s}] = u"Say hi, all; #1 = \"x\\y\" "_s;
        fx.settings.values[{kClient, u"Port"_s}] = u"5001abc"_s;
        fx.settings.values[{kClient, u"Warn_Time"_s}] = u"not a number"_s;
    });
    QVERIFY(!c.window->mnuUseTS->isChecked());
    QVERIFY(c.window->mnuAutoLogon->isChecked());
    QVERIFY(c.mod.gConfirmResign != 0);
    // The tell text comes back exactly, with its quotes, backslash and trailing space kept. The
    // button's caption is its index plus one, so index 3 shows "4".
    QCOMPARE(c.window->cmdTell[3]->toolTip(), u"Say hi, all; #1 = \"x\\y\" "_s);
    QCOMPARE(c.window->cmdTell[3]->text(), u"4"_s);
    QCOMPARE(c.mod.gPort, 5001);
    QCOMPARE(c.mod.gWarnTime, 0);
}

// On close the password is stored only in its protected, marked form. No stored value of any key
// holds the plain text, and unprotecting the stored value gives the original back.
void TestMainWindow::passwordNeverStoredInClear()
{
    ClientFixture c;
    c.window->handle = u"smith"_s;
    c.window->password = u"s3cret"_s;
    c.window->close();
    const QString value = stored(c, u"Password"_s);
    QVERIFY(platform::DataProtection::isMarked(value));
    QVERIFY(!value.contains(u"s3cret"_s));
    QCOMPARE(c.fx.protection.unprotect(value).value_or(QString()), u"s3cret"_s);
    for (const QString &v : c.fx.settings.values)
        QVERIFY(!v.contains(u"s3cret"_s));
}

// The seeded marked value is one the fake opens as "secret". When protection fails on exit, the
// old stored value is kept as it was rather than being overwritten.
void TestMainWindow::failedProtectionKeepsStoredPassword()
{
    ClientFixture c([](fakes::Services &fx) {
        fx.settings.values[{kClient, u"Password"_s}] = u"enc1:terces"_s;
    });
    QCOMPARE(c.window->password, u"secret"_s);
    c.fx.protection.failing = true;
    c.window->close();
    QCOMPARE(stored(c, u"Password"_s), u"enc1:terces"_s);
}

void TestMainWindow::positionSavedFromWhereTheWindowIs()
{
    ClientFixture c;
    c.window->move(200, 150);
    c.window->close();
    // The window moved to (200, 150) pixels is saved as 200 × 15 = 3000 and 150 × 15 = 2250 twips.
    QCOMPARE(stored(c, u"Left"_s), u"3000"_s);
    QCOMPARE(stored(c, u"Top"_s), u"2250"_s);
}

// A stored password without the protection mark is taken as it is, then written back in marked
// form on close.
void TestMainWindow::oldPlainPasswordIsUpgraded()
{
    ClientFixture c([](fakes::Services &fx) {
        fx.settings.values[{kClient, u"Password"_s}] = u"plainpw"_s;
    });
    QCOMPARE(c.window->password, u"plainpw"_s);
    c.window->close();
    QVERIFY(platform::DataProtection::isMarked(stored(c, u"Password"_s)));
}

// A marked value that cannot be opened leaves the password empty.
void TestMainWindow::damagedPasswordYieldsEmpty()
{
    ClientFixture c([](fakes::Services &fx) {
        fx.protection.failing = true;
        fx.settings.values[{kClient, u"Password"_s}] = u"enc1:@@@damaged"_s;
    });
    QCOMPARE(c.window->password, QString());
}

// Left and top are stored in twips: 1500 / 15 = 100 and 900 / 15 = 60 pixels. A negative left, or
// one beyond the screen, puts the window at (0, 0) and also drops the stored size, so the width
// falls back to 9810.
void TestMainWindow::placement_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("storedSize");
    QTest::newRow("stored place and size restored")
        << u"1500"_s << u"900"_s << QPoint(100, 60) << true;
    QTest::newRow("negative left (closed maximised) goes to the corner")
        << u"-60"_s << u"900"_s << QPoint(0, 0) << false;
    QTest::newRow("left beyond the screen goes to the corner")
        << u"999990"_s << u"900"_s << QPoint(0, 0) << false;
}

void TestMainWindow::placement()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, position);
    QFETCH(bool, storedSize);
    ClientFixture c([&](fakes::Services &fx) {
        // Registry_OK is "Yes" so that the stored placement is read at all.
        fx.settings.values[{kClient, u"Registry_OK"_s}] = u"Yes"_s;
        fx.settings.values[{kClient, u"Left"_s}] = left;
        fx.settings.values[{kClient, u"Top"_s}] = top;
        fx.settings.values[{kClient, u"Width"_s}] = u"12105"_s;
        fx.settings.values[{kClient, u"Height"_s}] = u"9645"_s;
    });
    QCOMPARE(c.window->pos(), position);
    QCOMPARE(c.window->outerWidthTwips(), storedSize ? 12105 : 9810);
}

// The test menu item writes every section to regdump.txt with CRLF line ends and opens that file
// through the fake opener. Keys follow the save order, so Left is at index 2, Width at 4 and
// Password at 7. The password is masked whatever it holds, and XP_Style is not listed.
void TestMainWindow::registryDump()
{
    ClientFixture c([](fakes::Services &fx) {
        fx.settings.values[{kClient, u"Tell_3"_s}] = u"Say hi"_s;
        fx.settings.values[{kClient, u"Password"_s}] = u"enc1:terces"_s;
        fx.settings.values[{u"Match"_s, u"Time"_s}] = u"5"_s;
    });
    c.window->mnuTest->trigger();
    QFile file(u"regdump.txt"_s);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Because the text ends in CRLF, splitting it leaves an empty last element.
    QVERIFY(text.endsWith(u"\r\n"_s));
    const QStringList lines = text.split(u"\r\n"_s);
    QCOMPARE(lines.first(), u"Client"_s);
    QCOMPARE(lines.at(1), u"Registry_OK:  No"_s);
    QCOMPARE(lines.at(2), u"Left:  0"_s);
    QCOMPARE(lines.at(4), u"Width:  9810"_s);
    QCOMPARE(lines.at(7), u"Password:  ********"_s);
    QVERIFY(lines.contains(u"Tell_3:  Say hi"_s));
    QVERIFY(lines.contains(u"Tell_9:  "_s));
    QVERIFY(lines.contains(u"Warn_Time:  10"_s));
    QVERIFY(lines.contains(u"Color_Main:  33023"_s));
    QVERIFY(!text.contains(u"XP_Style"_s));
    QVERIFY(!text.contains(u"terces"_s));
    // The other sections in order, with their absent values.
    QStringList sections;
    for (const QString &l : lines) {
        // Section names are the non-empty lines with no colon, since every key line has the form
        // "Key:  value".
        if (!l.isEmpty() && !l.contains(u':'))
            sections << l;
    }
    QCOMPARE(sections, (QStringList{u"Client"_s, u"Options"_s, u"Seek"_s, u"ICS_Vars"_s, u"Help"_s,
                                    u"Notes"_s, u"Match"_s, u"Chat"_s}));
    const qsizetype match = lines.indexOf(u"Match"_s);
    // Keys of the Match section that are absent show their default, or nothing at all after the
    // two spaces.
    QCOMPARE(lines.mid(match + 1, 10),
             (QStringList{u"Left:  0"_s, u"Top:  0"_s, u"Time:  5"_s, u"Increment:  "_s,
                          u"Rated:  "_s, u"Server_Settings:  "_s, u"Minimum:  "_s, u"Maximum:  "_s,
                          u"Color:  0"_s, u"Type:  0"_s}));
    QCOMPARE(c.fx.opener.opened, QStringList{QDir::current().absoluteFilePath(u"regdump.txt"_s)});
}

// While disconnected, Return keeps the line in the box. Once a socket is connected, Return sends
// the line, clears the box, records it as the last line sent and in recall slot 1, and echoes it
// on the console.
void TestMainWindow::typedLinesReachServerOnlyWhileConnected()
{
    ClientFixture c;
    c.window->txtSend->setFocus();
    QTest::keyClicks(c.window->txtSend, u"tell bob hi"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QCOMPARE(c.window->txtSend->text(), u"tell bob hi"_s); // disconnected: kept
    fakes::Socket &socket = c.connectFake();
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QCOMPARE(socket.sent, QStringList{u"tell bob hi"_s});
    QCOMPARE(c.window->txtSend->text(), QString());
    QCOMPARE(c.mod.gLastSent, u"tell bob hi"_s);
    QCOMPARE(c.mod.gRecall[1], u"tell bob hi"_s);
    QVERIFY(c.console().endsWith(u"\ntell bob hi"_s));
    // The echo is in the copy colour.
    QTextCursor cursor(c.window->txtOutput->document());
    cursor.movePosition(QTextCursor::End);
    // The echo takes the copy colour 0xE2C9A9 read as 0xBBGGRR, which gives red A9, green C9 and
    // blue E2.
    QCOMPARE(cursor.charFormat().foreground().color(), QColor(0xA9, 0xC9, 0xE2));

    // A window's command is sent without an echo.
    c.window->zSendMsg(u"sought"_s);
    QCOMPARE(socket.sent.last(), u"sought"_s);
    QCOMPARE(c.window->txtOld, u"sought"_s);
    QVERIFY(!c.console().contains(u"sought"_s));
}

// The echoed "date" and the server's reply must each end up as a whole console line, so the reply
// cannot run on after the echo.
void TestMainWindow::replyToTypedLineStartsItsOwnLine()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    socket.serverSends("fics% ");
    QTRY_VERIFY(c.console().endsWith(u"fics% "_s));
    c.window->txtSend->setFocus();
    QTest::keyClicks(c.window->txtSend, u"date"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    socket.serverSends("Local time     - Mon Dec 14 2026\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"Local time"_s));
    const QStringList lines = c.console().split(u'\n');
    QVERIFY2(lines.contains(u"date"_s), qPrintable(c.console()));
    QVERIFY2(lines.contains(u"Local time     - Mon Dec 14 2026"_s), qPrintable(c.console()));
}

// A null "sent" means nothing reaches the socket. "he" is taken as a short form of help with an
// optional topic, while "h" is too short and "helpme" is not a short form, so both go to the
// server. "hi" and "history" open the history window, and with no name it uses the user's own
// handle.
void TestMainWindow::typedCommands_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("topic");
    QTest::newRow("he opens help") << u"he"_s << QString() << u"help"_s << QString();
    QTest::newRow("HELP tells opens help on tells")
        << u"HELP tells"_s << QString() << u"help"_s << u"tells"_s;
    QTest::newRow("h is too short") << u"h"_s << u"h"_s << QString() << QString();
    QTest::newRow("helpme is no abbreviation")
        << u"helpme"_s << u"helpme"_s << QString() << QString();
    QTest::newRow("hi smith opens history")
        << u"hi smith"_s << QString() << u"history"_s << u"smith"_s;
    QTest::newRow("history alone is for the own handle")
        << u"history"_s << QString() << u"history"_s << u"me"_s;
    QTest::newRow("hx is sent") << u"hx"_s << u"hx"_s << QString() << QString();
}

void TestMainWindow::typedCommands()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    QFETCH(QString, window);
    QFETCH(QString, topic);
    ClientFixture c;
    c.window->handle = u"me"_s;
    fakes::Socket &socket = c.connectFake();
    c.window->txtSend->setText(typed);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    // Even when a typed line is handled locally it is still recorded as sent and typed, stored in
    // txtOld and recall, and echoed.
    QCOMPARE(socket.sent, sent.isNull() ? QStringList() : QStringList{sent});
    QCOMPARE(c.mod.gLastSent, typed);
    QCOMPARE(c.mod.gLastTyped, typed);
    QCOMPARE(c.window->txtOld, typed);
    QCOMPARE(c.mod.gRecall[1], typed);
    QVERIFY(c.console().endsWith(typed));
    if (window == u"help") {
        auto *help = c.mod.firstWindow<frmChessHelp>();
        QVERIFY(help);
        QTRY_COMPARE(help->txtHelp->text(), topic);
    } else if (window == u"history") {
        auto *history = c.mod.firstWindow<frmHistory>();
        QVERIFY(history);
        QTRY_COMPARE(history->txtPlayer->text(), topic);
    } else {
        QVERIFY(!c.mod.firstWindow<frmChessHelp>() && !c.mod.firstWindow<frmHistory>());
    }
}

// A second help command while the help window is open reuses that single window. Its topic changes
// asynchronously, hence QTRY.
void TestMainWindow::helpWhileOpenRearmsTimer()
{
    ClientFixture c;
    c.connectFake();
    c.mod.zUserCommand(u"help"_s);
    c.mod.zUserCommand(u"help mate"_s);
    QCOMPARE(c.mod.windowsOf<frmChessHelp>().size(), 1);
    QTRY_COMPARE(c.mod.firstWindow<frmChessHelp>()->txtHelp->text(), u"mate"_s);
}

void TestMainWindow::recallList()
{
    ClientFixture c;
    c.connectFake();
    for (int i = 1; i <= 21; ++i) {
        c.window->txtSend->setText(u"line %1"_s.arg(i));
        QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    }
    for (int i = 0; i < 25; ++i)
        QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    // The first of 21 lines fell off; Up at the oldest stays there with the caret at the end.
    QCOMPARE(c.window->txtSend->text(), u"line 2"_s);
    QCOMPARE(c.mod.gRecallPos, 20);
    QCOMPARE(c.window->txtSend->cursorPosition(), c.window->txtSend->text().size());
    QTest::keyClick(c.window->txtSend, Qt::Key_Down);
    QCOMPARE(c.window->txtSend->text(), u"line 3"_s);
}

// A draft that was never sent is kept while recall is browsed and comes back on the Down below the
// newest line.
void TestMainWindow::recallEditedLineComesBack()
{
    ClientFixture c;
    c.connectFake();
    c.window->txtSend->setText(u"abc"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    // An edited line of one's own comes back after Up and Down.
    c.window->txtSend->setText(u"draft"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    QCOMPARE(c.window->txtSend->text(), u"abc"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Down);
    QCOMPARE(c.window->txtSend->text(), u"draft"_s);
    // When it equals the newest recalled line, Down stays on the recalled line.
    c.window->txtSend->setText(u"abc"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    QTest::keyClick(c.window->txtSend, Qt::Key_Down);
    // The draft equals slot 1, so Down stays at position 1 instead of returning to a draft.
    QCOMPARE(c.mod.gRecallPos, 1);
    // With only one line stored, Up does not move past it.
    QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    QCOMPARE(c.mod.gRecallPos, 1);
}

// The login field is set by hand: 1 stands for the login prompt and 2 for the password prompt.
void TestMainWindow::loginFill()
{
    ClientFixture c;
    c.window->handle = u"smith"_s;
    c.window->password = u"pw123"_s;
    fakes::Socket &socket = c.connectFake();

    // A line typed at a prompt is sent but neither echoed nor recalled.
    c.window->login = 1;
    c.window->txtSend->setText(u"guest"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QCOMPARE(socket.sent.last(), u"guest"_s);
    QVERIFY(c.mod.gRecall[1].isEmpty());
    QVERIFY(!c.console().contains(u"guest"_s));

    // Up at "login:" fills the handle, which is echoed and recalled.
    c.window->login = 1;
    QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    QCOMPARE(socket.sent.last(), u"smith"_s);
    QCOMPARE(c.mod.gRecall[1], u"smith"_s);
    QVERIFY(c.console().contains(u"smith"_s));

    // Up at "password:" sends the password and nothing else shows it.
    c.window->login = 2;
    // Up works from the console too. After sending the password the prompt state goes back to 0,
    // and the last line sent is still the handle.
    QTest::keyClick(c.window->txtOutput, Qt::Key_Up);
    QCOMPARE(socket.sent.last(), u"pw123"_s);
    QCOMPARE(c.window->login, 0);
    QVERIFY(!c.console().contains(u"pw123"_s));
    QVERIFY(!c.window->txtSend->text().contains(u"pw123"_s));
    QCOMPARE(c.mod.gLastSent, u"smith"_s);
    for (const QString &line : c.mod.gRecall)
        QVERIFY(line != u"pw123"_s);

    // A password typed by hand at the prompt is sent and kept nowhere.
    c.window->login = 2;
    c.window->txtSend->setText(u"typedpw"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QCOMPARE(socket.sent.last(), u"typedpw"_s);
    // A password typed by hand is kept in neither the last sent nor the last typed line.
    QVERIFY(c.mod.gLastSent != u"typedpw"_s && c.mod.gLastTyped != u"typedpw"_s);

    // Disconnected, Up at "password:" only resets the prompt state.
    socket.close();
    c.window->login = 2;
    QTest::keyClick(c.window->txtSend, Qt::Key_Up);
    // Still only the one earlier send of the stored password: while disconnected, Up sends
    // nothing.
    QCOMPARE(socket.sent.count(u"pw123"_s), 1);
    QCOMPARE(c.window->login, 0);
}

// Each function key replaces the line, including half-typed text, with a command stub. F9 puts in
// the tell partner's name, so with no partner there are two spaces. Shift+F9 asks for a name
// through the queued input answer and opens a chat offered to it. The name reaches the chat window
// later, hence QTRY.
void TestMainWindow::functionKeys()
{
    ClientFixture c;
    QLineEdit *line = c.window->txtSend;
    line->setText(u"half typed"_s);
    QTest::keyClick(line, Qt::Key_F5);
    QCOMPARE(line->text(), u"Say "_s);
    QTest::keyClick(line, Qt::Key_F7);
    QCOMPARE(line->text(), u"Kibitz "_s);
    QTest::keyClick(line, Qt::Key_F8);
    QCOMPARE(line->text(), u"Whisper "_s);
    QTest::keyClick(line, Qt::Key_F9);
    QCOMPARE(line->text(), u"Tell  "_s); // no partner yet
    c.mod.gTellPartner = u"bob"_s;
    QTest::keyClick(line, Qt::Key_F9);
    QCOMPARE(line->text(), u"Tell bob "_s);
    c.fx.dialogs.inputAnswers.push_back(u"bob"_s);
    QTest::keyClick(line, Qt::Key_F9, Qt::ShiftModifier);
    QCOMPARE(c.mod.windowsOf<frmChat>().size(), 1);
    QCOMPARE(c.mod.gPendingBuddy, u"bob"_s); // offered by the partner question
    QTRY_COMPARE(c.mod.firstWindow<frmChat>()->xBuddy, u"bob"_s);
    // A second window for the same partner is offered none.
    c.mod.zOpenChat();
    QCOMPARE(c.mod.gPendingBuddy, QString());
}

// Keys typed in the console go to the command line, which then takes the focus. A right click on
// the console plays a beep and clears any selection.
void TestMainWindow::consoleTypingGoesToCommandLine()
{
    ClientFixture c;
    c.window->txtOutput->setFocus();
    QTest::keyClicks(c.window->txtOutput, u"ab"_s);
    QTest::keyClick(c.window->txtOutput, Qt::Key_Return);
    QCOMPARE(c.window->txtSend->text(), u"ab"_s);
    QTRY_VERIFY(c.window->txtSend->hasFocus());
    // A right click beeps and leaves no selection.
    c.window->writeConsole(u"some text\r\n"_s, 0xFF);
    c.window->txtOutput->selectAll();
    QTest::mouseClick(c.window->txtOutput->viewport(), Qt::RightButton);
    QCOMPARE(c.fx.sound.played, QStringList{u"<beep>"_s});
    QVERIFY(!c.window->txtOutput->textCursor().hasSelection());
}

void TestMainWindow::buttons()
{
    ClientFixture c;
    c.window->cmdAcc->click();
    // While disconnected, a button's command is left in the command line instead of being sent.
    QCOMPARE(c.window->txtSend->text(), u"Accept"_s); // disconnected: left in place
    fakes::Socket &socket = c.connectFake();
    c.window->cmdAcc->click();
    c.window->cmdDec->click();
    c.window->txtSend->setText(u"kept"_s);
    // A tell button with no command leaves the line as it was.
    c.window->cmdTell[0]->click(); // empty: nothing happens
    QCOMPARE(c.window->txtSend->text(), u"kept"_s);
    std::array<QString, 10> commands;
    commands[4] = u"seek 5 0"_s;
    // Setting quick commands updates the button tooltips, and a click sends the command as it
    // stands.
    c.mod.setQuickCommands(commands);
    QCOMPARE(c.window->cmdTell[4]->toolTip(), u"seek 5 0"_s);
    c.window->cmdTell[4]->click();
    QCOMPARE(socket.sent, (QStringList{u"Accept"_s, u"Decline"_s, u"seek 5 0"_s}));
}

// Mode 3 plays the named file, mode 1 always beeps, and modes 0 and 2 are silent. With the master
// switch off, nothing plays in any mode.
void TestMainWindow::playSound_data()
{
    QTest::addColumn<int>("soundOn");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("played");
    QTest::newRow("mode 3 plays the wave") << 1 << 3 << QStringList{u"move.wav"_s};
    QTest::newRow("mode 1 beeps though a file is named") << 1 << 1 << QStringList{u"<beep>"_s};
    QTest::newRow("mode 2 is silent") << 1 << 2 << QStringList{};
    QTest::newRow("mode 0 is silent") << 1 << 0 << QStringList{};
    QTest::newRow("master switch off") << 0 << 3 << QStringList{};
}

void TestMainWindow::playSound()
{
    QFETCH(int, soundOn);
    QFETCH(int, mode);
    QFETCH(QStringList, played);
    // Only the module is built, without a window or fixture, since zPlaySound needs nothing more
    // than the services.
    fakes::Services fx;
    modChess mod(fx.services);
    mod.gSoundOn = soundOn;
    mod.zPlaySound(u"move.wav"_s, mode);
    QCOMPARE(fx.sound.played, played);
}

// While blocked, the title gains a suffix. Unblocking restores the caption as it was before
// blocking, even if the title changed in the meantime, writes the held text to the console with
// CRLF turned into LF, and empties the holding buffer.
void TestMainWindow::blockMode()
{
    ClientFixture c;
    const QString caption = c.window->windowTitle();
    c.window->mnuBlocked->trigger();
    QVERIFY(c.window->mnuBlocked->isChecked());
    QCOMPARE(c.window->windowTitle(), caption + u" - Incomming Text Blocked"_s);
    c.mod.gHeldText = u"held one\r\nheld two\r\n"_s;
    c.window->setWindowTitle(u"changed meanwhile"_s);
    c.window->mnuBlocked->trigger();
    QVERIFY(!c.window->mnuBlocked->isChecked());
    QCOMPARE(c.window->windowTitle(), caption);
    QVERIFY(c.console().endsWith(u"held one\nheld two\n"_s));
    QVERIFY(c.mod.gHeldText.isEmpty());
}

void TestMainWindow::aboutBox()
{
    ClientFixture c;
    c.window->mnuAbout->trigger();
    QCOMPARE(c.fx.dialogs.messages, QStringList{u"Quorvalent\nVersion 3.13"_s});
}

void TestMainWindow::startUpNotices_data()
{
    QTest::addColumn<QString>("storeTrouble");
    QTest::addColumn<QString>("keyTrouble");
    QTest::addColumn<QString>("storedPassword");
    QTest::addColumn<QStringList>("said");
    // Paths in the expected texts are the fake services' own.
    const QString storeSays = u"The settings file /cfg/Quorvalent/Quorvalent.ini is not a regular "
                              u"file: it is not read, and this run's settings are not saved."_s;
    const QString keySays =
        u"The stored password cannot be used: the key file /cfg/Quorvalent/user.key is damaged. "
        u"It stays stored as it is and opens again once that file is restored; a new password "
        u"can be stored only after the file is restored or removed."_s;
    const QString otherKeySays =
        u"The stored password cannot be used: it does not open with this user's key. It stays "
        u"stored as it is; a password entered in the Options replaces it."_s;
    const QString damaged = u"the key file /cfg/Quorvalent/user.key is damaged"_s;
    QTest::newRow("what the settings store cannot use")
        << storeSays << QString() << QString() << QStringList{storeSays};
    QTest::newRow("a password its damaged key cannot open")
        << QString() << damaged << u"enc1:@@sealed"_s << QStringList{keySays};
    QTest::newRow("a password sealed with another key")
        << QString() << QString() << u"enc1:@@sealed"_s << QStringList{otherKeySays};
    // When both problems occur, the settings store notice comes first and each notice is shown
    // once.
    QTest::newRow("both, each once")
        << storeSays << damaged << u"enc1:@@sealed"_s << QStringList{storeSays, keySays};
    // A damaged key says nothing when there is no stored password for it to block.
    QTest::newRow("a damaged key with no password stored says nothing")
        << QString() << damaged << QString() << QStringList{};
}

// What cannot be used at start-up is said once the window shows, once each.
void TestMainWindow::startUpNotices()
{
    QFETCH(QString, storeTrouble);
    QFETCH(QString, keyTrouble);
    QFETCH(QString, storedPassword);
    QFETCH(QStringList, said);
    ClientFixture c([&](fakes::Services &fx) {
        fx.settings.troubleText = storeTrouble;
        fx.protection.keyTroubleText = keyTrouble;
        // The fake opens no protected value when a key problem is set or a password is stored, so
        // the stored password cannot be used at start-up.
        fx.protection.opensNothing = !keyTrouble.isEmpty() || !storedPassword.isEmpty();
        if (!storedPassword.isEmpty())
            fx.settings.values[{kClient, u"Password"_s}] = storedPassword;
    });
    QVERIFY(c.window->isVisible());
    QTRY_COMPARE(c.fx.dialogs.messages, said);
    // A further round of events must not bring the same notices a second time.
    QApplication::processEvents();
    QCOMPARE(c.fx.dialogs.messages, said);
}

// Ticking the XP style shortens the console by 9 pixels (135 twips) and moves the command line up
// by the same amount.
void TestMainWindow::xpStyleLiftsCommandLine()
{
    ClientFixture c;
    const QRect console = c.window->txtOutput->geometry();
    const QRect line = c.window->txtSend->geometry();
    c.window->mnuXP->trigger();
    QCOMPARE(c.window->txtOutput->height(), console.height() - 9);
    QCOMPARE(c.window->txtSend->y(), line.y() - 9);
    // The column of buttons sits 510 twips from the right edge.
    QCOMPARE(c.window->cmdTell[0]->x(), (c.window->outerWidthTwips() - 510) / 15);
}

// A stored "True" or "1" starts with the item ticked, while "False" or no setting starts unticked.
void TestMainWindow::xpTickReachesToolWindows_data()
{
    QTest::addColumn<QString>("stored"); // "XP_Style" in the settings at start; empty for none
    QTest::addColumn<bool>("tickedAtStart");
    QTest::newRow("no setting") << QString() << false;
    QTest::newRow("stored ticked") << u"True"_s << true;
    QTest::newRow("stored unticked") << u"False"_s << false;
    QTest::newRow("stored as a number") << u"1"_s << true;
}

// Tool windows lay out by the tick whether it came from the settings or from the menu: the help
// panel's log leaves 135 twips (9 pixels) more below it while the tick is on.
void TestMainWindow::xpTickReachesToolWindows()
{
    QFETCH(QString, stored);
    QFETCH(bool, tickedAtStart);
    ClientFixture c([&](fakes::Services &fx) {
        if (!stored.isEmpty())
            fx.settings.save(kClient, u"XP_Style"_s, stored);
    });
    QCOMPARE(c.window->mnuXP->isChecked(), tickedAtStart);
    // Opens the help tool, reads its log height and closes it, so that each measurement opens the
    // tool under the current tick.
    const auto logHeight = [&c] {
        auto *help = c.mod.showTool<frmChessHelp>();
        const int height = help->txtHelpInfo->height();
        help->close();
        return height;
    };
    const int before = logHeight();
    c.window->mnuXP->trigger();
    // Triggering the item flips the tick, so a window that started ticked gains 9 pixels and one
    // that started unticked loses 9.
    QCOMPARE(logHeight() - before, tickedAtStart ? 9 : -9);
}

// Triggering the board item opens a second board and hides the item. The item shows again only
// after the last open board is closed.
void TestMainWindow::lastBoardCloseShowsBoardItem()
{
    ClientFixture c;
    frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
    c.window->mnuBoard->setVisible(true);
    c.window->mnuBoard->trigger();
    QVERIFY(!c.window->mnuBoard->isVisible());
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 2);
    first->close();
    QVERIFY(!c.window->mnuBoard->isVisible());
    c.mod.windowsOf<frmChessBoard>().last()->close();
    QVERIFY(c.window->mnuBoard->isVisible());
}

// Closing the main window marks the module as closing, emits shutDown once, hides every window the
// module has open and still saves the settings.
void TestMainWindow::shutDownClosesEverything()
{
    ClientFixture c;
    c.mod.zOpenChat();
    c.window->mnuHelp->trigger();
    QSignalSpy shutDown(c.window.get(), &frmChessClient::shutDown);
    c.window->close();
    QVERIFY(c.mod.gClosing);
    QCOMPARE(shutDown.count(), 1);
    for (QWidget *w : c.mod.openWindows())
        QVERIFY(!w->isVisible());
    QCOMPARE(stored(c, u"Registry_OK"_s), u"Yes"_s);
}

// QTEST_MAIN supplies the main function that runs these slots. The included moc output is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
