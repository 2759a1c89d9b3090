#include <functional>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include "board/frmchessboard.h"
#include "session/logic/awaitedreply.h"
#include "tests/support/boardlines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"
#include "tools/frmchesshelp.h"
#include "tools/pacedsender.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// The variables editor, the notes editor and the help panel against the fake and the scripted
// server.
class TestServerForms : public QObject
{
    Q_OBJECT
private slots:
    void variablesSendOnlyWhatChanged();
    void variablesRefuseWhatIsNoNumber();
    void variablesUnfilledSendOnlyWhatIsTouched_data();
    void variablesUnfilledSendOnlyWhatIsTouched();
    void variablesListingWithoutPromptLine();
    void formCurrentAndCancel_data();
    void formCurrentAndCancel();
    void notesMarksAndWhatTheyShow();
    void notesSendOnlyTheMarkedNotes_data();
    void notesSendOnlyTheMarkedNotes();
    void notesUsableWhenNoReplyComes_data();
    void notesUsableWhenNoReplyComes();
    void notesReadWhileANewGameStarts();
    void helpPagesAppendAtTheEnd();
    void helpTopicAskedWhileAPageArrives();
    void helpLinesShownWhole_data();
    void helpLinesShownWhole();
};

void TestServerForms::variablesSendOnlyWhatChanged()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    QTRY_COMPARE(socket.sent, QStringList{u"Vars"_s});
    socket.serverSends("Variable settings of Alpha:\n\r\n\r"
                       "time=2       private=0     shout=1       pin=0\n\r"
                       "inc=12       jprivate=1    cshout=0      ropen=1\n\r"
                       "open=0       rated=1\n\r"
                       "\n\rPrompt: pr%\n\rfics% ");
    QTRY_COMPARE(vars->txtVar[0]->text(), u"2"_s);
    QCOMPARE(vars->txtVar[1]->text(), u"12"_s);
    QVERIFY(!vars->chkVar[1]->isChecked()); // Open, not ROpen's 1
    QVERIFY(vars->chkVar[16]->isChecked()); // Shout, not CShout's 0
    QCOMPARE(vars->txtPrompt->text(), u"pr%"_s);
    QVERIFY(!c.console().contains(u"jprivate"_s));
    // The prompt the listing ended with has been learned before the user changes it.
    QTRY_VERIFY(!c.window->tmrPrompt->isActive());

    vars->txtVar[0]->setText(u"05"_s);
    QVERIFY(vars->isMarked(vars->lblVar[0]));
    vars->chkVar[16]->setChecked(false);
    QVERIFY(vars->isMarked(vars->chkVar[16]));
    vars->chkVar[0]->setChecked(false); // ticked off and on again: no mark
    vars->chkVar[0]->setChecked(true);
    QVERIFY(!vars->isMarked(vars->chkVar[0]));
    vars->txtPrompt->setText(u"abc"_s);
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QTRY_COMPARE(socket.sent,
                 (QStringList{u"Vars"_s, u"Set Time 5"_s, u"Set Shout 0"_s, u"Set Prompt abc"_s}));
    QCOMPARE(c.mod.gPrompt, u"abc "_s);
    QTRY_VERIFY(!c.mod.firstWindow<frmICSVars>());
}

void TestServerForms::variablesRefuseWhatIsNoNumber()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    QTRY_COMPARE(socket.sent, QStringList{u"Vars"_s});
    vars->txtVar[0]->setText(u"5x"_s);
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QCOMPARE(socket.sent, QStringList{u"Vars"_s});
    QVERIFY(c.mod.firstWindow<frmICSVars>());
    QVERIFY(!c.fx.dialogs.messages.isEmpty());
    // Disconnected: the edit stays in the window, with a message.
    vars->txtVar[0]->setText(u"7"_s);
    socket.serverCloses();
    QTRY_VERIFY(!c.mod.isConnected());
    const auto before = c.fx.dialogs.messages.size();
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QCOMPARE(c.fx.dialogs.messages.size(), before + 1);
    QVERIFY(c.mod.firstWindow<frmICSVars>());
    QCOMPARE(vars->txtVar[0]->text(), u"7"_s);
}

namespace {

const char kVarsListing[] = "Variable settings of Alpha:\n\r\n\r"
                            "time=2       private=0     shout=1       pin=0\n\r"
                            "inc=12       jprivate=1    cshout=0      ropen=1\n\r"
                            "open=0       rated=1\n\r";

// Opens the variables editor, which asks for the listing; the server answers with it and end.
// nullptr when the window was not filled.
frmICSVars *varsListed(ClientFixture &c, fakes::Socket &socket, const QByteArray &end)
{
    c.mod.gPrompt = u"fics% "_s;
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    if (!QTest::qWaitFor([&] { return socket.sent == QStringList{u"Vars"_s}; }))
        return nullptr;
    socket.serverSends(QByteArray(kVarsListing) + end);
    return QTest::qWaitFor([vars] { return vars->txtVar[1]->text() == u"12"_s; }) ? vars : nullptr;
}

} // namespace

void TestServerForms::variablesUnfilledSendOnlyWhatIsTouched_data()
{
    // What the user does, in order: "time=7" types 7 into the Time box ("time=" empties it),
    // "shout" ticks Shout, "prompt=pr%" types into the prompt box.
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("nothing touched: nothing sent") << QStringList{} << QStringList{};
    QTest::newRow("Time typed: Time alone")
        << QStringList{u"time=7"_s} << QStringList{u"Set Time 7"_s};
    QTest::newRow("Time typed, then erased: nothing sent")
        << QStringList{u"time=7"_s, u"time="_s} << QStringList{};
    // The values the earlier opening read: the window showed otherwise, so they are sent.
    QTest::newRow("Shout ticked as it was read: Shout alone")
        << QStringList{u"shout"_s} << QStringList{u"Set Shout 1"_s};
    QTest::newRow("prompt typed as it was read: prompt alone")
        << QStringList{u"prompt=pr%"_s} << QStringList{u"Set Prompt pr%"_s};
}

void TestServerForms::variablesUnfilledSendOnlyWhatIsTouched()
{
    // An earlier opening read the listing; this one's request gave up, so its fields were never
    // filled and show something else than the values read.
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmICSVars *vars = varsListed(c, socket, "Prompt: pr%\n\rfics% ");
    QVERIFY(vars);
    QVERIFY(vars->close());
    c.mod.timings.replySlotMs = 200;
    c.window->zSetstate(ReplyKind::Help); // a reply that never ends holds the request
    vars = c.mod.showTool<frmICSVars>();
    // The window's request runs once it is up: it waits for the held reply and gives up.
    QCoreApplication::processEvents();
    QCOMPARE(socket.sent, QStringList{u"Vars"_s});
    QCOMPARE(vars->txtVar[1]->text(), QString());
    QVERIFY(!vars->chkVar[16]->isChecked());
    QFETCH(QStringList, edits);
    for (const QString &edit : edits) {
        if (edit == u"shout"_s) {
            vars->chkVar[16]->click();
            continue;
        }
        QLineEdit *box = edit.startsWith(u"time"_s) ? vars->txtVar[0] : vars->txtPrompt;
        const QString text = edit.section(u'=', 1);
        if (text.isEmpty()) {
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(box, text);
        }
    }
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!c.mod.pacedSender().busy());
    QFETCH(QStringList, sent);
    QCOMPARE(socket.sent.mid(1), sent);
    QCOMPARE(c.fx.dialogs.messages, QStringList{}); // no field is named
    QVERIFY(!c.mod.firstWindow<frmICSVars>());
}

void TestServerForms::variablesListingWithoutPromptLine()
{
    // A server that leaves out the "Prompt:" line for the default prompt: the listing ends at
    // the prompt, fills the window at once and leaves nothing in the console.
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmICSVars *vars = varsListed(c, socket, "\n\rfics% ");
    QVERIFY(vars);
    QVERIFY(!c.mod.awaiting(ReplyKind::Vars));
    QVERIFY(vars->chkVar[0]->isChecked()); // Rated
    QCOMPARE(vars->txtPrompt->text(), QString());
    QVERIFY(!c.console().contains(u"jprivate"_s));
    // What the server says next reaches the console.
    socket.serverSends("Alpha tells you: hi\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"Alpha tells you: hi"_s));

    // Opened again, with the prompt after an earlier command ahead of the listing: the window
    // shows the new listing, not the one before.
    QVERIFY(vars->close());
    vars = c.mod.showTool<frmICSVars>();
    QTRY_COMPARE(socket.sent, (QStringList{u"Vars"_s, u"Vars"_s}));
    socket.serverSends("fics% ");
    socket.serverSends("\n\rVariable settings of Alpha:\n\r\n\rtime=9       inc=3\n\r\n\rfics% ");
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::Vars));
    QCOMPARE(vars->txtVar[0]->text(), u"9"_s);
    QVERIFY(!c.console().contains(u"time=9"_s));
}

void TestServerForms::formCurrentAndCancel_data()
{
    QTest::addColumn<bool>("variables"); // else the notes editor
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArray>("listing"); // lists 2 in the first field
    QTest::newRow("variables: Current shows the listing again, Cancel sends nothing")
        << true << u"Vars"_s
        << QByteArray("Variable settings of Alpha:\n\r\n\rtime=2       private=0\n\r"
                      "\n\rPrompt: pr%\n\rfics% ");
    QTest::newRow("notes: Current shows the listing again, Cancel sends nothing")
        << false << u"Fi"_s << QByteArray("Finger of Alpha:\n\r\n\r 1: 2\n\rfics% ");
}

// Both editors share their buttons: "Current" puts back what the server listed and clears the
// mark, "Cancel" closes the window with the change unsent.
void TestServerForms::formCurrentAndCancel()
{
    QFETCH(bool, variables);
    QFETCH(QString, request);
    QFETCH(QByteArray, listing);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    struct
    {
        QPointer<QWidget> window;
        QLineEdit *box = nullptr;
        QPushButton *current = nullptr;
        QPushButton *cancel = nullptr;
        std::function<bool()> marked;
    } form;
    if (variables) {
        auto *w = c.mod.showTool<frmICSVars>();
        form = {w, w->txtVar[0], w->cmdCurrent, w->cmdCancel, [w] {
                    return w->isMarked(w->lblVar[0]);
                }};
    } else {
        auto *w = c.mod.showTool<frmNotes>();
        form = {w, w->txtNote[0], w->cmdCurrent, w->cmdCancel, [w] {
                    return w->isMarked(0);
                }};
    }
    QTRY_COMPARE(socket.sent, QStringList{request});
    socket.serverSends(listing);
    QTRY_COMPARE(form.box->text(), u"2"_s);

    form.box->setText(u"7"_s);
    QVERIFY(form.marked());
    QTest::mouseClick(form.current, Qt::LeftButton);
    QCOMPARE(form.box->text(), u"2"_s);
    QVERIFY(!form.marked());

    form.box->setText(u"7"_s);
    QTest::mouseClick(form.cancel, Qt::LeftButton);
    QTRY_VERIFY(!form.window);
    QCOMPARE(socket.sent, QStringList{request});
}

void TestServerForms::notesMarksAndWhatTheyShow()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmNotes *notes = c.mod.showTool<frmNotes>();
    QTRY_COMPARE(socket.sent, QStringList{u"Fi"_s});
    QVERIFY(notes->txtNote[1]->isReadOnly()); // nothing to edit before the reply
    socket.serverSends("Finger of Alpha:\n\r\n\r 1: First note text\n\r 2: Hi\n\r"
                       "10: the last one\n\rfics% ");
    QTRY_COMPARE(notes->txtNote[0]->text(), u"First note text"_s);
    QCOMPARE(notes->txtNote[1]->text(), u"Hi"_s);
    QCOMPARE(notes->txtNote[9]->text(), u"the last one"_s);
    QCOMPARE(notes->txtNote[0]->cursorPosition(), 0); // a note shows its beginning
    QVERIFY(!notes->txtNote[1]->isReadOnly());
    notes->txtNote[1]->setText(u"Hello"_s);
    QVERIFY(notes->isMarked(1));
    notes->txtNote[0]->setText(u"changed"_s);
    notes->txtNote[0]->setText(u"First note text"_s); // typed back: no mark
    QVERIFY(!notes->isMarked(0));
    notes->txtNote[8]->setText(u"nine"_s);
    QTest::mouseClick(notes->cmdOK, Qt::LeftButton);
    QTRY_COMPARE(socket.sent, (QStringList{u"Fi"_s, u"Set 2 Hello"_s, u"Set 9 nine"_s}));
    QVERIFY(!c.mod.firstWindow<frmNotes>());

    // The server no longer has notes 2 and 10: the next opening shows them empty.
    socket.sent.clear();
    notes = c.mod.showTool<frmNotes>();
    QTRY_COMPARE(socket.sent, QStringList{u"Fi"_s});
    socket.serverSends("Finger of Alpha:\n\r\n\r 1: First note text\n\rfics% ");
    QTRY_VERIFY(!notes->txtNote[0]->isReadOnly());
    QCOMPARE(notes->txtNote[0]->text(), u"First note text"_s);
    QCOMPARE(notes->txtNote[1]->text(), QString());
    QCOMPARE(notes->txtNote[9]->text(), QString());
}

namespace {

// What a server holds after the "Set n text" lines, from notes 1 to 10 (empty: none). A
// firstFree server puts a note set where it has none into its first free place; a moveUp
// server moves the later notes up when one is cleared.
QStringList serverNotes(QStringList notes, const QStringList &sent, bool firstFree, bool moveUp)
{
    for (const QString &line : sent) {
        const int n = line.section(u' ', 1, 1).toInt();
        const QString text = line.section(u' ', 2);
        if (text.trimmed().isEmpty()) {
            notes[n - 1].clear();
            if (moveUp)
                notes.append(notes.takeAt(n - 1));
        } else if (!notes[n - 1].isEmpty() || !firstFree) {
            notes[n - 1] = text;
        } else {
            notes[notes.indexOf(QString())] = text;
        }
    }
    notes.removeAll(QString());
    notes.sort();
    return notes;
}

} // namespace

void TestServerForms::notesSendOnlyTheMarkedNotes_data()
{
    QTest::addColumn<int>("opening"); // 0 the reply was read, 1 the request gave up,
                                      // 2 the window opened while disconnected
    QTest::addColumn<QStringList>("edits"); // "n=text": box n is given text ("" empties it)
    QTest::addColumn<QStringList>("sent");
    const QStringList setOne{u"5=five"_s};
    // Typed highest first; the higher one lands in the first free place on some servers, where
    // the lower one would overwrite it if it came second.
    const QStringList setTwo{u"5=five"_s, u"4=four"_s};
    const QStringList clearOne{u"2="_s};
    const QStringList setAndClear{u"2="_s, u"5=five"_s, u"3="_s};
    const QStringList typeThenErase{u"2=x"_s, u"2="_s};
    const std::array<const char *, 3> openings{"reply read", "request given up", "disconnected"};
    for (int opening = 0; opening < 3; ++opening) {
        const bool read = opening == 0;
        QTest::addRow("%s, set one", openings[size_t(opening)])
            << opening << setOne << QStringList{u"Set 5 five"_s};
        QTest::addRow("%s, set two", openings[size_t(opening)])
            << opening << setTwo << QStringList{u"Set 4 four"_s, u"Set 5 five"_s};
        // Boxes never filled hold nothing to empty: nothing is marked, nothing sent.
        QTest::addRow("%s, clear one", openings[size_t(opening)])
            << opening << clearOne << (read ? QStringList{u"Set 2 "_s} : QStringList{});
        QTest::addRow("%s, set one and clear two", openings[size_t(opening)])
            << opening << setAndClear
            << (read ? QStringList{u"Set 5 five"_s, u"Set 3 "_s, u"Set 2 "_s}
                     : QStringList{u"Set 5 five"_s});
        // A box typed in and emptied again is back to what the window showed: empty when it
        // was never filled, whatever notes an earlier opening read.
        QTest::addRow("%s, type, then erase", openings[size_t(opening)])
            << opening << typeThenErase << (read ? QStringList{u"Set 2 "_s} : QStringList{});
    }
}

void TestServerForms::notesSendOnlyTheMarkedNotes()
{
    QFETCH(int, opening);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, sent);
    ClientFixture c;
    c.mod.gPrompt = u"fics% "_s;
    fakes::Socket *socket = &c.connectFake();
    // Every opening follows one that read the server's three notes.
    const QByteArray reply = " 1: First\n\r 2: Second\n\r 3: Third\n\rfics% ";
    frmNotes *notes = c.mod.showTool<frmNotes>();
    QTRY_COMPARE(socket->sent, QStringList{u"Fi"_s});
    socket->serverSends(reply);
    QTRY_COMPARE(notes->txtNote[2]->text(), u"Third"_s);
    QVERIFY(notes->close());
    if (opening == 1) {
        c.mod.timings.replySlotMs = 200;
        c.window->zSetstate(ReplyKind::Help); // a reply that never ends holds the request
    } else if (opening == 2) {
        socket->serverCloses();
        QTRY_VERIFY(!c.mod.isConnected());
    }
    notes = c.mod.showTool<frmNotes>();
    if (opening == 0) {
        QTRY_COMPARE(socket->sent, (QStringList{u"Fi"_s, u"Fi"_s}));
        socket->serverSends(reply);
    }
    QTRY_VERIFY(!notes->txtNote[0]->isReadOnly());
    if (opening == 2) {
        socket = &c.connectFake();
        QTRY_VERIFY(c.mod.isConnected());
    }
    const qsizetype before = socket->sent.size();
    for (const QString &edit : edits) {
        QLineEdit *box = notes->txtNote[size_t(edit.section(u'=', 0, 0).toInt() - 1)];
        box->selectAll();
        const QString text = edit.section(u'=', 1);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        else
            QTest::keyClicks(box, text);
    }
    QTest::mouseClick(notes->cmdOK, Qt::LeftButton);
    QTRY_VERIFY(!c.mod.pacedSender().busy());
    QCOMPARE(socket->sent.mid(before), sent);
    QVERIFY(!c.mod.firstWindow<frmNotes>());

    // Whichever way the server files notes, every text is kept: the notes it had, with each
    // marked box's change.
    QStringList kept{u"First"_s, u"Second"_s, u"Third"_s};
    kept.resize(10);
    QStringList wanted = kept;
    for (const QString &line : sent)
        wanted[line.section(u' ', 1, 1).toInt() - 1] = line.section(u' ', 2);
    wanted.removeAll(QString());
    wanted.sort();
    QCOMPARE(serverNotes(kept, sent, true, false), wanted);
    QCOMPARE(serverNotes(kept, sent, false, true), wanted);
    QCOMPARE(serverNotes(kept, sent, true, true), wanted);
}

void TestServerForms::notesUsableWhenNoReplyComes_data()
{
    QTest::addColumn<QString>("how"); // "unanswered", "slot" (never asked), "closed"
    QTest::addColumn<QString>("says");
    QTest::newRow("\"Fi\" never answered: the reply timer gives up")
        << u"unanswered"_s << u"The server did not send the notes."_s;
    QTest::newRow("another reply never ends: the request gives up")
        << u"slot"_s << u"Another reply did not end in time: the notes were not asked for."_s;
    QTest::newRow("the connection closes before the reply")
        << u"closed"_s << u"The connection closed before the notes came."_s;
}

// However the wait for the notes ends without them, the window says so and the user can work:
// the boxes take typing, OK sends what was changed, Current is there.
void TestServerForms::notesUsableWhenNoReplyComes()
{
    QFETCH(QString, how);
    QFETCH(QString, says);
    ServerSession s;
    ClientFixture &c = s.client;
    c.mod.timings.replyTimeoutMs = 300;
    c.mod.timings.replySlotMs = 200;
    if (how == u"slot")
        c.window->zSetstate(ReplyKind::Help); // a reply that never ends holds the request
    frmNotes *notes = c.mod.showTool<frmNotes>();
    QVERIFY(QTest::qWaitForWindowExposed(notes));
    if (how != u"slot") {
        QVERIFY(s.server.waitForLine(u"Fi"_s));
        QVERIFY(notes->txtNote[4]->isReadOnly()); // while the reply is awaited
        QVERIFY(!notes->lblNoReply->isVisible());
        if (how == u"closed")
            s.server.disconnectClient();
    }
    QTRY_VERIFY(!notes->txtNote[4]->isReadOnly());
    QVERIFY(notes->cmdOK->isEnabled());
    QVERIFY(notes->cmdCurrent->isEnabled());
    QVERIFY(notes->lblNoReply->isVisible());
    QVERIFY2(notes->lblNoReply->text().startsWith(says), qPrintable(notes->lblNoReply->text()));

    QTest::keyClicks(notes->txtNote[4], u"five"_s);
    QVERIFY(notes->isMarked(4));
    QVERIFY(!notes->isMarked(3));
    QTest::mouseClick(notes->cmdOK, Qt::LeftButton);
    if (how == u"closed") {
        // Nothing can go out: the window keeps the change and says why.
        QCOMPARE(c.fx.dialogs.messages,
                 QStringList{u"Not connected: the changes were not sent."_s});
        QCOMPARE(notes->txtNote[4]->text(), u"five"_s);
        QVERIFY(c.mod.firstWindow<frmNotes>());
        return;
    }
    QVERIFY(s.server.waitForLine(u"Set 5 five"_s));
    QTRY_VERIFY(!c.mod.firstWindow<frmNotes>());
    QCOMPARE(s.server.received(), how == u"slot" ? QStringList{u"Set 5 five"_s}
                                                 : (QStringList{u"Fi"_s, u"Set 5 five"_s}));
}

// A game starts while the notes are on their way: its move list is asked for after "Fi", and the
// server answers in that order. The notes reach the editor, not the console, and the moves the
// board.
void TestServerForms::notesReadWhileANewGameStarts()
{
    ServerSession s;
    ClientFixture &c = s.client;
    frmNotes *notes = c.mod.showTool<frmNotes>();
    QVERIFY(s.server.waitForLine(u"Fi"_s));
    s.send(boardlines::gameLine(21, 0)); // observed
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    s.send(u"Finger of Alpha:\n\r\n\r 1: first note\n\r 2: second\n\r"_s);
    QTRY_VERIFY(!notes->txtNote[0]->isReadOnly());
    QCOMPARE(notes->txtNote[0]->text(), u"first note"_s);
    QCOMPARE(notes->txtNote[1]->text(), u"second"_s);
    QVERIFY(!notes->lblNoReply->isVisible());
    s.send(movelistlines::listing(movelistlines::Game{}, {u"e4"_s, u"e5"_s, u"Nf3"_s}));
    QTRY_VERIFY(!c.mod.awaiting(ReplyKind::Moves));
    frmChessBoard *board = c.mod.zFindGameBoard(21);
    QVERIFY(board);
    QTRY_COMPARE(board->boardState().movesRec.WhiteMoves[2], u"Nf3"_s);
    QVERIFY2(!c.console().contains(u"first note"_s), qPrintable(c.console()));
}

void TestServerForms::helpPagesAppendAtTheEnd()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    c.window->txtSend->setText(u"help mate"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QTRY_VERIFY(c.mod.firstWindow<frmChessHelp>());
    frmChessHelp *help = c.mod.firstWindow<frmChessHelp>();
    QTRY_COMPARE(socket.sent, QStringList{u"Help mate"_s});
    QCOMPARE(help->txtHelp->text(), u"mate"_s);
    socket.serverSends("mate\n\rfirst block text\n\rType [next] to see next page.\n\rfics% ");
    QTRY_COMPARE(socket.sent, (QStringList{u"Help mate"_s, u"Next"_s}));
    socket.serverSends("second block text\n\rfics% ");
    QTRY_VERIFY(help->txtHelpInfo->toPlainText().contains(u"second block text"_s));
    QCOMPARE(help->txtHelpInfo->toPlainText(), u"mate\nfirst block text\nsecond block text"_s);
    QVERIFY(help->lblRcvData->isHidden());

    // Auto Clear off: the next page goes after the first, intact, whatever the caret.
    help->chkAuto->setChecked(false);
    QTextCursor caret = help->txtHelpInfo->textCursor();
    caret.setPosition(2);
    help->txtHelpInfo->setTextCursor(caret);
    help->txtHelp->setText(u"draw"_s);
    QTest::mouseClick(help->cmdGo, Qt::LeftButton);
    QTRY_COMPARE(socket.sent.size(), 3);
    QCOMPARE(socket.sent.last(), u"Help draw"_s);
    socket.serverSends("draw\n\rdraw text\n\rfics% ");
    QTRY_COMPARE(help->txtHelpInfo->toPlainText(),
                 u"mate\nfirst block text\nsecond block text\ndraw\ndraw text"_s);
}

void TestServerForms::helpTopicAskedWhileAPageArrives()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmChessHelp *help = c.mod.showTool<frmChessHelp>();
    QTRY_VERIFY(!help->tmrHelp->isActive());
    help->txtHelp->setText(u"mate"_s);
    QTest::mouseClick(help->cmdGo, Qt::LeftButton);
    QTRY_COMPARE(socket.sent, QStringList{u"Help mate"_s});
    socket.serverSends("mate\n\rfirst block text\n\rType [next] to see next page.\n\rfics% ");
    QTRY_COMPARE(socket.sent, (QStringList{u"Help mate"_s, u"Next"_s}));

    // "draw" is asked for while the second block is on its way: the request waits for it.
    help->txtHelp->setText(u"draw"_s);
    QTimer::singleShot(0, &socket,
                       [&socket] { socket.serverSends("second block text\n\rfics% "); });
    QTest::mouseClick(help->cmdGo, Qt::LeftButton); // returns once the request went out
    QCOMPARE(socket.sent.last(), u"Help draw"_s);
    socket.serverSends("draw\n\rdraw text\n\rType [next] to see next page.\n\rfics% ");
    QTRY_COMPARE(socket.sent.last(), u"Next"_s);
    socket.serverSends("draw, second block\n\rfics% ");
    QTRY_VERIFY(help->lblRcvData->isHidden());
    QCOMPARE(c.mod.toolStates().help.lines.join(QString()),
             u"draw\r\ndraw text\r\ndraw, second block\r\n"_s);
    // Auto Clear emptied the log when "draw" was asked for; the first page, completed during
    // the wait, and the new page follow each other whole.
    QCOMPARE(help->txtHelpInfo->toPlainText(),
             u"mate\nfirst block text\nsecond block text\ndraw\ndraw text\ndraw, second block"_s);
}

void TestServerForms::helpLinesShownWhole_data()
{
    QTest::addColumn<QString>("storedWidth"); // the settings' Width in twips; empty: none
    QTest::addColumn<bool>("whole"); // a line of 79 columns shows whole
    QTest::newRow("the panel's default size") << QString() << true;
    // The user's size wins, though the lines then scroll sideways.
    QTest::newRow("a narrow size the user stored") << u"6000"_s << false;
}

// A page of the server's help, 79 columns wide and longer than the view, at the panel's size.
void TestServerForms::helpLinesShownWhole()
{
    QFETCH(QString, storedWidth);
    QFETCH(bool, whole);
    ClientFixture c([&](fakes::Services &fx) {
        if (storedWidth.isEmpty())
            return;
        fx.settings.values[{u"Client"_s, u"Registry_OK"_s}] = u"Yes"_s;
        for (const auto &[key, value] :
             {std::pair(u"Left"_s, u"300"_s), std::pair(u"Top"_s, u"300"_s),
              std::pair(u"Width"_s, storedWidth), std::pair(u"Height"_s, u"5670"_s)})
            fx.settings.values[{u"Help"_s, key}] = value;
    });
    frmChessHelp *help = c.mod.showTool<frmChessHelp>();
    QVERIFY(QTest::qWaitForWindowExposed(help));
    if (storedWidth.isEmpty())
        QVERIFY(help->width() >= 567); // never narrower than designed
    else
        QCOMPARE(help->outerWidthTwips(), storedWidth.toInt());
    QString wide = u"  Special information: the widest line a help page holds, ending in"_s;
    wide += QString(79 - 3 - wide.size(), u'.') + u"END"_s;
    QCOMPARE(wide.size(), 79);
    QStringList page;
    for (int i = 0; i < 60; ++i)
        page << (i == 5 ? wide : u"line %1 of the page"_s.arg(i)) + u"\r\n"_s;
    help->zShowHelp(page, int(page.size()));
    QCoreApplication::processEvents();
    QPlainTextEdit *log = help->txtHelpInfo;
    QVERIFY(log->verticalScrollBar()->isVisible());
    QTextCursor endOfWide(log->document()->findBlockByNumber(5));
    endOfWide.movePosition(QTextCursor::EndOfBlock);
    QCOMPARE(log->viewport()->rect().contains(log->cursorRect(endOfWide)), whole);
    QCOMPARE(log->horizontalScrollBar()->maximum() == 0, whole);
}

QTEST_MAIN(TestServerForms)
#include "tst_serverforms.moc"
