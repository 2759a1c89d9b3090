#pragma once

#include <array>
#include <memory>

#include <QElapsedTimer>
#include <QWidget>

#include "platform/services.h"
#include "session/logic/arrivalbuffer.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/linedispatch.h"
#include "session/logic/listings.h"
#include "widgets/fitlabel.h"

class QAction;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QPushButton;
class QTimer;

class ClientKeys;
class CommandLine;
class ConsoleWriter;
class ServerConnection;
class modChess;

// The main window: server console, command line, quick-command buttons and the menus that open
// every other window. It holds the connection and lives for the whole run.
class frmChessClient : public QWidget
{
    Q_OBJECT
public:
    // relayPort: the local port the time-stamp relay listens on.
    explicit frmChessClient(modChess &mod, quint16 relayPort = 6000);
    ~frmChessClient() override;

    // Public variables; the session's procedures read and write them, other windows go through
    // the methods below.
    int login = 0; // 0 none, 1 the server asked "login:", 2 it asked "password:"
    QString handle;
    QString password; // in the clear in memory only
    bool cursorFlag = false;
    QString txtOld;

    // Settings of section "Client".
    void zGetReg();
    void zSaveReg();
    void zDumpReg();

    // The console and the command line take the shared colours and font again; the console's
    // text, whatever its colours, turns the main text colour.
    void applyStyle();

    // Send paths.
    // Writes a command to the server while connected; true when it went out.
    bool zSendMsg(const QString &Msg);
    // Enter in the command line: sends its text while connected; KeyAscii 0 when swallowed.
    void zTxtSend(int &KeyAscii);
    // Writes a typed line into the console in the echo colour.
    void echoTypedLine(const QString &line);
    // Appends text at the end of the console in a colour (blue-green-red), whatever the user
    // has clicked or selected there.
    void writeConsole(const QString &text, int bgrColor, bool bold = false);
    // Between these, console writes are gathered and appended in one step.
    void beginOutput();
    void endOutput();

    // Connection.
    void mnuConnect_Click(int Index);
    void mnuClose_Click();
    bool zTimeSealHandle() const;
    void zTerminateTimeSeal();
    platform::Socket &tcpClient() const;
    ServerConnection &connection() const { return *m_connection; }

    // Socket data handed to the input road.
    void zDataArrival(const QByteArray &bytes);
    // Works through one batch of server lines (each with its CR LF; the last may be an
    // unterminated piece such as the prompt).
    void zDataParse(QStringList &lineBatch);

    // Awaited replies: marks a listing kind as awaited and restarts the reply timer.
    void zSetstate(ReplyKind newState);
    // A request of no reply kind went out: the reply timer restarts.
    void restartReplyTimer();
    // The server session has started on this connection: lines typed now are commands.
    bool sessionStarted() const { return !m_dispatcher.loginPromptsLive(); }
    // The wait before a listing request: true when the request may be sent now, false when a
    // pending reply did not end within the reply-slot time of modChess::timings.
    bool waitForReplySlot();
    LineDispatcher &dispatcher() { return m_dispatcher; }
    ListingParsers &listings() { return m_listings; }
    AwaitedReplies &replies() { return m_replies; }

    // Window geometry in twips, as the layout and the settings count it.
    int outerWidthTwips() const;
    int outerHeightTwips() const;

    // What other windows ask of the main window.
    // The user's stored login, as the options dialog shows and changes it.
    QString storedHandle() const { return handle; }
    QString storedPassword() const { return password; }
    void setStoredLogin(const QString &newHandle, const QString &newPassword);
    // A line typed in another window went out: it is the last line sent, and the cursor flag
    // drops.
    void noteTypedLine(const QString &line);
    // Typing elsewhere goes on in the command line: the text is appended, and the command line
    // takes the focus with the cursor at the end.
    void appendToCommandLine(const QString &text);
    // The "Seek Graph" item's tick: while ticked the graph comes back by itself.
    void setSeekGraphWanted(bool wanted);
    // The last board is closing: the "Board" item offers a new one.
    void showBoardMenuItem();

    // Public for tests: the controls, menus and fields below are this window's own; other
    // windows go through the methods above.
    // Controls.
    QPlainTextEdit *txtOutput;
    QLineEdit *txtSend;
    std::array<QPushButton *, 10> cmdTell{};
    QPushButton *cmdAcc;
    QPushButton *cmdDec;
    QPushButton *cmdChat;
    FitLabel *lblPrompt;
    QTimer *tmrTCP;
    QTimer *tmrArrival;
    QTimer *tmrPrompt;
    QTimer *tmrState;

    // Menus.
    QMenuBar *menuBar;
    QMenu *mnuConnection;
    std::array<QAction *, 5> mnuConnect{};
    QAction *mnuUseTS;
    QAction *mnuAutoCon;
    QAction *mnuAutoLogon;
    QAction *mnuClose;
    QMenu *mnuInterface;
    QAction *mnuSeekGrf;
    QAction *mnuMatch;
    QAction *mnuChat;
    QAction *mnuVars;
    QAction *mnuNotes;
    QAction *mnuHistory;
    QAction *mnuBoard;
    QAction *mnuClear;
    QAction *mnuStupid;
    QAction *mnuBlocked;
    QAction *mnuTest;
    QAction *mnuXP;
    QAction *mnuOptions;
    QMenu *mnuMHelp;
    QAction *mnuICHelp;
    QAction *mnuHelp;
    QAction *mnuAbout;
    QAction *mnuExit;

    // Fields.
    QString startDirectory;
    int lastServer = 0;
    int savedLeft = 0;
    int savedTop = 0;
    int savedWidth = 0;
    int savedHeight = 0;
    bool firstTickDone = false;
    int outputColor = 0;
    QString savedCaption;

signals:
    // The main window has closed: the program ends.
    void shutDown();
    // Awaited replies may have ended (a parse, the reply timer, a connection change).
    void awaitedRepliesChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The settings of section "Client", bound to this window and the shared state.
    ClientKeys clientKeys();

    void buildMenus();
    void buildConnectionMenu();
    void buildInterfaceMenu();
    void connectTimers();
    // The connection's signals: arrivals, caption, closing, a missing relay.
    void connectServer();
    void buildControls();
    void formLoad();
    void placeWindow();
    void layoutControls();
    // The window size for an outer size in twips; none (empty) when either is 0 or less.
    QSize sizeFromTwips(int outerWidth, int outerHeight) const;
    void applyConsoleStyle();

    void mnuAutoCon_Click();
    void mnuBlocked_Click();
    void mnuXP_Click();
    void mnuBoard_Click();
    void mnuChat_Click();
    void cmdAcc_Click();
    void cmdDec_Click();
    void cmdTell_Click(int index);
    void sendButtonText(const QString &text);

    bool txtOutput_KeyDown(QKeyEvent *event);
    bool txtOutput_KeyPress(QKeyEvent *event);
    void fillLogin();

    void tmrTCP_Timer();
    void tmrArrival_Timer();
    void tmrState_Timer();
    void applyEffect(const DispatchEffect &effect);
    // The steps of applyEffect that take more than a line: a chat window's partner, caption
    // or text; a game's end on its board; a listing read to its end.
    void applyChatEffect(const DispatchEffect &effect);
    void endGame(int gameNo, const QString &notice);
    void listingDone(const DispatchEffect &effect);
    // A request of a window got no reply: the user hears what came of it.
    void tellUnanswered(int kind, const QString &command, const MovesTarget &target);
    void writeHeldBackLines(const QString &lines);
    // A board line was routed: the board shows it; a new game also asks for its move list.
    void showPosition();
    void connectionChanged();
    void tmrPrompt_Timer();
    void drain(bool flushTail);
    void drainSlice();
    // The socket was seen closed: games end, the seek graph closes.
    void tcpClient_Closed();

    modChess &m_mod;
    platform::Services &m_platform;
    CommandLine *m_commandLine = nullptr;
    ServerConnection *m_connection;
    ArrivalBuffer m_arrival;
    LineDispatcher m_dispatcher;
    AwaitedReplies m_replies;
    ListingParsers m_listings;
    QElapsedTimer m_clock; // monotonic time for the reply timer and waits
    std::unique_ptr<ConsoleWriter> m_console;
    // No board could take the last board line: what follows it (its holdings, its position
    // shown, a new game's move list) belongs to no board and is passed over.
    bool m_boardLineDropped = false;
};
