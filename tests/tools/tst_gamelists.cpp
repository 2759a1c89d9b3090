/*
 * Checks the game lists window (frmHistory) with history, journal and stored listings; in the
 * tests, kind 0, 1 and 2 pick History, Journal and Stored. Two harnesses are used. `listed` drives
 * a ClientFixture with a fake socket: the test feeds the server's bytes itself and reads the lines
 * that were sent. ServedHistory uses a scripted ServerSession that answers commands registered
 * with answer(), for flows where replies have to come back as if over a connection. Listings
 * captured from the server are read from realdata files, and the tests that need them skip when
 * those files are missing.
 */
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "session/logic/awaitedreply.h"
#include "tests/support/movelistlines.h"
#include "tests/support/realdata.h"
#include "tests/support/serversession.h"
#include "tools/frmhistory.h"

using namespace Qt::StringLiterals;

// The game lists window against the fake and the scripted server: listings fill the table, the
// row menu sends its commands and fetches games for review and saving, a request waits for a
// pending reply, a typed "hi" opens the window.
class TestGameLists : public QObject
{
    Q_OBJECT
private slots:
    // Every test runs inside the temporary directory, and the PGN files it writes go there through
    // m_dir.filePath.
    void init() { QDir::setCurrent(m_dir.path()); }
    void realListingsFillTheirLayouts_data();
    void realListingsFillTheirLayouts();
    void emptyListingShowsMessage();
    void secondListingNamesItsPlayer_data();
    void secondListingNamesItsPlayer();
    void rowCommands_data();
    void rowCommands();
    void noSelectionDoesNothing();
    void removeAsksFirst();
    void reviewOpensTheFetchedGameOnAFreeBoard_data();
    void reviewOpensTheFetchedGameOnAFreeBoard();
    void savePgnAppendsTheFetchedGame();
    void refusedSaveWritesNothingAndTheReviewShows();
    void unansweredSaveIsSaidAndItsLateListShown();
    void moveListShownThenSavePgnSavesItsOwnGame();
    void requestWaitsForAPendingReply_data();
    void requestWaitsForAPendingReply();
    void typedHistoryOpensAndRequests();
    void noListingInTheServersWords_data();
    void noListingInTheServersWords();

private:
    QTemporaryDir m_dir;
};

namespace {

// Two entries, games 5 and 12, each line ended with "\n\r" and the whole followed by the prompt.
// The blank before the 5 is trimmed by some row commands and kept by others.
const char kHistory[] =
    "\n\rHistory for Alpha:\n\r"
    "                  Opponent      Type         ECO End Date\n\r"
    " 5: + 1500 W 1600 Opponent      [ br  5   0] B01 Res Mon Jan  1, 12:00 EST 2024\n\r"
    "12: - 1490 B 1712 Zulu          [ sr 15  10] C20 Mat Tue Feb 13, 21:07 PST 2024\n\r"
    "fics% ";

// One stored entry, against Kilo; commands for stored games name the opponent instead of a number.
const char kStored[] =
    "\n\rStored games for Alpha:\n\r"
    "    C Opponent       On Type          Str  M    ECO Date\n\r"
    " 1: W Kilo            Y [ su 15   0] 39-39 B5   D00 Fri Oct  2, 09:49 EDT 2020\n\r"
    "fics% ";

// Opens the window for Alpha, asks for a list of the kind and lets the server answer; nullptr
// when the listing never ended.
frmHistory *listed(ClientFixture &c, fakes::Socket &socket, int kind, const QByteArray &reply)
{
    // The prompt has to be known for the client to see where a listing ends, and every reply below
    // ends with "fics% ".
    c.mod.gPrompt = u"fics% "_s;
    frmHistory *w = c.mod.showTool<frmHistory>();
    // The window's tmrHist runs after showTool, and the request is made only once it has stopped;
    // if it does not stop within qWaitFor's time, the helper gives nullptr.
    if (!QTest::qWaitFor([w] { return !w->tmrHist->isActive(); }))
        return nullptr;
    w->txtPlayer->setText(u"Alpha"_s);
    (kind == 2 ? w->cmdStored : kind == 1 ? w->cmdJournal : w->cmdHistory)->click();
    // The reply is fed in only after the button has sent its request.
    socket.serverSends(reply);
    // GameList stops being awaited once the listing has ended with the prompt.
    if (!QTest::qWaitFor([&c] { return !c.mod.awaiting(ReplyKind::GameList); }))
        return nullptr;
    // Cleared so that tests compare only what they send from here on.
    socket.sent.clear();
    return w;
}

// The messages shown once the server text that brought them is handled: a message box waits
// until then.
QStringList messagesShown(ClientFixture &c)
{
    // The message box comes up only after the server text has been handled, so the pending events
    // run before the messages are read.
    QCoreApplication::processEvents();
    return c.fx.dialogs.messages;
}

// The row menu's item of that text.
QAction *menuItem(const frmHistory &w, const QString &text)
{
    // The first action whose text matches exactly, or nullptr when there is none.
    for (QAction *a : w.mnuGame->findChildren<QAction *>()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

// A listing of the real data: the line that starts with title, the column header and the entry
// lines after it, each ended the server's way; empty when the file or the title is missing.
QByteArray realListing(const QString &title)
{
    const QStringList lines = realdata::ficsLines(u"history-journal-stored.txt"_s);
    QByteArray reply;
    bool in = false;
    for (const QString &line : lines) {
        // Entry lines carry their first ": " at index 2 to 4, as in "12: " (index 2) or "%01: "
        // (index 3).
        const qsizetype colon = line.indexOf(u": ");
        const bool entry = colon >= 2 && colon <= 4;
        // The title line starts the capture. After it, the first line that is neither an entry nor
        // a column header (it contains "Opponent") ends the capture.
        if (line.startsWith(title))
            in = true;
        else if (in && !entry && !line.contains(u"Opponent"))
            break;
        if (in)
            reply += line.toLatin1() + "\n\r";
    }
    return reply;
}

// The moves of the fetched game.
const QStringList kOpening{u"e4"_s, u"e5"_s, u"Nf3"_s, u"Nc6"_s, u"Bb5"_s};

// A client of the scripted server with the game lists window open on Alpha's history.
struct ServedHistory
{
    ServedHistory()
    {
        // The answer is registered before the request, so the server can reply as soon as the line
        // arrives.
        s.server.answer(u"History Alpha"_s, kHistory);
        w = s.client.mod.showTool<frmHistory>();
        listed = QTest::qWaitFor([this] { return !w->tmrHist->isActive(); });
        w->txtPlayer->setText(u"Alpha"_s);
        QTest::mouseClick(w->cmdHistory, Qt::LeftButton);
        // listed stays true only if the timer stopped and both kHistory rows arrived with the
        // listing finished.
        listed = listed && QTest::qWaitFor([this] {
                     return w->lvwHistory->topLevelItemCount() == 2
                            && !s.client.mod.awaiting(ReplyKind::GameList);
                 });
        // Cleared so each test sees only the lines it makes the client send.
        s.server.clearReceived();
    }
    // The server answers "smoves" for the game with its move list.
    void serveGame(const QString &command)
    {
        movelistlines::Game game;
        game.result = u"{GuestBBBB resigns} 1-0"_s;
        // The untitled move list, followed by the prompt, answers command whenever the client
        // sends it.
        s.server.answer(command,
                        movelistlines::untitledListing(game, kOpening).toLatin1() + "fics% ");
    }

    ServerSession s;
    QPointer<frmHistory> w;
    // False until the constructor's waits succeed, so a failed setup shows in QVERIFY(h.listed).
    bool listed = false;
};

} // namespace

void TestGameLists::realListingsFillTheirLayouts_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("reply"); // empty: the real data is missing
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("firstRow");
    // The width is given in twips and divided by 15 to get pixels: 1590 gives 106, 750 gives 50
    // and 1140 gives 76.
    QTest::addColumn<int>("sixthWidth"); // the sixth column's width in twips
    // Ten entries of one real history and the two of another after them: twelve entries.
    QByteArray twelve = realListing(u"History for TibetianTick:"_s);
    const QByteArray more = realListing(u"History for Guffster:"_s);
    // TibetianTick's ten entries, followed by Guffster's from "76: " on, make twelve; if either
    // listing is missing the row gets empty data and the test skips.
    twelve =
        twelve.isEmpty() || more.isEmpty() ? QByteArray() : twelve + more.mid(more.indexOf("76: "));
    // Of the twelve entries, the table shows ten rows.
    QTest::newRow("history: twelve entries give ten rows")
        << 0 << twelve << 10 << u"History for TibetianTick"_s
        << QStringList{u"#"_s,        u"R"_s,    u"Rat"_s, u"C"_s,   u"vs"_s,
                       u"Opponent"_s, u"Type"_s, u"ECO"_s, u"End"_s, u"Date"_s}
        << QStringList{u"65"_s,        u"+"_s,
                       u"1677"_s,      u"B"_s,
                       u"1595"_s,      u"SacredVision "_s,
                       u"sr 30  30"_s, u"B07"_s,
                       u"Res"_s,       u"Sat Aug 16, 19:15 03"_s}
        << 1590;
    QTest::newRow("stored") << 2 << realListing(u"Stored games for FlixxG:"_s) << 1
                            << u"Stored games for FlixxG"_s
                            << QStringList{u"#"_s,   u"C"_s, u"Opponent"_s, u"On"_s,   u"Type"_s,
                                           u"Str"_s, u"M"_s, u"ECO"_s,      u"Date"_s, QString()}
                            << QStringList{u" 1"_s,   u"W"_s,         u"Schoon       "_s,
                                           u"  Y"_s,  u"su 15   0"_s, u"39-39"_s,
                                           u"B5  "_s, u"D00"_s,       u"Fri Oct  2, 09:49 20"_s,
                                           QString()}
                            << 750;
    // No journal listing was ever captured; this one is laid out as the server's.
    QTest::newRow("journal, hand-written")
        << 1
        << QByteArray(
               "\n\rJournal for Alpha:\n\r"
               "    White         Rating  Black         Rating  Type         ECO End Result\n\r"
               "%01: Alpha         1500    Bravo         1600    [ br  5   0] B01 Agr 1/2-1/2\n\r")
        << 1 << u"Journal for Alpha"_s
        << QStringList{u"#"_s,    u"White"_s, u"Rat"_s, u"Black"_s,  u"Rat"_s,
                       u"Type"_s, u"ECO"_s,   u"End"_s, u"Result"_s, QString()}
        << QStringList{u"A"_s,         u"Alpha        "_s, u"1500"_s, u"Bravo        "_s, u"1600"_s,
                       u"br  5   0"_s, u"B01"_s,           u"Agr"_s,  u"1/2-1/2"_s,       QString()}
        << 1140;
}

void TestGameLists::realListingsFillTheirLayouts()
{
    QFETCH(int, kind);
    QFETCH(QByteArray, reply);
    QFETCH(int, rows);
    QFETCH(QString, caption);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, firstRow);
    QFETCH(int, sixthWidth);
    if (reply.isEmpty())
        QSKIP("needs ../shared/realdata/fics-samples/history-journal-stored.txt");
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    // The reply is framed the way the server frames it: a leading "\n\r" and the prompt at the
    // end.
    frmHistory *w = listed(c, socket, kind, "\n\r" + reply + "fics% ");
    QVERIFY(w);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), rows);
    QCOMPARE(w->windowTitle(), caption);
    // The player box takes the last word of the title: "History for TibetianTick" gives
    // "TibetianTick".
    QCOMPARE(w->txtPlayer->text(), caption.section(u' ', -1));
    const QTreeWidgetItem *first = w->lvwHistory->topLevelItem(0);
    // Layouts with fewer than ten columns leave an empty header and empty cells in the rest.
    for (int col = 0; col < 10; ++col) {
        QCOMPARE(w->lvwHistory->headerItem()->text(col), headers.at(col));
        QCOMPARE(first->text(col), firstRow.at(col));
    }
    QCOMPARE(w->lvwHistory->header()->sectionSize(5), sixthWidth / 15);
    // The Add-to-journal item shows only for a history and Remove only for a journal.
    QCOMPARE(w->mnuAddJourn->isVisible(), kind == 0);
    QCOMPARE(w->mnuRemove->isVisible(), kind == 1);
    QVERIFY(messagesShown(c).isEmpty());
}

void TestGameLists::emptyListingShowsMessage()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    // A journal was asked for (kind 1). The message names the journal, as the request did,
    // although the server's words say history, and the table still switches to the journal layout
    // ("White" in column 1).
    frmHistory *w = listed(c, socket, 1, "\n\rAlpha has no history games.\n\rfics% ");
    QVERIFY(w);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), 0);
    QCOMPARE(messagesShown(c), QStringList{u"Alpha has no games in the journal."_s});
    QCOMPARE(w->lvwHistory->headerItem()->text(1), u"White"_s);
}

void TestGameLists::secondListingNamesItsPlayer_data()
{
    QTest::addColumn<QByteArray>("reply"); // the server's answer to "Journal Bravo"
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    QTest::newRow("no games") << QByteArray("\n\rBravo has no journal games.\n\rfics% ")
                              << u"Bravo has no games in the journal."_s << 0;
    QTest::newRow("no such player")
        << QByteArray("\n\rThere is no player matching the name Bravo.\n\rfics% ")
        << u"There is no player matching the name Bravo."_s << 0;
    QTest::newRow("a full listing")
        << QByteArray("\n\rJournal for Bravo:\n\r"
                      "%01: Bravo         1500    Alpha         1600    [ br  5   0] B01 Agr "
                      "1/2-1/2\n\rfics% ")
        << QString() << 1;
}

void TestGameLists::secondListingNamesItsPlayer()
{
    QFETCH(QByteArray, reply);
    QFETCH(QString, message);
    QFETCH(int, rows);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, kHistory);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"History for Alpha"_s);
    w->txtPlayer->setText(u"Bravo"_s);
    QTest::mouseClick(w->cmdJournal, Qt::LeftButton);
    QCOMPARE(socket.sent, QStringList{u"Journal Bravo"_s});
    socket.serverSends(reply);
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::GameList));
    QCOMPARE(w->txtPlayer->text(), u"Bravo"_s);
    QCOMPARE(w->windowTitle(), u"Journal for Bravo"_s);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), rows);
    QCOMPARE(messagesShown(c), message.isEmpty() ? QStringList{} : QStringList{message});
    if (rows > 0) {
        w->lvwHistory->topLevelItem(0)->setSelected(true);
        // takeSelection is true only while a row is selected, and the row menu acts on that row.
        QVERIFY(w->takeSelection());
        menuItem(*w, u"Examine"_s)->trigger();
        // A journal entry is examined by the slot letter in its first column: "%01" is shown as
        // "A".
        QCOMPARE(socket.sent.last(), u"ex Bravo A"_s);
    }
    // The next request goes for the player shown.
    QTest::mouseClick(w->cmdHistory, Qt::LeftButton);
    QCOMPARE(socket.sent.last(), u"History Bravo"_s);
    QCOMPARE(w->windowTitle(), u"History for Bravo"_s);
}

void TestGameLists::rowCommands_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sent");
    // Examine trims " 5" to "5", while Move List and the journal slot keep the blank and send two.
    // Stored rows name the opponent, and Save PGN sends a single blank.
    QTest::newRow("examine trims the number") << 0 << 0 << u"Examine"_s << u"ex Alpha 5"_s;
    QTest::newRow("move list keeps the blank") << 0 << 0 << u"Move List"_s << u"smoves Alpha  5"_s;
    QTest::newRow("mail") << 0 << 1 << u"Mail Stored"_s << u"Mailstored Alpha 12"_s;
    QTest::newRow("journal slot C") << 0 << 0 << u"C"_s << u"jsave C Alpha  5"_s;
    QTest::newRow("stored examine by opponent") << 2 << 0 << u"Examine"_s << u"ex Alpha Kilo"_s;
    QTest::newRow("stored review by opponent") << 2 << 0 << u"Review"_s << u"smoves Alpha Kilo"_s;
    QTest::newRow("stored mail") << 2 << 0 << u"Mail Stored"_s << u"Mailstored Alpha Kilo"_s;
    QTest::newRow("save PGN: one blank before a one-digit number")
        << 0 << 0 << u"Save PGN"_s << u"smoves Alpha 5"_s;
    QTest::newRow("save PGN: a two-digit number")
        << 0 << 1 << u"Save PGN"_s << u"smoves Alpha 12"_s;
    QTest::newRow("stored save PGN by opponent")
        << 2 << 0 << u"Save PGN"_s << u"smoves Alpha Kilo"_s;
}

void TestGameLists::rowCommands()
{
    QFETCH(int, kind);
    QFETCH(int, row);
    QFETCH(QString, item);
    QFETCH(QString, sent);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, kind, kind == 2 ? kStored : kHistory);
    QVERIFY(w);
    QVERIFY(w->lvwHistory->topLevelItem(row));
    w->lvwHistory->topLevelItem(row)->setSelected(true);
    QVERIFY(w->takeSelection());
    // Only Save PGN asks for a file; for the other items the queued answer is left unused.
    c.fx.dialogs.fileAnswers = {m_dir.filePath(u"saved.pgn"_s)}; // for Save PGN
    QAction *action = menuItem(*w, item);
    QVERIFY(action);
    action->trigger();
    QCOMPARE(socket.sent, QStringList{sent});
}

void TestGameLists::noSelectionDoesNothing()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, kHistory);
    QVERIFY(w);
    QVERIFY(!w->takeSelection());
    // The signal is emitted as a right-click would emit it; with nothing selected the menu stays
    // hidden.
    emit w->lvwHistory->customContextMenuRequested(QPoint(5, 5));
    QVERIFY(!w->mnuGame->isVisible());
    QVERIFY(socket.sent.isEmpty());
}

void TestGameLists::removeAsksFirst()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmHistory *w = listed(c, socket, 0, kHistory);
    QVERIFY(w);
    w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(w->takeSelection());
    // The answers are handed out in order: the first Remove gets No and sends nothing, the second
    // gets Yes and sends "jkill 12", row 1 being game 12.
    c.fx.dialogs.questionAnswers = {platform::Dialogs::Answer::No, platform::Dialogs::Answer::Yes};
    w->mnuRemove_Click();
    QVERIFY(socket.sent.isEmpty());
    w->mnuRemove_Click();
    QCOMPARE(socket.sent, QStringList{u"jkill 12"_s});
    QCOMPARE(c.fx.dialogs.prompts.value(0),
             u"Are you sure you want to permenantly remove game 12?"_s);

    // Save PGN: the fetched game goes to the chosen file; cancelled sends nothing.
    socket.sent.clear();
    // An empty file answer is a cancelled dialog, so nothing is fetched.
    c.fx.dialogs.fileAnswers = {QString()};
    w->mnuSavePGN_Click();
    QVERIFY(socket.sent.isEmpty());
    const QString pgn = m_dir.filePath(u"g.pgn"_s);
    c.fx.dialogs.fileAnswers = {pgn};
    w->mnuSavePGN_Click();
    QCOMPARE(socket.sent, QStringList{u"smoves Alpha 12"_s});
    QCOMPARE(c.mod.gMovesTarget, MovesTarget::saveTo(pgn));
}

void TestGameLists::reviewOpensTheFetchedGameOnAFreeBoard_data()
{
    QTest::addColumn<bool>("doubleClick");
    QTest::newRow("the Review item") << false;
    QTest::newRow("a double-click on the row") << true;
}

void TestGameLists::reviewOpensTheFetchedGameOnAFreeBoard()
{
    QFETCH(bool, doubleClick);
    ServedHistory h;
    QVERIFY(h.listed);
    // The board the main window opened at its start is free.
    modChess &mod = h.s.client.mod;
    // The board the main window opened at its start is used if there is one; otherwise one is
    // made.
    frmChessBoard *idle =
        mod.firstWindow<frmChessBoard>() ? mod.firstWindow<frmChessBoard>() : mod.zNewBoard();
    const qsizetype boards = mod.windowsOf<frmChessBoard>().size();
    // Review keeps the padded number, like Move List, so the server is asked "smoves Alpha  5".
    h.serveGame(u"smoves Alpha  5"_s);
    if (doubleClick) {
        const QRect row = h.w->lvwHistory->visualItemRect(h.w->lvwHistory->topLevelItem(0));
        // The press of the first click, then the second click as the platform reports it.
        QTest::mouseClick(h.w->lvwHistory->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(h.w->lvwHistory->viewport(), Qt::LeftButton, {}, row.center());
    } else {
        h.w->lvwHistory->topLevelItem(0)->setSelected(true);
        QVERIFY(h.w->takeSelection());
        menuItem(*h.w, u"Review"_s)->trigger();
    }
    // reviewMode turns on only after the move list has arrived, hence QTRY.
    QTRY_VERIFY(idle->reviewMode);
    QCOMPARE(h.s.server.received(), QStringList{u"smoves Alpha  5"_s});
    // The fetched game goes to the free board rather than to a new one.
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), boards); // the free board took it
    QCOMPARE(idle->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Reviewing"_s);
    QCOMPARE(idle->grdMoves->text(3, 1), u"Bb5"_s);
}

void TestGameLists::savePgnAppendsTheFetchedGame()
{
    ServedHistory h;
    QVERIFY(h.listed);
    const QString file = m_dir.filePath(u"kept.pgn"_s);
    // Text already in the file has to stay at its start: a save appends.
    const QByteArray earlier = "[Event \"Earlier\"]\n\n1. d4 d5 *\n\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    h.s.client.fx.dialogs.fileAnswers = {file};
    const qsizetype boards = h.s.client.mod.windowsOf<frmChessBoard>().size();
    h.serveGame(u"smoves Alpha 12"_s);
    h.w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(h.w->takeSelection());
    menuItem(*h.w, u"Save PGN"_s)->trigger();
    // The console confirmation marks the end of the save.
    QTRY_VERIFY(h.s.client.console().contains(u"Game was saved to "_s + file));
    QCOMPARE(h.s.server.received(), QStringList{u"smoves Alpha 12"_s});
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    QVERIFY(text.startsWith(earlier));
    const QByteArray added = text.mid(earlier.size());
    QVERIFY2(added.contains("[White \"GuestAAAA\"]"), added.constData());
    QVERIFY2(added.contains("1. e4 e5 2. Nf3 Nc6 3. Bb5"), added.constData());
    // Saved, not shown.
    QCOMPARE(h.s.client.mod.windowsOf<frmChessBoard>().size(), boards);
    for (const frmChessBoard *b : h.s.client.mod.windowsOf<frmChessBoard>())
        QVERIFY(!b->reviewMode);
}

// Save PGN that the server leaves unanswered until the reply timer gives up: the console says
// the game was not saved, and the list that comes late is shown there whole, not written.
void TestGameLists::unansweredSaveIsSaidAndItsLateListShown()
{
    ServedHistory h;
    QVERIFY(h.listed);
    modChess &mod = h.s.client.mod;
    // No answer is registered for "smoves Alpha 12", so the shortened 200 ms timeout lets the
    // client give up quickly.
    mod.timings.replyTimeoutMs = 200;
    const QString file = m_dir.filePath(u"late.pgn"_s);
    h.s.client.fx.dialogs.fileAnswers = {file};
    h.w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(h.w->takeSelection());
    menuItem(*h.w, u"Save PGN"_s)->trigger();
    QVERIFY(h.s.server.waitForLine(u"smoves Alpha 12"_s));
    const QString said =
        u"Game was not saved to "_s + file + u": no reply came to \"smoves Alpha 12\"."_s;
    QTRY_VERIFY2(h.s.client.console().contains(said), qPrintable(h.s.client.console()));
    // Giving up removes the request, so nothing is waiting for the late list.
    QVERIFY(mod.requests.isEmpty());

    movelistlines::Game game;
    game.number = 12;
    game.result = u"{GuestBBBB resigns} 1-0"_s;
    // The list comes only after the client has given up, this time with its "Movelist for game
    // 12:" title.
    h.s.send(movelistlines::listing(game, kOpening));
    QTRY_VERIFY(h.s.client.console().contains(u"Movelist for game 12:"_s));
    QTRY_VERIFY(h.s.client.console().contains(u"{GuestBBBB resigns} 1-0"_s));
    QVERIFY(h.s.client.console().contains(u"  3.  Bb5"_s));
    // The late list is shown whole in the console, and the file is never created.
    QVERIFY(!QFile::exists(file));
    QVERIFY(!h.s.client.console().contains(u"Game was saved"_s));
}

// Save PGN with the player's name mistyped: the server refuses it. The file keeps what it held,
// the console says why, and the review asked for next shows on a board, not in that file.
void TestGameLists::refusedSaveWritesNothingAndTheReviewShows()
{
    ServedHistory h;
    QVERIFY(h.listed);
    modChess &mod = h.s.client.mod;
    const QString file = m_dir.filePath(u"refused.pgn"_s);
    const QByteArray earlier = "[Event \"Earlier\"]\n\n1. d4 d5 *\n\n";
    {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    const QString refusal = u"There is no player matching the name Alpah."_s;
    // The misspelled player gets the server's refusal instead of a move list.
    h.s.server.answer(u"smoves Alpah 12"_s, "\n\r" + refusal.toLatin1() + "\n\rfics% ");
    h.w->txtPlayer->setText(u"Alpah"_s);
    h.w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(h.w->takeSelection());
    h.s.client.fx.dialogs.fileAnswers = {file};
    menuItem(*h.w, u"Save PGN"_s)->trigger();
    QTRY_VERIFY(h.s.client.console().contains(refusal));
    // The console message joins the file name and the server's own words.
    QVERIFY(h.s.client.console().contains(u"Game was not saved to "_s + file + u": "_s + refusal));

    frmChessBoard *board =
        mod.firstWindow<frmChessBoard>() ? mod.firstWindow<frmChessBoard>() : mod.zNewBoard();
    h.w->txtPlayer->setText(u"Alpha"_s);
    h.serveGame(u"smoves Alpha 12"_s);
    // The row taken before is still selected, so Review asks for game 12 under the corrected name.
    menuItem(*h.w, u"Review"_s)->trigger();
    QTRY_VERIFY(board->reviewMode);
    QCOMPARE(board->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Reviewing"_s);
    QCOMPARE(board->grdMoves->text(3, 1), u"Bb5"_s);
    // Once no moves reply is pending, every reply has been handled and the file can be checked.
    QTRY_VERIFY(!mod.awaiting(ReplyKind::Moves));
    QCOMPARE(h.s.server.received(), (QStringList{u"smoves Alpah 12"_s, u"smoves Alpha 12"_s}));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file holds exactly what it held before, byte for byte.
    QCOMPARE(f.readAll(), earlier);
    QVERIFY(!h.s.client.console().contains(u"Game was saved"_s));
}

// "Move List" shows a game's list in the console; a Save PGN asked for right after it saves its
// own game, not the one the console shows.
void TestGameLists::moveListShownThenSavePgnSavesItsOwnGame()
{
    ServedHistory h;
    QVERIFY(h.listed);
    QVERIFY(h.s.startSession());
    // Cleared after startSession so only the two smoves requests are counted.
    h.s.server.clearReceived();
    movelistlines::Game shown;
    shown.white = u"Shown"_s;
    // Row 0's game is a different one, with White "Shown" and other moves, so it can be told apart
    // in the file.
    h.s.server.answer(u"smoves Alpha  5"_s,
                      movelistlines::untitledListing(shown, {u"d4"_s, u"d5"_s, u"c4"_s}).toLatin1()
                          + "fics% ");
    h.serveGame(u"smoves Alpha 12"_s);
    const QString file = m_dir.filePath(u"own.pgn"_s);
    h.s.client.fx.dialogs.fileAnswers = {file};
    h.w->lvwHistory->topLevelItem(0)->setSelected(true);
    QVERIFY(h.w->takeSelection());
    menuItem(*h.w, u"Move List"_s)->trigger();
    // Row 0 is deselected first so that takeSelection takes game 12 alone.
    h.w->lvwHistory->topLevelItem(0)->setSelected(false);
    h.w->lvwHistory->topLevelItem(1)->setSelected(true);
    QVERIFY(h.w->takeSelection());
    menuItem(*h.w, u"Save PGN"_s)->trigger();
    QTRY_VERIFY(h.s.client.console().contains(u"Game was saved to "_s + file));
    QCOMPARE(h.s.server.received(), (QStringList{u"smoves Alpha  5"_s, u"smoves Alpha 12"_s}));
    QVERIFY(h.s.client.console().contains(u"Shown"_s));
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray saved = f.readAll();
    QVERIFY2(saved.contains("1. e4 e5 2. Nf3 Nc6 3. Bb5"), saved.constData());
    // The file holds game 12's moves and nothing of the game shown just before.
    QVERIFY2(!saved.contains("Shown"), saved.constData());
}

void TestGameLists::requestWaitsForAPendingReply_data()
{
    QTest::addColumn<bool>("helpEnds");
    QTest::addColumn<int>("limitMs"); // the wait's limit, shortened from 4 s
    QTest::newRow("sent when the help page ends") << true << 3000;
    QTest::newRow("given up while the help page never ends") << false << 300;
}

void TestGameLists::requestWaitsForAPendingReply()
{
    QFETCH(bool, helpEnds);
    QFETCH(int, limitMs);
    ServerSession s;
    modChess &mod = s.client.mod;
    frmHistory *w = mod.showTool<frmHistory>();
    QTRY_VERIFY(!w->tmrHist->isActive());
    w->txtPlayer->setText(u"Alpha"_s);
    // replySlotMs limits how long a new request waits for a pending reply.
    mod.timings.replySlotMs = limitMs;
    Request help;
    help.kind = ReplyKind::Help;
    help.command = u"help mate"_s;
    // A help request is registered and the main window put in its Help state, so a reply is
    // outstanding when the journal is asked for.
    mod.requests.sent(help);
    s.client.window->zSetstate(ReplyKind::Help);
    QStringList beforeTheEnd{u"<not yet>"_s};
    if (helpEnds) {
        // The help page ends while the request waits.
        QTimer::singleShot(0, w, [&s, &beforeTheEnd] {
            beforeTheEnd = s.server.received();
            s.send(u"\n\rmate\n\rA help page.\n\r"_s);
        });
    }
    // The click returns only after the journal request has been sent or given up.
    QTest::mouseClick(w->cmdJournal, Qt::LeftButton); // returns once sent or given up
    // A line sent now reaches the server after anything the request sent.
    mod.zSendMsg(u"date"_s);
    QVERIFY(s.server.waitForLine(u"date"_s));
    if (helpEnds) {
        QCOMPARE(beforeTheEnd, QStringList{});
        // The journal request went out only after the help page ended, and now waits for its
        // listing.
        QCOMPARE(s.server.received(), (QStringList{u"Journal Alpha"_s, u"date"_s}));
        QVERIFY(mod.awaiting(ReplyKind::GameList));
    } else {
        // Given up: "Journal Alpha" is never sent and nothing is awaited.
        QCOMPARE(s.server.received(), QStringList{u"date"_s});
        QVERIFY(!mod.awaiting(ReplyKind::GameList));
        // The table waits empty in the new layout.
        QCOMPARE(w->lvwHistory->topLevelItemCount(), 0);
        // Even unsent, the table has switched to the journal layout and waits empty.
        QCOMPARE(w->lvwHistory->headerItem()->text(1), u"White"_s);
    }
}

void TestGameLists::typedHistoryOpensAndRequests()
{
    ServerSession s;
    s.client.window->txtSend->setText(u"hi bob"_s);
    // The client handles "hi bob" itself: it opens the window and asks for Bob's history instead
    // of sending the typed line.
    QTest::keyClick(s.client.window->txtSend, Qt::Key_Return);
    QVERIFY(s.server.waitForLine(u"History bob"_s));
    frmHistory *w = s.client.mod.firstWindow<frmHistory>();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), u"History for bob"_s);
    QCOMPARE(w->txtPlayer->text(), u"bob"_s);
    QVERIFY(s.client.mod.gPendingTopic.isEmpty());
    QCOMPARE(s.server.received(), QStringList{u"History bob"_s}); // "hi bob" itself is not sent
}

void TestGameLists::noListingInTheServersWords_data()
{
    QTest::addColumn<int>("kind"); // 0: "hi" and the player typed, 2: the Stored button
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("reply"); // the server's line; empty: the real data is missing
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("inConsole"); // the reply's line is in the console
    QTest::newRow("no such player: its words, in the window and the console")
        << 0 << u"zzz"_s << u"There is no player matching the name zzz."_s
        << u"There is no player matching the name zzz."_s << true;
    // The server finds the player for every command the same way.
    const QString realNoPlayer =
        realdata::ficsLine(u"finger-notes.txt"_s, u"There is no player matching the name"_s);
    // The player is the last word of the real line without its period, for instance "name zzz."
    // gives "zzz".
    QTest::newRow("no such player, real words")
        << 0 << realNoPlayer.section(u' ', -1).remove(u'.') << realNoPlayer << realNoPlayer << true;
    // For "no games" the window uses its own words, different from the server's, and the server's
    // line stays out of the console.
    QTest::newRow("no games: the window says so in its own words")
        << 0 << u"zzz"_s << u"zzz has no history games."_s << u"zzz has played no games."_s
        << false;
    QTest::newRow("no stored games, real words: the window's own words")
        << 2 << u"tester"_s
        << realdata::ficsLine(u"history-journal-stored.txt"_s, u"tester has no adjourned"_s)
        << u"tester has no stored games."_s << false;
}

// The server answers without a listing: a player who has none of the games asked for gets the
// window's empty-list text; any other answer (no such player) is shown as the server said it.
void TestGameLists::noListingInTheServersWords()
{
    QFETCH(int, kind);
    QFETCH(QString, player);
    QFETCH(QString, reply);
    QFETCH(QString, message);
    QFETCH(bool, inConsole);
    if (reply.isEmpty())
        QSKIP(qPrintable(u"real data not found: "_s + realdata::dir()));
    ServerSession s;
    ClientFixture &c = s.client;
    const QString command = (kind == 2 ? u"Stored "_s : u"History "_s) + player;
    // Registered before the request so the server answers as soon as the command arrives.
    s.server.answer(command, reply.toLatin1() + "\n\rfics% ");
    // Stored is asked for with the window's button; the other rows type "hi" and the player in the
    // command line.
    if (kind == 2) {
        frmHistory *w = c.mod.showTool<frmHistory>();
        QTRY_VERIFY(!w->tmrHist->isActive());
        w->txtPlayer->setText(player);
        QTest::mouseClick(w->cmdStored, Qt::LeftButton);
    } else {
        c.window->txtSend->setText(u"hi "_s + player);
        QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    }
    QVERIFY(s.server.waitForLine(command));
    // The message box waits until the reply has been handled, hence QTRY.
    QTRY_COMPARE(c.fx.dialogs.messages, QStringList{message});
    QVERIFY(!c.mod.awaiting(ReplyKind::GameList));
    frmHistory *w = c.mod.firstWindow<frmHistory>();
    QVERIFY(w);
    QCOMPARE(w->lvwHistory->topLevelItemCount(), 0);
    QCOMPARE(w->txtPlayer->text(), player);
    // Only a "no such player" reply also reaches the console.
    QCOMPARE(c.console().contains(reply), inConsole);
    // What the server says next reaches the console as before.
    s.send(u"\n\rBravo tells you: hello\n\r"_s);
    QTRY_VERIFY(c.console().contains(u"Bravo tells you: hello"_s));
    // Later server text still reaches the console, and the reply is not repeated there: it appears
    // once, or not at all.
    QCOMPARE(c.console().count(reply), inConsole ? 1 : 0);
}

QTEST_MAIN(TestGameLists)
#include "tst_gamelists.moc"
