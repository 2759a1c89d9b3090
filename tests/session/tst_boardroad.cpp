#include <QTemporaryDir>

#include "platform/qt/qtsocket.h"
#include "tests/session/clientfixture.h"
#include "tests/support/boardlines.h"
#include "tests/support/scriptedserver.h"

using namespace Qt::StringLiterals;

// Board lines from a scripted server through the dispatcher to board windows.
class TestBoardRoad : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gamesFindTheirBoards();
    void gameEndSounds_data();
    void gameEndSounds();

private:
    QTemporaryDir m_dir;
};

namespace {

// A client connected to a scripted server that has learned the prompt.
struct Session
{
    Session()
        : client([](fakes::Services &fx) {
            fx.socketFactory = [] {
                return std::make_unique<platform::QtSocket>();
            };
            fx.settings.values[{u"Client"_s, u"Use_Timeseal"_s}] = u"False"_s;
        })
    {
        client.mod.gIP = u"127.0.0.1"_s;
        client.mod.gPort = server.port();
        client.window->mnuConnect_Click(1);
        [[maybe_unused]] bool ok = server.waitForClient() && QTest::qWaitFor([this] {
                                       return client.window->tcpClient().state() == 7;
                                   });
        client.mod.gPrompt = u"fics% "_s;
    }
    void send(const QString &line) { server.send(line.toLatin1() + "fics% "); }

    ScriptedServer server;
    ClientFixture client;
};

} // namespace

void TestBoardRoad::init()
{
    QDir::setCurrent(m_dir.path());
}

void TestBoardRoad::gamesFindTheirBoards()
{
    Session s;
    modChess &mod = s.client.mod;
    frmChessBoard *idle = mod.firstWindow<frmChessBoard>();
    QVERIFY(idle);
    s.send(boardlines::gameLine(12, 0));
    QVERIFY(s.server.waitForLine(u"moves 12"_s));
    QCOMPARE(idle->gameIndex, 12);
    QCOMPARE(idle->xMyRel(), u"0"_s);
    QVERIFY(mod.gNewGame);
    QVERIFY(!s.client.console().contains(u"<12>"_s)); // board lines stay out of the console

    // The next line of the same game goes to the same board and asks for nothing.
    s.server.clearReceived();
    s.send(boardlines::withFields(boardlines::gameLine(12, 0), {{9, u"B"_s}}));
    QTRY_COMPARE(idle->boardState().boardRec.SideFlag, 1);
    QTest::qWait(200);
    QVERIFY(!s.server.received().contains(u"moves 12"_s));
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), 1);

    // A second game with no idle board opens a second board window.
    s.send(boardlines::gameLine(34, 0));
    QVERIFY(s.server.waitForLine(u"moves 34"_s));
    QCOMPARE(mod.windowsOf<frmChessBoard>().size(), 2);
    frmChessBoard *second = mod.windowsOf<frmChessBoard>().at(1);
    QCOMPARE(second->gameIndex, 34);
    QVERIFY(second->isVisible());

    // The game-end line makes its board idle again.
    s.send(u"\n\r{Game 12 (GuestAAAA vs. GuestBBBB) GuestAAAA resigns} 0-1\n\r"_s);
    QTRY_COMPARE(idle->xMyRel(), u"-100"_s);
    QCOMPARE(second->xMyRel(), u"0"_s);
}

void TestBoardRoad::gameEndSounds_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<QStringList>("sounds");
    QTest::newRow("a game played rings the bell") << 1 << QStringList{u"fitebell.wav"_s};
    QTest::newRow("an observed game beeps") << 0 << QStringList{u"<beep>"_s};
}

void TestBoardRoad::gameEndSounds()
{
    QFETCH(int, relation);
    QFETCH(QStringList, sounds);
    Session s;
    s.send(boardlines::gameLine(12, relation));
    QVERIFY(s.server.waitForLine(u"moves 12"_s));
    frmChessBoard *board = s.client.mod.zFindGameBoard(12);
    QVERIFY(board);
    s.client.fx.sound.played.clear();
    s.send(u"\n\r{Game 12 (GuestAAAA vs. GuestBBBB) Game drawn by mutual agreement} 1/2-1/2\n\r"_s);
    QTRY_COMPARE(board->xMyRel(), u"-100"_s);
    QCOMPARE(s.client.fx.sound.played, sounds);
}

QTEST_MAIN(TestBoardRoad)
#include "tst_boardroad.moc"
