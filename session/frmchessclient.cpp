/*
 * Builds, places and lays out the main window, shuts the session down, and routes console output
 * and command-line keys. The constructor's order matters: the listing parsers are installed in the
 * dispatcher, then the controls, menus, timers and connection signals are set up, and the settings
 * and placement are read last. The console, the command line and the typed-key filter all serve
 * the command line. Keys typed in the output view go to the command line, and console writes go
 * through the ConsoleWriter, gathered between beginOutput and endOutput. Geometry is counted in
 * twips and turned into pixels only at the end.
 */
#include "session/frmchessclient.h"

#include <algorithm>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>

#include "session/connection/serverconnection.h"
#include "session/logic/textnum.h"
#include "session/modchess.h"
#include "tools/logic/placement.h"
#include "widgets/bgrcolor.h"
#include "widgets/commandline.h"
#include "widgets/consolewriter.h"
#include "widgets/windowframe.h"

using namespace Qt::StringLiterals;

using textnum::pixelsFromTwips;
using textnum::twipsFromPixels;

namespace {

using windowframe::kFrameHeightTwips;
using windowframe::kFrameWidthTwips;
// The client area at design size, in twips. formLoad adds the frame's twips to these to get the
// outer size.
constexpr int kDesignClientWidth = 9705;
constexpr int kDesignClientHeight = 7215;

} // namespace

// The listing parsers get four callbacks on this window: sending a command, marking a reply kind
// as awaited, and the help-block and game-list-header steps of the tool states.
frmChessClient::frmChessClient(modChess &mod, quint16 relayPort)
    : QWidget(nullptr)
    , txtOutput(nullptr)
    , txtSend(nullptr)
    , cmdAcc(nullptr)
    , cmdDec(nullptr)
    , cmdChat(nullptr)
    , lblPrompt(nullptr)
    , tmrTCP(new QTimer(this))
    , tmrArrival(new QTimer(this))
    , tmrPrompt(new QTimer(this))
    , tmrState(new QTimer(this))
    , m_mod(mod)
    , m_platform(mod.platform())
    , m_connection(new ServerConnection(mod, mod.platform(), relayPort, this))
    , m_dispatcher(mod)
    , m_replies(mod)
    , m_listings(mod, {[this](const QString &command) { return zSendMsg(command); },
                       [this](ReplyKind kind) { zSetstate(kind); },
                       [this] { m_mod.toolStates().helpBlock(m_mod); },
                       [this] {
                           m_mod.toolStates().gameListHeader(m_mod);
                       }})
{
    // Started first, because the reply timer and the waits count from this clock's elapsed time.
    m_clock.start();
    m_listings.install(m_dispatcher);
    setObjectName(u"frmChessClient"_s);
    setWindowTitle(u"Quorvalent - Client    No Connection"_s);
    // The shared state learns of this window before any control exists.
    mod.setMainWindow(this);
    buildControls();
    buildMenus();
    connectTimers();
    // Comes after buildMenus, because the relay-missing handler unticks mnuUseTS, which the menus
    // create.
    connectServer();

    // Runs after the controls exist: applyConsoleStyle styles txtOutput and the command line.
    formLoad();
    // The first tick of this timer makes the automatic connection when that option is ticked. Each
    // tick then starts the timer again.
    tmrTCP->start(m_mod.timings.socketTickMs);
}

frmChessClient::~frmChessClient() = default;

void frmChessClient::connectTimers()
{
    tmrTCP->setObjectName(u"tmrTCP"_s);
    tmrArrival->setObjectName(u"tmrArrival"_s);
    tmrPrompt->setObjectName(u"tmrPrompt"_s);
    tmrState->setObjectName(u"tmrState"_s);
    connect(tmrTCP, &QTimer::timeout, this, &frmChessClient::tmrTCP_Timer);
    connect(tmrArrival, &QTimer::timeout, this, &frmChessClient::tmrArrival_Timer);
    connect(tmrPrompt, &QTimer::timeout, this, &frmChessClient::tmrPrompt_Timer);
    connect(tmrState, &QTimer::timeout, this, &frmChessClient::tmrState_Timer);
    // Only the reply timer fires once per start. tmrState_Timer starts it again itself while
    // replies are still awaited.
    tmrState->setSingleShot(true);
}

void frmChessClient::connectServer()
{
    platform::Socket &socket = m_connection->socket();
    // Both the socket opening and its closing run connectionChanged, so any replies still awaited
    // are dropped.
    connect(&socket, &platform::Socket::connected, this, &frmChessClient::connectionChanged);
    connect(&socket, &platform::Socket::dataArrival, this, &frmChessClient::zDataArrival);
    connect(m_connection, &ServerConnection::captionChanged, this, &QWidget::setWindowTitle);
    connect(m_connection, &ServerConnection::closed, this, &frmChessClient::tcpClient_Closed);
    // Nothing asked for on a connection stays awaited once it closes, even when it opened and
    // closed between two ticks of the connection timer.
    connect(&m_connection->socket(), &platform::Socket::closed, this,
            &frmChessClient::connectionChanged);
    // The menu action is the receiver, so the handler goes away with the action.
    connect(m_connection, &ServerConnection::relayMissing, mnuUseTS,
            [this] { mnuUseTS->setChecked(false); });
}

// ---------------------------------------------------------------------------------------------
// Start-up, placement and layout

void frmChessClient::formLoad()
{
    // Colours, sounds, options and the server address start from the shared state's start-up
    // values.
    const QStringList args = QCoreApplication::arguments();
    // With exactly one argument "test", the program works in a "quorvalent-dev" folder under the
    // home folder, created when missing. startDirectory records that folder, and mnuConnect_Click
    // returns to it before it connects.
    if (args.size() == 2 && args.at(1) == u"test") {
        const QString dev = QDir::homePath() + u"/quorvalent-dev"_s;
        QDir().mkpath(dev);
        QDir::setCurrent(dev);
    }
    startDirectory = QDir::currentPath();

    // The design size comes first. placeWindow may then replace it with the saved size that
    // zGetReg reads.
    resize(sizeFromTwips(kDesignClientWidth + kFrameWidthTwips,
                         kDesignClientHeight + kFrameHeightTwips));
    zGetReg();
    placeWindow();
    applyConsoleStyle();
    outputColor = m_mod.gColorMain;
    m_mod.zNewBoard();
}

void frmChessClient::applyConsoleStyle()
{
    QPalette console = txtOutput->palette();
    console.setColor(QPalette::Base, colorOf(m_mod.gColorBackground));
    console.setColor(QPalette::Text, colorOf(m_mod.gColorMain));
    txtOutput->setPalette(console);
    txtOutput->setFont(CommandLine::consoleFont(m_mod.gMainFont));
    m_commandLine->applyStyle();
}

void frmChessClient::applyStyle()
{
    applyConsoleStyle();
    // Selects the whole text and merges in only the foreground colour, so bold runs stay bold. The
    // cursor then goes back to the end.
    QTextCursor all(txtOutput->document());
    all.select(QTextCursor::Document);
    QTextCharFormat main;
    main.setForeground(colorOf(m_mod.gColorMain));
    all.mergeCharFormat(main);
    txtOutput->moveCursor(QTextCursor::End);
}

void frmChessClient::placeWindow()
{
    // Before the window is shown it may have no screen yet, so the primary screen stands in.
    const QScreen *screenNow = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect screenRect = screenNow->geometry();
    const int screenWidth = twipsFromPixels(screenRect.width());
    const int screenHeight = twipsFromPixels(screenRect.height());
    QPoint at(0, 0);
    QSize size; // none: the current size stays
    // Without settings marked "Yes", the window is centred. For example, a screen 19200 twips wide
    // and a window 10000 twips wide give a left edge at 4600 twips. A saved position is used only
    // when it lies within the screen; otherwise the window goes to 0,0 at its current size.
    if (m_mod.gRegistryOK != u"Yes") {
        at = QPoint(pixelsFromTwips((screenWidth - outerWidthTwips()) / 2),
                    pixelsFromTwips((screenHeight - outerHeightTwips()) / 2));
    } else if (savedLeft < screenWidth && savedTop < screenHeight && savedLeft >= 0
               && savedTop >= 0) {
        at = QPoint(pixelsFromTwips(savedLeft), pixelsFromTwips(savedTop));
        size = sizeFromTwips(savedWidth, savedHeight);
    }
    // Whatever the settings file holds, the window fits the screen.
    const QRect placed =
        placement::onScreen(at, size, this->size(), screenNow->availableGeometry());
    move(placed.topLeft());
    resize(placed.size());
}

int frmChessClient::outerWidthTwips() const
{
    return windowframe::outerWidthTwips(*this);
}

int frmChessClient::outerHeightTwips() const
{
    return windowframe::outerHeightTwips(*this, *menuBar);
}

QSize frmChessClient::sizeFromTwips(int outerWidth, int outerHeight) const
{
    // Gives back an empty size when either client size comes out 0. The menu bar's height is then
    // added, because the menu bar lies inside this widget at its top.
    const int width = windowframe::clientPixels(outerWidth, kFrameWidthTwips);
    const int height = windowframe::clientPixels(outerHeight, kFrameHeightTwips);
    if (width == 0 || height == 0)
        return {};
    return {width, height + menuBar->sizeHint().height()};
}

void frmChessClient::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutControls();
}

void frmChessClient::layoutControls()
{
    // txtOutput is null until the controls are built, and a minimized window has no size worth
    // laying out.
    if (isMinimized() || !txtOutput)
        return;
    const int top = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, width(), top);
    // With the mnuXP option ticked, the output view and the command line end 135 twips higher.
    const int x = mnuXP->isChecked() ? 135 : 0;
    const int W = outerWidthTwips();
    const int H = outerHeightTwips();
    auto px = [](int twips) {
        return pixelsFromTwips(twips);
    };
    // The output view's height is at least one pixel, however small the window. For example, W
    // 10000 gives a width of px(9445) and puts the button column at px(9490).
    txtOutput->setGeometry(0, top, px(W - 555), std::max(px(H - 1065 - x), 1));
    txtSend->setGeometry(0, top + px(H - 1020 - x), px(W - 555), px(315));
    const int column = px(W - 510);
    // Ten square tell buttons 375 twips high fill 0 to 3750 twips. The accept, decline and chat
    // buttons follow from 3780, and the prompt label sits at 5040.
    for (int i = 0; i < 10; ++i)
        cmdTell[size_t(i)]->setGeometry(column, top + px(375 * i), px(375), px(375));
    cmdAcc->setGeometry(column, top + px(3780), px(375), px(375));
    cmdDec->setGeometry(column, top + px(4155), px(375), px(375));
    cmdChat->setGeometry(column, top + px(4530), px(375), px(375));
    // The label would reach past the window's right edge (the column is placed from the outer
    // width): it ends at the edge, and its text is fitted to what shows.
    lblPrompt->setGeometry(column, top + px(5040), std::clamp(width() - column, 0, px(495)),
                           px(255));
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void frmChessClient::closeEvent(QCloseEvent *event)
{
    // Set before the other windows close, so that what they do while closing can see the program
    // is ending.
    m_mod.gClosing = true;
    m_connection->cancelPending(); // a relay start under way does not connect after all
    // Every other window closes (boards leave their games); one that refuses is asked again.
    for (int pass = 0; pass < 3; ++pass) {
        bool allClosed = true;
        for (QWidget *w : m_mod.openWindows()) {
            if (w->isVisible() && !w->close())
                allClosed = false;
        }
        if (allClosed)
            break;
    }
    // The window leaves its minimized state before zSaveReg runs.
    if (isMinimized())
        showNormal();
    // The socket closes before the settings are saved and the relay is stopped. shutDown is
    // emitted only after the event is accepted.
    tcpClient().close();
    zSaveReg();
    zTerminateTimeSeal();
    event->accept();
    emit shutDown();
}

// ---------------------------------------------------------------------------------------------
// Console and command line

void frmChessClient::writeConsole(const QString &text, int bgrColor, bool bold)
{
    m_console->write(text, colorOf(bgrColor), bold);
}

void frmChessClient::beginOutput()
{
    m_console->begin();
}

void frmChessClient::endOutput()
{
    m_console->end();
}

void frmChessClient::echoTypedLine(const QString &line)
{
    // The echo starts with a line end, so it stands on its own line.
    writeConsole(u"\r\n"_s + line, m_mod.gColorCopy);
    // The server's reply begins on the line after the echo.
    m_console->endLineBeforeNext();
}

bool frmChessClient::zSendMsg(const QString &Msg)
{
    // When not connected, nothing is sent or recorded. gLastSent is what zDataArrival takes as the
    // handle when the password prompt comes.
    if (tcpClient().state() != platform::Socket::Connected)
        return false;
    m_mod.zSendLine(Msg);
    m_mod.gLastSent = Msg;
    txtOld = Msg;
    return true;
}

void frmChessClient::zTxtSend(int &KeyAscii)
{
    // 13 is Enter. KeyAscii is cleared only when the command line reports that it took the line.
    if (KeyAscii == 13 && m_commandLine->submit())
        KeyAscii = 0;
}

void frmChessClient::fillLogin()
{
    // login is cleared first, so a second Up at the same prompt does nothing. The handle goes out
    // the way a typed line does, through the command line's Enter.
    if (login == 1) {
        login = 0;
        txtSend->setText(handle);
        int key = 13;
        zTxtSend(key);
    } else if (login == 2) {
        login = 0;
        // The password goes straight to the server: never echoed, recalled or kept in
        // gLastSent, from where it could reach the status bars.
        if (tcpClient().state() == platform::Socket::Connected)
            m_mod.zSendLine(password);
    }
}

bool frmChessClient::txtOutput_KeyDown(QKeyEvent *event)
{
    // Up in the output view answers a login or password prompt with the stored value.
    if (event->key() == Qt::Key_Up && (login == 1 || login == 2)) {
        fillLogin();
        return true;
    }
    return false;
}

bool frmChessClient::txtOutput_KeyPress(QKeyEvent *event)
{
    // The copy, cut and paste keys are left to the output view.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)
        || event->matches(QKeySequence::Paste))
        return false;
    const QString text = event->text();
    // Control characters (Enter, Backspace) are not carried into the command line: they would
    // end up inside the next command sent to the server.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127)
        return false;
    // A printable key is consumed: the view never receives it.
    appendToCommandLine(text);
    return true;
}

void frmChessClient::appendToCommandLine(const QString &text)
{
    txtSend->setText(txtSend->text() + text);
    txtSend->end(false);
    txtSend->setFocus();
}

void frmChessClient::noteTypedLine(const QString &line)
{
    txtOld = line;
    cursorFlag = false;
}

void frmChessClient::setStoredLogin(const QString &newHandle, const QString &newPassword)
{
    handle = newHandle;
    password = newPassword;
}

bool frmChessClient::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The login handler runs first. A key it takes never reaches the typing path.
        if (watched == txtOutput)
            return txtOutput_KeyDown(key) || txtOutput_KeyPress(key);
    } else if (event->type() == QEvent::MouseButtonPress && watched == txtOutput->viewport()) {
        // A right click on the output view beeps, moves the cursor to the end and swallows the
        // press.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_platform.sound.beep();
            txtOutput->moveCursor(QTextCursor::End);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
