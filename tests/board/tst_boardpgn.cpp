/*
 * Drives the chess client's PGN reading and storing through its menus, checking what the game
 * chooser lists, which game each board loads and what is remembered between dialogs. Each test
 * builds its own ClientFixture, writes PGN text into the temporary folder that init makes current,
 * puts the path it wants picked into the fixture's file answers, and triggers mnuReadPGN or
 * mnuStorePGN. Reading fills the chooser, and the board then waits with the module's gPGNChoice at
 * -1 until a row is double-clicked or keyed, or the wait is cancelled. The helpers above the class
 * build PGN text and read back the chooser's cells and a board's moves.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "board/frmpgn.h"
#include "fentext.h"
#include "gamepositions.h"
#include "platform/qt/qtdialogs.h"
#include "tests/support/boardlines.h"
#include "tests/support/clientfixture.h"
#include "widgets/captionfit.h"

using namespace Qt::StringLiterals;

namespace {

// Three games in one file: the first two carry full tag sets, the third lacks Site, Date and Round
// and has a brace comment among its moves, and the second game's moves run over two lines. Row
// order, the cells of row 1 and titles such as "Gamma - Delta  1-0" are checked against it.
const QByteArray kThreeGames = "[Event \"Club ch\"]\n[Site \"Here\"]\n[Date \"2024.03.02\"]\n"
                               "[Round \"1\"]\n[White \"Gamma\"]\n[Black \"Delta\"]\n"
                               "[Result \"1-0\"]\n\n1. e4 e5 2. Nf3 Nc6 1-0\n\n"
                               "[Event \"Club ch\"]\n[Site \"Here\"]\n[Date \"2024.03.09\"]\n"
                               "[Round \"2\"]\n[White \"Alpha\"]\n[Black \"Beta\"]\n"
                               "[Result \"1/2-1/2\"]\n\n1. d4 d5 2. c4 e6\n3. Nc3 Nf6 1/2-1/2\n\n"
                               "[Event \"Open\"]\n[White \"Eps\"]\n[Black \"Zeta\"]\n"
                               "[Result \"*\"]\n\n1. e4 {best by test} e5 *\n";
// Two games with only White, Black and Result tags: the first ends in mate after four half-moves,
// and the second is a single move with an unfinished result.
const QByteArray kTwoGames = "[White \"One\"]\n[Black \"Two\"]\n[Result \"0-1\"]\n\n"
                             "1. f3 e5 2. g4 Qh4# 0-1\n\n"
                             "[White \"Three\"]\n[Black \"Four\"]\n[Result \"*\"]\n\n1. c4 *\n";

// A file of count games, each of two moves; game n is played by "White n" and "Black n".
QByteArray numberedGames(int count)
{
    // Starts empty, so a count of zero or less gives an empty file; a count of 2 gives the "White
    // 1"/"Black 1" game and then the "White 2"/"Black 2" game.
    QByteArray text;
    for (int n = 1; n <= count; ++n)
        text += "[White \"White " + QByteArray::number(n) + "\"]\n[Black \"Black "
                + QByteArray::number(n) + "\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n";
    return text;
}

// The cell text of the chooser's table, or "<none>".
QString cell(const frmPGN &chooser, int row, int column)
{
    const QTableWidgetItem *item = chooser.fxgPGN->item(row, column);
    return item ? item->text() : u"<none>"_s;
}

// Aims at column 1 of the given row, the White name, which any listed game has. A failed QVERIFY
// here returns only from this helper, so the calling test goes on but is already marked failed.
void doubleClickRow(frmPGN &chooser, int row)
{
    // Mouse events reach only a window that has been shown and mapped, so the helper waits for
    // that first.
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QWidget *viewport = chooser.fxgPGN->viewport();
    // The rectangle is in viewport coordinates, which is where the clicks below are sent.
    const QRect rect = chooser.fxgPGN->visualRect(chooser.fxgPGN->model()->index(row, 1));
    // An item view takes a double-click only on the row its press went to.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, rect.center());
}

// Collects the board's move texts in playing order: every column of each move number before the
// last, and at the last number only up to lastColumn. With lastMoveNo 3 and lastColumn 0 this
// gives 1/0, 1/1, 2/0, 2/1 and 3/0, five half-moves; with lastMoveNo 0 it gives an empty list.
QStringList movesOf(const frmChessBoard &board)
{
    QStringList list;
    for (int n = 1; n <= board.lastMoveNo; ++n) {
        for (int c = 0; c < 2 && (n < board.lastMoveNo || c <= board.lastColumn); ++c)
            list << board.boardState().moveText(n, c);
    }
    return list;
}

} // namespace

// The Qt Test object whose private slots run as tests, each _data slot supplying the rows of the
// test named like it. Its one temporary folder lasts as long as the object, so every test writes
// into the same folder, and a file name used again is overwritten by write.
class TestBoardPgn : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test and each data row, so relative paths and the "working directory
    // stays" check always start from the temporary folder.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir::setCurrent(m_dir.path());
    }

    void choosingAGameLoadsIt()
    {
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QString path = write(u"games/club.pgn"_s, kThreeGames);
        c.fx.dialogs.fileAnswers = {path};
        // The dialog answer, the read and the chooser's opening all happen within the trigger,
        // since the chooser is looked for right after it without waiting.
        board->mnuReadPGN->trigger();

        frmPGN *chooser = c.mod.firstWindow<frmPGN>();
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), path);
        // The chooser records the id of the board that asked, which is how a choice finds its
        // board.
        QCOMPARE(chooser->frmCBid, board->id);
        QCOMPARE(chooser->fxgPGN->rowCount(), 3);
        QCOMPARE(chooser->fxgPGN->columnCount(), 6);
        QCOMPARE(chooser->fxgPGN->horizontalHeaderItem(5)->text(), u"Res"_s);
        // Columns run number, White, Black, Event, Date, Result; the "2" in column 0 is the game's
        // place in the file, which here matches its Round tag as well.
        QCOMPARE((QStringList{cell(*chooser, 1, 0), cell(*chooser, 1, 1), cell(*chooser, 1, 2),
                              cell(*chooser, 1, 3), cell(*chooser, 1, 4), cell(*chooser, 1, 5)}),
                 (QStringList{u"2"_s, u"Alpha"_s, u"Beta"_s, u"Club ch"_s, u"2024.03.09"_s,
                              u"1/2-1/2"_s}));
        // -1 while a board waits for a choice; a cancel sets 0 and a choice sets the 1-based game
        // number, as the checks below and in later tests show.
        QCOMPARE(c.mod.gPGNChoice, -1);
        QVERIFY(board->waitingForGameChoice());
        // The folder of the file is remembered; the working directory stays.
        QCOMPARE(c.mod.gPGNPath, m_dir.filePath(u"games"_s));
        QCOMPARE(QDir::currentPath(), m_dir.path());

        doubleClickRow(*chooser, 1);
        // Row 1 is the second game, so the choice is 2.
        QCOMPARE(c.mod.gPGNChoice, 2);
        QVERIFY(!board->waitingForGameChoice());
        // The chooser goes away after the event loop has run, hence the retrying compare.
        QTRY_COMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
        // The title is White, " - ", Black, two spaces, then the Result tag.
        QCOMPARE(board->windowTitle(), u"Alpha - Beta  1/2-1/2"_s);
        QCOMPARE(movesOf(*board),
                 (QStringList{u"d4"_s, u"d5"_s, u"c4"_s, u"e6"_s, u"Nc3"_s, u"Nf6"_s}));
        QVERIFY(board->gameLoaded);
        QVERIFY(board->reviewMode);
        // Panel 3 stays empty when the whole movetext was read; whereReadingStoppedIsShown fills
        // it.
        QCOMPARE(board->panelText(3), QString());
        // A game just read from a file cannot be stored again through the menu.
        QVERIFY(!board->mnuStorePGN->isEnabled());
    }

    void cancelling_data()
    {
        QTest::addColumn<bool>("dialogCancelled");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rows");
        QTest::newRow("open dialog cancelled") << true << QByteArray() << 0;
        // A tagless file still forms one game, so the chooser opens with one row and the cancel
        // path is the same.
        QTest::newRow("chooser closed without a choice") << false << kThreeGames << 3;
        QTest::newRow("a file without tags lists its moves as one game")
            << false << QByteArray("1. e4 e5 *\n") << 1;
    }
    void cancelling()
    {
        QFETCH(bool, dialogCancelled);
        QFETCH(QByteArray, file);
        QFETCH(int, rows);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QString caption = board->windowTitle();
        // A move and an enabled store menu are set before reading, so the checks below show what a
        // cancel keeps and what it still changes.
        board->boardState().setMoveText(1, 0, u"e4"_s);
        board->mnuStorePGN->setEnabled(true);
        if (!dialogCancelled)
            c.fx.dialogs.fileAnswers = {write(u"club.pgn"_s, file)};
        board->mnuReadPGN->trigger();
        if (!dialogCancelled) {
            frmPGN *chooser = c.mod.firstWindow<frmPGN>();
            QVERIFY(chooser);
            QCOMPARE(chooser->fxgPGN->rowCount(), rows);
            chooser->close();
        }
        // A cancel leaves the choice at 0, not at -1, whether the dialog or the chooser was
        // cancelled.
        QCOMPARE(c.mod.gPGNChoice, 0);
        QVERIFY(!board->waitingForGameChoice());
        QCOMPARE(board->windowTitle(), caption);
        QCOMPARE(board->boardState().moveText(1, 0), u"e4"_s);
        // Starting a read disables the store menu even when nothing is loaded.
        QVERIFY(!board->mnuStorePGN->isEnabled());
        // With the dialog cancelled nothing was read and no folder is remembered; otherwise
        // club.pgn lies in the top of the temporary folder.
        QCOMPARE(c.mod.gPGNPath, dialogCancelled ? QString() : m_dir.path());
    }

    void whatAFileOffers_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("chooserTitle"); // %1 the file's name; "" when none opens
        QTest::addColumn<int>("rows");
        QTest::addColumn<QString>("message"); // %1 the file's name
        QTest::addColumn<QString>("boardTitle"); // once the first game is chosen
        QTest::addColumn<QStringList>("moves");
        // Fourteen half-moves, seven of them after the blank line, so a reader that ended the game
        // at the blank line would give only ten.
        const QStringList blankLineGame =
            gamepositions::words(u"e4 e5 Nf3 Nc6 Bc4 Bc5 c3 d6 O-O f6 d4 exd4 cxd4 Bb6"_s);
        QTest::newRow("a blank line among the moves")
            << QByteArray("[White \"A\"]\n[Black \"B\"]\n[Result \"1-0\"]\n\n"
                          "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. c3 d6 5. O-O f6\n\n"
                          "6. d4 exd4 7. cxd4 Bb6 1-0\n")
            << u"%1"_s << 1 << QString() << u"A - B  1-0"_s << blankLineGame;
        QTest::newRow("a game without tags")
            << QByteArray("1. d4 d5\n\n2. c4 e6 *\n") << u"%1"_s << 1 << QString() << u"? - ?  *"_s
            << gamepositions::words(u"d4 d5 c4 e6"_s);
        // A result token ends the first tagless game and the blank line starts the next, giving
        // two rows; missing names show as "?" and the first game keeps its "1-0".
        QTest::newRow("two games without tags")
            << QByteArray("1. d4 d5 2. c4 1-0\n\n1. e4 e5 0-1\n") << u"%1"_s << 2 << QString()
            << u"? - ?  1-0"_s << gamepositions::words(u"d4 d5 c4"_s);
        // With no game the chooser stays shut and only the message appears, naming the file.
        QTest::newRow("an empty file")
            << QByteArray() << QString() << 0 << u"No games in %1"_s << QString() << QStringList{};
        QTest::newRow("a file of tags alone")
            << QByteArray("[White \"A\"]\n[Black \"B\"]\n") << QString() << 0 << u"No games in %1"_s
            << QString() << QStringList{};
        // One hundred games are all listed under the plain file name.
        QTest::newRow("100 games") << numberedGames(100) << u"%1"_s << 100 << QString()
                                   << u"White 1 - Black 1  *"_s << gamepositions::words(u"e4 e5"_s);
        // One game more than the limit keeps the listing at 100 rows and puts the count of games
        // into the chooser's title.
        QTest::newRow("101 games")
            << numberedGames(101) << u"The first 100 of 101 games are listed: %1"_s << 100
            << QString() << u"White 1 - Black 1  *"_s << gamepositions::words(u"e4 e5"_s);
    }
    void whatAFileOffers()
    {
        // Every game of a file is offered, its moves read whole; a file without a game says so
        // and opens no chooser; a file of more games than are listed says how many it holds.
        QFETCH(QByteArray, file);
        QFETCH(QString, chooserTitle);
        QFETCH(int, rows);
        QFETCH(QString, message);
        QFETCH(QString, boardTitle);
        QFETCH(QStringList, moves);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QString caption = board->windowTitle();
        const QString path = write(u"games/offer.pgn"_s, file);
        c.fx.dialogs.fileAnswers = {path};
        board->mnuReadPGN->trigger();
        // The fixture records each message box text in order; no message is expected when a
        // chooser opens.
        QCOMPARE(c.fx.dialogs.messages,
                 message.isEmpty() ? QStringList{} : QStringList{message.arg(path)});
        frmPGN *chooser = c.mod.firstWindow<frmPGN>();
        if (chooserTitle.isEmpty()) {
            QCOMPARE(chooser, nullptr);
            QVERIFY(!board->waitingForGameChoice());
            QCOMPARE(c.mod.gPGNChoice, 0);
            QCOMPARE(board->windowTitle(), caption);
            QVERIFY(!board->gameLoaded);
            // The file was read: the next dialog opens in its folder.
            QCOMPARE(c.mod.gPGNPath, m_dir.filePath(u"games"_s));
            return;
        }
        QVERIFY(chooser);
        QCOMPARE(chooser->windowTitle(), chooserTitle.arg(path));
        QCOMPARE(chooser->fxgPGN->rowCount(), rows);
        // The last row's number equals the row count, e.g. "100" for both the 100 and 101 game
        // files.
        QCOMPARE(cell(*chooser, rows - 1, 0), QString::number(rows));
        doubleClickRow(*chooser, 0);
        QCOMPARE(board->windowTitle(), boardTitle);
        QCOMPARE(movesOf(*board), moves);
        QCOMPARE(board->panelText(3), QString());
        // cmdScroll[3] is "to end": the half-move counter then equals the number of moves read,
        // and the board equals the last position gamepositions::positionsOf computes for them.
        board->cmdScroll[3]->click();
        QCOMPARE(board->boardState().zDevMove(), int(moves.size()));
        QCOMPARE(board->boardState().board(), gamepositions::positionsOf(moves).constLast());
    }

    void chooserShowsItsWholeCaption_data()
    {
        QTest::addColumn<QString>("name"); // the file's name, in the test's folder
        QTest::addColumn<bool>("wholeScreen"); // the caption is wider than the screen
        QTest::newRow("a caption wider than the designed window") << u"club.pgn"_s << false;
        // 150 letters in the file name make the title wider than any screen the test is likely to
        // run on.
        QTest::newRow("a caption wider than the screen")
            << (QString(150, u'x') + u".pgn"_s) << true;
    }
    void chooserShowsItsWholeCaption()
    {
        // The caption names the count of games and the file: the chooser is wide enough for the
        // title bar to show it whole, as far as the screen allows, and stays on the screen
        // beside a board at its right edge.
        QFETCH(QString, name);
        QFETCH(bool, wholeScreen);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QRect screen = board->screen()->availableGeometry();
        // Placing the board 200 pixels from the screen's right edge leaves no room for the chooser
        // beside it, so the on-screen check at the end means the chooser was moved back inside.
        board->move(screen.right() - 200, screen.top() + 10);
        // More than 100 games, so the title carries the "first 100 of 250" wording and gets
        // longer.
        const QString path = write(name, numberedGames(250));
        c.fx.dialogs.fileAnswers = {path};
        board->mnuReadPGN->trigger();
        frmPGN *chooser = c.mod.firstWindow<frmPGN>();
        QVERIFY(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        const QString caption = u"The first 100 of 250 games are listed: "_s + path;
        QCOMPARE(chooser->windowTitle(), caption);
        // The width the title needs in the chooser's own font; the window takes that width, but
        // never more than the screen allows once the frame's borders are added.
        const int wanted = textfit::captionWidth(caption, chooser->fontMetrics());
        // Frame width minus client width is what the borders and decorations add, so room is the
        // widest client area whose frame still fits. On a 1920-pixel screen with 16 pixels of
        // frame, room is 1904; a wanted width of 700 gives 700, and 2500 gives 1904.
        const int room = screen.width() - (chooser->frameGeometry().width() - chooser->width());
        QCOMPARE(chooser->width(), std::min(wanted, room));
        if (wholeScreen)
            QCOMPARE(chooser->width(), room);
        // The table fills the window; the Event column takes the room.
        QCOMPARE(chooser->fxgPGN->width(), chooser->width());
        // Column 3 is Event and column 1 is White; the Event column takes the extra width.
        QVERIFY(chooser->fxgPGN->columnWidth(3) > chooser->fxgPGN->columnWidth(1));
        QVERIFY(screen.contains(chooser->frameGeometry()));
    }

    void returnChoosesTheSelectedRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row"); // the row selected; -1 for none
        QTest::newRow("Return") << int(Qt::Key_Return) << 1;
        // Enter on the keypad chooses as Return does; row 2 is the third game.
        QTest::newRow("Enter") << int(Qt::Key_Enter) << 2;
        QTest::newRow("Return with no row selected") << int(Qt::Key_Return) << -1;
    }
    void returnChoosesTheSelectedRow()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QString caption = board->windowTitle();
        c.fx.dialogs.fileAnswers = {write(u"club.pgn"_s, kThreeGames)};
        board->mnuReadPGN->trigger();
        // A QPointer turns null once the chooser is deleted, which is what the final QTRY_VERIFY
        // waits for.
        QPointer<frmPGN> chooser = c.mod.firstWindow<frmPGN>();
        QVERIFY(chooser);
        QVERIFY(QTest::qWaitForWindowExposed(chooser));
        if (row >= 0) {
            // Down from the top, as the keyboard selects a row.
            chooser->fxgPGN->setFocus();
            // Home selects row 0 and each Down moves the selection one row, so the selection ends
            // on the wanted row.
            QTest::keyClick(chooser->fxgPGN, Qt::Key_Home);
            for (int i = 0; i < row; ++i)
                QTest::keyClick(chooser->fxgPGN, Qt::Key_Down);
        }
        QTest::keyClick(chooser->fxgPGN, Qt::Key(key));
        const QStringList titles{u"Gamma - Delta  1-0"_s, u"Alpha - Beta  1/2-1/2"_s,
                                 u"Eps - Zeta  *"_s};
        // With nothing selected the key does nothing: the chooser stays, the board still waits
        // with choice -1, and its title is unchanged.
        if (row < 0) {
            QVERIFY(chooser);
            QCOMPARE(c.mod.gPGNChoice, -1);
            QCOMPARE(board->windowTitle(), caption);
            return;
        }
        // The choice number is the selected row plus one.
        QCOMPARE(c.mod.gPGNChoice, row + 1);
        QCOMPARE(board->windowTitle(), titles[row]);
        QTRY_VERIFY(!chooser);
    }

    void boardClosedUnderItsFileDialog()
    {
        // The board is closed while its open dialog is up, and a file is then chosen: nothing is
        // read for it and no chooser opens.
        ClientFixture c;
        QPointer<frmChessBoard> board = c.mod.firstWindow<frmChessBoard>();
        c.fx.dialogs.fileAnswers = {write(u"club.pgn"_s, kThreeGames)};
        // The fixture runs this callback while the file dialog is up, before it hands back the
        // scripted answer, so the board is already closed when the path arrives.
        c.fx.dialogs.whileFileDialogOpen = [&] {
            QVERIFY(board->close());
        };
        board->mnuReadPGN->trigger();
        // Exactly one dialog was shown, and the answer given after the close loaded nothing.
        QCOMPARE(c.fx.dialogs.fileDirs.size(), 1);
        QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
        // The choice is not left at -1, so no wait for a game hangs over from the closed board.
        QVERIFY(c.mod.gPGNChoice != -1);
        // The board is deleted later through the event loop, so the QPointer is polled until it
        // turns null.
        QTRY_VERIFY(!board);
        QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
    }

    // Uses the real platform dialogs, not the fixture's scripted ones, to see how QFileDialog
    // itself treats a file that already exists.
    void saveChooserTakesAnExistingFileWithoutAsking()
    {
        // What is stored goes to the end of the file chosen, so the save chooser takes an
        // existing file without asking whether to replace it, and leaves the file as it is.
        const QString existing = write(u"kept.pgn"_s, kTwoGames);
        platform::QtDialogs dialogs;
        // Both timers are owned by scope, so once the test returns they are destroyed and their
        // lambdas, which capture locals by reference, never run.
        QObject scope; // ends the timers below with the test
        bool shown = false;
        QStringList asked;
        // saveFileName blocks in the dialog's own event loop, and a zero timer fires inside it,
        // once the dialog is the active modal widget.
        QTimer::singleShot(0, &scope, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            shown = true;
            // A question the dialog asks is recorded and answered No.
            QTimer::singleShot(0, &scope, [&] {
                auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
                if (!box)
                    return;
                asked << box->text();
                // A No button is clicked when the box has one; any other box is rejected, so the
                // test never stays stuck on a question.
                if (QAbstractButton *no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->reject();
            });
            dialog->selectFile(existing);
            // As the dialog's Save button does (QFileDialog keeps its accept() protected).
            static_cast<QDialog *>(dialog)->accept();
            // Were the dialog still open after accept, rejecting it ends its loop so saveFileName
            // returns and the checks below can fail instead of hanging.
            if (dialog->isVisible())
                dialog->reject();
        });
        const QString chosen =
            dialogs.saveFileName(u"Save As"_s, m_dir.path(), u"PGN Files (*.pgn)"_s);
        QVERIFY(shown);
        // No question was asked, the existing path came back, and choosing it changed none of its
        // bytes.
        QCOMPARE(asked, QStringList{});
        QCOMPARE(chosen, existing);
        QFile file(existing);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kTwoGames);
    }

    void twoBoardsReadTheirOwnFiles()
    {
        ClientFixture c;
        frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
        frmChessBoard *second = c.mod.zNewBoard();
        // The answers are used in order: the first board's dialog gets three.pgn and the second
        // board's gets two.pgn.
        c.fx.dialogs.fileAnswers = {write(u"three.pgn"_s, kThreeGames),
                                    write(u"two.pgn"_s, kTwoGames)};
        first->mnuReadPGN->trigger();
        second->mnuReadPGN->trigger();
        // Only one chooser exists: the second read replaced the first chooser's list with
        // two.pgn's two games.
        frmPGN *chooser = c.mod.firstWindow<frmPGN>();
        QVERIFY(chooser);
        // The second board took the chooser over.
        QCOMPARE(chooser->frmCBid, second->id);
        QCOMPARE(chooser->fxgPGN->rowCount(), 2);
        // The first board still waits even though the chooser now belongs to the second board.
        QVERIFY(first->waitingForGameChoice());

        // Choosing row 0 answers both waiting boards with game 1, each from the file it opened:
        // the first board gets Gamma against Delta, the second One against Two.
        doubleClickRow(*chooser, 0);
        QCOMPARE(first->windowTitle(), u"Gamma - Delta  1-0"_s);
        QCOMPARE(second->windowTitle(), u"One - Two  0-1"_s);
        QCOMPARE(movesOf(*first), (QStringList{u"e4"_s, u"e5"_s, u"Nf3"_s, u"Nc6"_s}));
        QCOMPARE(movesOf(*second), (QStringList{u"f3"_s, u"e5"_s, u"g4"_s, u"Qh4#"_s}));
    }

    void closingABoardCancelsTheWait()
    {
        ClientFixture c;
        frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
        frmChessBoard *second = c.mod.zNewBoard();
        c.fx.dialogs.fileAnswers = {write(u"three.pgn"_s, kThreeGames)};
        first->mnuReadPGN->trigger();
        // The second board is not the one waiting; its first close is refused and instead cancels
        // the first board's wait and closes the chooser, and only a second close succeeds.
        QVERIFY(!second->close()); // cancels the choice and stays
        QVERIFY(!first->waitingForGameChoice());
        QCOMPARE(c.mod.gPGNChoice, 0);
        QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
        QVERIFY(second->close());
    }

    void closingTheClientEndsTheWait()
    {
        ClientFixture c;
        QPointer<frmChessBoard> board = c.mod.firstWindow<frmChessBoard>();
        c.fx.dialogs.fileAnswers = {write(u"three.pgn"_s, kThreeGames)};
        board->mnuReadPGN->trigger();
        QVERIFY(board->waitingForGameChoice());
        // Closing the main window succeeds, cancels the wait with choice 0, and removes the
        // chooser and, once events run, the board.
        QVERIFY(c.window->close());
        QCOMPARE(c.mod.gPGNChoice, 0);
        QTRY_VERIFY(!board);
        QCOMPARE(c.mod.firstWindow<frmPGN>(), nullptr);
    }

    void whereReadingStoppedIsShown_data()
    {
        QTest::addColumn<QByteArray>("movetext");
        QTest::addColumn<QStringList>("grid"); // the moves the list shows
        QTest::addColumn<QString>("final"); // the position "to end" shows
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("panel");
        const QString kingsPawns = u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s;
        // Ke3 cannot be played after 1. e4 e5, so the position stops after two half-moves while
        // the list still shows the tokens after it as text; "1.. e5" is the label for Black's
        // first move.
        QTest::newRow("a move that cannot be played")
            << QByteArray("1. e4 e5 2. Ke3 Nc6 3. Nf3 *")
            << gamepositions::words(u"e4 e5 Ke3 Nc6 Nf3"_s) << kingsPawns << u"1.. e5"_s
            << u"Reading stopped at \"Ke3\" after 2 half-moves"_s;
        // "Vxc4" is not a move at all: the list stops at Nf3 and the board stops after it, three
        // half-moves in.
        QTest::newRow("a token that is no move")
            << QByteArray("1. e4 e5 2. Nf3 Vxc4 *") << gamepositions::words(u"e4 e5 Nf3"_s)
            << u"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R"_s << u"2. Nf3"_s
            << u"Reading stopped at \"Vxc4\" after 3 half-moves"_s;
        // The move number jumps from 1 to 3, so the list leaves both half-moves of move 2 empty
        // and the position stays after e5.
        QTest::newRow("a missing move")
            << QByteArray("1. e4 e5 3. Nf3 Nc6 *")
            << QStringList{u"e4"_s, u"e5"_s, QString(), QString(), u"Nf3"_s, u"Nc6"_s} << kingsPawns
            << u"1.. e5"_s << u"Reading stopped at a missing move after 2 half-moves"_s;
        // The comment is padded with a quarter of kMaxMovetext spaces and then kMaxMovetext
        // letters, so the movetext passes the limit inside the comment and only the two moves
        // before it count.
        QTest::newRow("a huge game")
            << (QByteArray("1. e4 e5 {") + QByteArray(pgnreader::kMaxMovetext / 4, ' ')
                + QByteArray(pgnreader::kMaxMovetext, 'x') + "} 2. Nf3 *")
            << gamepositions::words(u"e4 e5"_s) << kingsPawns << u"1.. e5"_s
            << u"Reading stopped after 2 half-moves: the game's text goes past 4 MB"_s;
    }
    void whereReadingStoppedIsShown()
    {
        // The moves before the stop are on the board, "to end" goes to the last of them, and the
        // status bar says where reading stopped while its panels stay on view.
        QFETCH(QByteArray, movetext);
        QFETCH(QStringList, grid);
        QFETCH(QString, final);
        QFETCH(QString, label);
        QFETCH(QString, panel);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        board->resize(600, 500);
        c.fx.dialogs.fileAnswers = {
            write(u"stop.pgn"_s, "[White \"A\"]\n[Black \"B\"]\n\n" + movetext + "\n")};
        board->mnuReadPGN->trigger();
        doubleClickRow(*c.mod.firstWindow<frmPGN>(), 0);
        QStringList shown;
        for (int i = 0; i < grid.size(); ++i)
            shown << board->grdMoves->text(i / 2 + 1, i % 2 + 1);
        QCOMPARE(shown, grid);
        QCOMPARE(board->panelText(3), panel);
        // The stop is shown in panel 3, not as a passing status bar message, and every panel stays
        // visible.
        QCOMPARE(board->stbGame->currentMessage(), QString());
        for (QLabel *p : board->stbPanel)
            QVERIFY(p->isVisible());
        // A stopped read shows no message box; the panel is its only report.
        QVERIFY(c.fx.dialogs.messages.isEmpty());

        board->cmdScroll[3]->click();
        QCOMPARE(fentext::placement(board->boardState().board()), final);
        QCOMPARE(board->lblMove->text(), label);
        // Forward and a click on a move past the stop stay where they are.
        board->cmdScroll[2]->click();
        QCOMPARE(fentext::placement(board->boardState().board()), final);
        const QModelIndex cell = board->grdMoves->model()->index(grid.size() / 2, 1);
        QTest::mouseClick(board->grdMoves->viewport(), Qt::LeftButton, {},
                          board->grdMoves->visualRect(cell).center());
        QCOMPARE(fentext::placement(board->boardState().board()), final);
        // cmdScroll[0] goes back to the start, the initial position, and "to end" then returns to
        // the last position read, not past it.
        board->cmdScroll[0]->click();
        QCOMPARE(fentext::placement(board->boardState().board()),
                 u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"_s);
        board->cmdScroll[3]->click();
        QCOMPARE(fentext::placement(board->boardState().board()), final);

        // A new game clears the stop report from panel 3.
        board->mnuNew->trigger();
        QCOMPARE(board->panelText(3), QString());
    }

    void setUpGamesAreNotRead_data()
    {
        QTest::addColumn<QByteArray>("tags");
        QTest::addColumn<QString>("message");
        // A FEN game is written from Black's second move on, so replaying it from the start
        // position would give a different game; it must be refused.
        QTest::newRow("FEN")
            << QByteArray("[SetUp \"1\"]\n[FEN \"rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/"
                          "PPPP1PPP/RNBQKB1R b KQkq - 1 2\"]\n")
            << u"This game starts from a set-up position; such games are not read."_s;
        QTest::newRow("variant")
            << QByteArray("[Variant \"crazyhouse\"]\n")
            << u"This game is played as \"crazyhouse\"; games of variants are not read."_s;
    }
    void setUpGamesAreNotRead()
    {
        // Such a game would be replayed from the wrong position: the board says so and keeps the
        // game it shows.
        QFETCH(QByteArray, tags);
        QFETCH(QString, message);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        c.fx.dialogs.fileAnswers = {write(u"two.pgn"_s, kTwoGames)};
        board->mnuReadPGN->trigger();
        doubleClickRow(*c.mod.firstWindow<frmPGN>(), 0);
        const QString caption = board->windowTitle();
        const pieces::BoardArray shown = board->boardState().board();
        // The second read replaces the file answer; the game starts at "2... g6", which only makes
        // sense from the position its tags set up.
        c.fx.dialogs.fileAnswers = {write(u"setup.pgn"_s, "[White \"S\"]\n[Black \"T\"]\n" + tags
                                                              + "\n2... g6 3. h4 g5 4. hxg5 *\n")};
        board->mnuReadPGN->trigger();
        doubleClickRow(*c.mod.firstWindow<frmPGN>(), 0);
        // The refusal appears as a message only when the game is chosen, and the board keeps the
        // title, moves and position of the game read before.
        QCOMPARE(c.fx.dialogs.messages, QStringList{message});
        QCOMPARE(board->windowTitle(), caption);
        QCOMPARE(movesOf(*board), (QStringList{u"f3"_s, u"e5"_s, u"g4"_s, u"Qh4#"_s}));
        QCOMPARE(board->boardState().board(), shown);
    }

    void readingIntoAnObservingBoard()
    {
        // The board leaves the observed game and becomes a local game of the file, which the
        // strip steps through.
        ClientFixture c;
        fakes::Socket &socket = c.connectFake();
        c.mod.gPrompt = u"fics% "_s;
        // The game line for game 21 followed by the prompt makes the client open a board for that
        // game.
        socket.serverSends(boardlines::gameLine(21, 0).toLatin1() + "fics% ");
        frmChessBoard *board = c.mod.zFindGameBoard(21);
        QVERIFY(board);
        QVERIFY(board->icsMode);
        c.fx.dialogs.fileAnswers = {write(u"two.pgn"_s, kTwoGames)};
        board->mnuReadPGN->trigger();
        doubleClickRow(*c.mod.firstWindow<frmPGN>(), 0);
        // Reading into the board stops watching game 21: "unob 21" is the last line sent.
        QCOMPARE(socket.sent.last(), u"unob 21"_s);
        QVERIFY(!board->icsMode);
        // gameIndex 0 marks the board as holding a local game, no longer tied to a server game.
        QCOMPARE(board->gameIndex, 0);
        QCOMPARE(board->windowTitle(), u"One - Two  0-1"_s);
        QVERIFY(!board->panelText(2).startsWith(u"Was"_s));

        // at[0] is the start position and at[k] the position after k half-moves, so at[4] follows
        // Qh4#.
        const QList<pieces::BoardArray> at =
            gamepositions::positionsOf(gamepositions::words(u"f3 e5 g4 Qh4#"_s));
        QCOMPARE(board->boardState().board(), at[0]);
        // Forward twice gives at[2], "to end" at[4], back one at[3], and cmdScroll[0] back to
        // at[0].
        board->cmdScroll[2]->click();
        QCOMPARE(board->boardState().board(), at[1]);
        board->cmdScroll[2]->click();
        QCOMPARE(board->boardState().board(), at[2]);
        board->cmdScroll[3]->click();
        QCOMPARE(board->boardState().board(), at[4]);
        board->cmdScroll[1]->click();
        QCOMPARE(board->boardState().board(), at[3]);
        board->cmdScroll[0]->click();
        QCOMPARE(board->boardState().board(), at[0]);
    }

    void readingIsRefusedWhileTheUserPlays_data()
    {
        QTest::addColumn<int>("relation");
        QTest::addColumn<bool>("beganWhileChoosing");
        QTest::newRow("the user to move") << relation::kMyMove << false;
        QTest::newRow("the opponent to move") << relation::kOpponentToMove << false;
        // Here the chooser is open before the game starts, and the refusal comes when a row is
        // chosen instead of when the menu is used.
        QTest::newRow("a game begun while the chooser was open") << relation::kMyMove << true;
    }
    void readingIsRefusedWhileTheUserPlays()
    {
        // The user's own game stays on the board, still live: reading is refused, and a message
        // says why.
        QFETCH(int, relation);
        QFETCH(bool, beganWhileChoosing);
        ClientFixture c;
        fakes::Socket &socket = c.connectFake();
        c.mod.gPrompt = u"fics% "_s;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        c.fx.dialogs.fileAnswers = {write(u"two.pgn"_s, kTwoGames)};
        if (beganWhileChoosing)
            board->mnuReadPGN->trigger();
        socket.serverSends(boardlines::gameLine(21, relation).toLatin1() + "fics% ");
        QCOMPARE(c.mod.zFindGameBoard(21), board);
        const QString caption = board->windowTitle();
        const pieces::BoardArray shown = board->boardState().board();
        // The number of lines sent so far, to show that a refused read sends nothing to the
        // server, unlike the "unob" an observed board sends.
        const qsizetype sent = socket.sent.size();
        if (beganWhileChoosing)
            doubleClickRow(*c.mod.firstWindow<frmPGN>(), 0);
        else
            board->mnuReadPGN->trigger();
        QCOMPARE(c.fx.dialogs.messages,
                 QStringList{u"You are playing a game on this board; read the PGN file once it "
                             "has ended."_s});
        // No file is asked for while the game is on.
        QCOMPARE(c.fx.dialogs.fileDirs.size(), beganWhileChoosing ? 1 : 0);
        QCOMPARE(socket.sent.size(), sent);
        QVERIFY(board->icsMode);
        QCOMPARE(board->gameIndex, 21);
        // The board keeps the relation the server line gave it.
        QCOMPARE(board->boardState().boardRec.Relation, relation);
        QCOMPARE(board->windowTitle(), caption);
        QCOMPARE(board->boardState().board(), shown);
        QVERIFY(!board->gameLoaded);
    }

    void dialogsStartInTheLastFilesFolder()
    {
        ClientFixture c;
        frmChessBoard *first = c.mod.firstWindow<frmChessBoard>();
        frmChessBoard *second = c.mod.zNewBoard();
        // The folder stored in settings, used by the first dialog of a board that has not read
        // anything yet.
        c.mod.gPGNPath = m_dir.filePath(u"stored"_s);
        const QString club = write(u"games/club.pgn"_s, kThreeGames);
        const QString two = write(u"other/two.pgn"_s, kTwoGames);
        // The folder kept in the settings, with no name in it.
        c.fx.dialogs.fileAnswers = {club};
        first->mnuReadPGN->trigger();
        c.mod.firstWindow<frmPGN>()->close();
        // The file just read, in its folder.
        c.fx.dialogs.fileAnswers = {two};
        first->mnuReadPGN->trigger();
        c.mod.firstWindow<frmPGN>()->close();
        // Another board read from another folder: that folder, without this board's name.
        c.fx.dialogs.fileAnswers = {club};
        second->mnuReadPGN->trigger();
        c.mod.firstWindow<frmPGN>()->close();
        first->mnuReadPGN->trigger();
        // A file written counts as well.
        const QString saved = m_dir.filePath(u"out/saved.pgn"_s);
        QDir().mkpath(m_dir.filePath(u"out"_s));
        c.fx.dialogs.fileAnswers = {saved};
        first->mnuStorePGN->setEnabled(true);
        first->mnuStorePGN->trigger();
        second->mnuReadPGN->trigger();
        // Each dialog's start, in order: the stored folder; club's full path, the first board's
        // own last file; the other folder, since the first board last read two.pgn there; the
        // games folder twice, after the second board read club.pgn and the first board's read
        // without an answer changed nothing; and out, where the store wrote.
        QCOMPARE(c.fx.dialogs.fileDirs,
                 (QStringList{m_dir.filePath(u"stored"_s), club, m_dir.filePath(u"other"_s),
                              m_dir.filePath(u"games"_s), m_dir.filePath(u"games"_s),
                              m_dir.filePath(u"out"_s)}));
    }

    void filesNotReadOrWrittenAreNotRemembered_data()
    {
        QTest::addColumn<bool>("store");
        QTest::newRow("storing into a missing folder") << true;
        QTest::newRow("reading a missing file") << false;
    }
    void filesNotReadOrWrittenAreNotRemembered()
    {
        // The next dialog opens where the last file was read, not in a folder that failed.
        QFETCH(bool, store);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        const QString club = write(u"games/club.pgn"_s, kThreeGames);
        c.fx.dialogs.fileAnswers = {club};
        board->mnuReadPGN->trigger();
        c.mod.firstWindow<frmPGN>()->close();
        // A path whose folders do not exist, so both a read and a store of it fail.
        c.fx.dialogs.fileAnswers = {m_dir.filePath(u"no/such/file.pgn"_s)};
        if (store) {
            board->mnuStorePGN->setEnabled(true);
            board->mnuStorePGN->trigger();
        } else {
            board->mnuReadPGN->trigger();
        }
        // The failure message comes once the menu's work is done, so the count is polled until it
        // reaches one.
        QTRY_COMPARE(c.fx.dialogs.messages.size(), 1);
        // The failed path is not remembered: the folder of club.pgn stays.
        QCOMPARE(c.mod.gPGNPath, m_dir.filePath(u"games"_s));
        board->mnuReadPGN->trigger();
        // The first dialog had nothing remembered and got an empty start; both later ones start at
        // club.pgn, the failed path leaving no trace.
        QCOMPARE(c.fx.dialogs.fileDirs, (QStringList{QString(), club, club}));
    }

    void storeWritesTheGameAndReports_data()
    {
        QTest::addColumn<QString>("target"); // relative to the test folder
        QTest::addColumn<QByteArray>("before"); // the file's games before the store
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QString>("endLine");
        QTest::addColumn<QString>("final"); // the position "to end" shows once read back
        const QStringList two = gamepositions::words(u"e4 e5"_s);
        const QString kingsPawns = u"rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR"_s;
        QTest::newRow("new file") << u"saved.pgn"_s << QByteArray() << true << two
                                  << u"{Game aborted} *"_s << kingsPawns;
        QTest::newRow("missing folder") << u"no/such/saved.pgn"_s << QByteArray() << false << two
                                        << u"{Game aborted} *"_s << kingsPawns;
        // kTwoGames stays at the head of the file, and the stored game becomes the third.
        QTest::newRow("an existing file keeps its games and gets this one after them")
            << u"kept.pgn"_s << kTwoGames << true << two << u"{Game aborted} *"_s << kingsPawns;
        // The result line with its reason, after White's move, reads back with no word on the
        // status bar.
        QTest::newRow("a game won, White moved last")
            << u"won.pgn"_s << QByteArray() << true << gamepositions::words(u"e4 e5 Qh5"_s)
            << u"{Black resigns} 1-0"_s << u"rnbqkbnr/pppp1ppp/8/4p2Q/4P3/8/PPPP1PPP/RNB1KBNR"_s;
    }
    void storeWritesTheGameAndReports()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, before);
        QFETCH(bool, saved);
        QFETCH(QStringList, moves);
        QFETCH(QString, endLine);
        QFETCH(QString, final);
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        // The board's copy of the last server list is what it stores.
        MoveListRec &list = board->boardState().movesRec;
        list.White = u"Bob \"the Rook\""_s;
        list.Black = u"Alice"_s;
        // MoveCount counts full moves as half-moves over two: three half-moves give 1.5.
        list.MoveCount = moves.size() / 2.0;
        for (int i = 0; i < moves.size(); ++i)
            (i % 2 ? list.BlackMoves : list.WhiteMoves)[size_t(i / 2 + 1)] = moves.at(i);
        // The end line is padded with spaces and ends in CR LF, so the store must trim it to the
        // reason and result.
        list.EndLine = u"      "_s + endLine + u"\r\n"_s;
        c.mod.gMoveList.White = u"Someone else"_s;
        // With nothing to keep, only a path is made, and for the missing folder nothing is
        // created, so the store must fail.
        const QString path = before.isEmpty() ? m_dir.filePath(target) : write(target, before);
        c.fx.dialogs.fileAnswers = {path};
        board->mnuStorePGN->setEnabled(true);
        board->mnuStorePGN->trigger();
        const QString report = u"Game was saved to "_s + path;
        // The console reports the save only when the write succeeded.
        QCOMPARE(c.console().contains(report), saved);
        // The failure message is posted, so the event loop must run before it can be checked.
        QCoreApplication::processEvents(); // the message box comes once the menu's work is done
        QCOMPARE(c.fx.dialogs.messages,
                 saved ? QStringList{} : QStringList{u"Game could not be saved."_s});
        if (!saved)
            return;
        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().startsWith(before));
        // What was written reads back, the quoted name included, after the games already there.
        c.fx.dialogs.fileAnswers = {path};
        board->mnuReadPGN->trigger();
        frmPGN *chooser = c.mod.firstWindow<frmPGN>();
        QVERIFY(chooser);
        // The stored game follows those already in the file: kTwoGames has two "[White " tags, so
        // the new game is row 2 of three rows.
        const int row = before.count("[White ");
        QCOMPARE(chooser->fxgPGN->rowCount(), row + 1);
        QCOMPARE(cell(*chooser, row, 1), u"Bob \"the Rook\""_s);
        doubleClickRow(*chooser, row);
        // The title ends with the last word of the end line, the result: "*" for an aborted game
        // and "1-0" for the resignation.
        QCOMPARE(board->windowTitle(), u"Bob \"the Rook\" - Alice  "_s + endLine.section(u' ', -1));
        QCOMPARE(movesOf(*board), moves);
        QCOMPARE(board->panelText(3), QString());
        board->cmdScroll[3]->click();
        QCOMPARE(fentext::placement(board->boardState().board()), final);
    }

    void chosenGamesReplayToTheirEnd_data()
    {
        // Final positions checked with another program's rules.
        QTest::addColumn<QString>("file"); // a real file's name, or "" for the movetext
        QTest::addColumn<QByteArray>("movetext");
        QTest::addColumn<int>("game");
        QTest::addColumn<int>("plies");
        QTest::addColumn<QString>("final");
        QTest::newRow("pinned knight passed over")
            << QString()
            << QByteArray("1. e4 e5 2. Nf3 d6 3. Bb5+ Nd7 4. d4 Nf6 5. Nc3 Be7 6. O-O O-O "
                          "7. Bxd7 Nxd7 *")
            << 1 << 14 << u"r1bq1rk1/pppnbppp/3p4/4p3/3PP3/2N2N2/PPP2PPP/R1BQ1RK1"_s;
        QTest::newRow("en passant by White, queenside castling")
            << QString()
            << QByteArray("1. e4 Nf6 2. e5 d5 3. exd6 cxd6 4. Nf3 Nc6 5. Bc4 e6 6. O-O Qc7 "
                          "7. d4 Bd7 8. Nc3 O-O-O *")
            << 1 << 16 << u"2kr1b1r/ppqb1ppp/2nppn2/8/2BP4/2N2N2/PPP2PPP/R1BQ1RK1"_s;
        QTest::newRow("promotion")
            << QString() << QByteArray("1. h4 g5 2. hxg5 h6 3. gxh6 Nf6 4. h7 Ng8 5. hxg8=Q Rxg8 *")
            << 1 << 10 << u"rnbqkbr1/pppppp2/8/8/8/8/PPPPPPP1/RNBQKBNR"_s;
        QTest::newRow("en passant by Black")
            << QString() << QByteArray("1. d4 e5 2. d5 c5 3. dxc6 bxc6 4. Nc3 e4 5. f4 exf3 *") << 1
            << 10 << u"rnbqkbnr/p2p1ppp/2p5/8/8/2N2p2/PPP1P1PP/R1BQKBNR"_s;
        // Both the g1 knight and the g5 knight could reach f3, and the rank in "N5f3" picks the
        // one on g5.
        QTest::newRow("a hint by rank")
            << QString()
            << QByteArray("1. e4 a6 2. Nf3 b6 3. Ng5 c6 4. Nc3 d6 5. Ne2 e6 6. Ng1 f6 7. N5f3 *")
            << 1 << 13 << u"rnbqkbnr/6pp/pppppp2/8/4P3/5N2/PPPP1PPP/R1BQKBNR"_s;
        QTest::newRow("real: 348 half-moves") << u"pychess-bilbao.pgn"_s << QByteArray() << 1 << 348
                                              << u"8/6b1/8/5k2/3np1b1/4Q3/5P2/6K1"_s;
        QTest::newRow("real: knights out and back")
            << u"pychess-3fold.pgn"_s << QByteArray() << 2 << 12
            << u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"_s;
    }
    void chosenGamesReplayToTheirEnd()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, movetext);
        QFETCH(int, game);
        QFETCH(int, plies);
        QFETCH(QString, final);
        const QString dir = QStringLiteral(QUORV_REALDATA_DIR "/pgn/");
        // The real files are looked for at a path fixed at build time, and the rows that need them
        // are skipped when they are missing.
        if (!file.isEmpty() && !QFile::exists(dir + file))
            QSKIP("real PGN files are missing: " QUORV_REALDATA_DIR "/pgn");
        ClientFixture c;
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        // Movetext rows get one White tag in front and a trailing newline, enough for the file to
        // list one game.
        c.fx.dialogs.fileAnswers = {file.isEmpty()
                                        ? write(u"one.pgn"_s, "[White \"A\"]\n\n" + movetext + "\n")
                                        : dir + file};
        board->mnuReadPGN->trigger();
        doubleClickRow(*c.mod.firstWindow<frmPGN>(), game - 1);
        // The game is shown from its start.
        QCOMPARE(fentext::placement(board->boardState().board()),
                 u"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR"_s);
        board->cmdScroll[3]->click();
        // zDevMove after "to end" is the number of half-moves replayed; 348 for the long game
        // shows that no move was dropped.
        QCOMPARE(board->boardState().zDevMove(), plies);
        QCOMPARE(fentext::placement(board->boardState().board()), final);
    }

private:
    // Creates every missing parent folder, then writes the bytes, replacing any file of the same
    // name, and returns the absolute path whether or not the write succeeded.
    QString write(const QString &relative, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
        return path;
    }

    // Removed with its contents when the test object is destroyed at the end of the run.
    QTemporaryDir m_dir;
};

// QTEST_MAIN creates the application object the widgets need and runs the slots; the moc include
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestBoardPgn)
#include "tst_boardpgn.moc"
