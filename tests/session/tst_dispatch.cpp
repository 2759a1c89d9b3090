/*
 * Tests end to end how the client handles server text, with a real Qt socket talking to a scripted
 * server on the loopback address. Most tests build a Session through connected(), which seeds the
 * fake settings with a handle, a stored password and logon flags, points the client at the
 * server's port and waits for both ends to connect. The server then sends raw text with send().
 * Each test checks the client's side: what it sent back (waitForLine, received), its console,
 * sounds, text colours, held text and windows. The last two tests use a fake connection instead,
 * to check how awaited replies are marked, expire and are waited for.
 */
#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include "platform/qt/qtsocket.h"
#include "tests/support/clientfixture.h"
#include "tests/support/scriptedserver.h"
#include "tests/support/serversession.h"
#include "tools/frmchat.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// Server lines through the dispatcher, end to end against a scripted server.
class TestDispatch : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void autoLogonAndSessionStart();
    void loginWordsAfterSessionStartSendNothing();
    void emptyHandleDoesNotAnswer();
    void tellsShoutsAndArrivals();
    void chatWindowTakesItsPartnerOnly();
    void blockModeHoldsText();
    void awaitedRepliesExpire();
    void replyWait();

private:
    struct Session
    {
        // Declared before client, so the server is built first and destroyed last; the client
        // always goes away while its peer still exists.
        ScriptedServer server;
        std::unique_ptr<ClientFixture> client;
    };
    // A client connected to a scripted server, with a stored handle and password.
    static std::unique_ptr<Session> connected(bool autoLogon, const QString &handle = u"smith"_s);
    // One directory for the whole test object; init points every test's working directory at it,
    // so files the client writes land there and are removed with it.
    QTemporaryDir m_dir;
};

void TestDispatch::init()
{
    // QtTest calls init before each test function.
    QDir::setCurrent(m_dir.path());
}

std::unique_ptr<TestDispatch::Session> TestDispatch::connected(bool autoLogon,
                                                               const QString &handle)
{
    auto session = std::make_unique<Session>();
    // The lambda fills the fake services before the client is built; the factory hands out a real
    // QtSocket so traffic crosses TCP to the ScriptedServer.
    session->client = std::make_unique<ClientFixture>([&](fakes::Services &fx) {
        fx.socketFactory = [] {
            return std::make_unique<platform::QtSocket>();
        };
        fx.settings.values[{u"Client"_s, u"Handle"_s}] = handle;
        fx.settings.values[{u"Client"_s, u"Password"_s}] = u"enc1:tespw"_s; // "wpset"
        fx.settings.values[{u"Client"_s, u"Auto_Logon"_s}] = autoLogon ? u"True"_s : u"False"_s;
        fx.settings.values[{u"Client"_s, u"Use_Timeseal"_s}] = u"False"_s;
    });
    ClientFixture &c = *session->client;
    c.mod.gIP = u"127.0.0.1"_s;
    c.mod.gPort = session->server.port();
    c.window->mnuConnect_Click(1);
    // First the server must accept, then the client's socket must report state 7.
    [[maybe_unused]] const bool ok = session->server.waitForClient() && QTest::qWaitFor([&c] {
                                         return c.window->tcpClient().state() == 7;
                                     });
    return session;
}

void TestDispatch::autoLogonAndSessionStart()
{
    auto s = connected(true);
    ClientFixture &c = *s->client;
    c.window->mnuSeekGrf->setChecked(true);
    // The prompts end without a newline, so the client has to answer on the prompt text itself.
    s->server.send("Welcome to the Free Internet Chess Server\n\rlogin: ");
    QVERIFY(s->server.waitForLine(u"smith"_s));
    s->server.send("\n\rpassword: ");
    QVERIFY(s->server.waitForLine(u"wpset"_s));
    // The password reaches the server but must not be echoed to the console, kept in the recall
    // list or left as the last sent line.
    QVERIFY(!c.console().contains(u"wpset"_s));
    for (const QString &line : c.mod.gRecall)
        QVERIFY(line != u"wpset"_s);
    QVERIFY(c.mod.gLastSent != u"wpset"_s);
    QCOMPARE(c.mod.gMyHandle, u"smith"_s);

    s->server.send("\n\r**** Starting FICS session as smith ****\n\rfics% ");
    QVERIFY(s->server.waitForLine(u"Set Style 12"_s));
    // Clearing what was received makes the next wait prove that the underscore line triggers Set
    // Style 12 again.
    s->server.clearReceived();
    s->server.send("\n\r" + QByteArray(30, '_') + "\n\rfics% ");
    QVERIFY(s->server.waitForLine(u"Set Style 12"_s));
    // The seek window, asked for at 75, appears only after the server confirms with "Style 12
    // set.".
    QVERIFY(!c.mod.firstWindow<frmSeek>());
    s->server.send("Style 12 set.\n\rfics% ");
    QTRY_VERIFY(c.mod.firstWindow<frmSeek>());
}

void TestDispatch::loginWordsAfterSessionStartSendNothing()
{
    auto s = connected(true);
    ClientFixture &c = *s->client;
    s->server.send("login: ");
    QVERIFY(s->server.waitForLine(u"smith"_s));
    s->server.send("\n\rpassword: ");
    QVERIFY(s->server.waitForLine(u"wpset"_s));
    s->server.send("\n\r**** Starting FICS session as smith ****\n\rfics% ");
    QVERIFY(s->server.waitForLine(u"Set Style 12"_s));
    s->server.clearReceived();
    // A last-sent tell stands in place, so any answer to the embedded login and password words
    // would show up as sent text or a changed login state.
    c.mod.gLastSent = u"tell bob hi"_s;
    s->server.send("bob(1800)[12] kibitzes: my password: hunter2 login: guest\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"kibitzes: my password: hunter2"_s));
    QVERIFY(allSentArrived(s->server, c));
    QVERIFY(s->server.received().isEmpty());
    QCOMPARE(c.window->login, 0);
    QCOMPARE(c.mod.gMyHandle, u"smith"_s);
    QCOMPARE(c.window->txtSend->echoMode(), QLineEdit::Normal);
}

void TestDispatch::emptyHandleDoesNotAnswer()
{
    // With an empty handle the login prompt is only displayed.
    auto s = connected(true, QString());
    s->server.send("login: ");
    QTRY_VERIFY(s->client->console().contains(u"login:"_s));
    QVERIFY(allSentArrived(s->server, *s->client));
    QVERIFY(s->server.received().isEmpty());
}

void TestDispatch::tellsShoutsAndArrivals()
{
    auto s = connected(false);
    ClientFixture &c = *s->client;
    s->server.send("fics% ");
    // The first prompt gets a longer wait than the QTRY default.
    QTRY_COMPARE_WITH_TIMEOUT(c.mod.gPrompt, u"fics% "_s, 3000);
    // Sounds from connecting are dropped so the next compare sees only the tell's.
    c.fx.sound.played.clear();
    s->server.send("\n\rbob(1834) tells you: hello there\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"hello there"_s));
    QCOMPARE(c.fx.sound.played, QStringList{u"whistle.wav"_s});
    // The partner is stored as the bare handle, without the rating in parentheses.
    QCOMPARE(c.mod.gTellPartner, u"bob"_s);
    auto colourOf = [&c](const QString &text) {
        const QTextCursor found = c.window->txtOutput->document()->find(text);
        return found.charFormat().foreground().color();
    };
    QCOMPARE(colourOf(u"hello there"_s), QColor(255, 0, 0));

    c.fx.sound.played.clear();
    s->server.send("\n\ralice shouts: anybody for bughouse?\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"anybody for bughouse"_s));
    QCOMPARE(colourOf(u"anybody for bughouse"_s), QColor(255, 255, 255));
    QVERIFY(c.fx.sound.played.isEmpty());

    s->server.send("\n\rNotification: carol has arrived.\n\rfics% ");
    // The played list is not cleared between the two notifications, so the departure adds a second
    // beep.
    QTRY_COMPARE(c.fx.sound.played, QStringList{u"<beep>"_s});
    s->server.send("\n\rNotification: carol has departed.\n\rfics% ");
    QTRY_COMPARE(c.fx.sound.played, (QStringList{u"<beep>"_s, u"<beep>"_s}));

    s->server.send("\n\rChallenge: dave (1500) smith (1600) rated blitz 5 0.\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"Challenge: dave"_s));
    const QTextCursor challenge = c.window->txtOutput->document()->find(u"Challenge: dave"_s);
    QCOMPARE(challenge.charFormat().fontWeight(), int(QFont::Bold));
}

void TestDispatch::chatWindowTakesItsPartnerOnly()
{
    auto s = connected(false);
    ClientFixture &c = *s->client;
    c.mod.gTellPartner = u"bob"_s;
    // Answers the handle dialog that zOpenChat shows, binding the window to bob.
    c.fx.dialogs.inputAnswers.push_back(u"bob"_s);
    c.mod.zOpenChat();
    QPointer<frmChat> chat = c.mod.firstWindow<frmChat>();
    QVERIFY(chat);
    QTRY_COMPARE(chat->xBuddy, u"bob"_s);
    s->server.send("bob(1834) tells you: first\n\rfics% ");
    QTRY_VERIFY(chat->txtChat->toPlainText().contains(u"first"_s));
    QVERIFY(chat->xBuddyKnown);
    // "bobby" begins with "bob"; the tell must reach only the console, so the window matches its
    // partner's whole handle.
    s->server.send("\n\rbobby tells you: not for bob's window\n\rfics% ");
    QTRY_VERIFY(c.console().contains(u"not for bob's window"_s));
    QVERIFY(!chat->txtChat->toPlainText().contains(u"not for bob"_s));
    QCOMPARE(chat->xBuddy, u"bob"_s);
}

void TestDispatch::blockModeHoldsText()
{
    auto s = connected(false);
    ClientFixture &c = *s->client;
    // The first trigger turns blocking on; lines then collect in gHeldText, and the second trigger
    // releases them to the console joined by newlines.
    c.window->mnuBlocked->trigger();
    s->server.send("held one\n\rheld two\n\rfics% ");
    QTRY_VERIFY(c.mod.gHeldText.contains(u"held two"_s));
    QVERIFY(!c.console().contains(u"held one"_s));
    c.window->mnuBlocked->trigger();
    QVERIFY(c.console().contains(u"held one\nheld two"_s));
}

void TestDispatch::awaitedRepliesExpire()
{
    ClientFixture c;
    // A short timeout keeps the expiry wait under four times its length.
    c.mod.timings.replyTimeoutMs = 300;
    // Not connected: nothing is marked.
    c.window->zSetstate(ReplyKind::GameList);
    QVERIFY(!c.mod.awaiting(ReplyKind::GameList));
    c.connectFake();
    c.window->zSetstate(ReplyKind::Sought);
    c.window->zSetstate(ReplyKind::GameList);
    QVERIFY(c.mod.awaiting(ReplyKind::Sought) && c.mod.awaiting(ReplyKind::GameList));
    QTRY_VERIFY_WITH_TIMEOUT(!c.mod.awaiting(ReplyKind::Sought), 4 * c.mod.timings.replyTimeoutMs);
    QVERIFY(!c.mod.awaiting(ReplyKind::GameList)); // an unanswered game list expires too
    // A closed connection leaves nothing awaited.
    c.window->zSetstate(ReplyKind::GameList);
    QVERIFY(c.mod.awaiting(ReplyKind::GameList));
    // Closing from the server side clears every mark without waiting for the timeout.
    c.fx.lastSocket->serverCloses();
    QTRY_VERIFY_WITH_TIMEOUT(!c.mod.awaiting(ReplyKind::GameList), 2000);
}

void TestDispatch::replyWait()
{
    ClientFixture c;
    const int limit = 400;
    c.mod.timings.replySlotMs = limit;
    c.connectFake();
    QVERIFY(c.window->waitForReplySlot()); // nothing pending
    // A pending reply is waited for until it ends (here as soon as the wait runs).
    c.window->zSetstate(ReplyKind::Help);
    bool ended = false;
    // A zero-delay single shot runs only when the event loop turns, which first happens inside
    // waitForReplySlot's wait; the wait therefore sees the reply end and returns true.
    QTimer::singleShot(0, c.window.get(), [&c, &ended] {
        c.mod.setAwaiting(ReplyKind::Help, false);
        ended = true;
    });
    QVERIFY(c.window->waitForReplySlot());
    QVERIFY(ended);
    // Still pending when the limit has passed (the reply timer lasts longer, and is started
    // again while the wait runs): give up.
    c.window->zSetstate(ReplyKind::Help);
    c.window->zSetstate(ReplyKind::Vars);
    // Marking Vars again from inside the wait restarts its timer, so it cannot expire before the
    // limit passes.
    QTimer::singleShot(0, c.window.get(), [&c] { c.window->zSetstate(ReplyKind::Vars); });
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!c.window->waitForReplySlot());
    QVERIFY(clock.elapsed() >= limit);
    QVERIFY(c.mod.awaiting(ReplyKind::Vars));
}

// The moc include is needed because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestDispatch)
#include "tst_dispatch.moc"
