#include <functional>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "board/frmchessboard.h"
#include "session/frmchessclient.h"
#include "session/logic/awaitedreply.h"
#include "session/modchess.h"
#include "tests/support/boardlines.h"
#include "tests/support/movelistlines.h"
#include "tests/support/realdialogs.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTell = u"Bravo tells you: still there?"_s;

// A session over the fake socket with the real dialogs, the prompt known.
struct Session
{
    Session()
        : socket(real.client.connectFake())
    {
        real.mod.gPrompt = u"fics% "_s;
    }
    ClientFixture &c() { return real.client; }

    RealDialogsClient real;
    fakes::Socket &socket;
};

// While the first dialog is open, the server sends a new game's board line and a tell; once
// the board shows the game, its move list was asked for and the tell is in the console, the
// dialog is closed. A dialog under which the text is not handled is closed at the deadline, so
// the test can't hang.
class UnderDialog : public QObject
{
public:
    explicit UnderDialog(Session &s)
        : m_s(s)
        , m_deadline(10000)
    {
        connect(&m_tick, &QTimer::timeout, this, &UnderDialog::step);
        m_tick.start(20);
    }

    bool finished() const { return !m_tick.isActive(); }

    QString dialogClass;
    QString text; // a message box's text
    bool handledUnderDialog = false;
    bool timedOut = false;

private:
    bool handled() const
    {
        return m_s.real.mod.zFindGameBoard(12) && m_s.socket.sent.contains(u"moves 12"_s)
               && m_s.c().console().contains(kTell);
    }
    void step()
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (m_deadline.hasExpired()) {
            timedOut = true;
            if (dialog)
                dialog->reject();
            m_tick.stop();
            return;
        }
        if (!m_dialog) {
            if (!dialog)
                return;
            m_dialog = dialog;
            dialogClass = QString::fromLatin1(dialog->metaObject()->className());
            if (auto *box = qobject_cast<QMessageBox *>(dialog))
                text = box->text();
            m_s.socket.serverSends(boardlines::gameLine(12, 0).toLatin1() + "fics% ");
            m_s.socket.serverSends("\n\r" + kTell.toLatin1() + "\n\rfics% ");
            return;
        }
        if (!handled())
            return;
        handledUnderDialog = dialog && dialog == m_dialog;
        m_dialog->reject();
        m_tick.stop();
    }

    Session &m_s;
    QDeadlineTimer m_deadline;
    QTimer m_tick;
    QPointer<QDialog> m_dialog;
};

// What brings the dialog up: server text whose reply has a message, or the user. Returns once
// the text has been handled or the user's dialog has been answered.
struct Case
{
    QString dialogClass;
    QString text;
    QString before; // what the console shows of the reply, before the text sent under the dialog
    std::function<void(Session &, const QString &dir)> open;
};

const QMap<QString, Case> &cases()
{
    static const QMap<QString, Case> kCases{
        {u"Game lists: a typed history of no such player"_s,
         {u"QMessageBox"_s, u"There is no player matching the name zzz."_s,
          u"There is no player matching the name zzz."_s,
          [](Session &s, const QString &) {
              s.c().window->txtSend->setText(u"hi zzz"_s);
              QTest::keyClick(s.c().window->txtSend, Qt::Key_Return);
              if (!QTest::qWaitFor([&s] { return s.socket.sent.contains(u"History zzz"_s); }))
                  return;
              s.socket.serverSends("\n\rThere is no player matching the name zzz.\n\rfics% ");
          }}},
        {u"Save PGN: the file cannot be written"_s,
         {u"QMessageBox"_s, u"Game could not be saved."_s, QString(),
          [](Session &s, const QString &dir) {
              s.real.mod.gMovesTarget = MovesTarget::saveTo(dir + u"/no/such/folder/game.pgn"_s);
              s.real.mod.zGetMoves(relation::kStoredGame, u"Alpha 12"_s);
              movelistlines::Game game;
              game.result = u"{GuestBBBB resigns} 1-0"_s;
              s.socket.serverSends(
                  movelistlines::untitledListing(game, {u"e4"_s, u"e5"_s}).toLatin1() + "fics% ");
          }}},
        {u"Board: the PGN file to read, opened by the user"_s,
         {u"QFileDialog"_s, QString(), QString(),
          [](Session &s, const QString &) {
              s.real.board()->mnuReadPGN->trigger();
          }}},
    };
    return kCases;
}

} // namespace

// Server text is read and handled while a dialog of the client is open: a message that a reply
// brings is shown once the text that carried it has been handled, so the box's event loop
// reads the server as any other dialog's does.
class TestTextUnderDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void serverTextIsHandledUnderTheDialog_data();
    void serverTextIsHandledUnderTheDialog();

private:
    QTemporaryDir m_dir;
};

void TestTextUnderDialog::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestTextUnderDialog::serverTextIsHandledUnderTheDialog_data()
{
    QTest::addColumn<QString>("opener");
    for (const QString &name : cases().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestTextUnderDialog::serverTextIsHandledUnderTheDialog()
{
    QFETCH(QString, opener);
    const Case &c = cases()[opener];
    Session s;
    frmChessBoard *board = s.real.board();
    QVERIFY(board);
    board->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(board));

    UnderDialog under(s);
    c.open(s, m_dir.path());
    QVERIFY(QTest::qWaitFor([&] { return under.finished(); }, 15000));
    QVERIFY2(!under.timedOut, "the text sent under the dialog was not handled while it was open");
    QCOMPARE(under.dialogClass, c.dialogClass);
    QCOMPARE(under.text, c.text);
    QVERIFY(under.handledUnderDialog);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Each was handled once, in the order it came.
    QCOMPARE(s.socket.sent.count(u"moves 12"_s), 1);
    QCOMPARE(s.c().console().count(kTell), 1);
    if (!c.before.isEmpty()) {
        QVERIFY(s.c().console().contains(c.before));
        QVERIFY(s.c().console().indexOf(c.before) < s.c().console().indexOf(kTell));
    }
}

QTEST_MAIN(TestTextUnderDialog)
#include "tst_textunderdialog.moc"
