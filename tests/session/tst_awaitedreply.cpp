/*
 * Tests how awaited server replies are tracked and how a window's next request waits on them.
 * AwaitedReplies::zSetstate sets a reply kind's flag in a SharedState and restarts a reply timer.
 * onReplyTimer clears every flag, including gNewGame, once that timer runs out, and
 * zConnectionChanged clears them at once. ReplyWait is polled by runWait with the current time and
 * zAwaitingReply to choose between yielding, sending or giving up. A game-list flag is recorded
 * but never holds a request back.
 */
#include <memory>

#include <QTest>

#include "session/logic/awaitedreply.h"

using namespace Qt::StringLiterals;

namespace {

// The awaited flags as one text, in the order help, moves, game list, sought, vars, notes, new
// game; "-" for a flag that is off.
QString flags(const SharedState &s)
{
    QString t;
    t += s.awaiting(ReplyKind::Help) ? u'H' : u'-';
    t += s.awaiting(ReplyKind::Moves) ? u'M' : u'-';
    t += s.awaiting(ReplyKind::GameList) ? u'G' : u'-';
    t += s.awaiting(ReplyKind::Sought) ? u'S' : u'-';
    t += s.awaiting(ReplyKind::Vars) ? u'V' : u'-';
    t += s.awaiting(ReplyKind::Notes) ? u'N' : u'-';
    // gNewGame is a plain field rather than a ReplyKind, so its letter is lower case and it is
    // read directly.
    t += s.gNewGame ? u'n' : u'-';
    return t;
}

// Runs the wait of a window that starts requesting at 0 ms. Each yield lets the clock run on by
// stepMs; a pending reply ends (its flag cleared) once the clock reaches endsAtMs (-1: never).
struct WaitOutcome
{
    ReplyWait::Step step;
    qint64 atMs;
    int yields;
};
WaitOutcome runWait(SharedState &s, qint64 endsAtMs, qint64 stepMs)
{
    ReplyWait wait(0, s.timings.replySlotMs);
    qint64 now = 0;
    int yields = 0;
    for (;;) {
        // The reply ends before next() is asked, so a reply ending at a step's time is already
        // seen in that step. With endsAt 4000 and step 1000, the flag clears at now=4000 and
        // next() sends after 4 yields.
        if (endsAtMs >= 0 && now >= endsAtMs)
            s.setAwaiting(ReplyKind::Help, false);
        const ReplyWait::Step step = wait.next(now, zAwaitingReply(s));
        // Any step other than Yield ends the wait. Even with nothing pending, the first call
        // yields: the first waitRule row sends at 10 ms after one yield.
        if (step != ReplyWait::Step::Yield)
            return {step, now, yields};
        ++yields;
        now += stepMs;
    }
}

} // namespace

// Each test builds its own SharedState on the heap and wraps it in an AwaitedReplies over it.
class TestAwaitedReply : public QObject
{
    Q_OBJECT
private slots:
    void setstate_data();
    void setstate();
    void expiryAbandonsEveryReply();
    void latestRequestRestartsTheTimer();
    void waitRule_data();
    void waitRule();
    void gameListHoldsNoRequestBack();
    void connectionChangeClearsEverything();
    void requestWhileDisconnectedIsNotAwaited();
    void newGameWithoutMoveListIsNotPending();
};

void TestAwaitedReply::setstate_data()
{
    QTest::addColumn<ReplyKind>("kind");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("holdsBack"); // a window's request waits while it is awaited
    QTest::newRow("variables") << ReplyKind::Vars << u"----V--"_s << true;
    QTest::newRow("moves") << ReplyKind::Moves << u"-M-----"_s << true;
    QTest::newRow("sought") << ReplyKind::Sought << u"---S---"_s << true;
    QTest::newRow("notes") << ReplyKind::Notes << u"-----N-"_s << true;
    QTest::newRow("help") << ReplyKind::Help << u"H------"_s << true;
    QTest::newRow("game list holds nothing back") << ReplyKind::GameList << u"--G----"_s << false;
}

void TestAwaitedReply::setstate()
{
    QFETCH(ReplyKind, kind);
    QFETCH(QString, flags);
    QFETCH(bool, holdsBack);
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    replies.zSetstate(kind, 100, true);
    QCOMPARE(::flags(*s), flags);
    QCOMPARE(replies.zAwaitingReply(), holdsBack);
    // endsAtMs -1 never clears the flag, so a kind that holds requests back makes the wait give
    // up, while a game list lets it send.
    QCOMPARE(runWait(*s, -1, 10).step, holdsBack ? ReplyWait::Step::GiveUp : ReplyWait::Step::Send);
    QVERIFY(replies.timerRunning());
    // The timer was started by the request at 100 ms, so at 100 ms the whole replyTimeoutMs
    // remains.
    QCOMPARE(replies.msUntilExpiry(100), qint64(s->timings.replyTimeoutMs));
}

void TestAwaitedReply::expiryAbandonsEveryReply()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    for (const ReplyKindRow &row : kReplyKinds)
        replies.zSetstate(row.kind, 0, true);
    s->gNewGame = true;
    // The request at 0 expires at 5000 ms, so at 4999 onReplyTimer reports no expiry and every
    // flag stays set.
    QVERIFY(!replies.onReplyTimer(4999));
    QCOMPARE(flags(*s), u"HMGSVNn"_s);
    QVERIFY(replies.onReplyTimer(5000));
    QCOMPARE(flags(*s), u"-------"_s); // an unanswered game list too
    QVERIFY(!replies.timerRunning());
}

void TestAwaitedReply::latestRequestRestartsTheTimer()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    replies.zSetstate(ReplyKind::Help, 0, true);
    // The timer counts from this request, so it now expires at 8000 ms rather than 5000.
    replies.zSetstate(ReplyKind::GameList, 3000, true); // the 5 s start again
    QVERIFY(!replies.onReplyTimer(5000));
    // 8000 - 5000 leaves 3000 ms.
    QCOMPARE(replies.msUntilExpiry(5000), 3000);
    QCOMPARE(flags(*s), u"H-G----"_s);
    QVERIFY(replies.onReplyTimer(8000));
    QCOMPARE(flags(*s), u"-------"_s);
}

void TestAwaitedReply::waitRule_data()
{
    QTest::addColumn<bool>("pending"); // help awaited when the window starts to wait
    QTest::addColumn<qint64>("endsAtMs");
    QTest::addColumn<qint64>("stepMs");
    QTest::addColumn<bool>("sends");
    QTest::addColumn<qint64>("atMs");
    QTest::addColumn<int>("yields");
    QTest::newRow("nothing pending: sends after one yield")
        << false << qint64(-1) << qint64(10) << true << qint64(10) << 1;
    QTest::newRow("nothing pending, slow event loop: still sends")
        << false << qint64(-1) << qint64(5000) << true << qint64(5000) << 1;
    QTest::newRow("reply ends after 1 s: sends then")
        << true << qint64(1000) << qint64(100) << true << qint64(1000) << 10;
    QTest::newRow("reply never ends: gives up once 4 s have passed")
        << true << qint64(-1) << qint64(100) << false << qint64(4100) << 41;
    QTest::newRow("reply ends at exactly 4 s: still sends")
        << true << qint64(4000) << qint64(1000) << true << qint64(4000) << 4;
}

void TestAwaitedReply::waitRule()
{
    QFETCH(bool, pending);
    QFETCH(qint64, endsAtMs);
    QFETCH(qint64, stepMs);
    QFETCH(bool, sends);
    QFETCH(qint64, atMs);
    QFETCH(int, yields);
    auto s = std::make_unique<SharedState>();
    s->setAwaiting(ReplyKind::Help, pending);
    const WaitOutcome out = runWait(*s, endsAtMs, stepMs);
    QCOMPARE(out.step, sends ? ReplyWait::Step::Send : ReplyWait::Step::GiveUp);
    QCOMPARE(out.atMs, atMs);
    QCOMPARE(out.yields, yields);
}

void TestAwaitedReply::gameListHoldsNoRequestBack()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    replies.zSetstate(ReplyKind::GameList, 0, true);
    QVERIFY(!replies.zAwaitingReply());
    const WaitOutcome out = runWait(*s, -1, 10);
    QCOMPARE(out.step, ReplyWait::Step::Send);
    // The game-list flag does not count as awaited, so this matches the nothing-pending row: one
    // yield, then send at 10 ms.
    QCOMPARE(out.atMs, 10);
}

void TestAwaitedReply::connectionChangeClearsEverything()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    for (const ReplyKindRow &row : kReplyKinds)
        replies.zSetstate(row.kind, 0, true);
    s->gNewGame = true;
    replies.zConnectionChanged();
    QCOMPARE(flags(*s), u"-------"_s);
    QVERIFY(!replies.timerRunning());
}

void TestAwaitedReply::requestWhileDisconnectedIsNotAwaited()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    // The false argument is the disconnected case, so neither request sets a flag.
    replies.zSetstate(ReplyKind::GameList, 0, false);
    replies.zSetstate(ReplyKind::Help, 0, false);
    QCOMPARE(flags(*s), u"-------"_s);
}

void TestAwaitedReply::newGameWithoutMoveListIsNotPending()
{
    auto s = std::make_unique<SharedState>();
    AwaitedReplies replies(*s);
    // A board line opened a game, and nothing was asked for it: the reply timer is idle, so
    // only this keeps later requests from waiting in vain.
    s->gNewGame = true;
    // With no move list asked for, the new game no longer holds requests back, so the wait sends.
    replies.zNewGameMoves(false);
    QCOMPARE(runWait(*s, -1, 10).step, ReplyWait::Step::Send);

    // With its move list asked for, the new game stays pending until the list or the timer.
    s->gNewGame = true;
    replies.zSetstate(ReplyKind::Moves, 0, true);
    replies.zNewGameMoves(true);
    QVERIFY(replies.zAwaitingReply());
    // The Moves request at 0 ms expires at 5000, and expiry ends the new game's pending state
    // together with the move list.
    QVERIFY(replies.onReplyTimer(5000));
    QVERIFY(!replies.zAwaitingReply());
}

// The tests build no widgets, so no application object is created.
QTEST_APPLESS_MAIN(TestAwaitedReply)
#include "tst_awaitedreply.moc"
