#include <QAction>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "session/logic/textnum.h"
#include "tests/support/boardlines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"
#include "tests/tools/realseeks.h"
#include "tools/frmmatch.h"
#include "tools/frmseek.h"

using namespace Qt::StringLiterals;

namespace {

using Stamped = QList<std::pair<int, QString>>; // virtual milliseconds, line

// A client connected to the scripted server with the seek graph opened from the menu, once the
// session has started (or before, at the login prompt). The test keeps the clock: the poll timer
// runs and tells its interval, but it ticks only when the test moves the virtual time on to its
// timeout. Every line the server receives after the opening is stamped with the virtual time it
// went out at.
struct SeekSession
{
    explicit SeekSession(bool started = true)
    {
        if (started)
            session.startSession();
        else
            session.server.send("login: ");
        session.client.window->mnuSeekGrf->trigger();
        seek = session.client.mod.firstWindow<frmSeek>();
        if (seek)
            QObject::disconnect(seek->tmrSeek, nullptr, seek.data(), nullptr);
        QObject::connect(&session.server, &ScriptedServer::lineReceived, &session.server,
                         [this](const QString &line) {
                             log << std::pair{now, line};
                         });
    }
    modChess &mod() { return session.client.mod; }
    frmChessClient &main() { return *session.client.window; }
    ScriptedServer &server() { return session.server; }

    // The poll timer's next timeout.
    void tick()
    {
        now += seek->tmrSeek->interval();
        seek->tmrSeek_Timer();
    }
    // How many polls the server has received.
    qsizetype polls() const { return session.server.received().count(u"sought"_s); }
    // The poll timer ticks; true once the server has the poll it sent.
    bool tickAndPoll()
    {
        const qsizetype before = polls();
        tick();
        return QTest::qWaitFor([&] { return polls() > before; });
    }
    // The server sends text and the prompt; true once the graph has drawn a listing.
    bool answer(const QString &text)
    {
        QSignalSpy drawn(&mod().toolStates().seek, &SeekState::changed);
        session.send(text);
        return drawn.wait();
    }
    // The server answers a poll (sent now when none is pending) with the sought listing of
    // these ads; true when the graph has drawn them all.
    bool serve(const QList<SeekAd> &ads)
    {
        if (!mod().awaiting(ReplyKind::Sought) && !tickAndPoll())
            return false;
        return answer(realseeks::soughtListing(ads))
               && seek->windowTitle() == seekchart::caption(ads.size());
    }
    // The pixel point of a drawn ad's marker.
    QPoint markerOf(qsizetype ad) const
    {
        const seekchart::Marker &m = seek->markers().at(ad);
        return frmSeek::pixelPoint(m.x, m.y);
    }
    // The first drawn ad for which test holds whose marker's centre hits that ad and no
    // earlier one; -1 for none.
    qsizetype firstClickable(const std::function<bool(const SeekAd &)> &test) const
    {
        for (qsizetype i = 0; i < seek->drawnAds().size(); ++i) {
            const QPoint p = markerOf(i);
            if (test(seek->drawnAds()[i])
                && seekchart::hitTest(seek->markers(), p.x() * 15.0, p.y() * 15.0,
                                      seek->chartFrame().cell)
                       == i)
                return i;
        }
        return -1;
    }

    ServerSession session;
    QPointer<frmSeek> seek;
    int now = 0;
    Stamped log;
};

// The pointer moves over the window with no button held.
void hover(QWidget *w, QPoint at)
{
    QMouseEvent move(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, {}, {});
    QApplication::sendEvent(w, &move);
}

} // namespace

class TestSeekGraph : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void opensThenPollsOnTheCadence();
    void clickAcceptsTheDrawnAd();
    void playerMenu_data();
    void playerMenu();
    void hoverShowsTheAd();
    void typedKeysGoToTheCommandLine();
    void tellRightAfterOpeningIsShown();
    void unreadListingStopsThePolls();
    void listingAfterOtherCommands_data();
    void listingAfterOtherCommands();
    void reconnectAsksAgain();
    void nothingSentBeforeTheSession();
    void closing_data();
    void closing();
    void placedFromTheOldFile();
    void seekButtonAndMatchItemOpenTheDialog();
    void picture_data();
    void picture();
};

void TestSeekGraph::init()
{
    if (realseeks::ads().isEmpty())
        QSKIP("real server text is missing: ../shared/realdata/fics-samples/seeks-sought.txt");
}

void TestSeekGraph::opensThenPollsOnTheCadence()
{
    SeekSession s;
    QVERIFY(s.seek);
    QVERIFY(s.server().waitForLine(u"Set Seek 0"_s));
    QVERIFY(s.mod().gSeekWindowOpen);
    QVERIFY(!s.seek->cmdSeek->isVisible());
    QVERIFY(s.seek->tmrSeek->isActive());

    // The first poll goes out 0.1 s after opening and shows the Seek button.
    QVERIFY(s.tickAndPoll());
    QVERIFY(s.seek->cmdSeek->isVisible());
    QVERIFY(s.mod().awaiting(ReplyKind::Sought));
    // The real server's ads come back as a listing through the input road and are drawn.
    const QList<SeekAd> ads = realseeks::ads();
    QVERIFY(s.answer(realseeks::soughtListing(ads)));
    QCOMPARE(s.seek->windowTitle(), u"Seek Graph (%1 Ads)"_s.arg(ads.size()));
    QCOMPARE(s.seek->drawnAds().size(), ads.size());
    QCOMPARE(s.seek->markers().size(), ads.size());
    QCOMPARE(s.mod().gSeekAdCount, 0);
    // None of the listing reached the console.
    QVERIFY(!s.session.client.console().contains(u"ads displayed."_s));
    QVERIFY(!s.session.client.console().contains(ads.first().Player));

    // A drawn listing makes the next poll 2 s later.
    QVERIFY(s.tickAndPoll());
    // That one is not answered: 4 s later it is still awaited, so the tick sends nothing and
    // tries again 2 s after.
    s.tick();
    QCOMPARE(s.seek->tmrSeek->interval(), 2000);
    QVERIFY(s.session.allSent());
    QCOMPARE(s.log, (Stamped{{0, u"Set Seek 0"_s}, {100, u"sought"_s}, {2100, u"sought"_s}}));
    QCOMPARE(s.now, 6100);

    // A listing without ads: the caption counts none and no marker is left.
    QVERIFY(s.serve({}));
    QCOMPARE(s.seek->windowTitle(), u"Seek Graph (0 Ads)"_s);
    QVERIFY(s.seek->markers().isEmpty());
}

void TestSeekGraph::clickAcceptsTheDrawnAd()
{
    SeekSession s;
    const QList<SeekAd> ads = realseeks::ads();
    QVERIFY(s.serve(ads));
    const qsizetype i = s.firstClickable([](const SeekAd &) { return true; });
    QVERIFY(i >= 0);
    const int number = ads[i].AdNumber;
    // The next listing has begun to come in: its first ads fill the shared table.
    QList<SeekAd> newer = ads.first(i + 1);
    for (SeekAd &ad : newer)
        ad.AdNumber += 500;
    QVERIFY(s.tickAndPoll());
    s.session.send(realseeks::soughtLines(newer));
    QTRY_COMPARE(s.mod().gSeekAdCount, int(newer.size()));
    QCOMPARE(s.mod().gSeekAds.at(i).AdNumber, number + 500);
    // The marker still means the ad drawn under it.
    s.server().clearReceived();
    QTest::mouseClick(s.seek, Qt::LeftButton, {}, s.markerOf(i));
    QVERIFY(s.server().waitForLine(u"Play "_s + QString::number(number)));

    // Between the markers, nothing is sent.
    s.server().clearReceived();
    const seekchart::Frame &f = s.seek->chartFrame();
    const QPoint empty = frmSeek::pixelPoint(f.rightX - f.cell / 4, f.topY);
    QCOMPARE(seekchart::hitTest(s.seek->markers(), empty.x() * 15.0, empty.y() * 15.0, f.cell),
             qsizetype(-1));
    QTest::mouseClick(s.seek, Qt::LeftButton, {}, empty);
    QTest::mouseClick(s.seek, Qt::RightButton, {}, empty);
    QVERIFY(s.session.allSent());
    QCOMPARE(s.server().received(), QStringList{});
}

void TestSeekGraph::playerMenu_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("sent");
    QTest::newRow("Finger") << u"mnuFinger"_s << u"fi Mainflame"_s;
    QTest::newRow("Assess") << u"mnuAssess"_s << u"ass Mainflame"_s;
    QTest::newRow("Play") << u"mnuPlay"_s << u"Play Mainflame"_s;
    QTest::newRow("History opens the game lists for the player")
        << u"mnuHistory"_s << u"History Mainflame"_s;
}

void TestSeekGraph::playerMenu()
{
    QFETCH(QString, item);
    QFETCH(QString, sent);
    SeekSession s;
    QVERIFY(s.serve(realseeks::ads()));
    const qsizetype i =
        s.firstClickable([](const SeekAd &ad) { return ad.Player == u"Mainflame(C)"; });
    QVERIFY(i >= 0);
    s.server().clearReceived();
    QTest::mouseClick(s.seek, Qt::RightButton, {}, s.markerOf(i));
    QVERIFY(s.seek->mnuCmd->isVisible());
    s.seek->mnuCmd->close();
    s.seek->findChild<QAction *>(item)->trigger();
    QVERIFY(s.server().waitForLine(sent));
    QCOMPARE(s.server().received(), QStringList{sent});
}

void TestSeekGraph::hoverShowsTheAd()
{
    SeekSession s;
    QVERIFY(s.serve(realseeks::ads()));
    const qsizetype i =
        s.firstClickable([](const SeekAd &ad) { return ad.Player == u"GuestDJXR"; });
    QVERIFY(i >= 0);
    hover(s.seek, s.markerOf(i));
    QCOMPARE(s.seek->stbSeek->currentMessage(),
             u"GuestDJXR (0) seeks standard 15 5 unrated 0-9999"_s);
    const seekchart::Frame &f = s.seek->chartFrame();
    hover(s.seek, frmSeek::pixelPoint(f.rightX - f.cell / 4, f.topY));
    QCOMPARE(s.seek->stbSeek->currentMessage(), QString());
}

void TestSeekGraph::typedKeysGoToTheCommandLine()
{
    SeekSession s;
    s.main().txtSend->setText(u"tell "_s);
    s.seek->activateWindow();
    s.seek->setFocus();
    QTest::keyClicks(s.seek, u"fi"_s);
    QCOMPARE(s.main().txtSend->text(), u"tell fi"_s);
    QCOMPARE(s.main().txtSend->cursorPosition(), 7);
    // Enter and Backspace reach the window too, but are no text for a command.
    QTest::keyClick(s.seek, Qt::Key_Return);
    QTest::keyClick(s.seek, Qt::Key_Backspace);
    QTest::keyClick(s.seek, Qt::Key_Escape);
    QCOMPARE(s.main().txtSend->text(), u"tell fi"_s);
    // Alt+letter and Ctrl+letter are no typing: the window has no menu key or shortcut for them.
    // The key events carry the letter as their text, as the platform gives them.
    QTest::keyClick(s.seek, 'i', Qt::AltModifier);
    QTest::keyClick(s.seek, 'N', Qt::AltModifier | Qt::ShiftModifier);
    QTest::keyClick(s.seek, 'k', Qt::ControlModifier);
    QCOMPARE(s.main().txtSend->text(), u"tell fi"_s);
    // Shift still types.
    QTest::keyClick(s.seek, 'X', Qt::ShiftModifier);
    QCOMPARE(s.main().txtSend->text(), u"tell fiX"_s);
    QVERIFY(!s.server().received().contains(u"tell fi"_s));
}

void TestSeekGraph::tellRightAfterOpeningIsShown()
{
    // Tells from the real server: one before the first poll, one right after it.
    const QString first = realdata::ficsLine(u"tells-chat.txt"_s, u"Handle tells you:"_s);
    const QString second = realdata::ficsLine(u"tells-chat.txt"_s, u"GuestQRDR(U) tells you:"_s);
    QVERIFY(!first.isEmpty() && !second.isEmpty());
    ServerSession session;
    QVERIFY(session.startSession());
    session.client.window->mnuSeekGrf->trigger();
    QVERIFY(session.server.waitForLine(u"Set Seek 0"_s));
    session.server.sendLines({first}, "fics% ");
    QVERIFY(session.server.waitForLine(u"sought"_s));
    session.server.sendLines({second}, "fics% ");
    QTRY_VERIFY(session.client.console().contains(second));
    QVERIFY(session.client.console().contains(first));
}

void TestSeekGraph::unreadListingStopsThePolls()
{
    // A server that lays its seek list out another way, with no "ads displayed." line: no
    // listing ends, and the text goes to the console. After two such polls the graph stops
    // asking, so the text is not repeated every few seconds.
    const QString adLine = u"  7 1612 Bravo       3  0 unrated blitz      0-9999"_s;
    SeekSession s;
    s.mod().timings.replyTimeoutMs = 200;
    for (int poll = 1; poll <= 2; ++poll) {
        QVERIFY(s.tickAndPoll());
        s.session.send(u"\n\r"_s + adLine + u"\n\r"_s);
        QTRY_COMPARE(s.session.client.console().count(adLine), poll);
        QTRY_VERIFY(!s.mod().awaiting(ReplyKind::Sought));
    }
    s.tick();
    QVERIFY(!s.seek->tmrSeek->isActive());
    QVERIFY(!s.seek->stbSeek->currentMessage().isEmpty());
    // The status text stays when the pointer moves off the markers.
    hover(s.seek, QPoint(2, 2));
    QVERIFY(!s.seek->stbSeek->currentMessage().isEmpty());
    QVERIFY(s.session.allSent());
    QCOMPARE(s.polls(), 2);
    QCOMPARE(s.session.client.console().count(adLine), 2);
}

void TestSeekGraph::listingAfterOtherCommands_data()
{
    QTest::addColumn<QString>("between"); // what goes out between a poll and its listing
    QTest::newRow("a typed command") << u"finger Alpha"_s;
    QTest::newRow("the user's own seek list, which the console shows") << u"sought all"_s;
    QTest::newRow("a new game's move list request") << u"moves"_s;
}

void TestSeekGraph::listingAfterOtherCommands()
{
    // The server answers in order: the poll's listing first, then the reply to what went out
    // after it. More polls than it takes to stop, each one answered that way, are all drawn.
    QFETCH(QString, between);
    SeekSession s;
    s.mod().gSeekOff = 0; // a board line leaves the graph open
    const QList<SeekAd> ads = realseeks::ads();
    const QString listing = realseeks::soughtListing(ads);
    for (int poll = 1; poll <= seekchart::kMaxUnansweredPolls + 1; ++poll) {
        QVERIFY(s.tickAndPoll());
        QString after;
        movelistlines::Game game;
        game.number = 20 + poll;
        if (between == u"moves") {
            s.session.send(boardlines::gameLine(game.number, 0)); // observed
            QVERIFY(s.server().waitForLine(u"moves "_s + QString::number(game.number)));
            after = movelistlines::listing(game, {u"e4"_s, u"e5"_s});
        } else {
            s.main().txtSend->setText(between);
            QTest::keyClick(s.main().txtSend, Qt::Key_Return);
            QVERIFY(s.server().waitForLine(between));
            after = between == u"sought all"_s ? listing : u"\n\rFinger of Alpha:\n\r"_s;
        }
        QVERIFY(s.answer(listing));
        QCOMPARE(s.seek->windowTitle(), seekchart::caption(ads.size()));
        s.session.send(after);
        if (between == u"moves") {
            QTRY_VERIFY(!s.mod().awaiting(ReplyKind::Moves));
            // The game's next board line: it is no longer new.
            s.session.send(boardlines::gameLine(game.number, 0));
            QTRY_VERIFY(!s.mod().gNewGame);
        } else if (between == u"sought all"_s) {
            // The user's own listing is not the graph's: the console shows it.
            QTRY_COMPARE(s.session.client.console().count(u"ads displayed."_s), poll);
        } else {
            QTRY_VERIFY(s.session.client.console().contains(u"Finger of Alpha:"_s));
        }
    }
    QVERIFY(s.seek->tmrSeek->isActive());
    QVERIFY(s.seek->stbSeek->currentMessage().isEmpty());
    QVERIFY(s.tickAndPoll());
    if (between != u"sought all"_s)
        QVERIFY(!s.session.client.console().contains(u"ads displayed."_s));
}

void TestSeekGraph::reconnectAsksAgain()
{
    const QString adLine = u"  7 1612 Bravo       3  0 unrated blitz      0-9999"_s;
    SeekSession s;
    s.mod().timings.replyTimeoutMs = 200;
    const auto unreadReply = [&s, &adLine] {
        if (!s.tickAndPoll())
            return false;
        s.session.send(u"\n\r"_s + adLine + u"\n\r"_s);
        return QTest::qWaitFor([&s] { return !s.mod().awaiting(ReplyKind::Sought); });
    };
    for (int poll = 1; poll <= seekchart::kMaxUnansweredPolls; ++poll)
        QVERIFY(unreadReply());
    s.tick();
    QVERIFY(!s.seek->tmrSeek->isActive());

    // Closed and connected again before the main window's next look at the socket: the graph
    // stays open, asks again, and counts afresh.
    s.main().mnuClose_Click();
    s.main().mnuConnect_Click(1);
    QTRY_COMPARE(s.server().connections(), 2);
    QTRY_COMPARE(s.main().tcpClient().state(), 7);
    QVERIFY(s.seek);
    QVERIFY(s.seek->tmrSeek->isActive());
    QVERIFY(s.seek->stbSeek->currentMessage().isEmpty());
    QVERIFY(s.session.startSession());
    // A poll the server does not answer at all does not count; one unread reply is not two.
    QVERIFY(s.tickAndPoll());
    QTRY_VERIFY(!s.mod().awaiting(ReplyKind::Sought));
    QVERIFY(unreadReply());
    s.mod().timings.replyTimeoutMs = Timings().replyTimeoutMs; // time enough for the listing
    QVERIFY(s.serve(realseeks::ads()));
    QVERIFY(s.seek->tmrSeek->isActive());
}

void TestSeekGraph::nothingSentBeforeTheSession()
{
    // At the login prompts a command is taken for the handle or the password: the graph opened
    // there sends nothing, its command to stop the seek ads included, until the session starts;
    // so again on a new connection.
    SeekSession s(false);
    QVERIFY(s.seek);
    for (int connection = 1; connection <= 2; ++connection) {
        for (int tick = 0; tick < 3; ++tick)
            s.tick();
        s.main().txtSend->setText(u"tester"_s);
        QTest::keyClick(s.main().txtSend, Qt::Key_Return);
        QVERIFY(s.server().waitForLine(u"tester"_s));
        QCOMPARE(s.server().received(), QStringList{u"tester"_s});
        QVERIFY(s.session.startSession());
        QVERIFY(s.tickAndPoll());
        QCOMPARE(s.server().received(),
                 (QStringList{u"tester"_s, u"Set Style 12"_s, u"Set Seek 0"_s, u"sought"_s}));
        QVERIFY(s.answer(realseeks::soughtListing(realseeks::ads())));

        s.main().mnuClose_Click();
        s.server().clearReceived();
        s.main().mnuConnect_Click(1);
        QTRY_COMPARE(s.server().connections(), connection + 1);
        QTRY_COMPARE(s.main().tcpClient().state(), 7);
        s.server().send("login: ");
        QVERIFY(s.seek);
    }
}

void TestSeekGraph::closing_data()
{
    QTest::addColumn<bool>("byUser");
    QTest::newRow("closed by the user: the menu item is unticked") << true;
    QTest::newRow("closed as the connection ends: the item stays ticked") << false;
}

void TestSeekGraph::closing()
{
    QFETCH(bool, byUser);
    SeekSession s;
    QVERIFY(s.main().mnuSeekGrf->isChecked());
    s.seek->move(300, 200);
    // The user makes it larger; the next listing fits the chart to that size.
    s.seek->resize(600, 450);
    QVERIFY(s.serve(realseeks::ads()));
    const QSize size = s.seek->size();
    const int cell = s.seek->chartFrame().cell;
    QCOMPARE_GT(cell, 165);
    // The main window notices a connection change at its next second's check.
    QTRY_VERIFY(s.main().windowTitle().endsWith(u"Connected to FICS"_s));
    if (byUser)
        s.seek->close();
    else
        s.server().disconnectClient();
    QTRY_VERIFY(!s.seek);
    QCOMPARE(s.main().mnuSeekGrf->isChecked(), !byUser);
    QVERIFY(!s.mod().gSeekWindowOpen);
    QCOMPARE(s.session.client.fx.settings.values.value({u"Seek"_s, u"Left"_s}), u"4500"_s);
    QCOMPARE(s.session.client.fx.settings.values.value({u"Seek"_s, u"Top"_s}), u"3000"_s);
    QCOMPARE(s.session.client.fx.settings.values.value({u"Seek"_s, u"Width"_s}),
             QString::number(size.width() * 15 + ToolWindow::kFrameWidthTwips));
    QCOMPARE(s.session.client.fx.settings.values.value({u"Seek"_s, u"Height"_s}),
             QString::number(size.height() * 15 + ToolWindow::kFrameHeightTwips));
    if (byUser) {
        s.server().clearReceived();
        QVERIFY(s.session.allSent());
        QCOMPARE(s.server().received(), QStringList{});
        // Opened again, it comes back where it was, as large as it was.
        s.mod().gRegistryOK = u"Yes"_s;
        s.main().mnuSeekGrf->trigger();
        frmSeek *again = s.mod().firstWindow<frmSeek>();
        QVERIFY(again);
        QCOMPARE(again->pos(), QPoint(300, 200));
        QCOMPARE(again->size(), size);
        QCOMPARE(again->chartFrame().cell, cell);
    }
}

void TestSeekGraph::placedFromTheOldFile()
{
    // Settings never written: the old position file in the current directory places the window
    // and sizes the chart.
    QTemporaryDir dir;
    QFile def(dir.filePath(u"seek.def"_s));
    QVERIFY(def.open(QIODevice::WriteOnly));
    def.write("1500\r\n1200\r\n9000\r\n7000\r\n");
    def.close();
    const QString was = QDir::currentPath();
    QDir::setCurrent(dir.path());
    SeekSession s;
    QDir::setCurrent(was);
    QVERIFY(s.mod().gRegistryOK != u"Yes"_s);
    QCOMPARE(s.seek->pos(), QPoint(100, 80));
    QCOMPARE(s.seek->chartFrame().cell, 240);
}

void TestSeekGraph::seekButtonAndMatchItemOpenTheDialog()
{
    SeekSession s;
    QVERIFY(s.serve(realseeks::ads()));
    QTest::mouseClick(s.seek->cmdSeek, Qt::LeftButton);
    frmMatch *match = s.mod().firstWindow<frmMatch>();
    QVERIFY(match);
    QCOMPARE(match->windowTitle(), u"Seek"_s);
    QVERIFY(!match->txtOpp->isVisibleTo(match));

    // The player menu's Match while the dialog is open for a seek turns it into a challenge.
    const qsizetype i =
        s.firstClickable([](const SeekAd &ad) { return ad.Player == u"Goober(C)"; });
    QVERIFY(i >= 0);
    QTest::mouseClick(s.seek, Qt::RightButton, {}, s.markerOf(i));
    s.seek->mnuCmd->close();
    s.seek->mnuMatch->trigger();
    QCOMPARE(s.mod().firstWindow<frmMatch>(), match);
    QCOMPARE(match->windowTitle(), u"Match"_s);
    QVERIFY(match->txtOpp->isVisibleTo(match));
    QVERIFY(!match->fraRating->isVisibleTo(match));
    QCOMPARE(match->txtOpp->text(), u"Goober"_s);
    s.server().clearReceived();
    QTest::mouseClick(match->cmdOK, Qt::LeftButton);
    QVERIFY(s.server().waitForLine(u"Match Goober 2 12 r "_s));
    QTRY_VERIFY(!s.mod().firstWindow<frmMatch>());
    QCOMPARE(s.mod().gLastOpponent, u"Goober"_s);
}

void TestSeekGraph::picture_data()
{
    QTest::addColumn<QSize>("size"); // pixels, as the user drags the window to
    QTest::addColumn<int>("cell"); // twips
    QTest::addColumn<QString>("file");
    QTest::newRow("small") << QSize(392, 306) << 165 << u"seek-graph-small.png"_s;
    QTest::newRow("large") << QSize(800, 600) << 345 << u"seek-graph-large.png"_s;
}

void TestSeekGraph::picture()
{
    QFETCH(QSize, size);
    QFETCH(int, cell);
    QFETCH(QString, file);
    SeekSession s;
    const QList<SeekAd> ads = realseeks::ads();
    QVERIFY(ads.size() >= 20);
    QVERIFY(s.serve(ads));
    // The user resizes the window: the next listing lays the chart out again for the new size.
    s.seek->resize(size);
    QVERIFY(s.serve(ads));
    const seekchart::Frame &f = s.seek->chartFrame();
    QCOMPARE(f.cell, cell);
    hover(s.seek, s.markerOf(0));
    QVERIFY(!s.seek->stbSeek->currentMessage().isEmpty());
    const QImage shot = s.seek->grab().toImage();
    QCOMPARE(shot.size(), s.seek->size());
    const QRgb ink = s.seek->palette().color(QPalette::WindowText).rgb();
    // The axis line and both zone lines are drawn.
    QCOMPARE(shot.pixel(frmSeek::pixelPoint((f.x3 + f.x15) / 2, f.bottomY)), ink);
    QCOMPARE(shot.pixel(frmSeek::pixelPoint(f.x3, (f.topY + f.bottomY) / 2)), ink);
    QCOMPARE(shot.pixel(frmSeek::pixelPoint(f.x15, (f.topY + f.bottomY) / 2)), ink);
    // Every marker lies inside the chart; a disc that no later marker covers shows its colour
    // at its centre.
    const QList<seekchart::Marker> &markers = s.seek->markers();
    int discs = 0;
    for (qsizetype i = 0; i < markers.size(); ++i) {
        const seekchart::Marker &m = markers[i];
        QVERIFY(m.x >= 0 && m.x <= f.rightX && m.y >= f.cell && m.y <= f.bottomY);
        bool covered = false;
        for (qsizetype j = i + 1; j < markers.size(); ++j)
            covered =
                covered
                || (std::abs(markers[j].x - m.x) < f.cell && std::abs(markers[j].y - m.y) < f.cell);
        if (!m.filled || covered)
            continue;
        ++discs;
        const QColor c = QColor::fromRgb(textnum::rgbFromBgr(m.bgr));
        QCOMPARE(QColor(shot.pixel(frmSeek::pixelPoint(m.x, m.y))), c);
    }
    QVERIFY(discs >= 5);
    // Covered and uncovered again, the frame is still there.
    s.seek->update();
    QCOMPARE(s.seek->grab().toImage(), shot);
    const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + u'/' + file));
}

QTEST_MAIN(TestSeekGraph)
#include "tst_seekgraph.moc"
