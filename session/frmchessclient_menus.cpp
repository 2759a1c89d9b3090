/*
 * Builds the main window's console, command line, answer and quick-command buttons and its menu
 * bar, then connects each menu item and button to the handler that acts on it. buildControls must
 * run before buildMenus, because the Clear Screen item is connected straight to txtOutput. Button
 * handlers all send their text through the command line object made in buildControls. Menu items
 * reach tool windows and shared state through m_mod. The Windows XP Style tick is copied into
 * m_mod.xpStyle once at build time and again on every toggle.
 */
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
#include "widgets/consoleview.h"
#include "widgets/consolewriter.h"
#include "widgets/fitlabel.h"
#include "widgets/quietscrollbar.h"
#include "widgets/windowparts.h"

using namespace Qt::StringLiterals;

// The main window's controls and menus, and what its menu items and buttons do.

// ---------------------------------------------------------------------------------------------
// Controls and menus

void frmChessClient::buildControls()
{
    txtOutput = new ConsoleView(this);
    txtOutput->setObjectName(u"txtOutput"_s);
    txtOutput->setReadOnly(true);
    txtOutput->setUndoRedoEnabled(false);
    txtOutput->setContextMenuPolicy(Qt::NoContextMenu);
    txtOutput->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // The filter is installed on both the view and its viewport, since a QPlainTextEdit receives
    // mouse events on its viewport and key events on itself.
    txtOutput->installEventFilter(this);
    txtOutput->viewport()->installEventFilter(this);
    // The console grows a line at a time; its scroll bar repaints only when that shows.
    txtOutput->setVerticalScrollBar(new QuietScrollBar(Qt::Vertical, txtOutput));
    m_console = std::make_unique<ConsoleWriter>(txtOutput);

    txtSend = new QLineEdit(this);
    // The two lambdas supply the "Kibitz " and "Whisper " prefixes. The send callback hands
    // zTxtSend the carriage-return code 13 as its key.
    m_commandLine = windowparts::commandLine(
        txtSend, m_mod, [] { return u"Kibitz "_s; }, [] { return u"Whisper "_s; },
        [this] {
            int key = 13;
            zTxtSend(key);
        });
    // While login is 1 or 2, Up fills in the login and returns true to claim the key. In every
    // other state it returns false and leaves the key to the command line.
    m_commandLine->upKey = [this] {
        if (login != 1 && login != 2)
            return false;
        fillLogin();
        return true;
    };

    // This font is shared by the quick-command, Acc and Dec buttons; only Chat gets the narrow
    // font.
    QFont buttonFont(u"MS Sans Serif"_s);
    buttonFont.setPointSizeF(8.25);
    cmdTell = windowparts::quickCommandButtons(this, m_mod, buttonFont,
                                               [this](int i) { cmdTell_Click(i); });
    cmdAcc = new QPushButton(u"Acc"_s, this);
    cmdAcc->setObjectName(u"cmdAcc"_s);
    cmdDec = new QPushButton(u"Dec"_s, this);
    cmdDec->setObjectName(u"cmdDec"_s);
    cmdChat = new QPushButton(u"Chat"_s, this);
    cmdChat->setObjectName(u"cmdChat"_s);
    QFont narrow(u"Arial Narrow"_s);
    narrow.setPointSizeF(6.75);
    cmdChat->setFont(narrow);
    for (QPushButton *b : {cmdAcc, cmdDec, cmdChat}) {
        b->setFont(b == cmdChat ? narrow : buttonFont);
        // With no focus policy, clicking a button leaves keyboard focus in txtSend.
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(cmdAcc, &QPushButton::clicked, this, &frmChessClient::cmdAcc_Click);
    connect(cmdDec, &QPushButton::clicked, this, &frmChessClient::cmdDec_Click);
    // The Chat button and the Chat menu item share one handler.
    connect(cmdChat, &QPushButton::clicked, this, &frmChessClient::mnuChat_Click);
    lblPrompt = new FitLabel(u"p"_s, this);
    lblPrompt->setObjectName(u"lblPrompt"_s);
}

void frmChessClient::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(u"menuBar"_s);
    // Each call adds to menuBar, so this order is the order of the menus on the bar.
    buildConnectionMenu();
    buildInterfaceMenu();
    mnuMHelp = windowparts::helpMenu(menuBar, u"mnuMHelp", m_mod, mnuICHelp, mnuHelp, mnuAbout);
    mnuExit = windowparts::exitItem(menuBar, this);
    // Only the Connection and Interface menus are passed here.
    windowparts::menuShortcuts(this, {mnuConnection, mnuInterface});
}

void frmChessClient::buildConnectionMenu()
{
    using windowparts::checkItem;
    using windowparts::item;
    mnuConnection = windowparts::menu(menuBar, u"mnuConnection", u"&Connection"_s);
    // Targets are indexed 0 to 4. The same index is what mnuConnect_Click receives and what
    // mnuAutoCon_Click reconnects to through lastServer.
    const QString targets[] = {u"&Vorn"_s, u"&FICS"_s, u"Other"_s, u"TimeSeal"_s, u"ICC"_s};
    for (int i = 0; i < 5; ++i) {
        QAction *action = mnuConnection->addAction(targets[i]);
        action->setObjectName(u"mnuConnect%1"_s.arg(i));
        // i is captured by value, so each action reports its own index.
        connect(action, &QAction::triggered, this, [this, i] { mnuConnect_Click(i); });
        mnuConnect[size_t(i)] = action;
    }
    // Index 0 is hidden and disabled, and 3 and 4 are hidden, so the menu shows only FICS and
    // Other.
    mnuConnect[0]->setVisible(false);
    mnuConnect[0]->setEnabled(false);
    mnuConnect[3]->setShortcut(Qt::Key_F1);
    mnuConnect[3]->setVisible(false);
    mnuConnect[4]->setVisible(false);
    mnuConnection->addSeparator()->setObjectName(u"mnuSpace2"_s);
    // These starting ticks hold until zGetReg reads settings, which sets the ticks through
    // ClientKeys.
    mnuUseTS = checkItem(mnuConnection, u"mnuUseTS", u"Use TimeSeal"_s, true);
    mnuAutoCon = checkItem(mnuConnection, u"mnuAutoCon", u"&Auto-Connect"_s, false);
    mnuAutoLogon = checkItem(mnuConnection, u"mnuAutoLogon", u"Auto-&Logon"_s, false);
    mnuClose = item(mnuConnection, u"mnuClose", u"Close"_s);
    // Use TimeSeal and Auto-Logon get no handler here; they are only read as ticks.
    connect(mnuAutoCon, &QAction::triggered, this, &frmChessClient::mnuAutoCon_Click);
    connect(mnuClose, &QAction::triggered, this, &frmChessClient::mnuClose_Click);
}

void frmChessClient::buildInterfaceMenu()
{
    using windowparts::checkItem;
    using windowparts::item;
    mnuInterface = windowparts::menu(menuBar, u"mnuInterface", u"&Interface"_s);
    mnuSeekGrf = checkItem(mnuInterface, u"mnuSeekGrf", u"&Seek Graph"_s, false);
    mnuMatch = item(mnuInterface, u"mnuMatch", u"&Match"_s);
    mnuChat = item(mnuInterface, u"mnuChat", u"&Chat"_s);
    mnuChat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    mnuInterface->addSeparator()->setObjectName(u"mnublnk"_s);
    windowparts::toolItems(mnuInterface, m_mod, mnuVars, mnuNotes);
    mnuHistory = item(mnuInterface, u"mnuHistory", u"&History"_s);
    mnuHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuBoard = item(mnuInterface, u"mnuBoard", u"&Board"_s);
    // Board stays hidden until showBoardMenuItem shows it; mnuBoard_Click hides it again after
    // opening a board.
    mnuBoard->setVisible(false);
    mnuInterface->addSeparator()->setObjectName(u"mnuSpace3"_s);
    mnuClear = item(mnuInterface, u"mnuClear", u"&Clear Screen"_s);
    mnuStupid = checkItem(mnuInterface, u"mnuStupid", u"Verbose &Mode"_s, false);
    mnuBlocked = checkItem(mnuInterface, u"mnuBlocked", u"Block Mode"_s, false);
    mnuBlocked->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuTest = item(mnuInterface, u"mnuTest", u"Resgistry Dump"_s);
    mnuXP = checkItem(mnuInterface, u"mnuXP", u"Windows XP Style"_s, false);
    mnuOptions = windowparts::optionsItem(mnuInterface, m_mod);

    // The seek graph item ticks when it opens the graph, and stays ticked.
    connect(mnuSeekGrf, &QAction::triggered, this, [this] {
        m_mod.showTool<frmSeek>();
        setSeekGraphWanted(true);
    });
    connect(mnuMatch, &QAction::triggered, this, [this] { frmMatch::zOpen(m_mod, true); });
    connect(mnuChat, &QAction::triggered, this, &frmChessClient::mnuChat_Click);
    connect(mnuHistory, &QAction::triggered, this, [this] { m_mod.showTool<frmHistory>(); });
    connect(mnuBoard, &QAction::triggered, this, &frmChessClient::mnuBoard_Click);
    // Clearing goes straight to the view, so nothing in this window runs on it.
    connect(mnuClear, &QAction::triggered, txtOutput, &QPlainTextEdit::clear);
    connect(mnuBlocked, &QAction::triggered, this, &frmChessClient::mnuBlocked_Click);
    connect(mnuTest, &QAction::triggered, this, &frmChessClient::zDumpReg);
    // triggered comes only from a user action, so layoutControls runs on clicks but not when
    // setChecked changes the tick.
    connect(mnuXP, &QAction::triggered, this, &frmChessClient::mnuXP_Click);
    // Other windows' layouts read the tick from the shared state, whoever sets it.
    connect(mnuXP, &QAction::toggled, this, [this](bool on) { m_mod.xpStyle = on; });
    // toggled does not fire for the starting state, so that state is copied once here.
    m_mod.xpStyle = mnuXP->isChecked();
}

// ---------------------------------------------------------------------------------------------
// Menus and buttons

void frmChessClient::mnuAutoCon_Click()
{
    // Auto-connect acts only when it is being ticked on while the socket is closed. It then
    // connects to the last used server.
    if (mnuAutoCon->isChecked() && tcpClient().state() == platform::Socket::Closed)
        mnuConnect_Click(lastServer);
}

void frmChessClient::mnuBlocked_Click()
{
    // The menu has already flipped the tick: unticked now means Block Mode was on.
    if (!mnuBlocked->isChecked()) {
        // The held text is copied before it is cleared and then written in the normal output
        // colour. The title goes back to the caption saved when blocking began.
        const QString held = m_mod.gHeldText;
        m_mod.gHeldText.clear();
        writeConsole(held, outputColor);
        setWindowTitle(savedCaption);
    } else {
        // The caption is saved before the suffix is added, so turning blocking off restores it
        // without the suffix.
        savedCaption = windowTitle();
        setWindowTitle(savedCaption + u" - Incomming Text Blocked"_s);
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

void frmChessClient::showBoardMenuItem()
{
    mnuBoard->setVisible(true);
}

void frmChessClient::setSeekGraphWanted(bool wanted)
{
    // setChecked does not emit triggered, so this only sets the tick and never opens the graph.
    mnuSeekGrf->setChecked(wanted);
}

void frmChessClient::mnuChat_Click()
{
    // Focus goes to the command line before the chat opens.
    txtSend->setFocus();
    m_mod.zOpenChat();
}

void frmChessClient::sendButtonText(const QString &text)
{
    m_commandLine->sendText(text);
}

void frmChessClient::cmdAcc_Click()
{
    sendButtonText(u"Accept"_s);
}

void frmChessClient::cmdDec_Click()
{
    sendButtonText(u"Decline"_s);
}

void frmChessClient::cmdTell_Click(int index)
{
    // The index must be a valid position in gQuickCommands; an empty command sends nothing.
    const QString text = m_mod.gQuickCommands[size_t(index)];
    if (!text.isEmpty())
        sendButtonText(text);
}
