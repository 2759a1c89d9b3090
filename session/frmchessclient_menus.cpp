#include <QKeySequence>

#include "session/commandline.h"
#include "session/consolewriter.h"
#include "session/frmchessclient.h"
#include "session/modchess.h"
#include "session/quietscrollbar.h"
#include "session/serverconnection.h"
#include "session/windowparts.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/toolwindows.h"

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
    txtSend->setObjectName(QStringLiteral("txtSend"));
    m_commandLine = new CommandLine(m_mod, txtSend);
    m_commandLine->kibitzText = [] {
        return QStringLiteral("Kibitz ");
    };
    m_commandLine->whisperText = [] {
        return QStringLiteral("Whisper ");
    };
    m_commandLine->upKey = [this] {
        if (login != 1 && login != 2)
            return false;
        fillLogin();
        return true;
    };
    m_commandLine->enter = [this] {
        int key = 13;
        zTxtSend(key);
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
    lblPrompt = new QLabel(QStringLiteral("p"), this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
}

void frmChessClient::buildMenus()
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    auto item = [](QMenu *menu, const char16_t *name, const QString &caption) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromUtf16(name));
        return action;
    };
    auto checkable = [&](QMenu *menu, const char16_t *name, const QString &caption, bool on) {
        QAction *action = item(menu, name, caption);
        action->setCheckable(true);
        action->setChecked(on);
        return action;
    };

    mnuConnection = menuBar->addMenu(QStringLiteral("&Connection"));
    mnuConnection->setObjectName(QStringLiteral("mnuConnection"));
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
    mnuUseTS = checkable(mnuConnection, u"mnuUseTS", QStringLiteral("Use TimeSeal"), true);
    mnuAutoCon = checkable(mnuConnection, u"mnuAutoCon", QStringLiteral("&Auto-Connect"), false);
    mnuAutoLogon = checkable(mnuConnection, u"mnuAutoLogon", QStringLiteral("Auto-&Logon"), false);
    mnuClose = item(mnuConnection, u"mnuClose", QStringLiteral("Close"));
    connect(mnuAutoCon, &QAction::triggered, this, &frmChessClient::mnuAutoCon_Click);
    connect(mnuClose, &QAction::triggered, this, &frmChessClient::mnuClose_Click);

    mnuInterface = menuBar->addMenu(QStringLiteral("&Interface"));
    mnuInterface->setObjectName(QStringLiteral("mnuInterface"));
    mnuSeekGrf = checkable(mnuInterface, u"mnuSeekGrf", QStringLiteral("&Seek Graph"), false);
    mnuMatch = item(mnuInterface, u"mnuMatch", QStringLiteral("&Match"));
    mnuChat = item(mnuInterface, u"mnuChat", QStringLiteral("&Chat"));
    mnuChat->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnublnk"));
    mnuVars = item(mnuInterface, u"mnuVars", QStringLiteral("&Variables"));
    mnuNotes = item(mnuInterface, u"mnuNotes", QStringLiteral("&Notes"));
    mnuHistory = item(mnuInterface, u"mnuHistory", QStringLiteral("&History"));
    mnuHistory->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    mnuBoard = item(mnuInterface, u"mnuBoard", QStringLiteral("&Board"));
    mnuBoard->setVisible(false);
    mnuInterface->addSeparator()->setObjectName(QStringLiteral("mnuSpace3"));
    mnuClear = item(mnuInterface, u"mnuClear", QStringLiteral("&Clear Screen"));
    mnuStupid = checkable(mnuInterface, u"mnuStupid", QStringLiteral("Verbose &Mode"), false);
    mnuBlocked = checkable(mnuInterface, u"mnuBlocked", QStringLiteral("Block Mode"), false);
    mnuBlocked->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    mnuTest = item(mnuInterface, u"mnuTest", QStringLiteral("Resgistry Dump"));
    mnuXP = checkable(mnuInterface, u"mnuXP", QStringLiteral("Windows XP Style"), false);
    mnuOptions = item(mnuInterface, u"mnuOptions", QStringLiteral("&Options"));

    // The seek graph item ticks when it opens the graph, and stays ticked.
    connect(mnuSeekGrf, &QAction::triggered, this, [this] {
        m_mod.showTool<frmSeek>();
        mnuSeekGrf->setChecked(true);
    });
    connect(mnuMatch, &QAction::triggered, this, [this] { frmMatch::zOpen(m_mod, true); });
    connect(mnuChat, &QAction::triggered, this, &frmChessClient::mnuChat_Click);
    connect(mnuVars, &QAction::triggered, this, [this] { m_mod.showTool<frmICSVars>(); });
    connect(mnuNotes, &QAction::triggered, this, [this] { m_mod.showTool<frmNotes>(); });
    connect(mnuHistory, &QAction::triggered, this, [this] { m_mod.showTool<frmHistory>(); });
    connect(mnuOptions, &QAction::triggered, this, [this] { m_mod.showTool<frmOptions>(); });
    connect(mnuBoard, &QAction::triggered, this, &frmChessClient::mnuBoard_Click);
    connect(mnuClear, &QAction::triggered, txtOutput, &QPlainTextEdit::clear);
    connect(mnuBlocked, &QAction::triggered, this, &frmChessClient::mnuBlocked_Click);
    connect(mnuTest, &QAction::triggered, this, &frmChessClient::zDumpReg);
    connect(mnuXP, &QAction::triggered, this, &frmChessClient::mnuXP_Click);

    mnuMHelp = menuBar->addMenu(QStringLiteral("&Help"));
    mnuMHelp->setObjectName(QStringLiteral("mnuMHelp"));
    mnuICHelp = item(mnuMHelp, u"mnuICHelp", QStringLiteral("Quorvalent &Help"));
    mnuHelp = item(mnuMHelp, u"mnuHelp", QStringLiteral("&FICS Help Panel"));
    mnuAbout = item(mnuMHelp, u"mnuAbout", QStringLiteral("&About"));
    connect(mnuICHelp, &QAction::triggered, &m_mod, &modChess::openHelpFile);
    connect(mnuHelp, &QAction::triggered, this, [this] { m_mod.showTool<frmChessHelp>(); });
    connect(mnuAbout, &QAction::triggered, &m_mod, &modChess::showAbout);

    mnuExit = menuBar->addAction(QStringLiteral("E&xit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // Shortcuts of the menus work while the window has the focus.
    addActions(mnuConnection->actions());
    addActions(mnuInterface->actions());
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
