#include <utility>

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include "board/frmchessboard.h"
#include "session/connection/serverconnection.h"
#include "session/frmchessclient.h"
#include "session/logic/movelist.h"
#include "session/modchess.h"
#include "tools/frmchat.h"
#include "tools/frmhistory.h"
#include "tools/toolwindows.h"

using namespace Qt::StringLiterals;

// The connection, the arrival of server text and its dispatch, and the replies awaited.

// ---------------------------------------------------------------------------------------------
// Connection

void frmChessClient::mnuConnect_Click(int Index)
{
    QDir::setCurrent(startDirectory);
    m_connection->connectTo(Index, mnuUseTS->isChecked());
}

void frmChessClient::mnuClose_Click()
{
    m_connection->close();
    // Nothing asked for on this connection is awaited any more.
    connectionChanged();
}

bool frmChessClient::zTimeSealHandle() const
{
    return m_connection->relayRunning();
}

void frmChessClient::zTerminateTimeSeal()
{
    m_connection->stopRelay();
}

platform::Socket &frmChessClient::tcpClient() const
{
    return m_connection->socket();
}

void frmChessClient::tmrTCP_Timer()
{
    if (!firstTickDone) {
        firstTickDone = true;
        if (mnuAutoCon->isChecked())
            mnuConnect_Click(lastServer);
    }
    m_connection->tick();
    tmrTCP->start(m_mod.timings.socketTickMs);
}

void frmChessClient::tcpClient_Closed()
{
    connectionChanged();
    m_platform.sound.beep();
    m_mod.gMyHandle.clear();
    for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
        board->zEndParms();
    if (auto *seek = m_mod.firstWindow<frmSeek>())
        seek->zUnloadByProgram();
}

// ---------------------------------------------------------------------------------------------
// Input road

void frmChessClient::zDataArrival(const QByteArray &bytes)
{
    m_arrival.append(bytes);
    if (m_arrival.parseBusy())
        return; // the running drain takes it
    tmrPrompt->stop();
    login = 0;
    txtSend->setEchoMode(QLineEdit::Normal);
    tmrArrival->stop();
    m_connection->dataArrived();
    switch (m_arrival.decide(m_mod.gPrompt)) {
    case ArrivalBuffer::Decision::Wait:
        tmrArrival->start(m_mod.timings.arrivalQuietMs);
        return;
    case ArrivalBuffer::Decision::Password:
        // Only a real login prompt names the handle; later text may merely hold the word.
        if (m_dispatcher.loginPromptsLive()) {
            m_mod.gMyHandle = m_mod.gLastSent;
            for (frmChessBoard *board : m_mod.windowsOf<frmChessBoard>())
                board->setPanelText(1, m_mod.gMyHandle);
        }
        break;
    default:
        break;
    }
    drain(false);
}

void frmChessClient::drain(bool flushTail)
{
    m_arrival.beginParse(flushTail);
    drainSlice();
}

// One slice of a parse: batches are dispatched until the slice's time is used up, and the rest
// goes on at the next turn of the event loop, so that the window keeps answering (keys, clicks,
// repaints, the socket) however much text came at once. The parse stays busy in between:
// arrivals meanwhile only append, and this parse takes them in order.
void frmChessClient::drainSlice()
{
    QElapsedTimer slice;
    slice.start();
    while (m_arrival.hasBatch()) {
        QStringList batch = m_arrival.takeBatch();
        zDataParse(batch);
        if (slice.elapsed() >= m_mod.timings.parseSliceMs && m_arrival.hasBatch()) {
            QMetaObject::invokeMethod(this, &frmChessClient::drainSlice, Qt::QueuedConnection);
            return;
        }
    }
    m_arrival.endParse();
    if (m_arrival.promptTimerWanted())
        tmrPrompt->start(m_mod.timings.promptQuietMs);
}

void frmChessClient::tmrArrival_Timer()
{
    tmrArrival->stop();
    if (!m_arrival.parseBusy())
        drain(true);
}

void frmChessClient::tmrPrompt_Timer()
{
    tmrPrompt->stop();
    if (m_arrival.hasHeldTail() && !m_arrival.parseBusy())
        m_arrival.drain(true, [this](QStringList &batch) { zDataParse(batch); });
    if (const std::optional<QString> prompt = m_arrival.learnPrompt()) {
        m_mod.gPrompt = *prompt;
        lblPrompt->setText(ArrivalBuffer::promptLabel(lblPrompt->text(), m_mod.gPrompt));
    }
}

void frmChessClient::zDataParse(QStringList &lineBatch)
{
    DispatchContext context;
    context.verbose = mnuStupid->isChecked();
    context.block = mnuBlocked->isChecked();
    context.autoLogon = mnuAutoLogon->isChecked();
    context.seekGraph = mnuSeekGrf->isChecked();
    context.haveHandle = !handle.isEmpty();
    context.havePassword = !password.isEmpty();
    const QList<frmChat *> chats = m_mod.windowsOf<frmChat>();
    for (const frmChat *chat : chats)
        context.chats.append({chat->xBuddy, chat->xBuddyKnown});
    const DispatchResult result = m_dispatcher.zDataParse(std::move(lineBatch), context);

    if (result.cursorFlagCleared)
        cursorFlag = false;
    beginOutput();
    for (const DispatchEffect &effect : result.effects)
        applyEffect(effect);
    endOutput();
    emit awaitedRepliesChanged();
}

void frmChessClient::applyEffect(const DispatchEffect &effect)
{
    using E = DispatchEffect;
    switch (effect.kind) {
    case E::Write:
        writeConsole(effect.text, effect.number, effect.bold);
        break;
    case E::PlaySound:
        m_mod.zPlaySound(effect.text, effect.number);
        break;
    case E::Beep:
        m_platform.sound.beep();
        break;
    case E::SendMsg:
        zSendMsg(effect.text);
        break;
    case E::UnloadSeekGraph:
        if (auto *seek = m_mod.firstWindow<frmSeek>())
            seek->zUnloadByProgram();
        break;
    case E::ShowSeekGraph:
        m_mod.showTool<frmSeek>();
        break;
    case E::SetLogin:
        login = effect.number;
        break;
    case E::MaskPassword:
        txtSend->setEchoMode(QLineEdit::Password);
        break;
    case E::AutoLogon:
        // The Up key of the command line, run once this parse is over.
        txtSend->setFocus();
        QMetaObject::invokeMethod(this, &frmChessClient::fillLogin, Qt::QueuedConnection);
        break;
    case E::ChatPartner:
    case E::ChatCaption:
    case E::ChatWrite:
        applyChatEffect(effect);
        break;
    case E::EndGame:
        endGame(effect.number, effect.text);
        break;
    case E::RouteStyle12:
        m_boardLineDropped = !m_mod.zRouteStyle12(effect.text, true);
        break;
    case E::Holdings:
        if (m_boardLineDropped)
            break;
        if (frmChessBoard *board = m_mod.zFindGameBoard(m_mod.gStyle12.GameNumber))
            board->zSetBughouse(effect.text);
        break;
    case E::ShowPosition:
        if (!m_boardLineDropped)
            showPosition();
        break;
    case E::ListingDone:
        listingDone(effect);
        break;
    case E::Unanswered:
        tellUnanswered(effect.number, effect.text, effect.movesTarget);
        break;
    }
}

void frmChessClient::applyChatEffect(const DispatchEffect &effect)
{
    const QList<frmChat *> chats = m_mod.windowsOf<frmChat>();
    if (effect.number < 0 || effect.number >= chats.size())
        return;
    frmChat *chat = chats.at(effect.number);
    if (effect.kind == DispatchEffect::ChatPartner) {
        chat->xBuddy = effect.text;
        chat->xBuddyKnown = true;
    } else if (effect.kind == DispatchEffect::ChatCaption) {
        chat->setWindowTitle(effect.text);
    } else {
        chat->zWrite(effect.text, effect.number2);
    }
}

void frmChessClient::endGame(int gameNo, const QString &notice)
{
    frmChessBoard *board = m_mod.zFindBoardOrIdle(gameNo);
    if (!board)
        return;
    const GameEndReaction reaction =
        zEndGameReaction(board->xMyRel().toInt(), mnuSeekGrf->isChecked());
    if (reaction.fitebell)
        m_mod.zPlaySound(u"fitebell.wav"_s, m_mod.gSoundMove);
    if (reaction.beep)
        m_platform.sound.beep();
    if (reaction.endBoard) {
        board->takeGameEnd(zEndLineOfNotice(notice));
        board->zEndParms();
    }
    if (reaction.showSeekGraph)
        m_mod.showTool<frmSeek>();
}

void frmChessClient::listingDone(const DispatchEffect &effect)
{
    // The window's state takes the listing; an open window shows it, a closed one is not opened
    // for it.
    const auto kind = ReplyKind(effect.number);
    m_mod.toolStates().listingEnded(kind, m_mod, effect.number2);
    if (kind == ReplyKind::GameList) {
        writeHeldBackLines(m_mod.toolStates().gameList.notice);
        if (auto *history = m_mod.firstWindow<frmHistory>()) {
            if (effect.number2 == 1)
                history->zJournalList();
            else if (effect.number2 == 2)
                history->zStoredList();
            else
                history->zHistoryList();
        }
    }
    if (kind == ReplyKind::Moves) {
        if (effect.moves) {
            // The list is handed over in gMoveList, which also holds the reply the dispatcher
            // is still reading when the next list began in this batch: that one gets its record
            // back, or its later lines would be read into this list's header and moves.
            MoveListRec reading = std::exchange(m_mod.gMoveList, *effect.moves);
            m_mod.zMovesArrived(effect.movesTarget);
            m_mod.gMoveList = std::move(reading);
        } else {
            m_mod.zMovesRefused(effect.movesTarget, effect.text);
        }
    }
}

// Server lines the dispatcher kept out of the console with the reply they came in, that the
// console shows after all, as it shows an ordinary line (Verbose Mode has shown them already).
void frmChessClient::writeHeldBackLines(const QString &lines)
{
    if (lines.isEmpty() || mnuStupid->isChecked())
        return;
    m_dispatcher.lastWasPrompt = false;
    if (mnuBlocked->isChecked())
        m_mod.gHeldText += lines;
    else
        writeConsole(std::exchange(m_mod.gHeldText, QString()) + lines, m_mod.gColorMain);
}

void frmChessClient::showPosition()
{
    // Nothing in the handling of server text runs the event loop (a box a reply brings waits
    // until the text is handled), so the board stays open throughout.
    const int game = m_mod.gStyle12.GameNumber;
    frmChessBoard *board = m_mod.zFindGameBoard(game);
    if (!board)
        return;
    board->zSetPosition(false);
    if (!m_mod.gNewGame)
        return;
    board->zExitMove();
    // The target first: the request keeps it for its reply.
    m_mod.gMovesTarget = MovesTarget::board(game);
    const bool sent = m_mod.zGetMoves(board->xMyRel().toInt(), QString::number(game));
    m_replies.zNewGameMoves(sent);
    board->show();
    board->raise();
    board->activateWindow();
}

void frmChessClient::zSetstate(ReplyKind newState)
{
    m_replies.zSetstate(newState, m_clock.elapsed(),
                        tcpClient().state() == platform::Socket::Connected);
    tmrState->start(m_mod.timings.replyTimeoutMs);
}

void frmChessClient::restartReplyTimer()
{
    m_replies.restartTimer(m_clock.elapsed());
    tmrState->start(m_mod.timings.replyTimeoutMs);
}

void frmChessClient::tmrState_Timer()
{
    const qint64 now = m_clock.elapsed();
    if (!m_replies.onReplyTimer(now) && m_replies.timerRunning())
        tmrState->start(int(std::max<qint64>(1, m_replies.msUntilExpiry(now))));
    for (const Request &r : m_replies.takeAbandoned())
        tellUnanswered(int(*r.kind), r.command, r.target);
    emit awaitedRepliesChanged();
}

void frmChessClient::tellUnanswered(int kind, const QString &command, const MovesTarget &target)
{
    QString text = u"No reply came to \""_s + command + u"\"."_s;
    if (ReplyKind(kind) == ReplyKind::Moves && target.kind == MovesTarget::Kind::SaveTo)
        text = u"Game was not saved to "_s + target.file + u": no reply came to \""_s + command
               + u"\"."_s;
    // The seek graph polls again by itself, and says so when the server stops answering.
    if (ReplyKind(kind) == ReplyKind::Sought)
        return;
    writeHeldBackLines(u"\r\n"_s + text + u"\r\n"_s);
}

bool frmChessClient::waitForReplySlot()
{
    ReplyWait wait(m_clock.elapsed(), m_mod.timings.replySlotMs);
    QPointer<frmChessClient> self(this);
    for (;;) {
        switch (wait.next(m_clock.elapsed(), m_replies.zAwaitingReply())) {
        case ReplyWait::Step::Send:
            return true;
        case ReplyWait::Step::GiveUp:
            return false;
        case ReplyWait::Step::Yield: {
            // Sleeps in the event loop until a reply ends or the time is up; a slow tick covers
            // flags cleared by anything that does not announce it.
            QEventLoop loop;
            const qint64 left = std::max<qint64>(0, wait.deadlineMs() - m_clock.elapsed()) + 1;
            QTimer::singleShot(int(std::min<qint64>(left, 100)), &loop, &QEventLoop::quit);
            connect(this, &frmChessClient::awaitedRepliesChanged, &loop, &QEventLoop::quit);
            loop.exec();
            if (!self)
                return false;
            break;
        }
        }
    }
}

void frmChessClient::connectionChanged()
{
    m_replies.zConnectionChanged();
    m_dispatcher.zConnectionChanged();
    tmrState->stop();
    emit awaitedRepliesChanged();
}
