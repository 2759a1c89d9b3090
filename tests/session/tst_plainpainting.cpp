#include <QApplication>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <QTextCursor>

#include "board/clockticker.h"
#include "board/frmchessboard.h"
#include "board/movegrid.h"
#include "tests/support/clientfixture.h"
#include "tests/support/gamelines.h"

using namespace Qt::StringLiterals;

namespace {

// What each window of the session shows: as it stands on screen (its backing store, which the
// painting helpers fill a part at a time) and as painting it afresh gives it.
struct Shown
{
    QList<QImage> onScreen;
    QList<QImage> fresh;
    bool settled = false; // the session came to rest with the windows painted
};

// The view shows the end of its text.
bool showsEnd(const QPlainTextEdit &view)
{
    QTextCursor end(view.document());
    end.movePosition(QTextCursor::End);
    return view.viewport()->rect().contains(view.cursorRect(end).center());
}

// The same server text into a fresh session, with the painting helpers on or off: chatter for
// the console, then a game of plies moves that ends.
Shown session(bool plain, int chatterLines, int plies)
{
    if (plain)
        qputenv("QUORV_PLAIN_QT", "1");
    else
        qunsetenv("QUORV_PLAIN_QT");
    Shown shown;
    {
        ClientFixture c;
        qunsetenv("QUORV_PLAIN_QT");
        // The clocks stand still, so that what they show does not depend on how long the session
        // took; the pause that lets move entry rest on a new game ends within the session.
        c.mod.clockTicker().setClock([] { return qint64(0); });
        c.mod.timings.newGamePauseMs = 10;
        fakes::Socket &socket = c.connectFake();
        c.mod.gPrompt = u"fics% "_s;
        for (int i = 0; i < chatterLines; ++i)
            socket.serverSends(
                u"GuestCCCC(%1): line %2 of the chatter\n\rfics% "_s.arg(i % 7).arg(i).toLatin1());
        frmChessBoard *board = c.mod.firstWindow<frmChessBoard>();
        if (!board)
            return shown;
        GameLines game(21, 0);
        socket.serverSends(game.start().toLatin1() + "fics% ");
        // The knights go out and back: a long game whose positions repeat.
        const QStringList squares{u"g1f3"_s, u"g8f6"_s, u"f3g1"_s, u"f6g8"_s};
        const QStringList moves{u"Nf3"_s, u"Nf6"_s, u"Ng1"_s, u"Ng8"_s};
        for (int ply = 0; ply < plies; ++ply)
            socket.serverSends(game.play(squares.at(ply % 4), moves.at(ply % 4)).toLatin1()
                               + "fics% ");
        socket.serverSends("\n\r{Game 21 (GuestAAAA vs. GuestBBBB) Game drawn by repetition} "
                           "1/2-1/2\n\rfics% ");
        if (plies > 0) {
            const int row = (plies - 1) / 2 + 1;
            const int col = (plies - 1) % 2 + 1;
            if (!QTest::qWaitFor(
                    [&] { return board->grdMoves->text(row, col) == moves.at((plies - 1) % 4); }))
                return shown;
        }
        // Whatever waits for the end of a frame or a quiet moment is over, and each window shows
        // on screen what painting it afresh gives.
        const QList<QWidget *> windows{c.window.get(), board};
        QList<QImage> onScreen;
        QList<QImage> fresh;
        const auto atRest = [&] {
            return !c.window->tmrPrompt->isActive() && !c.window->tmrArrival->isActive()
                   && !board->tmrResize->isActive() && !board->tmrNoPlay->isActive()
                   && c.paced.pacer.held() == 0 && showsEnd(*c.window->txtOutput)
                   && c.console().contains(u"Game drawn by repetition"_s);
        };
        const auto settled = [&] {
            // A fresh paint taken before a scroll bar has looked at its last change would count
            // as its repaint (QuietScrollBar), so what the last change queued runs first.
            if (!atRest())
                return false;
            QCoreApplication::processEvents();
            if (!atRest())
                return false;
            onScreen.clear();
            fresh.clear();
            for (QWidget *window : windows) {
                onScreen << window->screen()->grabWindow(window->winId()).toImage();
                fresh << window->grab().toImage().convertToFormat(onScreen.last().format());
            }
            return onScreen == fresh;
        };
        shown.settled = QTest::qWaitFor(settled, 10000);
        shown.onScreen = onScreen;
        shown.fresh = fresh;
    }
    return shown;
}

} // namespace

// With QUORV_PLAIN_QT set, Qt's own painting paths serve: the windows look exactly alike.
class TestPlainPainting : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void helpersOffShowTheSame_data();
    void helpersOffShowTheSame();
};

void TestPlainPainting::initTestCase()
{
    // A caret that blinks would differ between any two pictures.
    QApplication::setCursorFlashTime(0);
}

void TestPlainPainting::helpersOffShowTheSame_data()
{
    QTest::addColumn<int>("chatterLines");
    QTest::addColumn<int>("plies");

    QTest::newRow("a few lines, a short game") << 5 << 6;
    QTest::newRow("a console of many pages, a game whose list scrolls") << 400 << 61;
}

void TestPlainPainting::helpersOffShowTheSame()
{
    QFETCH(int, chatterLines);
    QFETCH(int, plies);
    const Shown on = session(false, chatterLines, plies);
    const Shown off = session(true, chatterLines, plies);
    QCOMPARE(on.onScreen.size(), 2);
    QCOMPARE(off.onScreen.size(), 2);
    for (qsizetype i = 0; i < on.onScreen.size(); ++i) {
        // What each shows on screen is what painting it afresh gives, and the same both ways.
        QCOMPARE(on.onScreen.at(i), on.fresh.at(i));
        QCOMPARE(off.onScreen.at(i), off.fresh.at(i));
        QCOMPARE(on.onScreen.at(i), off.onScreen.at(i));
    }
    QVERIFY(on.settled);
    QVERIFY(off.settled);
}

QTEST_MAIN(TestPlainPainting)
#include "tst_plainpainting.moc"
