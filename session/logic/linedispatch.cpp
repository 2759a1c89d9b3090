#include "session/logic/linedispatch.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "session/logic/awaitedreply.h"
#include "session/logic/style12.h"
#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace {

// Lines up to this length after a board or holdings line are prompts and blank lines.
constexpr qsizetype kShortLine = 15;

// A board line: "<12> " at the start, after the prompts, and the fields of a board line after it,
// each of the shape its place has.
bool isBoardLine(QStringView line, QStringView prompt)
{
    Style12Fields fields;
    return splitBoardLine(line, prompt, fields);
}

constexpr std::array<QStringView, 9> kGameEnds{
    u"} 1-0",
    u"} 1/2-1/2",
    u"} 0-1",
    u"game adjourned} *",
    u"from observation list",
    u"longer examining",
    u"by mutual agreement} *",
    u"Game aborted",
    u"game aborted",
};

QStringView withoutLineBreak(QStringView s)
{
    while (!s.isEmpty() && (s.back() == u'\r' || s.back() == u'\n'))
        s.chop(1);
    return s;
}

} // namespace

int zEndGameNumber(QStringView line)
{
    const qsizetype p = line.indexOf(u"ame");
    const qsizetype from = p < 0 ? 3 : p + 4;
    return from < line.size() ? textnum::leadingInt(line.sliced(from)) : 0;
}

GameEndReaction zEndGameReaction(int relation, bool seekGraphTicked)
{
    GameEndReaction r;
    // An idle board, or nothing the user takes part in.
    if (std::abs(relation) >= relation::kServerBound)
        return r;
    r.endBoard = true;
    if (relation != relation::kObserving) {
        r.fitebell = true;
        r.showSeekGraph = seekGraphTicked;
    } else {
        r.beep = true; // an observed game
    }
    return r;
}

LineDispatcher::LineDispatcher(SharedState &state)
    : m_s(state)
{ }

void LineDispatcher::setListingParser(ReplyKind kind, ListingParser parser)
{
    m_parsers[replyIndex(kind)] = std::move(parser);
}

void LineDispatcher::setSoughtLineTest(SoughtLineTest test)
{
    m_soughtLine = std::move(test);
}

void LineDispatcher::setFilterText(const QString &text)
{
    m_filterText = text;
}

void LineDispatcher::zConnectionChanged()
{
    m_sessionStarted = false;
    m_loginAnswered = false;
    m_passwordAnswered = false;
    hideCount = kHideNone;
    lastWasPrompt = false;
    lastToChat = false;
}

DispatchResult LineDispatcher::zDataParse(QStringList lines, const DispatchContext &context)
{
    m_batch.lines = std::move(lines);
    m_batch.verbose = context.verbose;
    m_context = &context;
    m_chats = context.chats;
    m_result = DispatchResult();
    m_toldNeedle = u"(told "_s + m_s.gLastChatTarget;
    lastToChat = false;
    for (qsizetype i = 0; i < m_batch.count(); ++i)
        passOne(i);
    for (qsizetype i = 0; i < m_batch.count(); ++i)
        passTwo(i);
    m_context = nullptr;
    m_batch.lines.clear();
    return std::exchange(m_result, DispatchResult());
}

DispatchEffect &LineDispatcher::add(DispatchEffect::Kind kind, int number, const QString &text,
                                    int number2)
{
    DispatchEffect e;
    e.kind = kind;
    e.number = number;
    e.number2 = number2;
    e.text = text;
    m_result.effects.append(std::move(e));
    return m_result.effects.last();
}

void LineDispatcher::write(const QString &text)
{
    if (!m_result.effects.isEmpty()) {
        DispatchEffect &last = m_result.effects.last();
        if (last.kind == DispatchEffect::Write && last.number == m_outputColor
            && last.bold == m_bold) {
            last.text += text;
            return;
        }
    }
    add(DispatchEffect::Write, m_outputColor, text);
    m_result.effects.last().bold = m_bold;
}

// ---------------------------------------------------------------------------------------------
// Pass 1: what takes lines away from the console.

void LineDispatcher::passOne(qsizetype i)
{
    const QString &line = m_batch.lines.at(i);
    if (isBoardLine(line, m_s.gPrompt))
        boardLine(i);
    else if (isHoldingsLine(line, m_s.gPrompt))
        holdingsLine(i);
    else
        awaitedReply(i);
    tellLine(i);
}

void LineDispatcher::boardLine(qsizetype i)
{
    add(DispatchEffect::RouteStyle12, 0, m_batch.lines.at(i));
    m_batch.zClearLines(i);
    m_batch.zClearLines(i - 1);
    hideShortLinesAfter(i, true);
    if (m_s.gSeekOff != 0) {
        m_s.gSeekWindowOpen = false;
        add(DispatchEffect::UnloadSeekGraph);
    }
    add(DispatchEffect::ShowPosition);
}

void LineDispatcher::holdingsLine(qsizetype i)
{
    add(DispatchEffect::Holdings, 0, m_batch.lines.at(i));
    m_batch.zClearLines(i);
    hideCount = kHideShortLines;
    hideShortLinesAfter(i, false);
}

// Hides the prompts and blank lines after a board or holdings line up to the first longer line;
// after a board line, holdings lines on the way go to the board too.
void LineDispatcher::hideShortLinesAfter(qsizetype i, bool holdings)
{
    for (qsizetype j = i + 1; j < m_batch.count(); ++j) {
        const QString &line = m_batch.lines.at(j);
        if (line.size() <= kShortLine) {
            m_batch.zClearLines(j);
        } else if (holdings && isHoldingsLine(line, m_s.gPrompt)) {
            add(DispatchEffect::Holdings, 0, line);
            hideCount = kHideShortLines;
            m_batch.zClearLines(j);
        } else {
            break;
        }
    }
}

void LineDispatcher::awaitedReply(qsizetype i)
{
    // The first awaited kind that has a parser takes the line. A reply whose parser picks out
    // its own lines (a move list, the seek ads) leaves the line to the next such reply as well:
    // the server answers in order, so the seek ads asked for before a move list or a typed
    // command are still read when the other reply is awaited too, or was asked for later.
    // A reply that takes every line and is awaited with those was asked for before them (a new
    // game's move list is asked for without waiting, and the seek graph waits while it is
    // awaited): its answer comes first, so it takes what they left of the line, but never the
    // title or the refusal of a move list.
    bool offered = false;
    bool movesReply = false;
    for (const ReplyKindRow &row : kReplyKinds) {
        const ReplyKind kind = row.kind;
        const ListingParser &parse = m_parsers[replyIndex(kind)];
        if (!m_s.awaiting(kind) || !parse)
            continue;
        if (!row.picksOwnLines) {
            if (offered && (movesReply || m_batch.lines.at(i).isEmpty()))
                return; // the line was taken, or stays in the console with a move list's reply
            if (parse(m_batch, i))
                replyEnded(kind, i);
            m_batch.zClearLines(i); // every line of these replies stays out of the console
            return;
        }
        offered = true;
        if (kind == ReplyKind::Moves) {
            movesReply = movesLine(i);
            continue;
        }
        if (kind == ReplyKind::Sought && !m_batch.lines.at(i).isEmpty())
            m_s.soughtReplyHeard = true;
        if (parse(m_batch, i))
            replyEnded(kind, i);
    }
}

void LineDispatcher::replyEnded(ReplyKind kind, qsizetype i)
{
    m_s.setAwaiting(kind, false);
    if (kind == ReplyKind::Sought) {
        // The ads go to the seek graph while it is open; the prompt after the count is hidden.
        // A reply that follows the prompt on its line (a refusal of a move list asked for
        // after the poll) is read in its turn.
        if (m_s.gSeekWindowOpen)
            add(DispatchEffect::ListingDone, int(kind));
        if (i + 1 < m_batch.count() && isPromptOrBlank(m_batch.lines.at(i + 1)))
            m_batch.zClearLines(i + 1);
        return;
    }
    add(DispatchEffect::ListingDone, int(kind), QString(),
        kind == ReplyKind::GameList ? m_s.gGameListKind : 0);
}

bool LineDispatcher::movesLine(qsizetype i)
{
    GameRouter &router = m_s.gameRouter;
    const QString &line = m_batch.lines.at(i);
    const bool title = router.replyTitle(line, m_s.gPrompt);
    if (title) {
        // A reply that names its game starts afresh: nothing of an earlier reply stays in the
        // record it delivers.
        m_s.gMoveList = MoveListRec();
    } else if (std::optional<GameRouter::Refusal> refused =
                   router.replyRefusal(line, m_s.gPrompt)) {
        // The refusal is the whole reply: its request ends, so the next list is not taken for
        // it. The line stays in the console.
        m_s.gMoveList = MoveListRec();
        m_s.setAwaiting(ReplyKind::Moves, router.movesPending());
        add(DispatchEffect::ListingDone, int(ReplyKind::Moves), refused->words).movesTarget =
            refused->target;
        return true;
    }
    if (!m_parsers[replyIndex(ReplyKind::Moves)](m_batch, i)) // the parser hides what it takes
        return title;
    // The list goes out with the effect: the next reply in this batch refills the record
    // before the effects are applied.
    DispatchEffect &done = add(DispatchEffect::ListingDone, int(ReplyKind::Moves));
    done.movesTarget = router.listEnded();
    done.moves = std::make_shared<const MoveListRec>(std::move(m_s.gMoveList));
    m_s.gMoveList = MoveListRec();
    m_s.setAwaiting(ReplyKind::Moves, router.movesPending());
    // The blank line and the prompt after the list; a reply that follows the prompt on its line
    // is read in its turn.
    for (qsizetype j = i + 1; j <= i + 2 && j < m_batch.count(); ++j) {
        if (!GameRouter::startsReply(m_batch.lines.at(j), m_s.gPrompt))
            m_batch.zClearLines(j);
    }
    return true;
}

void LineDispatcher::tellLine(qsizetype i)
{
    QString &line = m_batch.lines[i];
    const int kind = zTellLine(line, m_s.gPrompt, m_s.gChannelSender);
    m_s.gTellKind = kind;
    QString sound = u"whistle.wav"_s;
    if (kind == TellKind::Tell) {
        m_s.gTellPartner = zGetTell(line, m_s.gPrompt, m_s.gTellPartner);
    } else if (kind >= TellKind::kChannel) {
        m_s.gTellPartner = QString::number(kind - TellKind::kChannel);
        if (m_s.gChannelSender == m_s.gMyHandle)
            sound = u"send.wav"_s; // the server's echo of the user's own channel message
    } else {
        return;
    }
    lastToChat = zChatBox(line);
    if (lastToChat) {
        m_batch.zClearLines(i - 1);
        m_batch.zClearLines(i);
        add(DispatchEffect::PlaySound, m_s.gSoundTell, sound);
    }
    // The prompt after a tell (or a blank line in its place) is hidden with it; continuation
    // lines are passed over, and the batch's last line is left alone. Any other line there is
    // the server's: "(You're not listening to channel 50.)" after the echo of the user's own
    // channel message, a tell from someone else.
    for (qsizetype j = i + 1; j < m_batch.count() - 1; ++j) {
        const QString &next = m_batch.lines.at(j);
        if (next.isEmpty() || next.startsWith(u'\\'))
            continue;
        if (isPromptOrBlank(next))
            m_batch.zClearLines(j);
        break;
    }
}

bool LineDispatcher::isPromptOrBlank(QStringView line) const
{
    const QStringView text = withoutLineBreak(line);
    return text.trimmed().isEmpty() || text == m_s.gPrompt;
}

bool LineDispatcher::zChatBox(QStringView line)
{
    const QString &partner = m_s.gTellPartner;
    const ChatMatch match = zFindChat(m_chats, partner);
    if (match.index < 0)
        return false;
    if (match.byChannel) {
        add(DispatchEffect::ChatCaption, match.index, u"Chat on "_s + partner);
    } else {
        m_chats[match.index] = ChatPartner{partner, true};
        add(DispatchEffect::ChatPartner, match.index, partner);
        add(DispatchEffect::ChatCaption, match.index, u"Chat with "_s + partner);
    }
    // The chat window has shown the user's own channel message already.
    if (!(match.byChannel && m_s.gChannelSender == m_s.gMyHandle))
        add(DispatchEffect::ChatWrite, match.index, zChatText(line).toString(), m_s.gColorTell);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Pass 2: colour, react, write.

void LineDispatcher::passTwo(qsizetype i)
{
    m_outputColor = m_s.gColorMain;
    m_bold = false;
    const QString line = m_batch.lines.at(i);
    if (line.isEmpty())
        return;
    const int kind = zTellLine(line, m_s.gPrompt, m_s.gChannelSender);
    if (kind == TellKind::Shout) {
        m_outputColor = m_s.gColorShout;
    } else if (kind != TellKind::None) {
        m_outputColor = m_s.gColorTell;
        if (kind < TellKind::kChannel)
            add(DispatchEffect::PlaySound, m_s.gSoundTell, u"whistle.wav"_s);
    } else {
        recognisedLine(line);
    }
    outputStage(line);
}

// The table of lines the client recognises, tested in this order; the first that matches acts.
void LineDispatcher::recognisedLine(const QString &line)
{
    if (line.contains(m_toldNeedle, Qt::CaseInsensitive)) {
        toldEcho(line);
        return;
    }
    if (line.contains(u"Challenge:")) {
        m_bold = true;
        m_outputColor = m_s.gColorTell;
        return;
    }
    // Once the session has started, these are only words in other people's text.
    if (!m_sessionStarted && line.contains(u"login:")) {
        loginPrompt(1);
        return;
    }
    if (!m_sessionStarted && line.contains(u"password:")) {
        loginPrompt(2);
        return;
    }
    if (line.contains(u"**** Starting FICS session as")
        || line.contains(u"______________________________")) {
        m_sessionStarted = true;
        add(DispatchEffect::SendMsg, 0, u"Set Style 12"_s);
        return;
    }
    if (line.contains(u"backs up") || line.contains(u"goes forward")) {
        hideCount = kHideNext;
        return;
    }
    for (QStringView end : kGameEnds) {
        if (line.contains(end)) {
            // A negative number would find any board and end another game.
            if (const int game = zEndGameNumber(line); game >= 0)
                add(DispatchEffect::EndGame, game, line);
            return;
        }
    }
    if (line.contains(u"has arrived") || line.contains(u"has departed")) {
        add(DispatchEffect::Beep);
        return;
    }
    if (line.contains(u"Style 12 set")) {
        if (m_context->seekGraph)
            add(DispatchEffect::ShowSeekGraph);
        return;
    }
    if (!m_filterText.isEmpty() && line.contains(m_filterText)) {
        hideCount = kHideThisAndNext;
        return;
    }
    if (line.size() < 2) {
        hideCount = kHideThis;
        return;
    }
    if (m_s.gLastSent == u"sought" && m_s.gSeekWindowOpen) {
        // The seek graph's own listing: ads and the count line stay out of the console.
        if (line.size() > 68) {
            if (line.at(67) == u'-' && line.contains(u"rated"))
                hideCount = kHideThis;
        } else if (ListingParsers::isAdsCountLine(line)) {
            hideCount = kHideThisAndNext;
        }
        return;
    }
    if (m_soughtLine && m_soughtLine(line)) {
        if (!m_s.gSeekWindowOpen && !m_s.gNewGame)
            return;
        const QStringView typed(m_s.gLastTyped);
        if (!(typed.size() > 2 && typed.first(2).compare(u"so", Qt::CaseInsensitive) == 0))
            hideCount = kHideThis;
        return;
    }
    m_result.cursorFlagCleared = true;
}

void LineDispatcher::loginPrompt(int login)
{
    add(DispatchEffect::SetLogin, login);
    if (login == 2)
        add(DispatchEffect::MaskPassword);
    // Answered once per connection, and only with something stored: an empty handle or a wrong
    // password would otherwise go round the server's prompts for ever.
    bool &answered = login == 1 ? m_loginAnswered : m_passwordAnswered;
    const bool stored = login == 1 ? m_context->haveHandle : m_context->havePassword;
    if (m_context->autoLogon && stored && !answered) {
        answered = true;
        add(DispatchEffect::AutoLogon);
    }
}

// The server's echo of a tell sent from a chat window: "(told bob, who is playing)".
void LineDispatcher::toldEcho(const QString &line)
{
    qsizetype window = -1;
    for (qsizetype k = 0; k < m_chats.size() && window < 0; ++k) {
        if (m_chats[k].buddy == m_s.gLastChatTarget)
            window = k;
    }
    if (window < 0)
        return;
    add(DispatchEffect::PlaySound, m_s.gSoundTell, u"send.wav"_s);
    QString caption = u"Chatting with "_s + m_chats[window].buddy;
    const QStringView view(line);
    const qsizetype at = view.indexOf(m_toldNeedle, 0, Qt::CaseInsensitive);
    const qsizetype who = view.indexOf(u"who", at + m_toldNeedle.size());
    if (who >= 0) {
        const qsizetype close = view.indexOf(u')', who);
        caption += u" ("_s;
        if (close >= 0) {
            caption += view.sliced(who, close - who + 1);
        } else {
            caption += withoutLineBreak(view.sliced(who));
            caption += u')';
        }
    }
    add(DispatchEffect::ChatCaption, int(window), caption);
    hideCount = kHideThisAndNext;
}

void LineDispatcher::outputStage(QString line)
{
    if (line.startsWith(u'\\')) {
        // A continuation line keeps the colour of the line it continues, or follows a tell into
        // its chat window.
        qsizetype k = 1;
        while (k < line.size() && line.at(k) == u' ')
            ++k;
        line.remove(0, k);
        if (lastToChat && zChatBox(line))
            hideCount = kHideThisAndNext;
        else
            m_outputColor = prevColor;
    }
    prevColor = m_outputColor;
    if (m_context->verbose)
        hideCount = kHideNone;
    if (hideCount > kCountedLines && line.size() > m_s.gPrompt.size() + 2)
        hideCount = kHideNone;
    if (hideCount > 0) {
        --hideCount;
        return;
    }
    hideCount = -hideCount;
    // A prompt that arrives again with nothing written since is written once.
    if (lastWasPrompt) {
        if (line == m_s.gPrompt)
            line.clear();
        else
            lastWasPrompt = false;
    }
    if (line == m_s.gPrompt)
        lastWasPrompt = true;
    if (line.isEmpty())
        return;
    if (m_context->block) {
        m_s.gHeldText += line;
        return;
    }
    if (!m_s.gHeldText.isEmpty())
        line.prepend(std::exchange(m_s.gHeldText, QString()));
    write(line);
}
