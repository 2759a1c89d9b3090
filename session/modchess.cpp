/*
 * Carries the session's work between windows. Lines and tracked requests go out through the main
 * window's connection, board lines from the server are routed to board windows, and finished move
 * lists go to the board, review board or file that asked. Open windows are kept as guarded
 * pointers. Piece sets, the clock ticker and the paced sender are made on first use. While no main
 * window is set, sends return false or do nothing.
 */
#include "session/modchess.h"

#include <QDir>
#include <QEventLoop>
#include <QTimer>

#include "board/clockticker.h"
#include "board/frmchessboard.h"
#include "board/piecesets.h"
#include "session/frmchessclient.h"
#include "session/logic/awaitedreply.h"
#include "session/logic/commandmatch.h"
#include "session/logic/pgnwriter.h"
#include "session/logic/recall.h"
#include "session/logic/style12.h"
#include "session/logic/textnum.h"
#include "tools/frmchat.h"
#include "tools/frmchesshelp.h"
#include "tools/frmhistory.h"
#include "tools/pacedsender.h"

using namespace Qt::StringLiterals;

modChess::modChess(platform::Services &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{ }

modChess::~modChess() = default;

const PieceSets &modChess::pieceSets()
{
    if (!m_pieceSets)
        m_pieceSets = std::make_unique<PieceSets>();
    return *m_pieceSets;
}

ClockTicker &modChess::clockTicker()
{
    if (!m_clockTicker)
        m_clockTicker = std::make_unique<ClockTicker>();
    return *m_clockTicker;
}

frmChessClient *modChess::mainWindow() const
{
    return m_main.data();
}

void modChess::setMainWindow(frmChessClient *main)
{
    m_main = main;
}

void modChess::registerWindow(QWidget *window)
{
    // Destroyed windows leave null entries behind; they are swept out here and again when a window
    // is dropped.
    m_windows.removeAll(QPointer<QWidget>());
    m_windows.append(window);
}

void modChess::dropWindow(QWidget *window)
{
    m_windows.removeAll(QPointer<QWidget>(window));
    m_windows.removeAll(QPointer<QWidget>());
    // Only board windows are reported to gameRouter when they close.
    if (qobject_cast<frmChessBoard *>(window))
        gameRouter.boardClosed();
}

QList<QWidget *> modChess::openWindows() const
{
    QList<QWidget *> open;
    for (const QPointer<QWidget> &w : m_windows) {
        if (w)
            open << w.data();
    }
    return open;
}

void modChess::zPlaySound(const QString &file, int mode)
{
    if (gSoundOn == 0)
        return;
    // Mode 3 plays the file, mode 1 beeps, and any other mode is silent.
    if (mode == 3)
        m_platform.sound.playWave(file);
    else if (mode == 1)
        m_platform.sound.beep();
}

void modChess::zSendLine(const QString &s)
{
    if (m_main)
        m_main->tcpClient().sendLine(s);
}

QString modChess::storedHandle() const
{
    return m_main ? m_main->storedHandle() : QString();
}

bool modChess::isConnected() const
{
    return m_main && m_main->tcpClient().state() == platform::Socket::Connected;
}

bool modChess::zSendMsg(const QString &command)
{
    return m_main && m_main->zSendMsg(command);
}

bool modChess::zRequestListing(ReplyKind kind, const QString &command,
                               const std::function<void()> &beforeSend)
{
    if (!isConnected())
        return false;
    QPointer<frmChessClient> main = m_main;
    // The main window can be gone or the connection lost by the time the wait ends, hence the
    // second check.
    if (!main->waitForReplySlot() || !main || !isConnected())
        return false;
    // beforeSend runs only once a slot is free, right before the request goes out.
    if (beforeSend)
        beforeSend();
    Request request;
    request.kind = kind;
    request.command = command;
    return zSendRequest(std::move(request));
}

bool modChess::zSendRequest(Request request)
{
    if (!m_main)
        return false;
    // Marked before it goes out: the reply timer runs from here.
    if (request.kind && !request.typed)
        m_main->zSetstate(*request.kind);
    else
        m_main->restartReplyTimer();
    // A request that fails to go out is not tracked, so no reply is waited for.
    if (!m_main->zSendMsg(request.command))
        return false;
    requests.sent(std::move(request));
    return true;
}

std::optional<Request> modChess::consoleRequest(const QString &command) const
{
    // Typed commands are tracked only while login is 0 and the session has started; otherwise they
    // go out as plain messages.
    if (!m_main || m_main->login != 0 || !m_main->sessionStarted())
        return std::nullopt;
    return RequestTracker::typedRequest(command);
}

bool modChess::zSendCommand(const QString &command)
{
    if (std::optional<Request> request = consoleRequest(command))
        return zSendRequest(std::move(*request));
    return zSendMsg(command);
}

PacedSender &modChess::pacedSender()
{
    // Its sends go through zSendMsg, and it is parented to this object.
    if (!m_pacedSender) {
        m_pacedSender =
            new PacedSender([this](const QString &command) { return zSendMsg(command); }, this);
    }
    return *m_pacedSender;
}

void modChess::zUserCommand(const QString &line)
{
    QString rest = line;
    // On a match, rest holds what follows the command; the next branch resets rest to the whole
    // line before trying again.
    if (zMatchCommand(rest, u"help"_s, 2)) {
        gPendingTopic = rest;
        handOverTopic<frmChessHelp>();
    } else if (rest = line; zMatchCommand(rest, u"history"_s, 2)) {
        // "history" alone asks for the user's own games.
        gPendingTopic = rest.isEmpty() ? storedHandle() : rest;
        handOverTopic<frmHistory>();
    } else if (std::optional<Request> request = consoleRequest(line)) {
        // Its answer is the console's: known in its place among the requests, so that no
        // window takes it.
        zSendRequest(std::move(*request));
    } else {
        zSendLine(line);
    }
    // A line typed at the password prompt is the password: it is kept nowhere.
    if (!m_main || m_main->login != 2) {
        gLastSent = line;
        gLastTyped = line;
    }
    if (m_main) {
        // Recall history, echo and txtOld take only lines typed while login is 0.
        if (m_main->login == 0) {
            zPushHistory(line);
            m_main->echoTypedLine(line);
            // zGetMoves later reads an examination's arguments from txtOld.
            m_main->txtOld = line;
        }
        m_main->cursorFlag = false;
    }
}

void modChess::zPushHistory(const QString &line)
{
    recall::push(gRecall, gRecallPos, line);
}

GameRouter::Boards modChess::boardViews(const QList<frmChessBoard *> &boards)
{
    GameRouter::Boards views;
    views.reserve(boards.size());
    // The views keep window order, so an index the router returns also indexes boards.
    for (const frmChessBoard *board : boards)
        views.append({board->gameIndex, board->boardState().boardRec.Relation});
    return views;
}

bool modChess::zRouteStyle12(QStringView line, bool full)
{
    Style12Fields fields;
    if (!splitBoardLine(line, gPrompt, fields))
        return false;
    // splitBoardLine has already checked this field to be a whole number from 1 to the top of the
    // int range.
    const int gameNo = textnum::leadingInt(fields.field[16]);
    const QList<frmChessBoard *> boards = windowsOf<frmChessBoard>();
    // The router decides among the board already showing the game, a new board, or dropping the
    // line.
    const GameRouter::LineRoute route = gameRouter.routeBoardLine(gameNo, boardViews(boards));
    frmChessBoard *board = nullptr;
    switch (route.action) {
    case GameRouter::LineRoute::Action::Board:
        board = boards.at(route.board);
        break;
    case GameRouter::LineRoute::Action::NewBoard:
        board = zNewBoard();
        break;
    case GameRouter::LineRoute::Action::Drop:
        // Only a dropped line that the router marks for report is written to the console.
        if (route.report)
            reportDroppedBoardLine(gameNo);
        return false;
    }
    gNewGame = route.newGame;
    // A field the line can't give keeps the value the game has on its own board; a game new to
    // its board starts from nothing. Never from the line before, which may be another game's.
    gStyle12 = gNewGame ? Style12Rec() : board->boardState().boardRec;
    readStyle12(fields, gStyle12, full);
    // zGS is called only after gNewGame and gStyle12 hold this line's values.
    board->zGS();
    return true;
}

void modChess::reportDroppedBoardLine(int gameNo)
{
    if (m_main) {
        m_main->writeConsole(
            u"Board line for game %1 dropped: %2 boards are open.\r\n"_s.arg(gameNo).arg(
                kMaxBoards),
            gColorMain);
    }
}

frmChessBoard *modChess::zFindGameBoard(int gameNo) const
{
    const QList<frmChessBoard *> boards = windowsOf<frmChessBoard>();
    const qsizetype k = GameRouter::gameBoard(gameNo, boardViews(boards));
    return k < 0 ? nullptr : boards.at(k);
}

frmChessBoard *modChess::zFindBoardOrIdle(int &gameNo) const
{
    const QList<frmChessBoard *> boards = windowsOf<frmChessBoard>();
    // gameNo is passed by reference, so boardOrIdle can change it for the caller.
    const qsizetype k = GameRouter::boardOrIdle(gameNo, boardViews(boards));
    return k < 0 ? nullptr : boards.at(k);
}

frmChessBoard *modChess::zFindFreeBoard()
{
    const QList<frmChessBoard *> boards = windowsOf<frmChessBoard>();
    const qsizetype k = GameRouter::idleBoard(boardViews(boards));
    // With no idle board a new one is opened, so the result is never null.
    return k < 0 ? zNewBoard() : boards.at(k);
}

frmChessBoard *modChess::zFindBoardById(int id) const
{
    return findWindow<frmChessBoard>([id](const frmChessBoard &b) { return b.id == id; });
}

frmChessBoard *modChess::zNewBoard()
{
    auto *board = new frmChessBoard(*this);
    board->show();
    return board;
}

void modChess::zOpenChat()
{
    gPendingBuddy = gTellPartner;
    for (frmChat *chat : windowsOf<frmChat>()) {
        // When a window is already open for the partner, gPendingBuddy is cleared, so the new chat
        // window opens without one.
        if (chat->xBuddy == gPendingBuddy)
            gPendingBuddy.clear();
    }
    auto *chat = new frmChat(*this);
    chat->show();
}

bool modChess::zGetMoves(int myRel, const QString &gNum)
{
    if (!m_main)
        return false;
    QString command;
    // Relations from observing an examined game up to the user's move ask for moves by game
    // number. While examining, the arguments come from txtOld: "examine bob 3" gives "smoves bob
    // 3".
    if (myRel >= relation::kObservingExamined && myRel <= relation::kMyMove) {
        command = u"moves "_s + gNum;
    } else if (myRel == relation::kExamining) {
        // The arguments of the command that started the examination, with their blank.
        const qsizetype blank = m_main->txtOld.indexOf(u' ');
        if (blank < 0) {
            // A typed command without arguments leaves nothing to ask for; gExamineNoMoves records
            // that.
            gExamineNoMoves = true;
            return false;
        }
        command = u"smoves"_s + m_main->txtOld.mid(blank);
    } else if (myRel == relation::kStoredGame) {
        command = u"smoves "_s + gNum;
    } else {
        return false;
    }
    // The whole record starts afresh (again when its reply starts): a reply without move lines
    // or with a short header must not keep the previous list's count, names or date. A list
    // being read meanwhile keeps its record.
    if (!requests.readingList())
        gMoveList = MoveListRec();
    // The request carries gMovesTarget, so each reply goes where its own request said.
    zSendRequest(RequestTracker::movesRequest(command, gMovesTarget));
    if (myRel == relation::kExamining)
        gExamineNoMoves = false;
    return true;
}

void modChess::zMovesArrived(const MovesTarget &target)
{
    // The target is stored back so that the receiving window can read where the list goes.
    gMovesTarget = target;
    switch (target.kind) {
    case MovesTarget::Kind::SaveTo:
        zSavePGN(target.file, gMoveList);
        break;
    case MovesTarget::Kind::Review:
        // A review takes any idle board and opens a new one when none is idle.
        if (frmChessBoard *board = zFindFreeBoard())
            board->zReviewGame();
        break;
    case MovesTarget::Kind::Board:
        // A list meant for a board goes only to the board showing its game; with no such board it
        // goes nowhere.
        if (frmChessBoard *board = zFindGameBoard(target.game))
            board->zParseMoves();
        break;
    case MovesTarget::Kind::None:
        break;
    }
}

void modChess::zMovesRefused(const MovesTarget &target, const QString &words)
{
    // The server's line follows in the console as it came.
    if (target.kind == MovesTarget::Kind::SaveTo && m_main) {
        m_main->writeConsole(u"\nGame was not saved to "_s + target.file + u": "_s + words + u'\n',
                             gColorMain);
    }
}

void modChess::showAbout()
{
    m_platform.dialogs.message(u"Quorvalent\nVersion %1.%2%3"_s.arg(QUORV_VERSION_MAJOR)
                                   .arg(QUORV_VERSION_MINOR)
                                   .arg(QUORV_VERSION_PATCH),
                               QString());
}

void modChess::openHelpFile()
{
    m_platform.opener.openFile(QDir::current().absoluteFilePath(u"Quorvalent.hlp"_s));
}

void modChess::zDelay(double seconds)
{
    QEventLoop loop;
    // A local event loop runs for the time given, so events, server text included, are handled
    // during the wait. A fraction of a millisecond is truncated: 0.5 seconds waits 500 ms.
    QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
    loop.exec();
}

void modChess::showMessageLater(const QString &text, const QString &title)
{
    // Queued, so the dialog opens once control is back in the event loop rather than in the middle
    // of the current work.
    QMetaObject::invokeMethod(
        this, [this, text, title] { m_platform.dialogs.message(text, title); },
        Qt::QueuedConnection);
}

bool modChess::zSavePGN(const QString &file, const MoveListRec &game)
{
    if (!pgnwriter::appendGame(file, game)) {
        // Failure shows a message later; success reports the file in the console.
        showMessageLater(u"Game could not be saved."_s);
        return false;
    }
    if (m_main)
        m_main->writeConsole(u"\nGame was saved to "_s + file + u'\n', gColorMain);
    return true;
}

void modChess::zSetPGNChoice(int choice)
{
    gPGNChoice = choice;
    emit pgnChoiceChanged();
}

void modChess::setQuickCommands(const std::array<QString, 10> &commands)
{
    gQuickCommands = commands;
    emit quickCommandsChanged();
}
