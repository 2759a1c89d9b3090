/*
 * Exercises the tool-window support through a ClientFixture and fake sockets: a single window per
 * class, PacedSender sequences, listing requests with and without a connection, listings parsed
 * into the tool states without opening windows, help pages that come in blocks, and window
 * placement saved to and read back from settings. Every test function runs with the current
 * directory set to the same temporary directory, made once when the test object is built.
 */
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "session/logic/awaitedreply.h"
#include "tests/support/clientfixture.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/pacedsender.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// What every tool window stands on: the registry, the state objects, the request road, paced
// sequences, placement.
class TestToolWindows : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void singleInstanceByClass();
    void pacedSequences();
    void sequenceOutlivesItsWindow();
    void requestWhileDisconnected_data();
    void requestWhileDisconnected();
    void listingsReachTheirStates();
    void helpPageInBlocks();
    void placementSavedAndReused();

private:
    QTemporaryDir m_dir;
};

void TestToolWindows::init()
{
    // init runs before each test function, so whatever the code under test writes relative to the
    // current directory lands in the temporary directory and not beside the test binary.
    QDir::setCurrent(m_dir.path());
}

void TestToolWindows::singleInstanceByClass()
{
    ClientFixture c;
    QVERIFY(!c.mod.firstWindow<frmNotes>());
    frmNotes *first = c.mod.showTool<frmNotes>();
    // A second showTool for the same class hands back the window already open rather than making
    // another.
    QCOMPARE(c.mod.showTool<frmNotes>(), first);
    QCOMPARE(c.mod.windowsOf<frmNotes>().size(), 1);
    QPointer<frmNotes> closed = first;
    first->close();
    // The window drops out of the registry as soon as it closes, before its deletion, which the
    // next line waits for.
    QVERIFY(!c.mod.firstWindow<frmNotes>());
    QTRY_VERIFY(!closed); // deleted on close
    QVERIFY(c.mod.showTool<frmNotes>() != nullptr);
}

void TestToolWindows::pacedSequences()
{
    // Each command of a sequence waits its pause after the one before; a command that cannot
    // go out drops the rest of its own sequence, not the next one.
    QElapsedTimer clock;
    clock.start();
    QStringList sent;
    QList<qint64> at;
    bool connected = true;
    // The send function refuses a command by returning false: always while disconnected, and for
    // the command "refused". Otherwise it records the command and the time since the clock
    // started.
    PacedSender sender([&](const QString &c) {
        if (!connected || c == u"refused")
            return false;
        sent << c;
        at << clock.elapsed();
        return true;
    });
    sender.sendSequence({u"Set Time 5"_s, u"Set Shout 0"_s, u"Set Inc 3"_s}, 60);
    // Only the first command goes out synchronously; the other two wait out 60 ms pauses.
    QCOMPARE(sent, QStringList{u"Set Time 5"_s}); // the first at once
    // Both sequences queue behind the first. "refused" fails, so "never" is dropped, but the
    // separate "Set 2 note" sequence still goes out.
    sender.sendSequence({u"refused"_s, u"never"_s}, 60);
    sender.sendSequence({u"Set 2 note"_s}, 60);
    QVERIFY(sender.busy());
    QSignalSpy done(&sender, &PacedSender::finished);
    QVERIFY(done.wait(5000));
    QCOMPARE(sent,
             (QStringList{u"Set Time 5"_s, u"Set Shout 0"_s, u"Set Inc 3"_s, u"Set 2 note"_s}));
    // The bound is 55 rather than 60, which leaves slack for the timer firing a little early.
    QVERIFY(at[1] - at[0] >= 55 && at[2] - at[1] >= 55);
    QVERIFY(!sender.busy());
    // The connection drops: the rest of the sequence never reaches a later session.
    connected = false;
    // The first command is refused at once, so the whole sequence is dropped and nothing stays
    // queued. The wait after reconnecting confirms that no command arrives late.
    sender.sendSequence({u"Set 1 a"_s, u"Set 2 b"_s}, 10);
    QVERIFY(!sender.busy());
    connected = true;
    QTest::qWait(50);
    QCOMPARE(sent.size(), 4);
}

void TestToolWindows::sequenceOutlivesItsWindow()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmNotes *notes = c.mod.showTool<frmNotes>();
    // The sequence goes through the module's pacedSender, not through the window, so closing the
    // window must not stop it.
    c.mod.pacedSender().sendSequence({u"Set 2 second"_s, u"Set 9 ninth"_s}, 50);
    notes->close();
    // (The notes window asks for its notes when it opens; only the sequence matters here.)
    QTRY_COMPARE(socket.sent.filter(u"Set "_s), (QStringList{u"Set 2 second"_s, u"Set 9 ninth"_s}));
}

void TestToolWindows::requestWhileDisconnected_data()
{
    QTest::addColumn<bool>("connectFirst"); // request made while connected, then the line drops
    QTest::newRow("asked while disconnected") << false;
    QTest::newRow("asked, then the connection closed") << true;
}

void TestToolWindows::requestWhileDisconnected()
{
    QFETCH(bool, connectFirst);
    // A handle and Auto_Logon make the client answer the login prompt with "smith" once it
    // reconnects.
    ClientFixture c([](fakes::Services &fx) {
        fx.settings.values[{u"Client"_s, u"Handle"_s}] = u"smith"_s;
        fx.settings.values[{u"Client"_s, u"Auto_Logon"_s}] = u"True"_s;
    });
    if (connectFirst) {
        fakes::Socket &socket = c.connectFake();
        c.mod.gGameListKind = 0;
        QVERIFY(c.mod.zRequestListing(ReplyKind::GameList, u"History Alpha"_s));
        QCOMPARE(socket.sent, QStringList{u"History Alpha"_s});
        QVERIFY(c.mod.awaiting(ReplyKind::GameList));
        // The server closes while the reply is still awaited; that wait must be cleared.
        socket.serverCloses();
    } else {
        QVERIFY(!c.mod.zRequestListing(ReplyKind::GameList, u"History Alpha"_s));
    }
    // A connection that opens and closes between two ticks of the connection timer too.
    QVERIFY(!c.mod.awaiting(ReplyKind::GameList));
    // zSendMsg also reports failure while there is no connection.
    QVERIFY(!c.mod.zSendMsg(u"Next"_s));
    fakes::Socket &socket = c.connectFake();
    // Whichever row runs, the new connection must carry no leftover request, only the login answer
    // checked below.
    socket.sent.removeAll(u"History Alpha"_s);
    QVERIFY(socket.sent.isEmpty());
    socket.serverSends("Welcome\n\rlogin: ");
    QTRY_VERIFY(c.console().contains(u"login:"_s));
    QTRY_COMPARE(socket.sent, QStringList{u"smith"_s});
}

void TestToolWindows::listingsReachTheirStates()
{
    // Listings that end while their windows are closed fill the states; no window opens.
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    // With gPrompt set, the fake server's "fics% " marks where each reply ends.
    c.mod.gPrompt = u"fics% "_s;
    QSignalSpy gameListChanged(&c.mod.toolStates().gameList, &ToolState::changed);
    c.mod.gGameListKind = 0;
    c.mod.gGameListCount = 0;
    QVERIFY(c.mod.zRequestListing(ReplyKind::GameList, u"History Alpha"_s));
    socket.serverSends(
        "\n\rHistory for Alpha:\n\r"
        "                  Opponent      Type         ECO End Date\n\r"
        " 5: + 1500 W 1600 Opponent      [ br  5   0] B01 Res Mon Jan  1, 12:00 EST 2024\n\r"
        "12: - 1490 B 1712 Zulu          [ sr 15  10] C20 Mat Tue Feb 13, 21:07 PST 2024\n\r"
        "fics% ");
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::GameList));
    const GameListState &games = c.mod.toolStates().gameList;
    QCOMPARE(games.rows.size(), 2);
    // The opponent field keeps the trailing spaces of its fixed-width column.
    QCOMPARE(games.rows.at(1).F[6], u"Zulu         "_s);
    QCOMPARE(games.player, u"Alpha"_s);
    QCOMPARE(games.caption, u"History for Alpha"_s);
    // The header and the rows each raise changed, so there are at least two signals.
    QVERIFY(gameListChanged.count() >= 2); // the header, then the listing
    QVERIFY(!c.mod.firstWindow<frmHistory>());
    QVERIFY(!c.console().contains(u"Zulu"_s));

    QVERIFY(c.mod.zRequestListing(ReplyKind::Notes, u"Fi"_s));
    // Note " 3: Hi" lands at index 2, so a note is stored at its number minus one. The "12:" line
    // between them must be read without a crash.
    socket.serverSends("Finger of Alpha:\n\r\n\r 1: First note text\n\r"
                       "12: not a note, no crash\n\r 3: Hi\n\rfics% ");
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::Notes));
    QCOMPARE(c.mod.toolStates().notes.notes[0], u"First note text"_s);
    QCOMPARE(c.mod.toolStates().notes.notes[2], u"Hi"_s); // a short note is a note too

    QVERIFY(c.mod.zRequestListing(ReplyKind::Vars, u"Vars"_s));
    socket.serverSends("Variable settings of Alpha:\n\r\n\rtime=2       private=0\n\r"
                       "\n\rPrompt: fics%\n\rfics% ");
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::Vars));
    // The two header lines and the blank lines are dropped. Each kept line ends in CR LF.
    QCOMPARE(c.mod.toolStates().vars.text, u"time=2       private=0\r\nPrompt: fics%\r\n"_s);
    QVERIFY(!c.console().contains(u"private=0"_s));
    // The Vars and Notes replies also fill their states without opening a window.
    QVERIFY(!c.mod.firstWindow<frmICSVars>() && !c.mod.firstWindow<frmNotes>());
}

void TestToolWindows::helpPageInBlocks()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmChessHelp *help = c.mod.showTool<frmChessHelp>();
    QSignalSpy changed(&c.mod.toolStates().help, &ToolState::changed);
    QSignalSpy progress(&c.mod.toolStates().help, &HelpState::progress);
    c.mod.gHelpLineCount = 0;
    c.mod.gHelpBlocks = 0;
    QVERIFY(c.mod.zRequestListing(ReplyKind::Help, u"Help mate"_s));
    // The "Type [next]" line makes the client send "Next" on its own, as the comparison below
    // shows.
    socket.serverSends(
        "mate\n\r\n\rUsage: first block text\n\rType [next] to see next page.\n\rfics% ");
    QTRY_COMPARE(socket.sent, (QStringList{u"Help mate"_s, u"Next"_s}));
    // The received text counts the blocks that have arrived so far.
    QCOMPARE(c.mod.toolStates().help.received, u"Received Blk 1"_s);
    QVERIFY(c.mod.awaiting(ReplyKind::Help));
    socket.serverSends("second block text\n\rfics% ");
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::Help));
    // The prompt line asking for the next page is not kept among the help lines.
    QCOMPARE(c.mod.toolStates().help.lines,
             (QStringList{u"mate\r\n"_s, u"\r\n"_s, u"Usage: first block text\r\n"_s,
                          u"second block text\r\n"_s}));
    // Progress is signalled once, for the first block; changed fires only once the whole page is
    // in.
    QCOMPARE(progress.count(), 1);
    QCOMPARE(changed.count(), 1);
    QVERIFY(!c.console().contains(u"block text"_s));
    QCOMPARE(c.mod.firstWindow<frmChessHelp>(), help);
}

void TestToolWindows::placementSavedAndReused()
{
    ClientFixture c([](fakes::Services &fx) {
        // Registry_OK set to "Yes" lets the window save its placement to settings.
        fx.settings.values[{u"Client"_s, u"Registry_OK"_s}] = u"Yes"_s;
    });
    frmChat *chat = new frmChat(c.mod);
    chat->tmrStart->stop();
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    chat->move(100, 60);
    chat->resize(400, 300);
    // Width and height are measured on the outer frame, so they are compared against the window's
    // own twip values rather than against constants.
    const QString width = QString::number(chat->outerWidthTwips());
    const QString height = QString::number(chat->outerHeightTwips());
    chat->close();
    const auto &v = c.fx.settings.values;
    // Position is stored in twips: 100 px becomes 1500 and 60 px becomes 900, a factor of 15 at
    // this test's scale.
    QCOMPARE(v.value({u"Chat"_s, u"Left"_s}), u"1500"_s);
    QCOMPARE(v.value({u"Chat"_s, u"Top"_s}), u"900"_s);
    QCOMPARE(v.value({u"Chat"_s, u"Width"_s}), width);
    QCOMPARE(v.value({u"Chat"_s, u"Height"_s}), height);
    frmChat *next = new frmChat(c.mod);
    next->tmrStart->stop();
    // The next window reads the saved twips back and returns to the same pixel position and size.
    QCOMPARE(next->pos(), QPoint(100, 60));
    QCOMPARE(next->size(), QSize(400, 300));
    next->close();
}

QTEST_MAIN(TestToolWindows)
#include "tst_toolwindows.moc"
