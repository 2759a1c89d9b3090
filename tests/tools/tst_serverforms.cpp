#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "tests/session/clientfixture.h"
#include "tools/frmchesshelp.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// The variables editor, the notes editor and the help panel against the fake server.
class TestServerForms : public QObject
{
    Q_OBJECT
private slots:
    void variablesSendOnlyWhatChanged();
    void variablesRefuseWhatIsNoNumber();
    void notesSendChangedNotesHighestFirst();
    void helpPagesAppendAtTheEnd();
};

void TestServerForms::variablesSendOnlyWhatChanged()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    QTRY_COMPARE(socket.sent, QStringList{u"Vars"_s});
    socket.serverSends("Variable settings of Alpha:\n\r\n\r"
                       "time=2       private=0     shout=1       pin=0\n\r"
                       "inc=12       jprivate=1    cshout=0      ropen=1\n\r"
                       "open=0       rated=1\n\r"
                       "\n\rPrompt: pr%\n\rfics% ");
    QTRY_COMPARE(vars->txtVar[0]->text(), u"2"_s);
    QCOMPARE(vars->txtVar[1]->text(), u"12"_s);
    QVERIFY(!vars->chkVar[1]->isChecked()); // Open, not ROpen's 1
    QVERIFY(vars->chkVar[16]->isChecked()); // Shout, not CShout's 0
    QCOMPARE(vars->txtPrompt->text(), u"pr%"_s);
    QVERIFY(!c.console().contains(u"jprivate"_s));
    // The prompt the listing ended with has been learned before the user changes it.
    QTRY_VERIFY(!c.window->tmrPrompt->isActive());

    vars->txtVar[0]->setText(u"05"_s);
    QVERIFY(vars->isMarked(vars->lblVar[0]));
    vars->chkVar[16]->setChecked(false);
    QVERIFY(vars->isMarked(vars->chkVar[16]));
    vars->chkVar[0]->setChecked(false); // ticked off and on again: no mark
    vars->chkVar[0]->setChecked(true);
    QVERIFY(!vars->isMarked(vars->chkVar[0]));
    vars->txtPrompt->setText(u"abc"_s);
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QTRY_COMPARE(socket.sent,
                 (QStringList{u"Vars"_s, u"Set Time 5"_s, u"Set Shout 0"_s, u"Set Prompt abc"_s}));
    QCOMPARE(c.mod.gPrompt, u"abc "_s);
    QTRY_VERIFY(!c.mod.firstWindow<frmICSVars>());
}

void TestServerForms::variablesRefuseWhatIsNoNumber()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    frmICSVars *vars = c.mod.showTool<frmICSVars>();
    QTRY_COMPARE(socket.sent, QStringList{u"Vars"_s});
    vars->txtVar[0]->setText(u"5x"_s);
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QCOMPARE(socket.sent, QStringList{u"Vars"_s});
    QVERIFY(c.mod.firstWindow<frmICSVars>());
    QVERIFY(!c.fx.dialogs.messages.isEmpty());
    // Disconnected: the edit stays in the window, with a message.
    vars->txtVar[0]->setText(u"7"_s);
    socket.serverCloses();
    QTRY_VERIFY(!c.mod.isConnected());
    const auto before = c.fx.dialogs.messages.size();
    QTest::mouseClick(vars->cmdOK, Qt::LeftButton);
    QCOMPARE(c.fx.dialogs.messages.size(), before + 1);
    QVERIFY(c.mod.firstWindow<frmICSVars>());
    QCOMPARE(vars->txtVar[0]->text(), u"7"_s);
}

void TestServerForms::notesSendChangedNotesHighestFirst()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    frmNotes *notes = c.mod.showTool<frmNotes>();
    QTRY_COMPARE(socket.sent, QStringList{u"Fi"_s});
    QVERIFY(notes->txtNote[1]->isReadOnly()); // nothing to edit before the reply
    socket.serverSends("Finger of Alpha:\n\r\n\r 1: First note text\n\r 2: Hi\n\r"
                       "10: the last one\n\rfics% ");
    QTRY_COMPARE(notes->txtNote[0]->text(), u"First note text"_s);
    QCOMPARE(notes->txtNote[1]->text(), u"Hi"_s);
    QCOMPARE(notes->txtNote[9]->text(), u"the last one"_s);
    QCOMPARE(notes->txtNote[0]->cursorPosition(), 0); // a note shows its beginning
    QVERIFY(!notes->txtNote[1]->isReadOnly());
    notes->txtNote[1]->setText(u"Hello"_s);
    QVERIFY(notes->isMarked(1));
    notes->txtNote[0]->setText(u"changed"_s);
    notes->txtNote[0]->setText(u"First note text"_s); // typed back: no mark
    QVERIFY(!notes->isMarked(0));
    notes->txtNote[8]->setText(u"nine"_s);
    QTest::mouseClick(notes->cmdOK, Qt::LeftButton);
    QTRY_COMPARE(socket.sent, (QStringList{u"Fi"_s, u"Set 9 nine"_s, u"Set 2 Hello"_s}));
}

void TestServerForms::helpPagesAppendAtTheEnd()
{
    ClientFixture c;
    fakes::Socket &socket = c.connectFake();
    c.mod.gPrompt = u"fics% "_s;
    c.window->txtSend->setText(u"help mate"_s);
    QTest::keyClick(c.window->txtSend, Qt::Key_Return);
    QTRY_VERIFY(c.mod.firstWindow<frmChessHelp>());
    frmChessHelp *help = c.mod.firstWindow<frmChessHelp>();
    QTRY_COMPARE(socket.sent, QStringList{u"Help mate"_s});
    QCOMPARE(help->txtHelp->text(), u"mate"_s);
    socket.serverSends("mate\n\rfirst block text\n\rType [next] to see next page.\n\rfics% ");
    QTRY_COMPARE(socket.sent, (QStringList{u"Help mate"_s, u"Next"_s}));
    socket.serverSends("second block text\n\rfics% ");
    QTRY_VERIFY(help->txtHelpInfo->toPlainText().contains(u"second block text"_s));
    QCOMPARE(help->txtHelpInfo->toPlainText(), u"mate\nfirst block text\nsecond block text"_s);
    QVERIFY(help->lblRcvData->isHidden());

    // Auto Clear off: the next page goes after the first, intact, whatever the caret.
    help->chkAuto->setChecked(false);
    QTextCursor caret = help->txtHelpInfo->textCursor();
    caret.setPosition(2);
    help->txtHelpInfo->setTextCursor(caret);
    help->txtHelp->setText(u"draw"_s);
    QTest::mouseClick(help->cmdGo, Qt::LeftButton);
    QTRY_COMPARE(socket.sent.size(), 3);
    QCOMPARE(socket.sent.last(), u"Help draw"_s);
    socket.serverSends("draw\n\rdraw text\n\rfics% ");
    QTRY_COMPARE(help->txtHelpInfo->toPlainText(),
                 u"mate\nfirst block text\nsecond block text\ndraw\ndraw text"_s);
}

QTEST_MAIN(TestServerForms)
#include "tst_serverforms.moc"
