#include <functional>
#include <memory>

#include <QApplication>
#include <QColorDialog>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "board/frmboardcolors.h"
#include "board/frmchessboard.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tests/support/realdialogs.h"
#include "tools/frmchat.h"
#include "tools/frmexamine.h"
#include "tools/frmhistory.h"
#include "tools/frmicsvars.h"
#include "tools/frmmatch.h"
#include "tools/frmnotes.h"
#include "tools/frmoptions.h"

using namespace Qt::StringLiterals;

namespace {

// A window that shows a dialog: how it opens, what the user does to bring the dialog up (it
// returns once the dialog has been answered), and how it closes without the user's mouse, as
// an assistive tool pressing its Cancel does while the dialog holds the rest of the program.
struct Case
{
    QString dialogClass;
    std::function<QWidget *(RealDialogsClient &)> open;
    std::function<void(QWidget *)> showDialog;
    std::function<void(QWidget *)> close;
};

template<typename W>
W *as(QWidget *window)
{
    return static_cast<W *>(window);
}

const QMap<QString, Case> &cases()
{
    static const QMap<QString, Case> kCases{
        {u"Match: a time that is no number"_s,
         {u"QMessageBox"_s,
          [](RealDialogsClient &c) -> QWidget * {
              frmMatch *m = frmMatch::zOpen(c.mod, true);
              m->txtTime->setText(u"abc"_s);
              return m;
          },
          [](QWidget *w) { as<frmMatch>(w)->cmdOK->click(); },
          [](QWidget *w) {
              as<frmMatch>(w)->cmdCancel->click();
          }}},
        {u"Notes: OK while disconnected"_s,
         {u"QMessageBox"_s,
          [](RealDialogsClient &c) -> QWidget * {
              frmNotes *n = c.mod.showTool<frmNotes>();
              n->txtNote[0]->setText(u"a note"_s);
              return n;
          },
          [](QWidget *w) { as<frmNotes>(w)->cmdOK->click(); },
          [](QWidget *w) {
              as<frmNotes>(w)->cmdCancel->click();
          }}},
        {u"Server variables: a value that is no number"_s,
         {u"QMessageBox"_s,
          [](RealDialogsClient &c) -> QWidget * {
              frmICSVars *v = c.mod.showTool<frmICSVars>();
              v->txtVar[0]->setText(u"x"_s);
              return v;
          },
          [](QWidget *w) { as<frmICSVars>(w)->cmdOK->click(); },
          [](QWidget *w) {
              as<frmICSVars>(w)->cmdCancel->click();
          }}},
        {u"Chat: the partner's name"_s,
         {u"QInputDialog"_s,
          [](RealDialogsClient &c) -> QWidget * {
              c.mod.zOpenChat();
              frmChat *chat = c.mod.windowsOf<frmChat>().value(0);
              chat->tmrStart->stop(); // asked once the window is up
              return chat;
          },
          [](QWidget *w) { as<frmChat>(w)->tmrStart->start(0); },
          [](QWidget *w) {
              w->close();
          }}},
        {u"Options: a colour"_s,
         {u"QColorDialog"_s,
          [](RealDialogsClient &c) -> QWidget * { return c.mod.showTool<frmOptions>(); },
          [](QWidget *w) { as<frmOptions>(w)->cmdMain->click(); },
          [](QWidget *w) {
              as<frmOptions>(w)->cmdCancel->click();
          }}},
        {u"Board colours: a colour"_s,
         {u"QColorDialog"_s,
          [](RealDialogsClient &c) -> QWidget * { return c.mod.showTool<frmBoardColors>(); },
          [](QWidget *w) { as<frmBoardColors>(w)->cmdColor[0]->click(); },
          [](QWidget *w) {
              as<frmBoardColors>(w)->cmdCancel->click();
          }}},
        {u"Board: the draw question"_s,
         {u"QMessageBox"_s, [](RealDialogsClient &c) -> QWidget * { return c.board(); },
          [](QWidget *w) { as<frmChessBoard>(w)->cmdDraw->click(); },
          [](QWidget *w) {
              w->close();
          }}},
        {u"Board: the PGN file to read"_s,
         {u"QFileDialog"_s, [](RealDialogsClient &c) -> QWidget * { return c.board(); },
          [](QWidget *w) { as<frmChessBoard>(w)->mnuReadPGN->trigger(); },
          [](QWidget *w) {
              w->close();
          }}},
        {u"Examine: the PGN file to store in"_s,
         {u"QFileDialog"_s,
          [](RealDialogsClient &c) -> QWidget * {
              return frmExamine::zShowFor(c.mod, c.board()->id);
          },
          [](QWidget *w) { as<frmExamine>(w)->cmdPGN->click(); },
          [](QWidget *w) {
              as<frmExamine>(w)->cmdExit->click();
          }}},
        {u"Game lists: remove a stored game"_s,
         {u"QMessageBox"_s,
          [](RealDialogsClient &c) -> QWidget * {
              frmHistory *h = c.mod.showTool<frmHistory>();
              h->selGame = u"3"_s;
              return h;
          },
          [](QWidget *w) { as<frmHistory>(w)->mnuRemove_Click(); },
          [](QWidget *w) {
              as<frmHistory>(w)->cmdExit->click();
          }}},
        {u"Game lists: the PGN file to store in"_s,
         {u"QFileDialog"_s,
          [](RealDialogsClient &c) -> QWidget * { return c.mod.showTool<frmHistory>(); },
          [](QWidget *w) { as<frmHistory>(w)->mnuSavePGN_Click(); },
          [](QWidget *w) {
              as<frmHistory>(w)->cmdExit->click();
          }}},
    };
    return kCases;
}

// Waits for the dialog, closes (or deletes) the window under it, lets the dialog's loop run on
// (a deletion the window asked for is carried out there unless something holds it), and then
// answers the dialog with a cancel. Whatever happens, no dialog stays open past the deadline,
// so the test can't hang.
class UnderDialog : public QObject
{
public:
    UnderDialog(QWidget *window, std::function<void(QWidget *)> close)
        : m_window(window)
        , m_close(std::move(close))
        , m_deadline(10000)
    {
        connect(&m_tick, &QTimer::timeout, this, &UnderDialog::step);
        m_tick.start(20);
    }

    bool finished() const { return !m_tick.isActive(); }

    QString dialogClass;
    bool ownedByWindow = false;
    bool windowStayedUnderDialog = false;
    bool timedOut = false;

private:
    void step()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_deadline.hasExpired()) {
            timedOut = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
            m_tick.stop();
            return;
        }
        if (!m_closed) {
            if (!modal)
                return;
            dialogClass = QString::fromLatin1(modal->metaObject()->className());
            ownedByWindow = modal->parentWidget() == m_window;
            m_closed = true;
            m_close(m_window);
            return; // a tick of the dialog's loop in between
        }
        // A window deleted outright has taken its dialog along.
        windowStayedUnderDialog = !m_window.isNull();
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        m_tick.stop();
    }

    QPointer<QWidget> m_window;
    std::function<void(QWidget *)> m_close;
    QDeadlineTimer m_deadline;
    QTimer m_tick;
    bool m_closed = false;
};

} // namespace

class TestCloseUnderDialog : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void windowClosedUnderItsDialog_data();
    void windowClosedUnderItsDialog();

private:
    QTemporaryDir m_dir;
};

void TestCloseUnderDialog::init()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
}

void TestCloseUnderDialog::windowClosedUnderItsDialog_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<bool>("outright"); // deleted at once instead of closed
    for (const QString &name : cases().keys()) {
        QTest::addRow("%s, closed", qPrintable(name)) << name << false;
        QTest::addRow("%s, deleted", qPrintable(name)) << name << true;
    }
}

// A window closed while its dialog is open is deleted once the dialog has returned and the
// handler that opened it has finished; a window deleted outright takes its dialog along, and
// the handler touches nothing of it afterwards. Either way nothing is freed twice or used
// after it was freed (the sanitizer build reports both).
void TestCloseUnderDialog::windowClosedUnderItsDialog()
{
    QFETCH(QString, window);
    QFETCH(bool, outright);
    const Case &c = cases()[window];

    RealDialogsClient client;
    QPointer<QWidget> shown = c.open(client);
    QVERIFY(shown);
    shown->show();
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));

    const std::function<void(QWidget *)> deleteOutright = [](QWidget *w) {
        delete w;
    };
    UnderDialog under(shown, outright ? deleteOutright : c.close);
    c.showDialog(shown);
    QVERIFY(QTest::qWaitFor([&] { return under.finished(); }, 15000));
    QVERIFY(!under.timedOut);
    QCOMPARE(under.dialogClass, c.dialogClass);
    QVERIFY(under.ownedByWindow); // the dialog belongs to the window that goes
    if (!outright)
        QVERIFY(under.windowStayedUnderDialog);
    QTRY_VERIFY(shown.isNull());
}

QTEST_MAIN(TestCloseUnderDialog)
#include "tst_closeunderdialog.moc"
