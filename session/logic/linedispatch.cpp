#include "session/logic/linedispatch.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "session/logic/awaitedreply.h"
#include "session/logic/listings.h"
#include "session/logic/movelist.h"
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

// The player a refusal names: "There is no player matching the name X.", "X has no history
// games.", "There is no history game 5 for X.", "No games in history for X.". Empty for any
// other line, and for a name of more than one word, which is someone's text.
QStringView refusedPlayer(QStringView text)
{
    constexpr QStringView kNoPlayer = u"There is no player matching the name ";
    constexpr QStringView kNoHistory = u" has no history games.";
    constexpr QStringView kFor = u" for ";
    QStringView name;
    if (text.startsWith(kNoPlayer) && text.endsWith(u'.'))
        name = text.sliced(kNoPlayer.size()).chopped(1);
    else if (text.endsWith(kNoHistory))
        name = text.chopped(kNoHistory.size());
    else if (const qsizetype f = text.lastIndexOf(kFor);
             f > 0 && text.endsWith(u'.') && text.contains(u"history"))
        name = text.sliced(f + kFor.size()).chopped(1);
    if (name.isEmpty() || name.contains(u' '))
        return {};
    return name;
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
    // Nothing of the last connection's replies is half read.
    m_refusal.clear();
    m_linesSincePrompt = 0;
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
    m_keep.clear();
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
    if (isBoardLine(line, m_s.gPrompt)) {
        promptsOf(line);
        boardBlock();
        boardLine(i);
    } else if (isHoldingsLine(line, m_s.gPrompt)) {
        promptsOf(line);
        boardBlock();
        holdingsLine(i);
    } else {
        awaitedReply(i);
    }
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
            if (!m_batch.verbose)
                promptsOf(line); // hidden before its turn: its prompts close the board's block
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

// The text of a line without the prompts glued before it (a reply may follow the prompt of the
// one before on the same line) and without its line break; prompts counts them.
QStringView LineDispatcher::replyText(QStringView line, int &prompts) const
{
    prompts = 0;
    const QStringView prompt = m_s.gPrompt;
    while (!prompt.isEmpty() && line.startsWith(prompt)) {
        line = line.sliced(prompt.size());
        ++prompts;
    }
    return withoutLineBreak(line);
}

// Pass 1, the replies awaited: the server answers in the order it was asked, so a line of a
// reply belongs to the oldest request not yet answered. Lines of someone else's (a tell, a
// notice) come between replies, never inside one; each is closed by a prompt of its own.
void LineDispatcher::awaitedReply(qsizetype i)
{
    RequestTracker &rq = m_s.requests;
    const QString &line = m_batch.lines.at(i);
    if (line.isEmpty())
        return;
    if (rq.readingList()) {
        listLine(i);
        return;
    }
    if (rq.isEmpty()) {
        // Nothing is awaited: every line is the console's, a list nobody asked for too.
        m_linesSincePrompt = 0;
        m_refusal.clear();
        return;
    }
    int prompts = 0;
    const QStringView text = replyText(line, prompts);
    const Request *head = rq.head();
    // A kind without a parser is passed over: its lines go on to the rest of the dispatch.
    if (head && head->kind && !m_parsers[replyIndex(*head->kind)])
        return;
    if (readsWholeReply(head)) {
        // A reply that takes every line ends at its prompt; a line that can only be a later
        // request's ends it as well (its prompt came glued to that line, or it never came).
        if (!settle(i, text)) {
            wholeReplyLine(*head->kind, i);
            return;
        }
        prompts = 0;
    }
    for (int k = 0; k < prompts; ++k)
        promptCame();
    if (text.trimmed().isEmpty())
        return;
    if (isUnsolicited(text)) {
        rq.blockUnsolicited = true;
        m_refusal.clear();
        m_linesSincePrompt = 1;
        return;
    }
    settle(i, text);
    head = rq.head();
    if (readsWholeReply(head)) {
        // The requests before a reply that takes every line were answered unseen: the line
        // starts that reply (its title).
        wholeReplyLine(*head->kind, i);
        return;
    }
    if (const int title = zMovesTitleGame(text); title > 0) {
        startList(i, rq.forTitle(title), title);
        return;
    }
    if (!head)
        return; // settle() ended every request: the line is the console's
    rq.headHeard = true;
    const bool firstLine = m_linesSincePrompt++ == 0;
    if (!head->kind) {
        markForConsole(i);
        return;
    }
    if (*head->kind == ReplyKind::Sought) {
        soughtLine(i);
        return;
    }
    if (zStartsMoveList(line)) {
        // An untitled list ("smoves"): it answers the oldest request without a game number, else
        // the oldest move-list request.
        startList(i, rq.forUntitled(), 0);
        return;
    }
    // A one-line answer closed by a prompt, that is neither a list nor someone else's line, is
    // the move-list request's refusal, in whatever words the server has. Words that name a
    // player end the request naming them; a player no request names was someone else's command.
    const QStringView player = refusedPlayer(text);
    m_refusal.clear();
    if (!player.isEmpty()) {
        const qsizetype named = rq.namingPlayer(player);
        if (named >= 0)
            refuse(named, text.toString(), i);
        return;
    }
    if (text == u"There is no such game.") {
        refuse(0, text.toString(), i);
        return;
    }
    if (firstLine)
        m_refusal = text.toString();
    markForConsole(i);
}

bool LineDispatcher::readsWholeReply(const Request *request) const
{
    return request && !request->typed && request->kind
           && !replyKindRow(*request->kind).picksOwnLines && m_parsers[replyIndex(*request->kind)];
}

// A prompt came: it closes the reply or the line of someone else's before it.
void LineDispatcher::promptCame()
{
    RequestTracker &rq = m_s.requests;
    const Request *head = rq.head();
    // A prompt with nothing before it since the last one is a reply of its own: an empty one.
    const bool bare = !rq.blockUnsolicited && m_linesSincePrompt == 0;
    if (head && !m_refusal.isEmpty() && head->isMoves()) {
        refuse(0, std::exchange(m_refusal, QString()), -1);
    } else if (head
               && ((head->typed && !head->isMoves() && (bare || rq.headHeard))
                   || (head->kind == ReplyKind::Sought && bare))) {
        // A typed command's answer ends at its prompt; so does an empty answer to "sought".
        const Request done = rq.takeHead();
        if (done.kind && !done.typed)
            replyEnded(*done.kind, -1);
    }
    m_refusal.clear();
    m_linesSincePrompt = 0;
    rq.blockUnsolicited = false;
}

// The prompts at the start of a line the replies do not read (a board line, or a line hidden
// with one): each closes what came before it, as in awaitedReply. A list being read takes none.
void LineDispatcher::promptsOf(QStringView line)
{
    if (m_s.requests.readingList())
        return;
    int prompts = 0;
    replyText(line, prompts);
    for (int k = 0; k < prompts; ++k)
        promptCame();
}

// A board or holdings line came: it is the server's own, and a block of its own.
void LineDispatcher::boardBlock()
{
    RequestTracker &rq = m_s.requests;
    if (const Request *head = rq.head(); head && head->boardAnswer)
        rq.headHeard = true; // the answer to a typed "refresh"
    rq.blockUnsolicited = true;
    m_refusal.clear();
}

bool LineDispatcher::isUnsolicited(QStringView text) const
{
    QString sender;
    if (zTellLine(text, m_s.gPrompt, sender) != TellKind::None)
        return true;
    return text.startsWith(u"{Game ") || text.startsWith(u"Notification:")
           || text.startsWith(u"Challenge:") || text.startsWith(u"Creating:")
           || (text.startsWith(u'[')
               && (text.contains(u" has arrived") || text.contains(u" has departed")))
           || (text.contains(u" seeking ") && text.contains(u" to respond)"));
}

// A line that can only start the reply of a later request: the requests before it were answered
// without their replies being seen (or, for a reply that takes every line, its prompt came with
// it). True when the head changed.
bool LineDispatcher::settle(qsizetype i, QStringView text)
{
    RequestTracker &rq = m_s.requests;
    const Request *head = rq.head();
    if (!head)
        return false;
    qsizetype later = -1;
    std::optional<ReplyKind> kind;
    if (const int title = zMovesTitleGame(text); title > 0)
        later = rq.forTitle(title);
    else if (m_soughtLine && m_soughtLine(m_batch.lines.at(i)))
        kind = ReplyKind::Sought;
    else if (text.startsWith(ListingParsers::kHistoryTitle)
             || text.startsWith(ListingParsers::kJournalTitle)
             || text.startsWith(ListingParsers::kStoredTitle))
        kind = ReplyKind::GameList;
    else if (text.contains(u"Variable settings"))
        kind = ReplyKind::Vars;
    // The head's own kind of reply is the head's.
    if (kind && head->kind != kind)
        later = rq.laterOf(*kind);
    if (later <= 0)
        return false;
    // A window's move-list request before it stays: its own titled list may still come.
    bool headChanged = false;
    qsizetype k = 0;
    for (qsizetype n = 0; n < later; ++n) {
        const Request &r = rq.pending().at(k);
        if (r.isMoves() && !r.typed) {
            ++k;
            continue;
        }
        const bool heard = k == 0 && rq.headHeard;
        headChanged = headChanged || k == 0;
        const Request done = rq.take(k);
        if (!done.kind || done.typed)
            continue;
        m_s.setAwaiting(*done.kind, rq.windowPending(*done.kind));
        if (heard && !replyKindRow(*done.kind).picksOwnLines) {
            replyEnded(*done.kind, -1); // what came of it is its whole reply
            continue;
        }
        add(DispatchEffect::Unanswered, int(*done.kind), done.command).movesTarget = done.target;
    }
    if (headChanged) {
        m_refusal.clear();
        m_linesSincePrompt = 0;
    }
    return headChanged;
}

void LineDispatcher::wholeReplyLine(ReplyKind kind, qsizetype i)
{
    // The prompt ends these replies also when more text followed it on its line break.
    const QStringView text = withoutLineBreak(m_batch.lines.at(i));
    if (text == m_s.gPrompt)
        m_batch.lines[i] = m_s.gPrompt;
    else if (!text.trimmed().isEmpty())
        m_s.requests.headHeard = true;
    if (m_parsers[replyIndex(kind)](m_batch, i)) {
        m_s.requests.takeHead();
        replyEnded(kind, i);
    }
    m_batch.zClearLines(i); // every line of these replies stays out of the console
}

void LineDispatcher::soughtLine(qsizetype i)
{
    RequestTracker &rq = m_s.requests;
    const Request &head = *rq.head();
    if (head.typed) {
        // The user's own "sought": the console shows it whole; its count line ends it.
        markForConsole(i);
        if (ListingParsers::isAdsCountLine(m_batch.lines.at(i)))
            rq.takeHead();
        return;
    }
    m_s.soughtReplyHeard = true;
    if (m_parsers[replyIndex(ReplyKind::Sought)](m_batch, i)) {
        rq.takeHead();
        replyEnded(ReplyKind::Sought, i);
    }
}

void LineDispatcher::replyEnded(ReplyKind kind, qsizetype i)
{
    m_s.setAwaiting(kind, m_s.requests.windowPending(kind));
    if (kind == ReplyKind::Sought) {
        // The ads go to the seek graph while it is open; the prompt after the count is hidden.
        // A reply that follows the prompt on its line (a refusal of a move list asked for
        // after the poll) is read in its turn.
        if (m_s.gSeekWindowOpen)
            add(DispatchEffect::ListingDone, int(kind));
        if (i >= 0 && i + 1 < m_batch.count() && isPromptOrBlank(m_batch.lines.at(i + 1)))
            m_batch.zClearLines(i + 1);
        return;
    }
    add(DispatchEffect::ListingDone, int(kind), QString(),
        kind == ReplyKind::GameList ? m_s.gGameListKind : 0);
}

void LineDispatcher::refuse(qsizetype request, const QString &words, qsizetype i)
{
    RequestTracker &rq = m_s.requests;
    m_refusal.clear();
    if (request >= rq.pending().size())
        return;
    const Request refused = rq.take(request);
    if (i >= 0)
        markForConsole(i); // the refusal stays in the console, in the server's words
    m_s.setAwaiting(ReplyKind::Moves, rq.movesPending());
    if (refused.typed || !refused.isMoves())
        return;
    add(DispatchEffect::ListingDone, int(ReplyKind::Moves), words).movesTarget = refused.target;
}

// A move list starts at line i, with its title or without: the request it answers (taken out
// of the queue; -1 for none: the list goes to the console whole) reads it from here.
void LineDispatcher::startList(qsizetype i, qsizetype request, int title)
{
    RequestTracker &rq = m_s.requests;
    m_refusal.clear();
    Request answered;
    answered.kind = ReplyKind::Moves;
    answered.typed = true; // nobody's: the console shows it
    answered.game = title;
    if (request >= 0)
        answered = rq.take(request);
    // A list starts afresh: nothing of an earlier one stays in the record it delivers.
    m_s.gMoveList = MoveListRec();
    rq.startList(answered);
    m_s.setAwaiting(ReplyKind::Moves, rq.movesPending());
    if (answered.typed)
        markForConsole(i);
    if (title == 0)
        listLine(i);
}

void LineDispatcher::listLine(qsizetype i)
{
    RequestTracker &rq = m_s.requests;
    const ListingParser &parse = m_parsers[replyIndex(ReplyKind::Moves)];
    if (!parse) {
        rq.endList(); // nothing reads move lists: the lines stay in the console
        return;
    }
    const bool console = rq.listRequest().typed;
    int prompts = 0;
    const QStringView text = replyText(m_batch.lines.at(i), prompts);
    // The prompt of a line of the server's own that came between (a board line) is not the
    // list's: the list goes on after it.
    if (text.trimmed().isEmpty() && prompts > 0)
        return;
    if (isUnsolicited(text))
        return;
    if (zMovesTitleGame(text) > 0) {
        // The list was cut short: another list came before its result line.
        const Request cut = rq.endList();
        m_s.setAwaiting(ReplyKind::Moves, rq.movesPending());
        if (!cut.typed)
            add(DispatchEffect::Unanswered, int(ReplyKind::Moves), cut.command).movesTarget =
                cut.target;
        awaitedReply(i);
        return;
    }
    if (!zIsMoveListLine(text))
        return; // not the list's (a piece of a line cut by a pause in the arrivals): left alone
    if (prompts > 0) // the list's line after such a prompt, on the prompt's line
        m_batch.lines[i] = text.toString() + u"\r\n"_s;
    if (console)
        markForConsole(i);
    // The parser hides what it takes, but not from a list the console shows whole.
    const bool verbose = std::exchange(m_batch.verbose, m_batch.verbose || console);
    const bool ended = parse(m_batch, i);
    m_batch.verbose = verbose;
    if (!ended)
        return;
    const Request answered = rq.endList();
    m_s.setAwaiting(ReplyKind::Moves, rq.movesPending());
    m_linesSincePrompt = 0;
    if (console)
        return;
    // The list goes out with the effect: the next reply in this batch refills the record
    // before the effects are applied.
    DispatchEffect &done = add(DispatchEffect::ListingDone, int(ReplyKind::Moves));
    done.movesTarget = answered.target;
    done.moves = std::make_shared<const MoveListRec>(std::move(m_s.gMoveList));
    m_s.gMoveList = MoveListRec();
    // The blank line and the prompt after the list; a reply that follows the prompt on its line
    // is read in its turn.
    for (qsizetype j = i + 1; j <= i + 2 && j < m_batch.count(); ++j) {
        int glued = 0;
        const QStringView rest = replyText(m_batch.lines.at(j), glued);
        if (rest.trimmed().isEmpty())
            m_batch.zClearLines(j);
        if (glued > 0)
            break;
    }
}

void LineDispatcher::markForConsole(qsizetype i)
{
    if (m_keep.size() < m_batch.count())
        m_keep.resize(m_batch.count());
    m_keep[i] = true;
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
        m_keepLine = i < m_keep.size() && m_keep.at(i);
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
    // A reply the user asked for by typing, or that nobody asked for, is shown as it came.
    if (m_keepLine) {
        m_result.cursorFlagCleared = true;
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
