/*
 * Drives a ClientFixture with a fake socket so each test opens a tool window through the client's
 * own commands or menus, feeds it captured server text, waits until the window shows it and saves
 * a picture. init runs before every test and skips it unless QUORV_SCREENSHOT_DIR is set, then
 * calls QUORV_SKIP_WITHOUT_REALDATA. sample cuts one block out of a captured file and served turns
 * lines back into the bytes the fake server sends, ending with the prompt. save combines one or
 * more windows into one picture.
 */
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include "board/frmpgn.h"
#include "tests/support/clientfixture.h"
#include "tests/support/realdata.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/frmmatch.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// Pictures of the tool windows filled from real server text, for the documentation. They are
// written into the folder that QUORV_SCREENSHOT_DIR names; without it every picture is skipped.
//   QUORV_SCREENSHOT_DIR=$PWD/docs build/tests/tools/tst_screenshots
class TestScreenshots : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void gameLists();
    void matchAndSeekDialogs();
    void gameChooser();
    void examineBesideABoard();
    void variablesEditor();
    void notesEditor();
    void helpPanel();

private:
    // Writes the windows, drawn where they stand relative to each other, as one picture.
    static bool save(const QList<QWidget *> &windows, const QString &name);
    // Set in init, but save is static and reads the environment variable again itself.
    QString m_dir;
};

namespace {

// The lines of a real sample from the first line that starts with from, up to (not with) the
// first line after it that starts with to.
QStringList sample(const QString &file, const QString &from, const QString &to)
{
    QStringList taken;
    // The line starting with from is taken itself and is never checked as the end; if from never
    // appears the result is empty, and if to never appears every line to the end is taken.
    bool in = false;
    for (const QString &line : realdata::ficsLines(file)) {
        if (!in && line.startsWith(from))
            in = true;
        else if (in && line.startsWith(to))
            break;
        if (in)
            taken << line;
    }
    return taken;
}

// Lines as the server sends them, then its prompt.
QByteArray served(const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toLatin1() + "\n\r";
    return bytes + "fics% ";
}

} // namespace

void TestScreenshots::init()
{
    m_dir = qEnvironmentVariable("QUORV_SCREENSHOT_DIR");
    if (m_dir.isEmpty())
        QSKIP("pictures are made only when QUORV_SCREENSHOT_DIR names a folder");
    QUORV_SKIP_WITHOUT_REALDATA();
}

bool TestScreenshots::save(const QList<QWidget *> &windows, const QString &name)
{
    // The picture covers the union of all window rectangles; each window's grab is drawn at its
    // offset from the union's top left, so the windows keep their places relative to each other
    // and any area no window covers shows the fill colour.
    QRect all;
    for (const QWidget *w : windows)
        all |= w->geometry();
    QPixmap picture(all.size());
    picture.fill(QColor(0x5a, 0x6e, 0x82));
    QPainter painter(&picture);
    for (QWidget *w : windows)
        painter.drawPixmap(w->geometry().topLeft() - all.topLeft(), w->grab());
    painter.end();
    // Returns false if the file can't be written, which each caller checks with QVERIFY.
    return picture.save(QDir(qEnvironmentVariable("QUORV_SCREENSHOT_DIR")).filePath(name));
}

void TestScreenshots::gameLists()
{
    QStringList listing = sample(u"history-journal-stored.txt"_s, u"History for TibetianTick:"_s,
                                 u"Stored games for Schoon:"_s);
    // Lines that are empty or start with a control character, such as a carriage return, are
    // dropped before the listing is sent.
    listing.removeIf([](const QString &line) { return line.isEmpty() || line.front() < u' '; });
    QVERIFY(listing.size() > 2);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    c.window->handle = u"TibetianTick"_s;
    c.mod.zUserCommand(u"hi TibetianTick"_s);
    // The listing is held back until the client awaits a GameList reply, so it arrives as the
    // answer to the "hi" command.
    QTRY_VERIFY(c.mod.awaiting(ReplyKind::GameList));
    socket.serverSends("\n\r" + served(listing));
    frmHistory *w = c.mod.firstWindow<frmHistory>();
    // Ten rows are expected from this sample; the third is selected so the picture shows a
    // highlighted row.
    QTRY_COMPARE(w->lvwHistory->topLevelItemCount(), 10);
    w->lvwHistory->topLevelItem(2)->setSelected(true);
    QVERIFY(save({w}, u"game-lists.png"_s));
}

void TestScreenshots::matchAndSeekDialogs()
{
    ClientFixture c;
    // The same dialog opens once for a match and once for a seek; cancelling and waiting until no
    // frmMatch remains keeps the second round from finding the first window.
    for (const bool matchMode : {true, false}) {
        frmMatch *w = frmMatch::zOpen(c.mod, matchMode);
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->txtOpp->setText(u"SacredVision"_s);
        QVERIFY(save({w}, matchMode ? u"match-dialog.png"_s : u"seek-dialog.png"_s));
        w->cmdCancel->click();
        QTRY_COMPARE(c.mod.firstWindow<frmMatch>(), nullptr);
    }
}

void TestScreenshots::gameChooser()
{
    ClientFixture c;
    frmChessBoard *board = c.mod.zNewBoard();
    // The file dialog is answered in advance with the sample PGN, so triggering the menu item
    // reads it without user input.
    c.fx.dialogs.fileAnswers = {realdata::path(u"pgn/pychess-zh.pgn"_s)};
    board->mnuReadPGN->trigger();
    frmPGN *chooser = c.mod.firstWindow<frmPGN>();
    QVERIFY(chooser);
    chooser->move(0, 0);
    QVERIFY(QTest::qWaitForWindowExposed(chooser));
    chooser->fxgPGN->selectRow(1);
    QVERIFY(save({chooser}, u"game-chooser.png"_s));
}

void TestScreenshots::examineBesideABoard()
{
    ClientFixture c;
    c.window->handle = u"TibetianTick"_s;
    frmChessBoard *board = c.mod.zNewBoard();
    board->move(10, 10);
    QVERIFY(QTest::qWaitForWindowExposed(board));
    board->mnuEval->trigger();
    frmExamine *w = c.mod.firstWindow<frmExamine>();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // Beside the board whatever the screen's width, which decides where the window opens.
    w->move(board->geometry().right() + 1, board->y());
    w->txtHandle->setText(u"SacredVision"_s);
    w->txtGame->setText(u"65"_s);
    QVERIFY(save({board, w}, u"examine-beside-board.png"_s));
}

void TestScreenshots::variablesEditor()
{
    // No listing of the server's variables was ever captured; this one follows its layout.
    const QByteArray listing =
        "Variable settings of TibetianTick:\n\r\n\r"
        "time=30      private=0     shout=1       pin=0         style=12\n\r"
        "inc=30       jprivate=0    cshout=1      notifiedby=1  flip=0\n\r"
        "rated=1                    kibitz=1      availinfo=0   highlight=0\n\r"
        "open=1       automail=0    kiblevel=0    availmin=0    bell=0\n\r"
        "             pgn=1         tell=1        availmax=0    width=79\n\r"
        "bugopen=0                  ctell=1       gin=0         height=24\n\r"
        "                           seek=1        ptime=0\n\r"
        "tourney=0    messreply=0   chanoff=0     showownseek=0\n\r"
        "provshow=0                 silence=0                   Lang=English\n\r"
        "autoflag=1   unobserve=0   echo=1        examine=0\n\r"
        "minmovetime=1              tolerance=1   noescape=1    notakeback=0\n\r"
        "\n\rPrompt: fics%\n\rfics% ";
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    // Opening the tool sends "Vars" by itself; the listing is sent only after that request is
    // seen, and the first value box showing 30, the time= value, shows it has been read.
    QTRY_COMPARE(socket.sent, QStringList{u"Vars"_s});
    socket.serverSends(listing);
    QTRY_COMPARE(vars->txtVar[0]->text(), u"30"_s);
    QVERIFY(save({vars}, u"variables-editor.png"_s));
}

void TestScreenshots::notesEditor()
{
    const QStringList finger =
        sample(u"finger-notes.txt"_s, u"Finger of TibetianTick:"_s, u"Finger of OttoGott:"_s);
    QVERIFY(finger.size() > 2);
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmNotes *notes = c.mod.showTool<frmNotes>();
    // The notes window likewise asks with "Fi" as it opens, and it is saved once the first note
    // box holds text.
    QTRY_COMPARE(socket.sent, QStringList{u"Fi"_s});
    socket.serverSends(served(finger));
    QTRY_VERIFY(!notes->txtNote[0]->text().isEmpty());
    QVERIFY(save({notes}, u"notes-editor.png"_s));
}

void TestScreenshots::helpPanel()
{
    // The captured page is "help style12" in three blocks, each sent after the client's "Next".
    QStringList page = sample(u"help.txt"_s, u"{-"_s, u"-}"_s);
    QVERIFY(page.size() > 2);
    page[0].remove(0, 2); // the mark the capture's source put before the page
    QList<QStringList> blocks{{}};
    // Each "fics% next" line in the capture separates two blocks and is itself dropped; blocks
    // starts with one empty list so the lines before the first separator have a place.
    for (const QString &line : page) {
        if (line.startsWith(u"fics% next"))
            blocks.append(QStringList{});
        else
            blocks.last() << line;
    }
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    c.window->txtSend->setText(u"help style12"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    // The help window is looked up only after the typed command has gone out as "Help style12".
    QTRY_COMPARE(socket.sent, QStringList{u"Help style12"_s});
    frmChessHelp *help = c.mod.firstWindow<frmChessHelp>();
    QVERIFY(help);
    // After each block but the last the test waits for one more sent line, the client's request
    // for the next block; the help command is the first sent line, so after block i there are i +
    // 2.
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        socket.serverSends(served(blocks.at(i)));
        if (i + 1 < blocks.size())
            QTRY_COMPARE(socket.sent.size(), i + 2);
    }
    QTRY_VERIFY(help->txtHelpInfo->toPlainText().contains(u"Special information"_s));
    // The cursor goes back to the start so the picture shows the top of the page rather than where
    // the text ended.
    help->txtHelpInfo->moveCursor(QTextCursor::Start);
    QVERIFY(save({help}, u"help-panel.png"_s));
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
