#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

#include "session/connection/serverconnection.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "tools/frmhistory.h"
#include "tools/toolwindows.h"
#include "widgets/commandline.h"
#include "widgets/consolewriter.h"
#include "widgets/fitlabel.h"
#include "widgets/quietscrollbar.h"
#include "widgets/windowparts.h"

// The main window's controls and menus, and what its menu items and buttons do.

// ---------------------------------------------------------------------------------------------
// Controls and menus

void frmChessClient::buildControls()
{
    txtOutput = new QPlainTextEdit(this);
    txtOutput->setObjectName(QStringLiteral("txtOutput"));
    txtOutput->setReadOnly(true);
    txtOutput->setUndoRedoEnabled(false);
    txtOutput->setContextMenuPolicy(Qt::NoContextMenu);
    txtOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtOutput->installEventFilter(this);
    txtOutput->viewport()->installEventFilter(this);
    // The console grows a line at a time; its scroll bar repaints only when that shows.
    txtOutput->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, txtOutput));
    m_console = std::make_unique<ConsoleWriter>(txtOutput);

    txtSend = new QLineEdit(this);
    m_commandLine = windowparts::commandLine(
        txtSend, m_mod, [] { return QStringLiteral("Kibitz "); },
        [] { return QStringLiteral("Whisper "); },
        [this] {
            int key = 13;
            zTxtSend(key);
        });
    m_commandLine->upKey = [this] {
        if (login != 1 && login != 2)
            return false;
        fillLogin();
        return true;
    };

    QFont buttonFont(QStringLiteral("MS Sans Serif"));
    buttonFont.setPointSizeF(8.25);
    cmdTell = windowparts::quickCommandButtons(this, m_mod, buttonFont,
                                               [this](int i) { cmdTell_Click(i); });
    cmdAcc = new QPushButton(QStringLiteral("Acc"), this);
    cmdAcc->setObjectName(QStringLiteral("cmdAcc"));
    cmdDec = new QPushButton(QStringLiteral("Dec"), this);
    cmdDec->setObjectName(QStringLiteral("cmdDec"));
    cmdChat = new QPushButton(QStringLiteral("Chat"), this);
    cmdChat->setObjectName(QStringLiteral("cmdChat"));
    QFont narrow(QStringLiteral("Arial Narrow"));
    narrow.setPointSizeF(6.75);
    cmdChat->setFont(narrow);
    for (QPushButton *b : {cmdAcc, cmdDec, cmdChat}) {
        b->setFont(b == cmdChat ? narrow : buttonFont);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(cmdAcc, &QPushButton::clicked, this, &frmChessClient::cmdAcc_Click);
    connect(cmdDec, &QPushButton::clicked, this, &frmChessClient::cmdDec_Click);
    connect(cmdChat, &QPushButton::clicked, this, &frmChessClient::mnuChat_Click);
    lblPrompt = new FitLabel(QStringLiteral("p"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
}

void frmChessClient::buildMenus()
{
    using windowparts::checkItem;
    using windowparts::item;
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));

    mnuConnection = windowparts::menu(menuBar, u"mnuConnection", QStringLiteral("&Connection"));
    const QString targets[] = {QStringLiteral("&Vorn"), QStringLiteral("&FICS"),
                               QStringLiteral("Other"), QStringLiteral("TimeSeal"),
                               QStringLiteral("ICC")};
    for (int i = 0; i < 5; ++i) {
        QAction *action = mnuConnection->addAction(targets[i]);
        action->setObjectName(QStringLiteral("mnuConnect%1").arg(i));
        connect(action, &QAction::triggered, this, [this, i] { mnuConnect_Click(i); });
        mnuConnect[size_t(i)] = action;
    }
    mnuConnect[0]->setVisible(false);
    mnuConnect[0]->setEnabled(false);
    mnuConnect[3]->setShortcut(Qt::Key_F1);
    mnuConnect[3]->setVisible(false);
    mnuConnect[4]->setVisible(false);
    mnuConnection->addSeparator()->setObjectName(QStringLiteral("mnuSpace2"));
    mnuUseTS = checkItem(mnuConnection, u"mnuUseTS", QStringLiteral("Use TimeSeal"), true);
    mnuAutoCon = checkItem(mnuConnection, u"mnuAutoCon", QStringLiteral("&Auto-Connect"), false);
    mnuAutoLogon = checkItem(mnuConnection, u"mnuAutoLogon", QStringLiteral("Auto-&Logon"), false);
    mnuClose = item(mnuConnection, u"mnuClose", QStringLiteral("Close"));
    connect(mnuAutoCon, &QAction::triggered, this, &frmChessClient::mnuAutoCon_Click);
    connect(mnuClose, &QAction::triggered, this, &frmChessClient::mnuClose_Click);

    mnuInterface = windowparts::menu(menuBar, u"mnuInterface", QStringLiteral("&Interface"));
    mnuSeekGrf = checkItem(mnuInterface, u"mnuSeekGrf", QStringLiteral("&Seek Graph"), false);
    mnuMatch = item(mnuInterface, u"mnuMatch", QStringLiteral("&Match"));
    mnuChat = item(mnuInterface, u"mnuChat", QStringLiteral("&Chat"));
    mnuChat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnublnk"));
    windowparts::toolItems(mnuInterface, m_mod, mnuVars, mnuNotes);
    mnuHistory = item(mnuInterface, u"mnuHistory", QStringLiteral("&History"));
    mnuHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuBoard = item(mnuInterface, u"mnuBoard", QStringLiteral("&Board"));
    mnuBoard->setVisible(false);
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnuSpace3"));
    mnuClear = item(mnuInterface, u"mnuClear", QStringLiteral("&Clear Screen"));
    mnuStupid = checkItem(mnuInterface, u"mnuStupid", QStringLiteral("Verbose &Mode"), false);
    mnuBlocked = checkItem(mnuInterface, u"mnuBlocked", QStringLiteral("Block Mode"), false);
    mnuBlocked->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuTest = item(mnuInterface, u"mnuTest", QStringLiteral("Resgistry Dump"));
    mnuXP = checkItem(mnuInterface, u"mnuXP", QStringLiteral("Windows XP Style"), false);
    mnuOptions = windowparts::optionsItem(mnuInterface, m_mod);

    // The seek graph item ticks when it opens the graph, and stays ticked.
    connect(mnuSeekGrf, &QAction::triggered, this, [this] {
        m_mod.showTool<frmSeek>();
        mnuSeekGrf->setChecked(true);
    });
    connect(mnuMatch, &QAction::triggered, this, [this] { frmMatch::zOpen(m_mod, true); });
    connect(mnuChat, &QAction::triggered, this, &frmChessClient::mnuChat_Click);
    connect(mnuHistory, &QAction::triggered, this, [this] { m_mod.showTool<frmHistory>(); });
    connect(mnuBoard, &QAction::triggered, this, &frmChessClient::mnuBoard_Click);
    connect(mnuClear, &QAction::triggered, txtOutput, &QPlainTextEdit::clear);
    connect(mnuBlocked, &QAction::triggered, this, &frmChessClient::mnuBlocked_Click);
    connect(mnuTest, &QAction::triggered, this, &frmChessClient::zDumpReg);
    connect(mnuXP, &QAction::triggered, this, &frmChessClient::mnuXP_Click);

    mnuMHelp = windowparts::helpMenu(menuBar, u"mnuMHelp", m_mod, mnuICHelp, mnuHelp, mnuAbout);
    mnuExit = windowparts::exitItem(menuBar, this);
    windowparts::menuShortcuts(this, {mnuConnection, mnuInterface});
}

// ---------------------------------------------------------------------------------------------
// Menus and buttons

void frmChessClient::mnuAutoCon_Click()
{
    if (mnuAutoCon->isChecked() && tcpClient().state() == platform::Socket::Closed)
        mnuConnect_Click(lastServer);
}

void frmChessClient::mnuBlocked_Click()
{
    // The menu has already flipped the tick: unticked now means Block Mode was on.
    if (!mnuBlocked->isChecked()) {
        const QString held = m_mod.gHeldText;
        m_mod.gHeldText.clear();
        writeConsole(held, outputColor);
        setWindowTitle(savedCaption);
    } else {
        savedCaption = windowTitle();
        setWindowTitle(savedCaption + QStringLiteral(" - Incomming Text Blocked"));
    }
}

void frmChessClient::mnuXP_Click()
{
    layoutControls();
}

void frmChessClient::mnuBoard_Click()
{
    m_mod.zNewBoard();
    mnuBoard->setVisible(false);
}

void frmChessClient::mnuChat_Click()
{
    txtSend->setFocus();
    m_mod.zOpenChat();
}

void frmChessClient::sendButtonText(const QString &text)
{
    m_commandLine->sendText(text);
}

void frmChessClient::cmdAcc_Click()
{
    sendButtonText(QStringLiteral("Accept"));
}

void frmChessClient::cmdDec_Click()
{
    sendButtonText(QStringLiteral("Decline"));
}

void frmChessClient::cmdTell_Click(int index)
{
    const QString text = m_mod.gQuickCommands[size_t(index)];
    if (!text.isEmpty())
        sendButtonText(text);
}
