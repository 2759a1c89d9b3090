#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "board/logic/san.h"
#include "session/logic/textnum.h"
#include "tests/board/fentext.h"
#include "tests/board/gamepositions.h"
#include "tests/board/pgnmoves.h"
#include "tests/support/boardlines.h"
#include "tests/support/clientfixture.h"
#include "tests/support/movelistlines.h"
#include "tests/support/serversession.h"

using namespace Qt::StringLiterals;

// Move lists and navigation on board windows, through the input road: a new game fetches its
// move list, which fills the list and the positions; the strip and the list step through a
// live game without touching it, through a reviewed game on the board itself, and through an
// examined game by the server's commands.
class TestBoardNav : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void joinedGameShowsEarlierMoves();
    void pastMove200();
    void reviewOnAFreeBoard();
    void examinedGameOnTheServer();
    void examinedGameWithoutAList_data();
    void examinedGameWithoutAList();
    void screenshot();

private:
    QTemporaryDir m_dir;
};

using gamepositions::positionsOf;
using gamepositions::words;

namespace {

constexpr int kGame = 21;

const QStringList kRuyLopez =
    words(u"e4 e5 Nf3 Nc6 Bb5 a6 Ba4 Nf6 O-O Be7 Re1 b5 Bb3 d6 c3 O-O h3 Nb8 d4 Nbd7 c4 c6 "
          "cxb5"_s);

// The board line of a position of game 21 after a move: the squares, the side to move, the
// move number, the move in both forms, and the user's relation to the game.
QString positionLine(const pieces::BoardArray &board, bool blackToMove, int moveNumber,
                     const QString &verbose, const QString &pretty, int relation = 0,
                     int game = kGame)
{
    QString line = boardlines::gameLine(game, relation);
    line.chop(2); // the line end goes back on at the end
    QStringList fields = line.split(u' ');
    for (int rank = 7; rank >= 0; --rank) {
        QString text;
        for (int file = 0; file < 8; ++file) {
            const int piece = board[size_t(pieces::square(file, rank))];
            text += piece == pieces::Empty ? QChar(u'-') : pieces::toLetter(piece);
        }
        fields[8 - rank] = text;
    }
    fields[9] = blackToMove ? u"B"_s : u"W"_s;
    fields[26] = QString::number(moveNumber);
    fields[27] = verbose;
    fields[29] = pretty;
    return fields.join(u' ') + u"\n\r"_s;
}

// A client whose fake socket is connected, with the prompt learned.
struct Live
{
    Live()
        : socket(client.connectFake())
    {
        client.mod.gPrompt = u"fics% "_s;
    }
    void send(const QString &text) { socket.serverSends(text.toLatin1() + "fics% "); }
    frmChessBoard *board(int game = kGame) const { return client.mod.zFindGameBoard(game); }

    ClientFixture client;
    fakes::Socket &socket;
};

void clickCell(frmChessBoard &b, int row, int col)
{
    const QModelIndex index = b.grdMoves->model()->index(row - 1, col);
    b.grdMoves->scrollTo(index);
    QTest::mouseClick(b.grdMoves->viewport(), Qt::LeftButton, {},
                      b.grdMoves->visualRect(index).center());
}

// The strip's buttons by their number: 0 to the start, 1 back, 3 forward, 4 to the end.
void clickStrip(frmChessBoard &b, int index)
{
    QTest::mouseClick(b.cmdScroll[size_t(index < 2 ? index : index - 1)], Qt::LeftButton);
}

} // namespace

void TestBoardNav::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestBoardNav::joinedGameShowsEarlierMoves()
{
    const QList<pieces::BoardArray> at = positionsOf(kRuyLopez + QStringList{u"axb5"_s});
    QCOMPARE(at.size(), 25);
    ServerSession s;
    modChess &mod = s.client.mod;
    QSignalSpy abandoned(s.client.window->tmrState, &QTimer::timeout);
    s.server.answer(u"moves 21"_s,
                    movelistlines::listing(movelistlines::Game(), kRuyLopez).toLatin1() + "fics% ");
    // The observer comes in after White's 12th move; the board asks for the moves before.
    s.send(positionLine(at[23], true, 12, u"P/c4-b5"_s, u"cxb5"_s));
    QVERIFY(s.server.waitForLine(u"moves 21"_s));
    QPointer<frmChessBoard> b;
    QTRY_VERIFY((b = mod.zFindGameBoard(kGame)));
    QTRY_COMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    // The listing ended the wait, not the reply timer.
    QVERIFY(!mod.awaiting(ReplyKind::Moves));
    QCOMPARE(abandoned.count(), 0);
    b->resize(600, 500);
    b->zBoardSetup(false);
    QVERIFY(b->icsMode);
    QCOMPARE(b->boardState().board(), at[23]);
    QCOMPARE(b->grdMoves->text(1, 1), u"e4"_s);
    QCOMPARE(b->grdMoves->text(10, 2), u"Nbd7"_s);
    QCOMPARE(b->grdMoves->text(12, 0), u"12"_s);
    QCOMPARE(b->grdMoves->text(12, 1), u"cxb5"_s);
    QCOMPARE(b->grdMoves->text(12, 2), QString());
    QCOMPARE(b->grdMoves->text(13, 0), QString());
    QCOMPARE(b->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Observing"_s);
    QCOMPARE(b->panelText(2), u"GuestAAAA - GuestBBBB    [3 0]   Rated"_s);
    QVERIFY(b->mnuStorePGN->isEnabled());
    // Only the title and the header lines reach the console, no move line.
    const QString console = s.client.console();
    QVERIFY(console.contains(u"Movelist for game 21:"_s));
    QVERIFY(console.contains(movelistlines::header(movelistlines::Game())));
    QVERIFY(console.contains(u"Rated blitz match, initial time: 3 minutes"_s));
    QVERIFY(!console.contains(u"(0:00)"_s));
    QVERIFY(!console.contains(u"Still in progress"_s));

    // The strip and the list show older positions; nothing goes to the server.
    const QString lastSent = s.client.window->txtOld;
    clickStrip(*b, 0);
    QCOMPARE(b->boardState().board(), at[0]);
    QCOMPARE(b->lblMove->text(), QString());
    for (int ply = 1; ply <= 3; ++ply)
        clickStrip(*b, 3);
    QCOMPARE(b->boardState().board(), at[3]);
    QCOMPARE(b->lblMove->text(), u"2. Nf3"_s);
    clickStrip(*b, 1);
    QCOMPARE(b->boardState().board(), at[2]);
    QVERIFY(!b->playState().newestOnView());
    clickStrip(*b, 4);
    QCOMPARE(b->boardState().board(), at[23]);
    QCOMPARE(b->lblMove->text(), u"12. cxb5"_s);
    QVERIFY(b->playState().newestOnView());
    clickCell(*b, 5, 2);
    QCOMPARE(b->boardState().board(), at[10]);
    QCOMPARE(b->lblMove->text(), u"5.. Be7"_s);
    QCOMPARE(s.client.window->txtOld, lastSent);
    // The game itself is untouched: still Black to move at move 12.
    QCOMPARE(b->boardState().currentMove, 12);
    QCOMPARE(b->boardState().sideToMove, -1);

    // A move from the server while an older position is on view: the newest position shows.
    s.send(positionLine(at[24], false, 13, u"P/a6-b5"_s, u"axb5"_s));
    QTRY_COMPARE(b->boardState().board(), at[24]);
    QVERIFY(b->playState().newestOnView());
    QCOMPARE(b->grdMoves->text(12, 2), u"axb5"_s);
    QCOMPARE(b->lblMove->text(), u"12.. axb5"_s);
    clickStrip(*b, 1);
    QCOMPARE(b->boardState().board(), at[23]);
}

void TestBoardNav::pastMove200()
{
    // 200 moves of knights going out and back, then White's knight out once more: the game
    // is at move 201 with Black to move.
    QStringList dance;
    for (int i = 0; i < 100; ++i)
        dance << u"Nf3"_s << u"Nf6"_s << u"Ng1"_s << u"Ng8"_s;
    dance << u"Nf3"_s;
    const QList<pieces::BoardArray> at = positionsOf(dance + QStringList{u"Nf6"_s});
    QCOMPARE(at.size(), 403);

    Live l;
    l.send(positionLine(at[401], true, 201, u"N/g1-f3"_s, u"Nf3"_s));
    QCOMPARE(l.socket.sent.last(), u"moves 21"_s);
    frmChessBoard *b = l.board();
    QVERIFY(b);
    l.send(movelistlines::listing(movelistlines::Game(), dance));
    QVERIFY(!l.client.mod.awaiting(ReplyKind::Moves));
    // The replay stored the position after Black's 200th move (the start position) as a ply
    // like any other; the live position came back from where it was parked.
    QCOMPARE(b->boardState().board(), at[401]);
    QCOMPARE(b->grdMoves->text(200, 2), u"Ng8"_s);
    QVERIFY(b->boardState().hasPos(400));

    // The game goes on past the list: the board, the clocks and the sound follow.
    l.client.fx.sound.played.clear();
    l.send(boardlines::withFields(positionLine(at[402], false, 202, u"N/g8-f6"_s, u"Nf6"_s),
                                  {{24, u"170"_s}, {25, u"165"_s}}));
    QCOMPARE(b->boardState().board(), at[402]);
    QCOMPARE(b->lblTime[1]->text(), u"2:45 "_s);
    QCOMPARE(l.client.fx.sound.played, QStringList{u"move.wav"_s});
    QCOMPARE(b->lblMove->text(), u"201.. Nf6"_s);
    QCOMPARE(b->grdMoves->text(200, 2), u"Ng8"_s);
    // Back passes over the plies no store holds, forward returns to the live position.
    clickStrip(*b, 1);
    QCOMPARE(b->boardState().board(), at[400]);
    clickStrip(*b, 3);
    QCOMPARE(b->boardState().board(), at[402]);
    QVERIFY(b->playState().newestOnView());
}

void TestBoardNav::reviewOnAFreeBoard()
{
    Live l;
    const QList<pieces::BoardArray> at = positionsOf(kRuyLopez);
    l.client.mod.gMovesTarget = MovesTarget::review();
    QVERIFY(l.client.mod.zGetMoves(100, u"GuestAAAA 3"_s));
    QCOMPARE(l.socket.sent.last(), u"smoves GuestAAAA 3"_s);
    l.client.fx.sound.played.clear();
    movelistlines::Game game;
    game.match = u"Rated blitz match, initial time: 5 minutes, increment: 12 seconds."_s;
    game.result = u"{GuestBBBB resigns} 1-0"_s;
    l.send(movelistlines::untitledListing(game, kRuyLopez));

    frmChessBoard *b = l.client.mod.firstWindow<frmChessBoard>();
    QVERIFY(b);
    QCOMPARE(b->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Reviewing"_s);
    QCOMPARE(l.client.fx.sound.played, QStringList{u"<beep>"_s});
    QCOMPARE(b->panelText(2), u"GuestAAAA - GuestBBBB   [5 12]  Rated"_s);
    QVERIFY(b->reviewMode);
    QVERIFY(b->gameLoaded);
    QVERIFY(!b->icsMode);
    QCOMPARE(b->boardState().board(), at[0]);
    QCOMPARE(b->grdMoves->text(12, 1), u"cxb5"_s);

    clickStrip(*b, 3);
    QCOMPARE(b->boardState().board(), at[1]);
    QCOMPARE(b->lblMove->text(), u"1. e4"_s);
    QCOMPARE(b->grdMoves->cells().color(1, 1), MoveGridCells::kCurrentBgr);
    clickStrip(*b, 4);
    QCOMPARE(b->boardState().board(), at[23]);
    clickCell(*b, 8, 2);
    QCOMPARE(b->boardState().board(), at[16]);
    QCOMPARE(b->grdMoves->cells().color(8, 2), MoveGridCells::kCurrentBgr);
    QCOMPARE(b->grdMoves->cells().color(12, 1), MoveGridCells::kPlainBgr);

    // The label asks the server to revert, whatever the board shows.
    QTest::mouseClick(b->lblMove, Qt::LeftButton);
    QCOMPARE(l.socket.sent.last(), u"Revert"_s);
}

void TestBoardNav::examinedGameWithoutAList_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<QString>("sent"); // "" for nothing
    // The server shows the position after White's 2nd move (2. Nf3).
    QTest::newRow("White's 1st move: two back") << 1 << 1 << u"Back 2"_s;
    QTest::newRow("Black's 1st move: one back") << 1 << 2 << u"Back 1"_s;
    QTest::newRow("the cell the server shows: nothing") << 2 << 1 << QString();
    QTest::newRow("a later cell: forward") << 3 << 1 << u"For 2"_s;
}

// "examine" typed alone asks for no move list: the board writes the list from the positions,
// and a click counts from the cell of the position the server shows.
void TestBoardNav::examinedGameWithoutAList()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(QString, sent);
    const QList<pieces::BoardArray> at = positionsOf(kRuyLopez);
    Live l;
    constexpr int kExamined = 33;
    l.client.window->zSendMsg(u"examine"_s);
    const QStringList verbose{u"none"_s, u"P/e2-e4"_s, u"P/e7-e5"_s, u"N/g1-f3"_s};
    const QStringList pretty{u"none"_s, u"e4"_s, u"e5"_s, u"Nf3"_s};
    for (int ply = 0; ply < 4; ++ply)
        l.send(positionLine(at[ply], ply % 2 == 1, ply / 2 + 1, verbose[ply], pretty[ply], 2,
                            kExamined));
    frmChessBoard *b = l.board(kExamined);
    QVERIFY(b);
    QVERIFY(l.client.mod.gExamineNoMoves);
    QCOMPARE(b->grdMoves->text(2, 1), u"Nf3"_s);
    l.socket.sent.clear();
    clickCell(*b, row, col);
    QCOMPARE(l.socket.sent, sent.isEmpty() ? QStringList() : QStringList{sent});
}

void TestBoardNav::examinedGameOnTheServer()
{
    const QList<pieces::BoardArray> at = positionsOf(kRuyLopez);
    ServerSession s;
    modChess &mod = s.client.mod;
    constexpr int kExamined = 33;
    movelistlines::Game game;
    game.number = kExamined;
    s.server.answer(u"smoves GuestAAAA 3"_s,
                    movelistlines::untitledListing(game, kRuyLopez.mid(0, 10)).toLatin1()
                        + "fics% ");
    s.client.window->zSendMsg(u"examine GuestAAAA 3"_s);
    QVERIFY(s.server.waitForLine(u"examine GuestAAAA 3"_s));
    // The server shows the game after White's 3rd move.
    s.send(positionLine(at[5], true, 3, u"B/f1-b5"_s, u"Bb5"_s, 2, kExamined));
    QVERIFY(s.server.waitForLine(u"smoves GuestAAAA 3"_s));
    QPointer<frmChessBoard> b = mod.zFindGameBoard(kExamined);
    QVERIFY(b);
    QTRY_COMPARE(b->grdMoves->text(5, 2), u"Be7"_s);
    QVERIFY(!mod.awaiting(ReplyKind::Moves));
    QCOMPARE(b->windowTitle(), u"GuestAAAA (1501) vs. GuestBBBB (1499) - Examining"_s);
    QCOMPARE(b->boardState().board(), at[5]);

    // Each command, then the server's answer: the board and the list's lit cell follow.
    const struct
    {
        int button; // strip number, or -1 for a click on the cell of White's 4th move
        const char16_t *command;
        int ply; // the position the server then shows
        const char16_t *verbose;
        const char16_t *pretty;
    } steps[] = {
        {1, u"Back", 4, u"N/b8-c6", u"Nc6"},    {3, u"For", 5, u"B/f1-b5", u"Bb5"},
        {0, u"Back 999", 0, u"none", u"none"},  {4, u"For 999", 10, u"B/f8-e7", u"Be7"},
        {-1, u"Back 3", 7, u"B/b5-a4", u"Ba4"},
    };
    for (const auto &step : steps) {
        s.server.clearReceived();
        if (step.button >= 0)
            clickStrip(*b, step.button);
        else
            clickCell(*b, 4, 1);
        const QString command = QString::fromUtf16(step.command);
        QVERIFY2(s.server.waitForLine(command), qPrintable(command));
        QCOMPARE(s.server.received(), QStringList{command});
        const int ply = step.ply;
        const int move = ply / 2 + 1;
        s.send(u"Game 33: GuestAAAA moves.\n\r"_s
               + positionLine(at[ply], ply % 2 == 1, move, QString::fromUtf16(step.verbose),
                              QString::fromUtf16(step.pretty), 2, kExamined));
        QTRY_COMPARE(b->boardState().board(), at[ply]);
        if (ply > 0) {
            const int row = (ply + 1) / 2;
            const int col = ply % 2 == 1 ? 1 : 2;
            QCOMPARE(b->grdMoves->row(), row);
            QCOMPARE(b->grdMoves->col(), col);
            QCOMPARE(b->grdMoves->cells().color(row, col), MoveGridCells::kCurrentBgr);
        }
    }
    // The list of the game stays as the server gave it.
    QCOMPARE(b->grdMoves->text(5, 2), u"Be7"_s);
    QCOMPARE(b->grdMoves->text(6, 1), QString());

    s.server.clearReceived();
    QTest::mouseClick(b->lblMove, Qt::LeftButton);
    QVERIFY(s.server.waitForLine(u"Revert"_s));
}

void TestBoardNav::screenshot()
{
    const QString path = QStringLiteral(QUORV_REALDATA_DIR "/pgn/raptor-afewgames.pgn");
    if (!QFile::exists(path))
        QSKIP("needs ../shared/realdata/pgn/raptor-afewgames.pgn");
    const QList<pgnmoves::Game> games = pgnmoves::gamesOfFile(path);
    QVERIFY(!games.isEmpty());
    const QStringList moves = games[0].moves.mid(0, 80); // Euwe - Kostic, 40 moves
    const QList<pieces::BoardArray> at = positionsOf(moves);
    QCOMPARE(at.size(), 81);

    Live l;
    l.client.mod.gMovesTarget = MovesTarget::review();
    QVERIFY(l.client.mod.zGetMoves(100, u"Euwe 1"_s));
    movelistlines::Game game;
    game.white = u"Euwe"_s;
    game.black = u"Kostic"_s;
    game.whiteElo = u"2350"_s;
    game.blackElo = u"2200"_s;
    game.match = u"Rated standard match, initial time: 90 minutes, increment: 30 seconds."_s;
    game.result = u"{Game adjourned by mutual agreement} *"_s;
    l.send(movelistlines::untitledListing(game, moves));
    frmChessBoard *b = l.client.mod.firstWindow<frmChessBoard>();
    QVERIFY(b);
    b->setPanelText(1, u"GuestAAAA"_s);
    const int top = b->menuBar->sizeHint().height();
    b->resize(100, 8 * 52 + 68 + top);
    b->zBoardSetup(false);
    clickCell(*b, 23, 2);
    QCOMPARE(b->boardState().board(), at[46]);
    QCOMPARE(b->lblMove->text(), u"23.. "_s + moves[45]);
    QCOMPARE(b->grdMoves->cells().color(23, 2), MoveGridCells::kCurrentBgr);
    QCOMPARE(b->grdMoves->text(40, 2), moves[79]);
    QVERIFY(b->grdMoves->rowVisible(23));

    const QImage shot = b->grab().toImage();
    QCOMPARE(shot.size(), b->size());
    // The lit cell shows in its colour on the picture.
    const QModelIndex lit = b->grdMoves->model()->index(22, 2);
    const QPoint inCell =
        b->grdMoves->viewport()->mapTo(b, b->grdMoves->visualRect(lit).topLeft() + QPoint(2, 2));
    QCOMPARE(shot.pixel(inCell) & 0xFFFFFF, textnum::rgbFromBgr(MoveGridCells::kCurrentBgr));
    const QString dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        QVERIFY(shot.save(dir + u"/board-move-list.png"_s));
}

QTEST_MAIN(TestBoardNav)
#include "tst_boardnav.moc"
