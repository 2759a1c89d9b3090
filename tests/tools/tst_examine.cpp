/*
 * Checks the examine window (frmExamine), which a board's "Eval Player" item opens. It covers the
 * command each button sends, the "unex" that comes at once and the "ex" that follows after a
 * pause, Save PGN asked through the window's board, the game box with its scroll bar, where the
 * window opens beside its board, and what Exit keeps in the module. openFromBoard is the usual way
 * in: it fills the boxes with Alpha and 12, so every command has known arguments. Tests that only
 * look at sent lines use a fake socket, and those that depend on timing or order use
 * ServerSession.
 */
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include "tests/support/serversession.h"
#include "tools/frmexamine.h"

using namespace Qt::StringLiterals;

// The examine window: the commands of its buttons, the pause before examining, the game box
// and its scroll bar, its place beside the board, what "Exit" keeps.
class TestExamine : public QObject
{
    Q_OBJECT
private slots:
    void buttonsSendTheirCommands_data();
    void buttonsSendTheirCommands();
    void examinePausesThenSends_data();
    void examinePausesThenSends();
    void savePgnAsksThroughTheBoard_data();
    void savePgnAsksThroughTheBoard();
    void gameBox_data();
    void gameBox();
    void scrollBarWritesTheBox_data();
    void scrollBarWritesTheBox();
    void opensBesideItsBoard_data();
    void opensBesideItsBoard();
    void exitKeepsTheBoxes();
};

namespace {

// A board's "Eval Player" opened the window; the boxes hold Alpha and 12.
frmExamine *openFromBoard(ClientFixture &c, frmChessBoard *board)
{
    // The trigger opens the window, or reuses an open one (see opensBesideItsBoard). The helper
    // waits until the window is exposed, so its geometry and focus are real, and returns nullptr
    // when it never appears.
    board->mnuEval->trigger();
    frmExamine *w = c.mod.firstWindow<frmExamine>();
    if (!w || !QTest::qWaitForWindowExposed(w))
        return nullptr;
    w->txtHandle->setText(u"Alpha"_s);
    w->txtGame->setText(u"12"_s);
    return w;
}

} // namespace

void TestExamine::buttonsSendTheirCommands_data()
{
    QTest::addColumn<QString>("handle");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("sent");
    // UnExamine takes no arguments, and History, Journal, Stored and Stats (sent as "fi") take
    // only the handle. An empty handle leaves two blanks, as in "smoves  12".
    QTest::newRow("UnExamine") << u"Alpha"_s << u"cmdUnEx"_s << u"unex"_s;
    QTest::newRow("Moves") << u"Alpha"_s << u"cmdMoves"_s << u"smoves Alpha 12"_s;
    QTest::newRow("MailStored") << u"Alpha"_s << u"cmdMail"_s << u"Mailstored Alpha 12"_s;
    QTest::newRow("History") << u"Alpha"_s << u"cmdHistory"_s << u"history Alpha"_s;
    QTest::newRow("Journal") << u"Alpha"_s << u"cmdJournal"_s << u"journal Alpha"_s;
    QTest::newRow("Stored") << u"Alpha"_s << u"cmdStored"_s << u"stored Alpha"_s;
    QTest::newRow("Stats") << u"Alpha"_s << u"cmdStats"_s << u"fi Alpha"_s;
    QTest::newRow("an empty handle is sent as it is")
        << QString() << u"cmdMoves"_s << u"smoves  12"_s;
}

void TestExamine::buttonsSendTheirCommands()
{
    QFETCH(QString, handle);
    QFETCH(QString, button);
    QFETCH(QString, sent);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmExamine *w = openFromBoard(c, c.mod.zNewBoard());
    QVERIFY(w);
    w->txtHandle->setText(handle);
    // Cleared so that the comparison holds only what the click sent.
    socket.sent.clear();
    auto *b = w->findChild<QPushButton *>(button);
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(socket.sent, QStringList{sent});
    // None of them waits for a reply: the server's answer goes to the console.
    QVERIFY(!c.mod.awaiting(ReplyKind::Moves));
}

void TestExamine::examinePausesThenSends_data()
{
    // The column names which window is closed after "unex" has gone out: none, the examine window
    // or its board.
    QTest::addColumn<QString>("closing");
    QTest::newRow("window stays open") << QString();
    QTest::newRow("window closed during the pause") << u"window"_s;
    QTest::newRow("board closed during the pause") << u"board"_s;
}

void TestExamine::examinePausesThenSends()
{
    QFETCH(QString, closing);
    ServerSession s;
    frmChessBoard *board = s.client.mod.zNewBoard();
    frmExamine *w = openFromBoard(s.client, board);
    QVERIFY(w);
    QElapsedTimer clock;
    clock.start();
    // The Game button sends "unex" at once and "ex <handle> <game>" only after kExaminePauseMs.
    QTest::mouseClick(w->cmdGame, Qt::LeftButton);
    QVERIFY(s.server.waitForLine(u"unex"_s));
    // At this point the server has only the "unex"; the "ex" is still waiting out its pause.
    QCOMPARE(s.server.received(), QStringList{u"unex"_s});
    if (closing == u"window")
        QVERIFY(w->close());
    else if (closing == u"board")
        QVERIFY(board->close());
    // Closing the board closes the examine window as well, so the window survives only when
    // nothing was closed. The next line shows that the "ex" is sent in every row.
    QCOMPARE(bool(s.client.mod.firstWindow<frmExamine>()), closing.isEmpty());
    QVERIFY(s.server.waitForLine(u"ex Alpha 12"_s));
    // The pause is kept, give or take the 5 % by which a coarse timer may fire early.
    QVERIFY(clock.elapsed() >= frmExamine::kExaminePauseMs * 95 / 100);
    // Exactly the two lines, in this order, and nothing else.
    QCOMPARE(s.server.received(), (QStringList{u"unex"_s, u"ex Alpha 12"_s}));
}

void TestExamine::savePgnAsksThroughTheBoard_data()
{
    // An empty answer is a cancelled dialog.
    QTest::addColumn<QString>("answer"); // the save dialog's answer
    QTest::addColumn<bool>("boardOpen");
    QTest::newRow("a file chosen") << u"x.pgn"_s << true;
    QTest::newRow("dialog cancelled") << QString() << true;
    QTest::newRow("its board closed") << u"x.pgn"_s << false;
}

void TestExamine::savePgnAsksThroughTheBoard()
{
    QFETCH(QString, answer);
    QFETCH(bool, boardOpen);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmExamine *w = openFromBoard(c, c.mod.zNewBoard());
    QVERIFY(w);
    if (!boardOpen)
        w->frmCBid = -5; // no board has this id
    // The target is set to board 7 first, so the test can tell whether Save PGN replaced it; a
    // cancel leaves it as it was.
    c.mod.gMovesTarget = MovesTarget::board(7);
    c.fx.dialogs.fileAnswers = {answer};
    socket.sent.clear();
    QTest::mouseClick(w->cmdPGN, Qt::LeftButton);
    if (!boardOpen) {
        QVERIFY(c.fx.dialogs.prompts.isEmpty());
        QVERIFY(socket.sent.isEmpty());
        return;
    }
    QCOMPARE(c.fx.dialogs.prompts, QStringList{u"Save As"_s}); // the board's save dialog
    // gPGNFile takes the dialog's answer even when that answer is empty.
    QCOMPARE(c.mod.gPGNFile, answer);
    if (answer.isEmpty()) {
        QVERIFY(socket.sent.isEmpty());
        QCOMPARE(c.mod.gMovesTarget, MovesTarget::board(7));
        return;
    }
    QCOMPARE(socket.sent, QStringList{u"smoves Alpha 12"_s});
    // Once a file is chosen, the moves reply is routed to it and awaited.
    QCOMPARE(c.mod.gMovesTarget, MovesTarget::saveTo(answer));
    QVERIFY(c.mod.awaiting(ReplyKind::Moves));
}

void TestExamine::gameBox_data()
{
    // Typed key by key into the emptied box, with the scroll bar at 7 before.
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // while the box still has the focus
    QTest::addColumn<int>("scroll");
    QTest::addColumn<QString>("done"); // after the box loses the focus
    // While the text is a number from 0 to 99 the bar follows it. A letter is shown in capitals
    // and leaves the bar at 7. For "150" the bar moves to 1 and then 15, and it stays at 15 when
    // "150" goes past 99. "05" is shown as typed and becomes "5" once the focus leaves.
    QTest::newRow("two digits make twelve") << u"12"_s << u"12"_s << 12 << u"12"_s;
    QTest::newRow("the largest number") << u"99"_s << u"99"_s << 99 << u"99"_s;
    QTest::newRow("a slot letter in capitals") << u"b"_s << u"B"_s << 7 << u"B"_s;
    QTest::newRow("a leading zero shows plainly when done") << u"05"_s << u"05"_s << 5 << u"5"_s;
    QTest::newRow("beyond 99 leaves the bar") << u"150"_s << u"150"_s << 15 << u"150"_s;
    QTest::newRow("below 0 leaves the bar") << u"-3"_s << u"-3"_s << 0 << u"-3"_s;
}

void TestExamine::gameBox()
{
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(int, scroll);
    QFETCH(QString, done);
    ClientFixture c;
    frmExamine *w = openFromBoard(c, c.mod.zNewBoard());
    QVERIFY(w);
    // Starting at 7 lets the letter row show that the bar did not move.
    w->setGameScrollValue(7);
    w->activateWindow();
    w->txtGame->setFocus();
    w->txtGame->selectAll();
    // Selecting all and pressing Delete empties the box, so the keys make up its whole text.
    QTest::keyClick(w->txtGame, Qt::Key_Delete);
    QTest::keyClicks(w->txtGame, keys);
    QCOMPARE(w->txtGame->text(), shown);
    QCOMPARE(w->gameScrollValue(), scroll);
    // The group box title follows the text as it is typed.
    QCOMPARE(w->frmGame->title(), u"Game "_s + shown);
    // Moving the focus elsewhere makes the box lose it, and that is when "05" is tidied to "5".
    w->cmdHistory->setFocus();
    QCOMPARE(w->txtGame->text(), done);
    QCOMPARE(w->gameScrollValue(), scroll);
}

void TestExamine::scrollBarWritesTheBox_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("up raises the number") << 5 << int(Qt::Key_Up) << 6;
    QTest::newRow("down lowers it") << 5 << int(Qt::Key_Down) << 4;
    // PageUp from 95 stops at 99, the top of the range; PageDown from 3 stops at 0.
    QTest::newRow("99 at the top") << 95 << int(Qt::Key_PageUp) << 99;
    QTest::newRow("0 at the bottom") << 3 << int(Qt::Key_PageDown) << 0;
}

void TestExamine::scrollBarWritesTheBox()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    ClientFixture c;
    frmExamine *w = openFromBoard(c, c.mod.zNewBoard());
    QVERIFY(w);
    w->txtGame->setText(QString::number(from));
    QTest::keyClick(w->vscGame, Qt::Key(key));
    QCOMPARE(w->gameScrollValue(), to);
    QCOMPARE(w->txtGame->text(), QString::number(to));
    // The whole text is left selected, so the next digit typed replaces it.
    QCOMPARE(w->txtGame->selectedText(), QString::number(to)); // a key typed next replaces it
    QCOMPARE(w->frmGame->title(), u"Game "_s + QString::number(to));

    // The top arrow of the bar raises the number too.
    const QPoint topArrow(w->vscGame->width() / 2, 3);
    QTest::mouseClick(w->vscGame, Qt::LeftButton, {}, topArrow);
    // The min keeps the value at 99 when the bar is already at its top.
    QCOMPARE(w->gameScrollValue(), std::min(to + 1, 99));
}

void TestExamine::opensBesideItsBoard_data()
{
    QTest::addColumn<bool>("boardOnTheLeft");
    QTest::newRow("a board on the left has it on its right") << true;
    QTest::newRow("a board on the right has it on its left") << false;
}

void TestExamine::opensBesideItsBoard()
{
    QFETCH(bool, boardOnTheLeft);
    ClientFixture c;
    frmChessBoard *board = c.mod.zNewBoard();
    const int screenWidth = board->screen()->geometry().width();
    board->resize(300, 300);
    // The 300-pixel-wide board is placed either near the left edge or against the right side of
    // its screen.
    board->move(boardOnTheLeft ? 20 : screenWidth - 340, 40);
    // The window manager applies the move later, so the test waits for it.
    QTRY_COMPARE(board->frameGeometry().top(), 40);
    frmExamine *w = openFromBoard(c, board);
    QVERIFY(w);
    const QRect b = board->frameGeometry();
    QCOMPARE(w->frameGeometry().top(), b.top());
    if (boardOnTheLeft)
        QCOMPARE(w->frameGeometry().left(), b.left() + b.width());
    else
        QVERIFY(w->frameGeometry().right() < b.left());

    // Opened again from another board, it only takes that board over: it stays where it is.
    const QPoint at = w->pos();
    frmChessBoard *other = c.mod.zNewBoard();
    other->move(boardOnTheLeft ? screenWidth - 340 : 20, 200);
    // Eval from a second board reuses the one window: it switches frmCBid to that board without
    // moving the window or clearing its boxes.
    other->mnuEval->trigger();
    QCOMPARE(c.mod.firstWindow<frmExamine>(), w);
    QCOMPARE(w->frmCBid, other->id);
    QCOMPARE(w->pos(), at);
    QCOMPARE(w->txtHandle->text(), u"Alpha"_s);
}

void TestExamine::exitKeepsTheBoxes()
{
    ClientFixture c;
    // On the first opening the window shows this handle.
    c.window->handle = u"Myself"_s;
    frmChessBoard *board = c.mod.zNewBoard();
    // The first opening: the user's own handle, selected, and game 0.
    board->mnuEval->trigger();
    QPointer<frmExamine> w = c.mod.firstWindow<frmExamine>();
    QVERIFY(w);
    QCOMPARE(w->txtHandle->text(), u"Myself"_s);
    QCOMPARE(w->txtHandle->selectedText(), u"Myself"_s);
    QCOMPARE(w->txtGame->text(), u"0"_s);

    w->txtHandle->setText(u"Alpha"_s);
    // A lower-case slot letter is stored in capitals: "c" becomes "C".
    w->txtGame->setText(u"c"_s);
    QTest::mouseClick(w->cmdExit, Qt::LeftButton);
    // Exit closes the window, and the QPointer turns null.
    QTRY_VERIFY(!w);
    QCOMPARE(c.mod.gExamineHandle, u"Alpha"_s);
    QCOMPARE(c.mod.gExamineGame, u"C"_s);

    // A new opening fills the boxes and the title from what Exit kept.
    board->mnuEval->trigger();
    w = c.mod.firstWindow<frmExamine>();
    QVERIFY(w);
    QCOMPARE(w->txtHandle->text(), u"Alpha"_s);
    QCOMPARE(w->txtGame->text(), u"C"_s);
    QCOMPARE(w->frmGame->title(), u"Game C"_s);

    // The close box keeps nothing of this opening.
    w->txtGame->setText(u"42"_s);
    // Closing through the close box stores nothing, so gExamineGame stays "C" and not "42".
    QVERIFY(w->close());
    QCOMPARE(c.mod.gExamineGame, u"C"_s);
}

QTEST_MAIN(TestExamine)
#include "tst_examine.moc"
