#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/services.h"
#include "session/logic/sharedstate.h"
#include "tools/logic/matchrequest.h"
#include "tools/logic/toolstates.h"

class frmChessClient;
class frmChessBoard;
class PieceSets;
class ClockTicker;
class PacedSender;

// The shared state of one run and the procedures every window uses: the registry of open
// windows in load order, sounds, sending, typed commands, new boards and chat windows, waits.
class modChess : public QObject, public SharedState
{
    Q_OBJECT
public:
    explicit modChess(platform::Services &platform, QObject *parent = nullptr);
    ~modChess() override;

    platform::Services &platform() const { return m_platform; }

    // The match and seek dialog's fields, kept between its openings.
    matchrequest::Fields matchFields;

    // The piece images every board draws with, made on first use and kept for the run.
    const PieceSets &pieceSets();
    // The one timer every board's running clocks wake by.
    ClockTicker &clockTicker();

    // The main window, set by its constructor.
    frmChessClient *mainWindow() const;
    void setMainWindow(frmChessClient *main);

    // Every window registers itself when it loads and drops out when its close goes through
    // (deleted windows drop out by themselves), so a closed window is never found.
    void registerWindow(QWidget *window);
    void dropWindow(QWidget *window);
    QList<QWidget *> openWindows() const;
    template<class T>
    QList<T *> windowsOf() const
    {
        QList<T *> found;
        for (const QPointer<QWidget> &w : m_windows) {
            if (T *t = qobject_cast<T *>(w.data()))
                found << t;
        }
        return found;
    }
    // The first open window of a kind, in load order, for which test holds.
    template<class T, class Test>
    T *findWindow(Test test) const
    {
        for (const QPointer<QWidget> &w : m_windows) {
            T *t = qobject_cast<T *>(w.data());
            if (t && test(*t))
                return t;
        }
        return nullptr;
    }
    template<class T>
    T *firstWindow() const
    {
        return findWindow<T>([](const T &) { return true; });
    }
    // Shows the single window of a kind, creating it when none is open; an open one is only
    // brought forward. When at is given the window goes there, a new one before it is first
    // shown: a window moved only after showing may be placed by the window manager instead.
    template<class T>
    T *showTool(std::optional<QPoint> at = std::nullopt)
    {
        T *window = firstWindow<T>();
        const bool made = !window;
        if (made)
            window = new T(*this);
        if (at)
            window->move(*at);
        window->show();
        if (!made) {
            window->raise();
            window->activateWindow();
        }
        return window;
    }

    // Plays the notification of one event: mode 3 plays the wave file, 1 beeps, others are
    // silent; gSoundOn 0 silences all.
    void zPlaySound(const QString &file, int mode);

    // Writes a line to the server; callers check the connection first.
    void zSendLine(const QString &s);
    // The main window's socket is connected.
    bool isConnected() const;
    // The main window's zSendMsg: true when the command went out.
    bool zSendMsg(const QString &command);
    // The request road of a tool window: while connected, waits for a free reply slot (up to
    // 4 s, yielding to the event loop), marks the reply kind (ReplyKind) as awaited and sends
    // the command. False when nothing went out; then nothing is awaited either. beforeSend runs
    // once the slot is free, just before the kind is marked: what the request resets (the
    // tables the reply fills) is reset then, so a reply still arriving during the wait keeps
    // its own.
    bool zRequestListing(ReplyKind kind, const QString &command,
                         const std::function<void()> &beforeSend = {});

    // Sends a request whose reply is awaited, in its place among the others: a window's marks
    // its reply kind as awaited (zSetstate), a typed one only restarts the reply timer. False
    // when nothing went out.
    bool zSendRequest(Request request);
    // Sends a window's command whose answer the console shows as the server sent it (a game's
    // move list, a player's history): known in its place among the requests, like a typed one,
    // so that no window's request takes its answer. False when nothing went out.
    bool zSendCommand(const QString &command);

    // What the single-instance tool windows keep between openings.
    ToolStates &toolStates() { return m_toolStates; }
    // Sends command sequences paced apart; outlives the window that starts one.
    PacedSender &pacedSender();
    // Handles one line typed in a command line.
    void zUserCommand(const QString &line);
    // Puts a line at the top of the recall list.
    void zPushHistory(const QString &line);

    // Board lines: parses one into gStyle12 and hands it to the board gameRouter names: the
    // board of its game, else the first board without a server game, else a new board (gNewGame
    // tells the last two apart from the first). False when the line is no board line or no
    // board takes it. With kMaxBoards boards open no new one is made: the line is dropped,
    // gStyle12 and gNewGame stay as they were, and the console says so once for each game until
    // a board closes.
    bool zRouteStyle12(QStringView line, bool full);
    static constexpr int kMaxBoards = GameRouter::kMaxBoards;
    // The first board showing game gameNo; any first board for a negative number.
    frmChessBoard *zFindGameBoard(int gameNo) const;
    // The board of game gameNo, else the first board without a server game, with gameNo then 0.
    frmChessBoard *zFindBoardOrIdle(int &gameNo) const;
    // The first idle board, or a new one.
    frmChessBoard *zFindFreeBoard();
    frmChessBoard *zFindBoardById(int id) const;
    // A new idle board window, shown.
    frmChessBoard *zNewBoard();
    void zOpenChat();
    // The help or game lists window takes gPendingTopic: an open one by its hand-over timer,
    // else a new one as it opens.
    template<class T>
    void handOverTopic()
    {
        if (T *window = firstWindow<T>())
            window->startHandOver();
        else
            showTool<T>();
    }
    // The user's stored login handle; empty without a main window.
    QString storedHandle() const;

    // Asks the server for a game's move list and marks it as awaited: "moves" and the game for
    // a game played or observed (myRel -2 to 1), "smoves" and the last command's arguments
    // while examining (2), "smoves" and gNum for a stored game (100). The list goes to
    // gMovesTarget as it is now.
    bool zGetMoves(int myRel, const QString &gNum);
    // The move list in gMoveList is complete: it goes where its request said (target, which
    // gMovesTarget becomes again): a free board reviews it, the request's PGN file takes it, or
    // the board of its game loads it.
    void zMovesArrived(const MovesTarget &target);
    // The server refused a move-list request in these words: a game to be saved says in the
    // console that it was not, and why; nothing is written.
    void zMovesRefused(const MovesTarget &target, const QString &words);

    // The About box and the help file, shared by the main window and the boards.
    void showAbout();
    void openHelpFile();

    // Waits the given time while the program goes on handling events.
    void zDelay(double seconds);

    // Shows a message box once what runs now has returned. Server text that brings a message is
    // handled whole first, and the box's event loop then reads the server as any other dialog's
    // does; a box opened inside the handling would hold every later line until OK. Messages
    // shown this way keep their order.
    void showMessageLater(const QString &text, const QString &title = {});

    // Appends a fetched game to a PGN file and reports "Game was saved to <file>" in the
    // console; when the file cannot be written, says "Game could not be saved." instead, in a
    // box shown once the caller has returned. True when the game was written.
    bool zSavePGN(const QString &file, const MoveListRec &game);

    // The game chooser's answer: 0 cancelled, 1 to 100 a game of the file; -1 while a board
    // waits. Every board waiting for it hears of a change.
    void zSetPGNChoice(int choice);

    // Sets what the quick-command buttons send; every window's buttons show the new commands.
    void setQuickCommands(const std::array<QString, 10> &commands);

signals:
    void pgnChoiceChanged();
    // gQuickCommands changed.
    void quickCommandsChanged();

private:
    // The boards as gameRouter sees them, in the order given.
    static GameRouter::Boards boardViews(const QList<frmChessBoard *> &boards);
    void reportDroppedBoardLine(int gameNo);
    // The request a command of the user's own kind draws, once the session has started; nullopt
    // for a move of a game, and before then (a login name, a password).
    std::optional<Request> consoleRequest(const QString &command) const;

    platform::Services &m_platform;
    QPointer<frmChessClient> m_main;
    QList<QPointer<QWidget>> m_windows;
    std::unique_ptr<PieceSets> m_pieceSets;
    std::unique_ptr<ClockTicker> m_clockTicker;
    ToolStates m_toolStates;
    PacedSender *m_pacedSender = nullptr;
};
