/*
 * Tests how GameRouter places a board line: each data row lists boards as game and relation in
 * load order, converts them with boardsOf, routes one game number through routeBoardLine and
 * compares describe's text of the route. A second test routes many games while every board is
 * full, checking that a dropped game is reported once until boardClosed and that reports stay
 * limited.
 */
#include <QTest>

#include "session/logic/gamerouter.h"

using namespace Qt::StringLiterals;

// Which board a board line goes to.
class TestGameRouter : public QObject
{
    Q_OBJECT
private slots:
    void boardLineRoutes_data();
    void boardLineRoutes();
    void droppedGamesAreSaidOnce();
};

namespace {

// Boards as "game:relation" in load order.
GameRouter::Boards boardsOf(const QStringList &boards)
{
    GameRouter::Boards views;
    for (const QString &b : boards)
        views.append({b.section(u':', 0, 0).toInt(), b.section(u':', 1, 1).toInt()});
    return views;
}

QString describe(const GameRouter::LineRoute &route)
{
    switch (route.action) {
    case GameRouter::LineRoute::Action::Board:
        return u"board %1%2"_s.arg(route.board).arg(route.newGame ? u", new game"_s : QString());
    case GameRouter::LineRoute::Action::NewBoard:
        return route.newGame ? u"new board, new game"_s : u"new board"_s;
    case GameRouter::LineRoute::Action::Drop:
        return route.report ? u"dropped, said"_s : u"dropped"_s;
    }
    // Reached only if action holds a value outside the three enumerators; the empty text then
    // fails every row's compare.
    return {};
}

} // namespace

void TestGameRouter::boardLineRoutes_data()
{
    QTest::addColumn<QStringList>("boards"); // "game:relation" in load order
    QTest::addColumn<int>("game");
    QTest::addColumn<QString>("route");
    QStringList full;
    // full fills every board with games 1 to kMaxBoards at relation 0, so index 63 holds game 64;
    // oneShort drops the first board.
    for (int g = 1; g <= GameRouter::kMaxBoards; ++g)
        full << u"%1:0"_s.arg(g);
    const QStringList oneShort = full.mid(1);

    QTest::newRow("a game on a board goes to that board")
        << QStringList{u"0:-100"_s, u"7:1"_s} << 7 << u"board 1"_s;
    QTest::newRow("a new game takes the first board without a server game")
        << QStringList{u"7:1"_s, u"0:-100"_s, u"0:-100"_s} << 9 << u"board 1, new game"_s;
    QTest::newRow("a board showing a file's game has no server game")
        << QStringList{u"7:1"_s, u"0:1"_s} << 9 << u"board 1, new game"_s;
    QTest::newRow("an idle board that showed the game takes it as new")
        << QStringList{u"0:-100"_s} << 7 << u"board 0, new game"_s;
    QTest::newRow("every board busy: a new board")
        << QStringList{u"7:1"_s} << 9 << u"new board, new game"_s;
    QTest::newRow("no board at all: a new board") << QStringList{} << 9 << u"new board, new game"_s;
    QTest::newRow("one board short of the bound: a new board")
        << oneShort << 65 << u"new board, new game"_s;
    QTest::newRow("every board taken: dropped and said") << full << 65 << u"dropped, said"_s;
    QTest::newRow("every board taken: a game on one still goes to it")
        << full << 64 << u"board 63"_s;
}

void TestGameRouter::boardLineRoutes()
{
    QFETCH(QStringList, boards);
    QFETCH(int, game);
    QFETCH(QString, route);
    GameRouter router;
    // A fresh router per row keeps no record of reported games from earlier rows.
    QCOMPARE(describe(router.routeBoardLine(game, boardsOf(boards))), route);
}

// A server that sends lines of ever new games while every board is taken: each game is said
// once, however often its lines come, until a board closes; the record of games said is bounded.
void TestGameRouter::droppedGamesAreSaidOnce()
{
    QStringList full;
    for (int g = 1; g <= GameRouter::kMaxBoards; ++g)
        full << u"%1:0"_s.arg(g);
    const GameRouter::Boards boards = boardsOf(full);
    GameRouter router;
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped, said"_s);
    // A repeat of game 65 is not reported again, new game 66 is, and after boardClosed game 65 is
    // reported once more.
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped"_s);
    QCOMPARE(describe(router.routeBoardLine(66, boards)), u"dropped, said"_s);
    router.boardClosed();
    QCOMPARE(describe(router.routeBoardLine(65, boards)), u"dropped, said"_s);

    int said = 0;
    // 99,900 distinct games, far more than 4 * kMaxBoards, so an unbounded record would report
    // each one.
    for (int g = 100; g < 100000; ++g)
        said += router.routeBoardLine(g, boards).report ? 1 : 0;
    QVERIFY(said < 4 * GameRouter::kMaxBoards);
    QVERIFY(said > 0);
}

// No application object is built; GameRouter is tested without an event loop.
QTEST_APPLESS_MAIN(TestGameRouter)
#include "tst_gamerouter.moc"
