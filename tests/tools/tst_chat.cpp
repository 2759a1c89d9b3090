/*
 * Checks the chat window (frmChat) against a fake socket or a scripted server session. It covers
 * how typed text becomes a tell, the question that names the partner, sending and its echo, each
 * window's own recall list, keys typed in the log, and where the server's tells and channel lines
 * go. Each test builds its own ClientFixture or ServerSession. openChat queues the partner's
 * answer before the window opens, so the question the window asks later gets it, and then waits
 * until the window has a partner or has closed.
 */
#include <QTemporaryDir>

#include "platform/qt/qtsocket.h"
#include "session/logic/textnum.h"
#include "tests/support/serversession.h"
#include "tools/frmchat.h"

using namespace Qt::StringLiterals;

// Registered so QTest::addColumn and QFETCH accept std::optional<QString> as a column type; in
// partnerQuestion an empty optional stands for a cancelled dialog and an empty string for an empty
// answer.
Q_DECLARE_METATYPE(std::optional<QString>)

// Chat windows: the partner question, sending, recall, typing in the log, and the text the
// server routes to them.
class TestChat : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void tellCommand_data();
    void tellCommand();
    void partnerQuestion_data();
    void partnerQuestion();
    void sending();
    void sendingWhileDisconnected();
    void recall();
    void typingInTheLog();
    void serverTextReachesItsWindow();
    void noticeAfterOwnChannelMessage_data();
    void noticeAfterOwnChannelMessage();

private:
    // A chat window whose question the fake dialogs answer with buddy.
    static QPointer<frmChat> openChat(ClientFixture &c, const QString &buddy);
    // One temporary directory serves the whole test object and is removed with it; init makes it
    // the working directory before every test function.
    QTemporaryDir m_dir;
};

void TestChat::init()
{
    // Any relative path the client writes to then resolves inside the temporary directory, not in
    // the directory the tests were started from.
    QDir::setCurrent(m_dir.path());
}

QPointer<frmChat> TestChat::openChat(ClientFixture &c, const QString &buddy)
{
    // The answer has to be queued before zOpenChat, because the window asks its question only
    // after it has opened, from the event loop.
    c.fx.dialogs.inputAnswers.push_back(buddy);
    c.mod.zOpenChat();
    // The last frmChat listed is taken as the one just opened.
    QPointer<frmChat> chat = c.mod.windowsOf<frmChat>().last();
    // The event loop spins until the window has a partner or has closed, which turns the QPointer
    // null. The result is dropped, so callers check the pointer, and on a timeout they get a
    // window whose xBuddy is still empty.
    [[maybe_unused]] const bool answered =
        QTest::qWaitFor([&] { return !chat || !chat->xBuddy.isEmpty(); });
    return chat;
}

void TestChat::tellCommand_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sent");
    // The rows show that text is sent unchanged only when it is a tell, in any case, with a target
    // and at least one word after it. Otherwise it gets "Tell <partner> " in front, so "tell me"
    // becomes "Tell Bravo tell me" and "tellme" is not taken as a command.
    QTest::newRow("words to the partner") << u"hi"_s << u"Tell Bravo hi"_s;
    QTest::newRow("tell alone is a word") << u"tell"_s << u"Tell Bravo tell"_s;
    QTest::newRow("a tell command of its own") << u"TELL Q hello"_s << u"TELL Q hello"_s;
    QTest::newRow("a channel tell of its own") << u"tell 50 hi all"_s << u"tell 50 hi all"_s;
    QTest::newRow("tellme is no command") << u"tellme"_s << u"Tell Bravo tellme"_s;
    QTest::newRow("telling is no command")
        << u"telling you now"_s << u"Tell Bravo telling you now"_s;
    QTest::newRow("tell without a message") << u"tell me"_s << u"Tell Bravo tell me"_s;
}

void TestChat::tellCommand()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    // tellCommand is static, so no window or fixture is needed.
    QCOMPARE(frmChat::tellCommand(u"Bravo"_s, typed), sent);
}

void TestChat::partnerQuestion_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("caption"); // empty: the window closes
    QTest::newRow("a handle") << std::optional<QString>(u"Bravo"_s) << u"Chat with Bravo"_s;
    QTest::newRow("blanks around it")
        << std::optional<QString>(u" Bravo "_s) << u"Chat with Bravo"_s;
    QTest::newRow("a channel") << std::optional<QString>(u"24"_s) << u"Chat on 24"_s;
    QTest::newRow("one character") << std::optional<QString>(u"1"_s) << u"Chat on 1"_s;
    QTest::newRow("empty answer") << std::optional<QString>(QString()) << QString();
    QTest::newRow("cancel") << std::optional<QString>() << QString();
}

void TestChat::partnerQuestion()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, caption);
    ClientFixture c;
    // A partner set beforehand must come back as the question's default through gPendingBuddy.
    c.mod.gTellPartner = u"Kilo"_s;
    c.fx.dialogs.inputAnswers.push_back(answer);
    c.mod.zOpenChat();
    QPointer<frmChat> chat = c.mod.firstWindow<frmChat>();
    QVERIFY(chat);
    // Until the answer arrives the title is the plain "Chat" and there is no partner.
    QCOMPARE(chat->windowTitle(), u"Chat"_s);
    QVERIFY(chat->xBuddy.isEmpty()); // nobody until the question is answered
    // QTRY is needed because the question is asked after zOpenChat returns.
    QTRY_COMPARE(c.fx.dialogs.prompts, QStringList{u"Chat with "_s});
    QCOMPARE(c.mod.gPendingBuddy, u"Kilo"_s); // offered as the default
    if (caption.isEmpty()) {
        // An empty or cancelled answer closes the window on its own; the QPointer turning null
        // shows that it is gone.
        QTRY_VERIFY(!chat);
        QVERIFY(c.mod.windowsOf<frmChat>().isEmpty());
    } else {
        // A number answers for a channel ("Chat on 24") and anything else for a handle ("Chat with
        // Bravo"); blanks are trimmed, so " Bravo " gives Bravo.
        QCOMPARE(chat->windowTitle(), caption);
        QCOMPARE(chat->xBuddy, answer->trimmed());
    }
}

void TestChat::sending()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    QPointer<frmChat> chat = openChat(c, u"Bravo"_s);
    QVERIFY(chat);
    // The window is shown and exposed so that the key events reach txtTell.
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    QTest::keyClicks(chat->txtTell, u"hi"_s);
    QTest::keyClick(chat->txtTell, Qt::Key_Return);
    QCOMPARE(socket.sent, QStringList{u"Tell Bravo hi"_s});
    // The log echoes only the words, without the "Tell Bravo" prefix, and the input line is
    // emptied.
    QCOMPARE(chat->txtChat->toPlainText().trimmed(), u"hi"_s);
    QCOMPARE(chat->txtTell->text(), QString());
    // A send also updates the module's shared state and the main window's txtOld.
    QCOMPARE(c.mod.gLastChatTarget, u"Bravo"_s);
    QCOMPARE(c.mod.gLastSent, u"Tell Bravo hi"_s);
    QCOMPARE(c.mod.gLastTyped, u"Tell Bravo hi"_s);
    QCOMPARE(c.window->txtOld, u"Tell Bravo hi"_s);
    // The echo is in the copy colour.
    QTextCursor at(chat->txtChat->document());
    // QTextCursor::charFormat gives the format of the character before the cursor, so position 1
    // reads the "h" of the echo.
    at.setPosition(1);
    QCOMPARE(at.charFormat().foreground().color(),
             QColor::fromRgb(textnum::rgbFromBgr(c.mod.gColorCopy)));
}

void TestChat::sendingWhileDisconnected()
{
    // Without connectFake the client has no connection, so the send fails: the text stays, nothing
    // is logged and no target is recorded.
    ClientFixture c;
    QPointer<frmChat> chat = openChat(c, u"Bravo"_s);
    QVERIFY(chat);
    chat->txtTell->setText(u"hi"_s);
    QTest::keyClick(chat->txtTell, Qt::Key_Return);
    QCOMPARE(chat->txtTell->text(), u"hi"_s);
    QCOMPARE(chat->txtChat->toPlainText(), QString());
    QCOMPARE(c.mod.gLastChatTarget, QString());
    QTest::keyClick(chat->txtTell, Qt::Key_Up);
    // Up would bring back an earlier line; the unchanged text shows that the failed send never
    // entered the recall list.
    QCOMPARE(chat->txtTell->text(), u"hi"_s); // nothing was recorded
}

void TestChat::recall()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    QPointer<frmChat> chat = openChat(c, u"Bravo"_s);
    QVERIFY(chat);
    QLineEdit *line = chat->txtTell;
    auto send = [&](const QString &text) {
        line->setText(text);
        QTest::keyClick(line, Qt::Key_Return);
    };
    auto key = [&](Qt::Key k) {
        QTest::keyClick(line, k);
        return line->text();
    };
    send(u"a"_s);
    send(u"b"_s);
    // "c" is typed but not sent; Down past the newest entry brings this draft back.
    line->setText(u"c"_s);
    QCOMPARE(key(Qt::Key_Up), u"b"_s);
    QCOMPARE(key(Qt::Key_Up), u"a"_s);
    QCOMPARE(key(Qt::Key_Up), u"a"_s); // the oldest
    QCOMPARE(key(Qt::Key_Down), u"b"_s);
    QCOMPARE(key(Qt::Key_Down), u"c"_s);
    QCOMPARE(key(Qt::Key_Down), u"c"_s);
    // Twenty more sends push "a" and "b" out; this window's list is its own.
    line->clear();
    // Twenty sends after the two earlier ones: 21 presses of Up go "20" down to "1" and then stay
    // on "1", so "a" and "b" are no longer reachable.
    for (int i = 1; i <= 20; ++i)
        send(QString::number(i));
    QStringList seen;
    for (int i = 0; i < 21; ++i)
        seen << key(Qt::Key_Up);
    QCOMPARE(seen.last(), u"1"_s);
    QVERIFY(!seen.contains(u"a"_s) && !seen.contains(u"b"_s));
    // Sends from a chat window do not fill the module's shared gRecall, so its entry here holds no
    // "Tell" line.
    QVERIFY(!c.mod.gRecall[1].startsWith(u"Tell"_s));
    // 2 + 20 = 22 lines reached the socket.
    QCOMPARE(socket.sent.size(), 22);
}

void TestChat::typingInTheLog()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    QPointer<frmChat> chat = openChat(c, u"Bravo"_s);
    QVERIFY(chat);
    chat->resize(400, 300);
    chat->show();
    QVERIFY(QTest::qWaitForWindowExposed(chat));
    chat->txtChat->setFocus();
    // Printable keys typed in the log land in txtTell, and the focus moves there afterwards, which
    // is why the check uses QTRY.
    QTest::keyClicks(chat->txtChat, u"yo"_s);
    QCOMPARE(chat->txtTell->text(), u"yo"_s);
    QTRY_VERIFY(chat->txtTell->hasFocus());
    chat->txtChat->setFocus();
    // Backspace in the log edits txtTell too: "yo" becomes "y".
    QTest::keyClick(chat->txtChat, Qt::Key_Backspace);
    QCOMPARE(chat->txtTell->text(), u"y"_s);
    // Control characters stay with the log: copying, a tab, escape.
    for (auto [k, m] :
         {std::pair{Qt::Key_C, Qt::ControlModifier}, std::pair{Qt::Key_Tab, Qt::NoModifier},
          std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        // The focus is set again before each key, since a key may move it away from the log.
        chat->txtChat->setFocus();
        QTest::keyClick(chat->txtChat, k, m);
    }
    QCOMPARE(chat->txtTell->text(), u"y"_s);
    chat->txtChat->setFocus();
    // Return pressed in the log sends txtTell's text.
    QTest::keyClick(chat->txtChat, Qt::Key_Return);
    QCOMPARE(socket.sent, QStringList{u"Tell Bravo y"_s});
}

void TestChat::serverTextReachesItsWindow()
{
    ServerSession s;
    ClientFixture &c = s.client;
    // A window still asking for its partner catches nobody's tell.
    QPointer<frmChat> asking = new frmChat(c.mod);
    asking->tmrStart->stop();
    s.send(u"\n\rKilo tells you: still for the console\n\r"_s);
    QTRY_VERIFY(c.console().contains(u"still for the console"_s));
    QCOMPARE(asking->txtChat->toPlainText(), QString());
    asking->close();

    QPointer<frmChat> bravo = openChat(c, u"Bravo"_s);
    QPointer<frmChat> channel = openChat(c, u"50"_s);
    QVERIFY(bravo && channel);
    QCOMPARE(channel->windowTitle(), u"Chat on 50"_s);
    // The list is emptied so the check below sees only the sound of Bravo's tell.
    c.fx.sound.played.clear();
    s.send(u"\n\rBravo tells you: hello\n\r"_s);
    QTRY_VERIFY(bravo->txtChat->toPlainText().contains(u"hello"_s));
    QVERIFY(!c.console().contains(u"hello"_s));
    QVERIFY(c.fx.sound.played.contains(u"whistle.wav"_s));

    // Text goes at the end of the log whatever the user selected there.
    QTextCursor selection(bravo->txtChat->document());
    // The first two characters are selected to show that new text ignores the selection.
    selection.setPosition(0);
    selection.setPosition(2, QTextCursor::KeepAnchor);
    bravo->txtChat->setTextCursor(selection);
    s.send(u"\n\rBravo tells you: second\n\r"_s);
    QTRY_VERIFY(bravo->txtChat->toPlainText().contains(u"second"_s));
    QVERIFY(bravo->txtChat->toPlainText().startsWith(u"hello"_s));
    QVERIFY(bravo->txtChat->toPlainText().trimmed().endsWith(u"second"_s));

    bravo->txtTell->setText(u"hi"_s);
    QTest::keyClick(bravo->txtTell, Qt::Key_Return);
    QVERIFY(s.server.waitForLine(u"Tell Bravo hi"_s));
    // The server's "(told Bravo)" confirmation changes the title from "Chat with Bravo" to
    // "Chatting with Bravo".
    s.send(u"(told Bravo)\n\r"_s);
    QTRY_COMPARE(bravo->windowTitle(), u"Chatting with Bravo"_s);

    // A line on channel 50 goes to channel 50's window only, not to Bravo's window and not to the
    // console.
    s.send(u"\n\rDelta(50): hi all\n\r"_s);
    QTRY_VERIFY(channel->txtChat->toPlainText().contains(u"Delta(50): hi all"_s));
    QVERIFY(!bravo->txtChat->toPlainText().contains(u"hi all"_s));
    QVERIFY(!c.console().contains(u"hi all"_s));
}

void TestChat::noticeAfterOwnChannelMessage_data()
{
    QTest::addColumn<bool>("chatWindow"); // sent from channel 50's chat window, else typed
    QTest::newRow("from the channel's chat window") << true;
    QTest::newRow("typed in the command line") << false;
}

// The user, not in channel 50, sends to it: the server echoes the message and says the user is
// not listening. The echo goes where the message was written; the notice reaches the console.
void TestChat::noticeAfterOwnChannelMessage()
{
    QFETCH(bool, chatWindow);
    ServerSession s;
    ClientFixture &c = s.client;
    // With the handle set, "Alpha(50): ..." can be recognised as the user's own echo.
    c.mod.gMyHandle = u"Alpha"_s;
    QPointer<frmChat> channel;
    if (chatWindow) {
        channel = openChat(c, u"50"_s);
        QVERIFY(channel);
        channel->txtTell->setText(u"hi all"_s);
        QTest::keyClick(channel->txtTell, Qt::Key_Return);
    } else {
        c.window->txtSend->setText(u"tell 50 hi all"_s);
        QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    }
    // From the window, tellCommand has put "Tell 50" in front; the command line sends the text as
    // it was typed.
    QVERIFY(s.server.waitForLine(chatWindow ? u"Tell 50 hi all"_s : u"tell 50 hi all"_s));
    // The echo and the notice come in one packet.
    s.send(u"Alpha(50): hi all\n\r(You're not listening to channel 50.)\n\r"_s);
    QTRY_VERIFY(c.console().contains(u"(You're not listening to channel 50.)"_s));
    // The echo reaches the console only when the text was typed in the command line; a chat window
    // has already shown its own text.
    QCOMPARE(c.console().contains(u"Alpha(50): hi all"_s), !chatWindow);
    if (chatWindow) // the window showed the message when it was sent, and only then
        QCOMPARE(channel->txtChat->toPlainText().count(u"hi all"_s), 1);
}

// QTEST_MAIN creates the application and runs each private slot in turn. The moc include is needed
// because TestChat declares Q_OBJECT inside a .cpp file.
QTEST_MAIN(TestChat)
#include "tst_chat.moc"
