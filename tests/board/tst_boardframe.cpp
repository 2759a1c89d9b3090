/*
 * Tests the board window as a frame around the board: where it opens, what it saves, how new
 * boards cascade, and what closing sends and asks for each relation. It also covers the Un, Draw
 * and Resign buttons, the command line, quick commands, menus and their Ctrl keys, holdings, the
 * end of a game and New Game. Most tests build a ClientFixture, connect a fake socket whose sent
 * list records each command, and route a style-12 line for game 7 to get a board with a chosen
 * relation. Dialog answers are queued in the fake dialogs before the action that asks, and the
 * prompts and messages recorded there are compared afterwards. main enlarges the offscreen screen
 * before QApplication is built.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>

#include "board/boardtools.h"
#include "tests/support/boardlines.h"
#include "tests/support/clientfixture.h"
#include "tests/support/gamelines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

using boardlines::gameLine;

namespace {

// The settings section under which the board keeps its Left, Top, Width and Height, in twips.
const QString kBoard = u"Board"_s;
// The exact question text recorded by the fake dialogs when closing a board whose game is still
// on.
const QString kGameInProgress = u"Board will close.  Type 'ref' to re-open"_s;
using Answer = platform::Dialogs::Answer;

// Outside cascade, this is the board the fixture opens at start-up.
frmChessBoard *firstBoard(const ClientFixture &c)
{
    return c.mod.firstWindow<frmChessBoard>();
}

// The board shows game 7 with the given relation.
frmChessBoard *boardWithGame(ClientFixture &c, int relation)
{
    // The routing result is not checked; callers check the board they get back instead.
    [[maybe_unused]] const bool routed = c.mod.zRouteStyle12(gameLine(7, relation), true);
    return firstBoard(c);
}

// Separators are left out, and hidden items too when visibleOnly is set, so a menu compares as a
// list of its captions with their & marks.
QStringList captions(const QList<QAction *> &actions, bool visibleOnly)
{
    QStringList list;
    for (QAction *a : actions) {
        if (!a->isSeparator() && (!visibleOnly || a->isVisible()))
            list << a->text();
    }
    return list;
}

// Claims every Ctrl and letter key for the control it watches, as a line edit does for its
// editing keys before the window's shortcuts are looked up.
struct ClaimsCtrlLetters : QObject
{
    // Accepting ShortcutOverride tells Qt that the focused widget wants the key itself, so no
    // window shortcut is looked up for it; any other event passes on untouched.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Ctrl alone with a letter is claimed; Ctrl+Shift+A or a plain letter passes on.
        if (key->modifiers() != Qt::ControlModifier || key->key() < Qt::Key_A
            || key->key() > Qt::Key_Z)
            return false;
        event->accept();
        return true;
    }
};

} // namespace

class TestBoardFrame : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void placement_data();
    void placement();
    void placementIsSaved();
    void cascade_data();
    void cascade();
    void unButton_data();
    void unButton();
    void closing_data();
    void closing();
    void pendingGameChoice_data();
    void pendingGameChoice();
    void closingShutsSharedWindows();
    void drawAndResign_data();
    void drawAndResign();
    void commandLine();
    void cursorBlinkRepaintsTheFieldAlone();
    void quickCommands();
    void menus();
    void menuKeysFromAnyControl_data();
    void menuKeysFromAnyControl();
    void holdings();
    void endParms();
    void newGameAfterAGameStartsClean();
    void newGameOnALiveGame_data();
    void newGameOnALiveGame();
    void aboutBox();

private:
    QTemporaryDir m_dir;
};

void TestBoardFrame::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    // The temporary directory is shared by all test functions, so the old position file written by
    // one placement row is removed before the next test runs.
    QFile::remove(u"ostravine.def"_s);
}

void TestBoardFrame::placement_data()
{
    QTest::addColumn<bool>("saved"); // the settings were saved before ("Registry_OK")
    QTest::addColumn<QString>("positionFile"); // null: none
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QSize>("sizeTwips");
    // The design place in pixels, where the board opens when no usable stored place exists.
    const QPoint design(396, 120);
    // The first layout snaps the window to what its board needs, the square size following
    // from the height: 65-pixel squares at the design height, 75 at the stored one.
    const QSize designSize((8 * 65 + 186) * 15 + 105, (8 * 65 + 68) * 15 + 645);
    const QSize stored((8 * 75 + 186) * 15 + 105, (8 * 75 + 68) * 15 + 645);
    QTest::newRow("first run without a position file: design place")
        << false << QString() << u"1500"_s << u"900"_s << design << designSize;
    // The old file gives 1500,900 twips for the place, so the board opens at (100, 60); the two
    // quoted paths are checked at the end of placement.
    QTest::newRow("first run reads the old position file")
        << false << u"1500,900,9105,10620,\"C:\\pgn\",\"C:\\games\"\r\n"_s << QString() << QString()
        << QPoint(100, 60) << stored;
    QTest::newRow("stored place and size")
        << true << QString() << u"1500"_s << u"900"_s << QPoint(100, 60) << stored;
    // With Registry_OK set, the old file's 3000,3000 is ignored and the stored Left and Top apply.
    QTest::newRow("stored place wins over an old position file")
        << true << u"3000,3000,9105,10620\r\n"_s << u"1500"_s << u"900"_s << QPoint(100, 60)
        << stored;
    QTest::newRow("stored left 0 keeps the design place though top is valid")
        << true << QString() << u"0"_s << u"900"_s << design << designSize;
    // 18000 twips is x 1200 on the 1280-pixel-wide screen that main sets up, too far right to be
    // used, so the design place stays.
    QTest::newRow("stored place off the screen keeps the design place")
        << true << QString() << u"18000"_s << u"900"_s << design << designSize;
    QTest::newRow("unreadable stored values keep the design place")
        << true << QString() << u"left"_s << u"top"_s << design << designSize;
}

void TestBoardFrame::placement()
{
    QFETCH(bool, saved);
    QFETCH(QString, positionFile);
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(QPoint, position);
    QFETCH(QSize, sizeTwips);
    // Written as Latin-1 bytes with its CRLF line end, before the fixture starts, so start-up
    // finds it.
    if (!positionFile.isNull()) {
        QFile file(u"ostravine.def"_s);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(positionFile.toLatin1());
    }
    // The hook fills the fake settings before the client reads them; Width and Height are the same
    // in every row, so only the place and the old file vary.
    ClientFixture c([&](fakes::Services &fx) {
        if (saved)
            fx.settings.values[{u"Client"_s, u"Registry_OK"_s}] = u"Yes"_s;
        fx.settings.values[{kBoard, u"Left"_s}] = left;
        fx.settings.values[{kBoard, u"Top"_s}] = top;
        fx.settings.values[{kBoard, u"Width"_s}] = u"9105"_s;
        fx.settings.values[{kBoard, u"Height"_s}] = u"10620"_s;
    });
    frmChessBoard *board = firstBoard(c);
    QCOMPARE(board->pos(), position);
    // The frame size in twips, compared with the snapped sizes built in placement_data rather than
    // the stored 9105 x 10620.
    QCOMPARE(QSize(board->outerWidthTwips(), board->outerHeightTwips()), sizeTwips);
    // The paths are taken from the old file only on a first run; the other rows do not check them.
    if (!saved && !positionFile.isNull()) {
        QCOMPARE(c.mod.gPGNPath, u"C:\\pgn"_s);
        QCOMPARE(c.mod.gGamePath, u"C:\\games"_s);
    }
}

void TestBoardFrame::placementIsSaved()
{
    ClientFixture c;
    frmChessBoard *board = firstBoard(c);
    // Moved to (100, 60) pixels, the place is saved on close as 100 * 15 = 1500 and 60 * 15 = 900
    // twips; the size saved is the design size, 10695 x 9465.
    board->move(100, 60);
    QVERIFY(board->close());
    QCOMPARE(c.fx.settings.get(kBoard, u"Left"_s, {}), u"1500"_s);
    QCOMPARE(c.fx.settings.get(kBoard, u"Top"_s, {}), u"900"_s);
    QCOMPARE(c.fx.settings.get(kBoard, u"Width"_s, {}), u"10695"_s);
    QCOMPARE(c.fx.settings.get(kBoard, u"Height"_s, {}), u"9465"_s);
}

void TestBoardFrame::cascade_data()
{
    QTest::addColumn<QList<int>>("standing"); // Left of the open boards, in pixels
    QTest::addColumn<QPoint>("position"); // of the next board
    QTest::newRow("first board at one step: the next at two") << QList<int>{20} << QPoint(40, 40);
    QTest::newRow("first board elsewhere: the next at one step")
        << QList<int>{100} << QPoint(20, 20);
    QTest::newRow("boards at one and two steps: the next at three")
        << QList<int>{20, 40} << QPoint(60, 60);
    // The rows match one pass over the boards in order: the offset starts at 20 and grows by 20
    // each time a board stands at it. With {40, 20}, the board at 20 moves it to 40, and the board
    // at 40, already passed, is not checked again.
    QTest::newRow("an offset passed over is not tried again")
        << QList<int>{40, 20} << QPoint(40, 40);
}

void TestBoardFrame::cascade()
{
    QFETCH(QList<int>, standing);
    QFETCH(QPoint, position);
    ClientFixture c;
    // The first board after start-up is never cascaded.
    QCOMPARE(firstBoard(c)->pos(), QPoint(396, 120));
    // The start-up board is the first entry, so only size - 1 more boards are opened before each
    // board is moved to its Left.
    for (qsizetype i = 1; i < standing.size(); ++i)
        c.mod.zNewBoard();
    const QList<frmChessBoard *> boards = c.mod.windowsOf<frmChessBoard>();
    // All boards are moved to y 200, so only their Left values can meet a cascade step; the
    // expected points show the step applying to x and y alike.
    for (qsizetype i = 0; i < standing.size(); ++i)
        boards.at(i)->move(standing.at(i), 200);
    frmChessBoard *next = c.mod.zNewBoard();
    QCOMPARE(next->pos(), position);
}

void TestBoardFrame::unButton_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("observing sends unob") << 0 << true << QStringList{u"unob"_s};
    QTest::newRow("examining sends unex") << 2 << true << QStringList{u"unex"_s};
    QTest::newRow("observing an examined game sends unex") << -2 << true << QStringList{u"unex"_s};
    QTest::newRow("playing offers no Un") << 1 << false << QStringList{};
}

void TestBoardFrame::unButton()
{
    QFETCH(int, relation);
    QFETCH(bool, offered);
    QFETCH(QStringList, sent);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmChessBoard *board = boardWithGame(c, relation);
    QVERIFY(QTest::qWaitForWindowExposed(board));
    // isVisible is true only once the window is shown, hence the wait for exposure above.
    QCOMPARE(board->cmdUn->isVisible(), offered);
    // The button is clicked in every row, also when hidden, so the playing row shows that nothing
    // is sent.
    board->cmdUn->click();
    QCOMPARE(socket.sent, sent);
    // The game's end takes the button away again.
    board->zEndParms();
    QVERIFY(!board->cmdUn->isVisible());
}

void TestBoardFrame::closing_data()
{
    QTest::addColumn<int>("relation"); // -100: the game ended before
    QTest::addColumn<bool>("mainClosing");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closes");
    QTest::newRow("observing sends unob and the game number")
        << 0 << false << QList<Answer>{} << QStringList{u"unob 7"_s} << false << true;
    QTest::newRow("examining sends unex")
        << 2 << false << QList<Answer>{} << QStringList{u"unex"_s} << false << true;
    // The answer is queued before close; the close event asks kGameInProgress and takes the answer
    // from the queue.
    QTest::newRow("playing, answer No keeps the board open")
        << 1 << false << QList<Answer>{Answer::No} << QStringList{} << true << false;
    QTest::newRow("playing, answer Yes closes without sending")
        << 1 << false << QList<Answer>{Answer::Yes} << QStringList{} << true << true;
    QTest::newRow("observing an examined game asks")
        << -2 << false << QList<Answer>{Answer::No} << QStringList{} << true << false;
    // gClosing set means the main window is shutting down: a played game is no longer asked about,
    // but an observed one still sends unob.
    QTest::newRow("playing while the main window closes: no question")
        << 1 << true << QList<Answer>{} << QStringList{} << false << true;
    QTest::newRow("observing while the main window closes still sends unob")
        << 0 << true << QList<Answer>{} << QStringList{u"unob 7"_s} << false << true;
    QTest::newRow("a finished game closes without sending or asking")
        << -100 << false << QList<Answer>{} << QStringList{} << false << true;
}

void TestBoardFrame::closing()
{
    QFETCH(int, relation);
    QFETCH(bool, mainClosing);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, sent);
    QFETCH(bool, asked);
    QFETCH(bool, closes);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    // A finished game is made by routing a played game and then ending it; zEndParms sets the
    // relation to -100, as endParms checks.
    frmChessBoard *board = boardWithGame(c, relation == -100 ? 1 : relation);
    if (relation == -100)
        board->zEndParms();
    c.mod.gClosing = mainClosing;
    // The queued answers serve each question the close asks.
    c.fx.dialogs.questionAnswers.assign(answers.begin(), answers.end());

    // close() returns whether the window accepted the close, so a No answer shows as false and the
    // board stays.
    QCOMPARE(board->close(), closes);
    QCOMPARE(socket.sent, sent);
    QCOMPARE(c.fx.dialogs.prompts, asked ? QStringList{kGameInProgress} : QStringList{});
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), closes ? 0 : 1);
    // The last board offers "Board" in the main window, also when it stays open.
    QVERIFY(c.window->mnuBoard->isVisible());
    // A board that stays open still holds game 7, so later lines for that game keep reaching it.
    if (!closes)
        QCOMPARE(c.mod.zFindGameBoard(7), board);
}

void TestBoardFrame::pendingGameChoice_data()
{
    QTest::addColumn<bool>("mainClosing");
    QTest::addColumn<bool>("closes");
    QTest::newRow("a pending choice is cancelled and keeps the board") << false << false;
    // At shut-down the board must not outlive the main window.
    QTest::newRow("at shut-down the board closes all the same") << true << true;
}

void TestBoardFrame::pendingGameChoice()
{
    QFETCH(bool, mainClosing);
    QFETCH(bool, closes);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmChessBoard *board = boardWithGame(c, 0);
    // An open PGN window with gPGNChoice -1 sets up a choice still waiting; in both rows closing
    // the board resets it to 0 and closes that window.
    c.mod.showTool<frmPGN>();
    c.mod.gPGNChoice = -1;
    c.mod.gClosing = mainClosing;
    QCOMPARE(board->close(), closes);
    QCOMPARE(c.mod.gPGNChoice, 0);
    QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
    // The board observes game 7, so an actual close sends unob with the game number, as in
    // closing.
    QCOMPARE(socket.sent, closes ? QStringList{u"unob 7"_s} : QStringList{});
}

void TestBoardFrame::closingShutsSharedWindows()
{
    ClientFixture c;
    frmChessBoard *second = c.mod.zNewBoard();
    // Tool windows tied to boards are opened next to the start-up board, while the second board is
    // the one closed.
    c.mod.showTool<frmBoardColors>();
    c.mod.showTool<frmMatch>();
    c.mod.showTool<frmPGN>();
    c.mod.showTool<frmExamine>();
    // Notes is opened too, to show that it stays open when a board closes.
    c.mod.showTool<frmNotes>();
    QVERIFY(second->close());
    QCOMPARE(c.mod.firstWindow<frmBoardColors>(), nullptr);
    QCOMPARE(c.mod.firstWindow<frmMatch>(), nullptr);
    QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
    QCOMPARE(c.mod.firstWindow<frmExamine>(), nullptr);
    QVERIFY(c.mod.firstWindow<frmNotes>());
    // Another board is still open: "Board" stays hidden.
    QVERIFY(!c.window->mnuBoard->isVisible());
}

void TestBoardFrame::drawAndResign_data()
{
    QTest::addColumn<bool>("resign");
    QTest::addColumn<int>("confirm");
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QStringList>("asked");
    QTest::newRow("draw confirmed") << false << 1 << QList<Answer>{Answer::Yes}
                                    << QStringList{u"Draw"_s} << QStringList{u"Draw"_s};
    QTest::newRow("draw refused sends nothing")
        << false << 1 << QList<Answer>{Answer::No} << QStringList{} << QStringList{u"Draw"_s};
    QTest::newRow("resign without confirmation")
        << true << 0 << QList<Answer>{} << QStringList{u"Resign"_s} << QStringList{};
    // The rows mean that 1 asks for Draw, 0 does not ask for Resign, and -1 asks for Resign.
    QTest::newRow("resign refused sends nothing")
        << true << -1 << QList<Answer>{Answer::No} << QStringList{} << QStringList{u"Resign"_s};
}

void TestBoardFrame::drawAndResign()
{
    QFETCH(bool, resign);
    QFETCH(int, confirm);
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, sent);
    QFETCH(QStringList, asked);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmChessBoard *board = boardWithGame(c, 1);
    c.mod.gConfirmResign = confirm;
    c.fx.dialogs.questionAnswers.assign(answers.begin(), answers.end());
    // The half-typed text shows whether the button clears the command line: the line is cleared
    // only when something was sent.
    board->txtSend->setText(u"half typed"_s);
    (resign ? board->cmdRes : board->cmdDraw)->click();
    QCOMPARE(socket.sent, sent);
    QCOMPARE(c.fx.dialogs.prompts, asked);
    QCOMPARE(board->txtSend->text(), sent.isEmpty() ? u"half typed"_s : QString());
}

void TestBoardFrame::commandLine()
{
    ClientFixture c;
    frmChessBoard *board = firstBoard(c);
    QLineEdit *line = board->txtSend;
    // F7 and F8 fill in kibitz and whisper with the game number, 0 before any game and 7 once game
    // 7 is routed; F9 fills in a tell to gTellPartner.
    QTest::keyClick(line, Qt::Key_F7);
    QCOMPARE(line->text(), u"xKibitz 0 "_s);
    boardWithGame(c, 0);
    QTest::keyClick(line, Qt::Key_F8);
    QCOMPARE(line->text(), u"xWhisper 7 "_s);
    c.mod.gTellPartner = u"bob"_s;
    QTest::keyClick(line, Qt::Key_F9);
    QCOMPARE(line->text(), u"Tell bob "_s);
    // The caret goes to the end of the filled-in text, so typing continues after the prefix.
    QCOMPARE(line->cursorPosition(), line->text().size());

    // Disconnected, Enter keeps the line.
    line->setText(u"say hi"_s);
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(line->text(), u"say hi"_s);

    // Connected, the line goes through the typed-command path of the main window and into
    // the recall list every command line shares.
    fakes::Socket &socket = c.connectFake();
    // The text is sent, the line is cleared, and the console shows the command echoed at its end.
    QTest::keyClick(line, Qt::Key_Return);
    QCOMPARE(socket.sent, QStringList{u"say hi"_s});
    QCOMPARE(line->text(), QString());
    QVERIFY(c.console().endsWith(u"say hi"_s));
    c.window->txtSend->setText(u"finger"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    // Up walks back through the shared recall list newest first, so finger, typed in the main
    // window, comes before say hi, and Down steps forward again.
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), u"finger"_s);
    QTest::keyClick(line, Qt::Key_Up);
    QCOMPARE(line->text(), u"say hi"_s);
    QTest::keyClick(line, Qt::Key_Down);
    QCOMPARE(line->text(), u"finger"_s);

    // Typed "help" opens the help panel from a board as well.
    line->setText(u"help mate"_s);
    QTest::keyClick(line, Qt::Key_Return);
    QVERIFY(c.mod.firstWindow<frmChessHelp>());
    // help opens the panel without reaching the socket, which still holds only say hi and finger.
    QCOMPARE(socket.sent.size(), 2);

    // Shift+F9 opens a chat window; exactly one is expected.
    QTest::keyClick(line, Qt::Key_F9, Qt::ShiftModifier);
    QCOMPARE(c.mod.windowsOf<frmChat>().size(), 1);
}

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        // Returning false lets every event, paints included, reach the widget; the filter only
        // counts.
        return false;
    }
};

} // namespace

void TestBoardFrame::cursorBlinkRepaintsTheFieldAlone()
{
    ClientFixture c;
    frmChessBoard *b = firstBoard(c);
    b->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(b));
    // The blink's pace, shortened for the test.
    const int flash = QApplication::cursorFlashTime();
    // The scope guard restores the application-wide flash time even when a check returns early, so
    // later tests blink at the usual pace.
    const auto restore = qScopeGuard([flash] { QApplication::setCursorFlashTime(flash); });
    // A 60 ms blink gives many blinks within the QTRY timeout.
    QApplication::setCursorFlashTime(60);
    {
        // The focus is shown and the caret has blinked: what is painted from now on is the
        // blink alone.
        const PaintCounter focused(b->txtSend);
        b->txtSend->setFocus();
        // Waits for at least two paints of the field and for c.paced.pacer to hold nothing, so no
        // paint caused by the focus change is still pending.
        QTRY_VERIFY(focused.paints >= 2 && c.paced.pacer.held() == 0);
    }
    // The focus counter above ended with its block; these two count only paints from here on.
    const PaintCounter window(b);
    const PaintCounter field(b->txtSend);
    // Four more paints of the field are blinks; any paint of the board window meanwhile would mean
    // a blink repaints more than the field.
    QTRY_VERIFY(field.paints >= 4);
    // Nothing of the window behind the field is repainted.
    QCOMPARE(window.paints, 0);
}

void TestBoardFrame::quickCommands()
{
    ClientFixture c([](fakes::Services &fx) {
        // Tell_2 is the third command: index 2, shown on the button captioned 3.
        fx.settings.values[{u"Client"_s, u"Tell_2"_s}] = u"seek 5 0"_s;
    });
    frmChessBoard *board = firstBoard(c);
    QCOMPARE(board->cmdTell[2]->toolTip(), u"seek 5 0"_s);
    // Captions are index + 1, so cmdTell[9] shows 10.
    QCOMPARE(board->cmdTell[9]->text(), u"10"_s);
    board->cmdTell[2]->click();
    QCOMPARE(board->txtSend->text(), u"seek 5 0"_s); // disconnected: left in place
    fakes::Socket &socket = c.connectFake();
    board->txtSend->setText(u"kept"_s);
    board->cmdTell[0]->click(); // no command: nothing happens
    QCOMPARE(board->txtSend->text(), u"kept"_s);
    board->cmdTell[2]->click();
    // Once connected, the command is sent and no longer placed in the line.
    QCOMPARE(socket.sent, QStringList{u"seek 5 0"_s});
}

void TestBoardFrame::menuKeysFromAnyControl_data()
{
    QTest::addColumn<bool>("board"); // a board window, else the main window
    QTest::addColumn<bool>("selfCheck"); // the board shows "Self &Check" (Ctrl+C)
    QTest::addColumn<int>("key"); // pressed with Ctrl in the window's command line
    QTest::addColumn<bool>("selected"); // part of the line is selected
    QTest::addColumn<QString>("item"); // the menu item it triggers; empty: none
    // Ctrl+E and Ctrl+F reach their menu items even though the filter claims them for the line;
    // Ctrl+A, which no item in these rows takes, stays with the line.
    QTest::newRow("board: Ctrl+E is Eval Player")
        << true << false << int(Qt::Key_E) << false << u"mnuEval"_s;
    QTest::newRow("board: Ctrl+F is Flip")
        << true << false << int(Qt::Key_F) << false << u"mnuFlip"_s;
    QTest::newRow("board: Ctrl+F with a selection is Flip")
        << true << false << int(Qt::Key_F) << true << u"mnuFlip"_s;
    QTest::newRow("board: Ctrl+A stays the line's")
        << true << false << int(Qt::Key_A) << false << QString();
    // With a selection, Ctrl+C copies even while Self Check is shown; without one, it triggers
    // Self Check.
    QTest::newRow("board, Self Check shown: Ctrl+C with a selection copies")
        << true << true << int(Qt::Key_C) << true << QString();
    QTest::newRow("board, Self Check shown: Ctrl+C without a selection is Self Check")
        << true << true << int(Qt::Key_C) << false << u"mnuSelfCheck"_s;
    QTest::newRow("board, Self Check hidden: Ctrl+C with a selection copies")
        << true << false << int(Qt::Key_C) << true << QString();
    QTest::newRow("main window: Ctrl+H is History")
        << false << false << int(Qt::Key_H) << false << u"mnuHistory"_s;
}

void TestBoardFrame::menuKeysFromAnyControl()
{
    QFETCH(bool, board);
    QFETCH(bool, selfCheck);
    QFETCH(int, key);
    QFETCH(bool, selected);
    QFETCH(QString, item);
    ClientFixture c;
    QWidget *window = board ? static_cast<QWidget *>(firstBoard(c)) : c.window.get();
    // Showing Self Check gives Ctrl+C a menu item to compete for; the hidden rows leave it as it
    // starts.
    if (selfCheck)
        firstBoard(c)->mnuSelfCheck->setVisible(true);
    QLineEdit *line = window->findChild<QLineEdit *>(u"txtSend"_s);
    QVERIFY(line);
    // Under X11 key bindings a line edit claims Ctrl and a letter for its editing (Ctrl+E end
    // of line, Ctrl+F forward, ...); this stands in for those bindings on any platform. The
    // copy key it claims itself everywhere.
    ClaimsCtrlLetters claims;
    if (key != Qt::Key_C)
        line->installEventFilter(&claims);
    window->activateWindow();
    // The window must be active and the line focused, or the shortcut lookup would start from
    // another widget.
    QVERIFY(QTest::qWaitForWindowActive(window));
    line->setFocus();
    QTRY_VERIFY(line->hasFocus());
    line->setText(u"abc"_s);
    if (selected)
        line->setSelection(1, 2);
    // A known clipboard text shows whether Ctrl+C copied: with characters 1 to 2 of abc selected,
    // the clipboard becomes bc, otherwise before stays.
    QGuiApplication::clipboard()->setText(u"before"_s);
    QStringList triggered;
    // Every action of the window is watched, so whatever item the key triggers is recorded by
    // object name.
    for (QAction *a : window->actions()) {
        connect(a, &QAction::triggered, line, [&triggered, a] { triggered << a->objectName(); });
    }
    QTest::keyClick(line, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(triggered, item.isEmpty() ? QStringList{} : QStringList{item});
    // Ctrl+A left to the line selects all of abc.
    if (item.isEmpty() && key == Qt::Key_A)
        QCOMPARE(line->selectedText(), u"abc"_s);
    if (key == Qt::Key_C) {
        QCOMPARE(QGuiApplication::clipboard()->text(), selected ? u"bc"_s : u"before"_s);
        // Self Check opens exactly in the row where Ctrl+C triggers it.
        QCOMPARE(c.mod.firstWindow<frmSelfCheck>() != nullptr, item == u"mnuSelfCheck");
    }
}

void TestBoardFrame::menus()
{
    ClientFixture c([](fakes::Services &fx) {
        // Chess_Set 1 selects the set of mnuTarvel, as its tick below shows; triggering mnuGNU
        // changes gChessSet to 2.
        fx.settings.values[{u"Client"_s, u"Chess_Set"_s}] = u"1"_s;
    });
    frmChessBoard *board = firstBoard(c);
    // Only visible items are compared here; the Interface menu is checked with hidden items
    // included.
    QCOMPARE(captions(board->menuBar->actions(), true),
             (QStringList{u"&File"_s, u"&Board"_s, u"&Actions"_s, u"&Help"_s, u"E&xit"_s}));
    QCOMPARE(captions(board->mnuFile->actions(), true),
             (QStringList{u"&New Game"_s, u"&Read PGN"_s, u"Store &PGN"_s, u"&Exit"_s}));
    // Store PGN starts disabled; newGameOnALiveGame shows it enabled once a game has ended.
    QVERIFY(!board->mnuStorePGN->isEnabled());
    QCOMPARE(captions(board->mnuActions->actions(), true),
             (QStringList{u"&Seek"_s, u"&Match"_s, u"&Draw"_s, u"&Resign"_s, u"&Eval Player"_s}));
    QCOMPARE(board->mnuSelfCheck->text(), u"Self &Check"_s);
    QCOMPARE(captions(board->mnuInterface->actions(), false),
             (QStringList{u"&Seek Graph"_s, u"&Variables"_s, u"&Notes"_s, u"&Options"_s}));

    // Only the piece set in use is ticked.
    QVERIFY(!board->mnuBookup->isChecked());
    QVERIFY(board->mnuTarvel->isChecked());
    QVERIFY(!board->mnuGNU->isChecked());
    board->mnuGNU->trigger();
    QCOMPARE(c.mod.gChessSet, 2);
    QVERIFY(!board->mnuTarvel->isChecked());
    QVERIFY(board->mnuGNU->isChecked());

    // Seek and Match set gMatchMode to false and true; Match reuses the window Seek opened, so
    // only one frmMatch exists.
    board->mnuSeek->trigger();
    QVERIFY(!c.mod.gMatchMode);
    QVERIFY(c.mod.firstWindow<frmMatch>());
    board->mnuMatch->trigger();
    QVERIFY(c.mod.gMatchMode);
    QCOMPARE(c.mod.windowsOf<frmMatch>().size(), 1);

    board->mnuEval->trigger();
    // The Eval window records through frmCBid which board opened it.
    QCOMPARE(c.mod.firstWindow<frmExamine>()->frmCBid, board->id);

    board->mnuNew->trigger();
    QCOMPARE(board->windowTitle(), u"New Board"_s);

    board->mnuExit->trigger();
    QCOMPARE(c.mod.windowsOf<frmChessBoard>().size(), 0);
}

void TestBoardFrame::holdings()
{
    ClientFixture c;
    frmChessBoard *board = boardWithGame(c, 1);
    // Exposed so that isVisible reflects whether the labels themselves are shown.
    QVERIFY(QTest::qWaitForWindowExposed(board));
    QVERIFY(!board->lblBug[0]->isVisible());
    // In this line White holds [QNP] and Black [bb]; the labels show the brackets as given, and
    // Black's two b give a count of 2 at count[1][2].
    board->zSetBughouse(u"<b1> game 7 white [QNP] black [bb] <- BN\r\n"_s);
    QVERIFY(board->dropGame);
    QCOMPARE(board->lblBug[0]->text(), u"[QNP]"_s);
    QCOMPARE(board->lblBug[1]->text(), u"[bb]"_s);
    QVERIFY(board->lblBug[0]->isVisible() && board->lblBug[1]->isVisible());
    QCOMPARE(board->holdings.count[1][2], 2);
    // Black's holdings stand above the board while White is at the bottom.
    QVERIFY(board->lblBug[1]->y() < board->picChess->y());
    QVERIFY(board->lblBug[0]->y() > board->picChess->y());
}

void TestBoardFrame::endParms()
{
    ClientFixture c;
    frmChessBoard *board = boardWithGame(c, 1);
    // currentGame is filled first so that the check at the end shows zEndParms empties it.
    board->currentGame = board->xGame();
    QCOMPARE(board->panelText(2), u"GuestAAAA - GuestBBBB    [3 0]"_s);
    QCOMPARE(board->panelText(3), u"Game 7"_s);
    board->zEndParms();
    // zEndParms sets the relation to -100 and gameIndex to 0 but keeps 7 as the game number.
    QCOMPARE(board->xMyRel(), u"-100"_s);
    QCOMPARE(board->gameIndex, 0);
    QCOMPARE(board->xGameNum(), 7);
    QCOMPARE(board->panelText(2), u"Was GuestAAAA - GuestBBBB    [3 0]"_s);
    QCOMPARE(board->panelText(3), QString());
    QCOMPARE(board->windowTitle(), u"Quorvalent - Board"_s);
    QVERIFY(board->currentGame.isEmpty());
    // Ending again (the connection closing) leaves "Was" in place.
    board->zEndParms();
    QCOMPARE(board->panelText(2), u"Was GuestAAAA - GuestBBBB    [3 0]"_s);
    QCOMPARE(board->panelText(0), QString());
    QCOMPARE(board->panelText(4), QString());
}

// A game played on the board and finished, then New Game: nothing of that game stays on the
// board, as when a game is read from a file: no clocks, no title or "Was" in the status bar,
// no pieces in hand, no last-move frame, an empty move list.
void TestBoardFrame::newGameAfterAGameStartsClean()
{
    // The client talks to a scripted server, so lines arrive through the socket as in a session;
    // the reply to moves 21 is an empty move listing followed by the prompt.
    ServerSession s;
    s.server.answer(u"moves 21"_s,
                    movelistlines::listing(movelistlines::Game(), {}).toLatin1() + "fics% ");
    GameLines g(21, 1);
    s.send(g.start());
    // Starting game 21 makes the client ask for its move list; the board is looked up only once
    // that request was seen.
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b;
    QTRY_VERIFY((b = s.client.mod.zFindGameBoard(21)));
    QTRY_VERIFY(s.client.console().contains(u"Movelist for game 21:"_s));
    // Two moves, a holdings line giving White a knight, and then the result line that ends game
    // 21.
    s.send(g.play({{u"e2e4"_s, u"e4"_s}, {u"e7e5"_s, u"e5"_s}})
           + u"<b1> game 21 white [N] black [] <- BN\n\r"_s
           + u"{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
    QTRY_COMPARE(b->xMyRel(), u"-100"_s);
    QCOMPARE(b->panelText(2), u"Was GuestAAAA - GuestBBBB    [3 0]   Rated"_s);
    // Clocks, holdings and the last-move frame are all set here, so the checks after New Game show
    // that each one was cleared.
    QVERIFY(!b->lblTime[0]->text().isEmpty() && !b->lblTime[1]->text().isEmpty());
    QVERIFY(b->lblBug[0]->isVisibleTo(b));
    QVERIFY(b->picChess->lastMove().lastTo() != MoveHighlight::kNone);

    b->mnuNew->trigger();
    QCOMPARE(b->windowTitle(), u"New Board"_s);
    QCOMPARE(b->panelText(2), QString());
    QCOMPARE(b->panelText(3), QString());
    QCOMPARE(b->lblTime[0]->text(), QString());
    QCOMPARE(b->lblTime[1]->text(), QString());
    QVERIFY(!b->lblBug[0]->isVisibleTo(b) && !b->lblBug[1]->isVisibleTo(b));
    QVERIFY(!b->dropGame);
    QCOMPARE(b->picChess->lastMove().lastFrom(), int(MoveHighlight::kNone));
    QCOMPARE(b->picChess->lastMove().lastTo(), int(MoveHighlight::kNone));
    QCOMPARE(b->boardState().boardRec.Board, GameLines(21, 1).board());
    // Cell (1, 1) of grdMoves holds White's first move; empty means the move list was cleared.
    QCOMPARE(b->grdMoves->text(1, 1), QString());
    QVERIFY(!b->mnuStorePGN->isEnabled());
    // The panel of the user's handle stays.
    QCOMPARE(b->panelText(1), s.client.mod.gMyHandle);
}

void TestBoardFrame::newGameOnALiveGame_data()
{
    QTest::addColumn<int>("relation");
    QTest::addColumn<QStringList>("sent"); // what New Game sends
    // relation::kObserving and the other constants choose how the style-12 lines present game 21
    // to the client.
    QTest::newRow("an observed game is left") << relation::kObserving << QStringList{u"unob 21"_s};
    QTest::newRow("an examined game is left") << relation::kExamining << QStringList{u"unex"_s};
    QTest::newRow("a game the user plays stays: the user to move")
        << relation::kMyMove << QStringList{};
    QTest::newRow("a game the user plays stays: the opponent to move")
        << relation::kOpponentToMove << QStringList{};
}

// New Game on a board that follows a live game: the board leaves an observed or examined game,
// as reading a file into it does, and starts the new game clean; a game the user plays is never
// left that way: New Game says why and the game goes on whole, to be stored once it ends.
void TestBoardFrame::newGameOnALiveGame()
{
    QFETCH(int, relation);
    QFETCH(QStringList, sent);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    // Each server text ends with the prompt, which matches gPrompt set above.
    const auto send = [&socket](const QString &text) {
        socket.serverSends(text.toLatin1() + "fics% ");
    };
    GameLines g(21, relation);
    send(g.start());
    // Only some relations make the client ask for the move list; when it asks, it gets an empty
    // listing.
    if (socket.sent.contains(u"moves 21"_s))
        send(movelistlines::listing(movelistlines::Game(), {}));
    send(g.play(u"e2e4"_s, u"e4"_s));
    frmChessBoard *b = c.mod.zFindGameBoard(21);
    QVERIFY(b);
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    const QString caption = b->windowTitle();
    // Cleared so that only what New Game sends is compared.
    socket.sent.clear();

    b->mnuNew->trigger();
    QCOMPARE(socket.sent, sent);
    if (!sent.isEmpty()) {
        QCOMPARE(c.fx.dialogs.messages, QStringList{});
        QCOMPARE(b->xMyRel(), u"-100"_s);
        QVERIFY(!b->icsMode);
        QCOMPARE(b->gameIndex, 0);
        QCOMPARE(b->windowTitle(), u"New Board"_s);
        QCOMPARE(b->panelText(2), QString());
        QCOMPARE(b->grdMoves->text(1, 1), QString());
        // The board goes back to a default BoardState's position, with White to move at move 1.
        QCOMPARE(b->boardState().board(), BoardState().board());
        QVERIFY(!b->mnuStorePGN->isEnabled());
        // The new game is played on the board as a local game.
        QCOMPARE(b->boardState().sideToMove, 1);
        QCOMPARE(b->boardState().currentMove, 1);
        return;
    }
    QCOMPARE(c.fx.dialogs.messages,
             QStringList{
                 u"You are playing a game on this board; start a new game once it has ended."_s});
    QVERIFY(b->icsMode);
    QCOMPARE(b->gameIndex, 21);
    QCOMPARE(b->windowTitle(), caption);
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    // The game goes on after the refusal: e5 and the result line are still taken, the move list
    // grows, and Store PGN is enabled once the game ends.
    send(g.play(u"e7e5"_s, u"e5"_s)
         + u"{Game 21 (GuestAAAA vs. GuestBBBB) GuestBBBB resigns} 1-0\n\r"_s);
    QCOMPARE(b->xMyRel(), u"-100"_s);
    QCOMPARE(b->grdMoves->text(1, 2), u"e5"_s);
    QVERIFY(b->mnuStorePGN->isEnabled());
    // BlackMoves[1] holds Black's first move, so move records count from index 1.
    QCOMPARE(b->boardState().movesRec.BlackMoves[1], u"e5"_s);
}

void TestBoardFrame::aboutBox()
{
    ClientFixture c;
    firstBoard(c)->mnuAbout->trigger();
    // The about text goes through the fake dialogs' message list, where it can be compared.
    QCOMPARE(c.fx.dialogs.messages, QStringList{u"Quorvalent\nVersion 3.13"_s});
}

// The board window at its design size is taller than the default offscreen screen (800 x 600);
// a larger screen lets stored places apply as they would on a desktop.
int main(int argc, char *argv[])
{
    // The configuration directory is declared before app, so it outlives the application that
    // reads the file.
    QTemporaryDir config;
    // Only the offscreen platform is reconfigured; other platforms keep their real screens.
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == u"offscreen" && config.isValid()) {
        QFile file(config.filePath(u"screens.json"_s));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1280,)"
                       R"( "height": 1024, "logicalDpi": 96}]})");
            file.close();
            // The configfile option is appended to the platform name; it must be in place before
            // QApplication is built, since the platform is chosen then.
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + file.fileName().toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    TestBoardFrame test;
    // qExec runs each private slot in turn, with init before each.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_boardframe.moc"
