/*
 * Tests the line dispatcher. Each test builds a Session and feeds zDataParse one batch of server
 * lines. It then flattens the resulting effects into strings with describe, console or actions and
 * compares them with the expected text. Lines are either written inline or taken from recorded
 * server transcripts through real and realNext, which add the CRLF each server line ends with.
 * State that outlives a batch is read back directly after parsing: hideCount, held text, awaited
 * replies and whether the login prompts are still live. Listing parsers and awaited replies are
 * set up before the batch they should meet is parsed.
 */
#include <memory>

#include <QTest>

#include "session/logic/awaitedreply.h"
#include "session/logic/linedispatch.h"
#include "tests/support/boardlines.h"
#include "tests/support/realdata.h"

using namespace Qt::StringLiterals;

namespace {

// One session's dispatcher with its shared state; the context is what the main window reports.
struct Session
{
    // Members initialise in declaration order, so state must come first: s binds to the object it
    // owns and d is built on s. Keeping the state on the heap means s still names the same object
    // if a Session is moved.
    std::unique_ptr<SharedState> state = std::make_unique<SharedState>();
    SharedState &s = *state;
    LineDispatcher d{s};
    DispatchContext c;

    // The prompt the dispatcher matches against; it has the same text as kPrompt, so tests can
    // expect kPrompt to be written back unchanged.
    Session() { s.gPrompt = u"fics% "_s; }
    // Every batch is parsed with the same context c, so a test can change c's flags between two
    // calls and see the difference.
    DispatchResult parse(const QStringList &lines) { return d.zDataParse(lines, c); }
    // A window's request of this kind went out ("moves 21" for a move list).
    void ask(ReplyKind kind)
    {
        // For kinds other than Moves the request stays default-built and only its kind is set; a
        // move list needs its command and target board, here board 21.
        Request r;
        if (kind == ReplyKind::Moves)
            r = RequestTracker::movesRequest(u"moves 21"_s, MovesTarget::board(21));
        // Set after movesRequest as well, so the kind is always the one asked for.
        r.kind = kind;
        // Both records are kept, the tracker's request and the awaiting flag, as a window's
        // request would leave them; awaitedListingTakenToItsEnd later checks that the flag is
        // cleared.
        s.requests.sent(r);
        s.setAwaiting(kind, true);
    }
};

// Turns one effect into a single line holding only the fields that matter for its kind, so whole
// effect lists compare as plain strings; a bold Write with number 5 and text x reads "write 5
// bold: x".
QString describe(const DispatchEffect &e)
{
    const QString n = QString::number(e.number);
    switch (e.kind) {
    case DispatchEffect::Write:
        return u"write "_s + n + (e.bold ? u" bold: "_s : u": "_s) + e.text;
    case DispatchEffect::PlaySound:
        // The sound file comes first and then its number, as in "sound whistle.wav 3".
        return u"sound "_s + e.text + u' ' + n;
    case DispatchEffect::Beep:
        return u"beep"_s;
    case DispatchEffect::SendMsg:
        return u"send "_s + e.text;
    case DispatchEffect::RouteStyle12:
        return u"route "_s + e.text;
    case DispatchEffect::Holdings:
        return u"holdings "_s + e.text;
    case DispatchEffect::UnloadSeekGraph:
        return u"unload seek graph"_s;
    case DispatchEffect::ShowPosition:
        return u"show position"_s;
    case DispatchEffect::ShowSeekGraph:
        return u"show seek graph"_s;
    case DispatchEffect::ListingDone: {
        // Indexed by the number a ListingDone effect carries; awaitedRepliesInOrder indexes the
        // same names with replyIndex, so both tables must keep this order.
        static constexpr std::array<QStringView, kReplyKindCount> kNames{
            u"help", u"moves", u"game list", u"sought", u"vars", u"notes"};
        const auto kind = size_t(e.number);
        // A number outside the table is shown as it is rather than read out of range; the second
        // number follows, giving for example "listing done moves 0".
        return u"listing done "_s + (kind < kNames.size() ? kNames[kind].toString() : n) + u' '
               + QString::number(e.number2);
    }
    case DispatchEffect::Unanswered:
        return u"unanswered "_s + e.text;
    case DispatchEffect::EndGame:
        return u"end game "_s + n;
    case DispatchEffect::SetLogin:
        return u"login "_s + n;
    case DispatchEffect::MaskPassword:
        return u"mask password"_s;
    case DispatchEffect::AutoLogon:
        return u"auto-logon"_s;
    case DispatchEffect::ChatPartner:
        return u"chat "_s + n + u" partner "_s + e.text;
    case DispatchEffect::ChatCaption:
        return u"chat "_s + n + u" caption "_s + e.text;
    case DispatchEffect::ChatWrite:
        return u"chat "_s + n + u" write "_s + QString::number(e.number2) + u": "_s + e.text;
    }
    // Reached only for an effect kind the switch does not name, which then describes as an empty
    // string.
    return {};
}

QStringList describe(const DispatchResult &r)
{
    // Keeps the effects' order, so comparisons also check the order in which the dispatcher
    // emitted them.
    QStringList all;
    for (const DispatchEffect &e : r.effects)
        all << describe(e);
    return all;
}

// Everything written to the console, in order.
QString console(const DispatchResult &r)
{
    // Joins only the console writes' texts and drops their colours and bold, so these checks test
    // what is shown and not how it is styled.
    QString text;
    for (const DispatchEffect &e : r.effects) {
        if (e.kind == DispatchEffect::Write)
            text += e.text;
    }
    return text;
}

// The effects that are not console writes.
QStringList actions(const DispatchResult &r)
{
    // Each non-write effect in order, described; tests use this when console text is checked
    // separately.
    QStringList all;
    for (const DispatchEffect &e : r.effects) {
        if (e.kind != DispatchEffect::Write)
            all << describe(e);
    }
    return all;
}

QString real(const QString &file, const QString &prefix)
{
    // An empty result stays empty so callers can test it with QUORV_VERIFY_REAL; otherwise CRLF is
    // added to match a line as the dispatcher receives it.
    const QString line = realdata::ficsLine(file, prefix);
    return line.isEmpty() ? QString() : line + u"\r\n"_s;
}

// The real line after the one that starts with prefix.
QString realNext(const QString &file, const QString &prefix)
{
    const QStringList lines = realdata::ficsLines(file);
    // Stops one short of the end so i + 1 is always valid; a prefix found only on the last line,
    // or nowhere, gives an empty string.
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].startsWith(prefix))
            return lines[i + 1] + u"\r\n"_s;
    }
    return {};
}

// A crazyhouse game's first board line and its holdings, as the server sent them.
QString boardLine183()
{
    // The board line and the holdings come from the same recorded file, so they belong to the same
    // game, 183.
    return real(u"holdings-b1.txt"_s, u"<12> rnbqkbnr pppppppp"_s);
}
QString holdings183()
{
    return real(u"holdings-b1.txt"_s, u"<b1> game 183"_s);
}

// A prompt arrives without a line ending, so it is kept bare here while other lines end in CRLF.
const QString kPrompt = u"fics% "_s;

} // namespace

// Each slot ending in _data supplies the rows for the test slot of the same name before it.
class TestLineDispatch : public QObject
{
    Q_OBJECT
private slots:
    void realSamplesPresent();
    void tellColours_data();
    void tellColours();
    void tellToChatWindow();
    void continuationFollowsTellIntoChat();
    void continuationKeepsColour();
    void ownChannelEchoNotWrittenAgain();
    void lineAfterATell_data();
    void lineAfterATell();
    void confirmedPartnerTakesExactHandleOnly();
    void toldEcho_data();
    void toldEcho();
    void arrivals_data();
    void arrivals();
    void gameEnd_data();
    void gameEnd();
    void gameEndReaction_data();
    void gameEndReaction();
    void boardLineEffects();
    void taggedTextStaysText_data();
    void taggedTextStaysText();
    void hideCount_data();
    void hideCount();
    void promptWrittenOnceWhenItArrivesTwice();
    void verboseModeWritesEverything();
    void blockModeHoldsInOrder();
    void challengeIsBold();
    void styleTwelveSetOpensSeekGraph();
    void soughtLines_data();
    void soughtLines();
    void loginPromptsAnswered();
    void autoLogonWithoutStoredHandle();
    void autoLogonAnswersOncePerConnection();
    void promptWordsAfterSessionStart_data();
    void promptWordsAfterSessionStart();
    void newConnectionTakesPromptsAgain();
    void awaitedListingTakenToItsEnd();
    void awaitedKindWithoutParserNotTaken();
    void awaitedRepliesInOrder_data();
    void awaitedRepliesInOrder();
    void moveListEndHidesTwoLines();
    void gameListAskedOfflineLeavesNextLoginAlone();
    void listCutByConnectionLossEndsWithIt();
};

void TestLineDispatch::realSamplesPresent()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    // Checked on their own so that a failure in the board and holdings tests can be told apart
    // from a lookup that found nothing.
    QVERIFY(!boardLine183().isEmpty());
    QVERIFY(!holdings183().isEmpty());
}

void TestLineDispatch::tellColours_data()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QTest::addColumn<QString>("line");
    // The row gives only a word; tellColours maps it to the matching colour from a fresh
    // SharedState.
    QTest::addColumn<QString>("colour"); // main, tell or shout
    QTest::addColumn<QStringList>("sounds");

    const QString tells = u"tells-chat.txt"_s;
    const QString offers = u"challenges-offers.txt"_s;
    // Expected as an effect before the line is written.
    const QStringList whistle{u"sound whistle.wav 3"_s};
    QTest::newRow("tell: tell colour, whistle")
        << real(tells, u"Handle tells you:"_s) << u"tell"_s << whistle;
    QTest::newRow("say: tell colour, whistle")
        << real(tells, u"Handle[7] says:"_s) << u"tell"_s << whistle;
    QTest::newRow("abort request: tell colour, whistle")
        << real(offers, u"GuestSPLL would like"_s) << u"tell"_s << whistle;
    QTest::newRow("draw offer: tell colour, whistle")
        << u"GuestSPLL offers you a draw.\r\n"_s << u"tell"_s << whistle;
    QTest::newRow("shout: shout colour, silent")
        << real(tells, u"Handle shouts:"_s) << u"shout"_s << QStringList();
    // A channel line with no chat window for its channel still takes the tell colour but plays no
    // sound.
    QTest::newRow("channel line without its chat window: tell colour, silent")
        << real(tells, u"Gorgonian(50):"_s) << u"tell"_s << QStringList();
    QTest::newRow("c-shout: main colour")
        << real(tells, u"Handle c-shouts:"_s) << u"main"_s << QStringList();
    QTest::newRow("kibitz: main colour")
        << real(tells, u"Handle(1902)[7] kibitzes:"_s) << u"main"_s << QStringList();
    QTest::newRow("whisper: main colour")
        << real(tells, u"Handle(1902)[7] whispers:"_s) << u"main"_s << QStringList();
}

void TestLineDispatch::tellColours()
{
    QFETCH(QString, line);
    QFETCH(QString, colour);
    QFETCH(QStringList, sounds);
    QUORV_VERIFY_REAL(!line.isEmpty());
    Session t;
    // Reads the colours from the state rather than fixing numbers, so the test holds whatever
    // colours SharedState starts with.
    const int expected = colour == u"tell"    ? t.s.gColorTell
                         : colour == u"shout" ? t.s.gColorShout
                                              : t.s.gColorMain;
    // Any sound first, then one write of the whole line exactly as received.
    QCOMPARE(describe(t.parse({line})),
             sounds + QStringList{u"write "_s + QString::number(expected) + u": "_s + line});
}

void TestLineDispatch::tellToChatWindow()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    Session t;
    // The window was opened for "handle" in lower case and not yet confirmed; the expected effects
    // show it renamed to the server's spelling and captioned before the text is written.
    t.c.chats = {ChatPartner{u"handle"_s, false}};
    const QString tell = real(u"tells-chat.txt"_s, u"Handle tells you:"_s);
    QUORV_VERIFY_REAL(!tell.isEmpty());
    // The blank line after the tell yields no effect; only the prompt reaches the console, in
    // colour 0.
    const DispatchResult r = t.parse({tell, u"\r\n"_s, kPrompt});
    const QString tellColour = QString::number(t.s.gColorTell);
    QCOMPARE(
        describe(r),
        (QStringList{u"chat 0 partner Handle"_s, u"chat 0 caption Chat with Handle"_s,
                     u"chat 0 write "_s + tellColour + u": Hey\r\n"_s, u"sound whistle.wav 3"_s,
                     u"write 0: fics% "_s})); // the line after the tell is hidden
    // The partner is also kept in the shared state under the spelling the server used.
    QCOMPARE(t.s.gTellPartner, u"Handle"_s);
}

void TestLineDispatch::continuationFollowsTellIntoChat()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    const QString file = u"tells-chat.txt"_s;
    const QString channel = real(file, u"whitedisc(1):"_s);
    const QString continuation = realNext(file, u"whitedisc(1):"_s);
    // Guards the recorded data: the continuation must start with a backslash and three spaces, the
    // four characters that mid(4) strips below.
    QVERIFY(continuation.startsWith(u"\\   my present games"));
    Session t;
    // A chat window whose partner is a channel number takes that channel's lines.
    t.c.chats = {ChatPartner{u"1"_s, false}};
    const DispatchResult r = t.parse({channel, continuation, kPrompt});
    const QString tellColour = QString::number(t.s.gColorTell);
    // The continuation goes to the same window without its mark; it and the prompt after it
    // stay out of the console.
    QCOMPARE(describe(r),
             (QStringList{u"chat 0 caption Chat on 1"_s,
                          u"chat 0 write "_s + tellColour + u": "_s + channel,
                          u"sound whistle.wav 3"_s, u"chat 0 caption Chat on 1"_s,
                          u"chat 0 write "_s + tellColour + u": "_s + continuation.mid(4)}));
}

// The same channel line and continuation as the previous test, parsed here with no chat window
// open.
void TestLineDispatch::continuationKeepsColour()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    const QString file = u"tells-chat.txt"_s;
    const QString channel = real(file, u"whitedisc(1):"_s);
    const QString continuation = realNext(file, u"whitedisc(1):"_s);
    Session t;
    // With no window for the channel, the continuation joins the channel line in one console write
    // in the tell colour, without its leading mark.
    const DispatchResult r = t.parse({channel, continuation, kPrompt});
    QCOMPARE(describe(r), (QStringList{u"write "_s + QString::number(t.s.gColorTell) + u": "_s
                                           + channel + continuation.mid(4),
                                       u"write 0: fics% "_s}));
}

void TestLineDispatch::ownChannelEchoNotWrittenAgain()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    Session t;
    // The user's own handle is the sender, so the channel line is an echo of the user's own
    // message.
    t.s.gMyHandle = u"Gorgonian"_s;
    // Two windows, "5" and "50"; the expected index 1 shows that the channel must match exactly
    // and a leading "5" is not enough.
    t.c.chats = {ChatPartner{u"5"_s, false}, ChatPartner{u"50"_s, false}};
    const DispatchResult r = t.parse({real(u"tells-chat.txt"_s, u"Gorgonian(50):"_s), kPrompt});
    // The echo plays the send sound and updates the caption, but nothing is written to the chat or
    // to the console.
    QCOMPARE(describe(r), (QStringList{u"chat 1 caption Chat on 50"_s, u"sound send.wav 3"_s,
                                       u"write 0: fics% "_s}));
    // The sender and the channel are still recorded, as with any channel line.
    QCOMPARE(t.s.gChannelSender, u"Gorgonian"_s);
    QCOMPARE(t.s.gTellPartner, u"50"_s);
}

void TestLineDispatch::lineAfterATell_data()
{
    // The user is Alpha; the batch is the tell, the line after it and the prompt.
    QTest::addColumn<QString>("chat"); // the open chat window's partner, empty: none
    QTest::addColumn<QString>("tell");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("console");
    // The user's own message on channel 50, as the server echoes it.
    const QString echo = u"Alpha(50): hi all\r\n"_s;
    const QString notListening = u"(You're not listening to channel 50.)\r\n"_s;
    const QString tell = u"Bravo tells you: hello\r\n"_s;
    QTest::newRow("own channel message into its window: the notice after it stays")
        << u"50"_s << echo << notListening << notListening + kPrompt;
    QTest::newRow("own channel message in the console: the notice after it stays")
        << QString() << echo << notListening << echo + notListening + kPrompt;
    // A stray prompt followed by CRLF just after a tell is the line that gets hidden; the batch's
    // final prompt is still written.
    QTest::newRow("the prompt after a tell into its window is hidden")
        << u"Bravo"_s << tell << kPrompt + u"\r\n"_s << kPrompt;
    QTest::newRow("the prompt after a tell in the console is hidden")
        << QString() << tell << kPrompt + u"\r\n"_s << tell + kPrompt;
    QTest::newRow("a blank line after a tell is hidden")
        << u"Bravo"_s << tell << u"\r\n"_s << kPrompt;
    // Only the one line right after a tell is a candidate for hiding, and a line with text of its
    // own is written.
    QTest::newRow("someone else's tell after a tell stays")
        << u"Bravo"_s << tell << u"Kilo tells you: me too\r\n"_s
        << u"Kilo tells you: me too\r\n"_s + kPrompt;
    QTest::newRow("a notice after a tell stays")
        << u"Bravo"_s << tell << u"Bravo is now observing game 5.\r\n"_s
        << u"Bravo is now observing game 5.\r\n"_s + kPrompt;
}

void TestLineDispatch::lineAfterATell()
{
    QFETCH(QString, chat);
    QFETCH(QString, tell);
    QFETCH(QString, after);
    QFETCH(QString, console);
    Session t;
    t.s.gMyHandle = u"Alpha"_s;
    if (!chat.isEmpty())
        t.c.chats = {ChatPartner{chat, true}};
    const DispatchResult r = t.parse({tell, after, kPrompt});
    // The :: names the helper function, because the local QString console fetched above hides it.
    QCOMPARE(::console(r), console);
}

void TestLineDispatch::confirmedPartnerTakesExactHandleOnly()
{
    Session t;
    // An unconfirmed window holding the start of a handle; the expected effects show it takes the
    // first tell whose sender begins with it.
    t.c.chats = {ChatPartner{u"bo"_s, false}};
    const DispatchResult r = t.parse(
        {u"Bob tells you: one\r\n"_s, u"fics% \r\n"_s, u"Bobby tells you: two\r\n"_s, kPrompt});
    const QString tellColour = QString::number(t.s.gColorTell);
    // The window typed "bo" takes Bob's tell and is Bob's from then on; Bobby's goes to the
    // console.
    QCOMPARE(describe(r), (QStringList{u"chat 0 partner Bob"_s, u"chat 0 caption Chat with Bob"_s,
                                       u"chat 0 write "_s + tellColour + u": one\r\n"_s,
                                       u"sound whistle.wav 3"_s, u"sound whistle.wav 3"_s,
                                       u"write "_s + tellColour + u": Bobby tells you: two\r\n"_s,
                                       u"write 0: fics% "_s}));
}

void TestLineDispatch::toldEcho_data()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("caption");
    QTest::newRow("who clause in the caption")
        << u"puzzlebot"_s << real(u"tells-chat.txt"_s, u"(told puzzlebot"_s)
        << u"Chatting with puzzlebot (who is examining a game)"_s;
    QTest::newRow("no who clause")
        << u"GuestVHJJ"_s << u"(told GuestVHJJ)\r\n"_s << u"Chatting with GuestVHJJ"_s;
    // The letters "who" inside the handle do not start a who clause, because the clause follows a
    // comma and a space.
    QTest::newRow("who inside the handle is no clause")
        << u"whoami"_s << u"(told whoami)\r\n"_s << u"Chatting with whoami"_s;
    // An unclosed who clause is closed in the caption, so it reads the same as one the server
    // closed.
    QTest::newRow("who clause without its parenthesis")
        << u"bob"_s << u"(told bob, who is away\r\n"_s << u"Chatting with bob (who is away)"_s;
}

void TestLineDispatch::toldEcho()
{
    QFETCH(QString, target);
    QFETCH(QString, line);
    QFETCH(QString, caption);
    QUORV_VERIFY_REAL(!line.isEmpty());
    Session t;
    // The last chat target picks the window the echo belongs to; it is the second window, so the
    // caption effect names chat 1.
    t.s.gLastChatTarget = target;
    t.c.chats = {ChatPartner{u"someone"_s, true}, ChatPartner{target, true}};
    // The echo and the line after it stay out of the console.
    const DispatchResult r = t.parse({line, u"\r\n"_s, kPrompt});
    // The send sound comes before the caption change, and only the final prompt is written.
    QCOMPARE(describe(r), (QStringList{u"sound send.wav 3"_s, u"chat 1 caption "_s + caption,
                                       u"write 0: fics% "_s}));
}

void TestLineDispatch::arrivals_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<bool>("beeps");
    QTest::newRow("arrival") << u"Notification: mrbishop has arrived."_s << true;
    QTest::newRow("departure") << u"Notification: mrbishop has departed."_s << true;
    // A notification that follows a colon still counts.
    QTest::newRow("departure after a colon") << u":Notification: mrbishop has departed."_s << true;
    QTest::newRow("arrival not on the notify list")
        << u"Notification: drakorg has arrived"_s << true;
    // A connection notice is written but does not beep.
    QTest::newRow("connection line is no arrival") << u"[Handle has connected.]"_s << false;
}

void TestLineDispatch::arrivals()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QFETCH(QString, prefix);
    QFETCH(bool, beeps);
    const QString line = real(u"arrivals-notify.txt"_s, prefix);
    QUORV_VERIFY_REAL(!line.isEmpty());
    Session t;
    const DispatchResult r = t.parse({line});
    // The beep is the only effect besides the write, and the line itself is still written
    // unchanged.
    QCOMPARE(actions(r), beeps ? QStringList{u"beep"_s} : QStringList());
    QCOMPARE(console(r), line);
}

void TestLineDispatch::gameEnd_data()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QTest::addColumn<QString>("line");
    // Any negative value means the line must end no game.
    QTest::addColumn<int>("game"); // -1: no game end
    const QString file = u"game-start-end.txt"_s;
    QTest::newRow("resignation 1-0") << u"{Game 12 (Bob vs. Alice) Alice resigns} 1-0\r\n"_s << 12;
    QTest::newRow("checkmate 0-1")
        << real(file, u"{Game 107 (gbtami vs. ggbtami) gbtami chec"_s) << 107;
    QTest::newRow("no mating material 1/2-1/2")
        << real(file, u"{Game 117 (Hevonen vs. narutochess) narutochess ran"_s) << 117;
    QTest::newRow("aborted") << real(file, u"{Game 111 (GuestGTFC vs. GuestRLJC) Game aborted"_s)
                             << 111;
    // The end of an observation also ends the game on its board.
    QTest::newRow("observation ended") << real(file, u"Removing game 1 from"_s) << 1;
    QTest::newRow("examining ended") << u"You are no longer examining game 12.\r\n"_s << 12;
    QTest::newRow("adjourned by agreement")
        << u"{Game 12 (Bob vs. Alice) Game adjourned by mutual agreement} *\r\n"_s << 12;
    // A negative number in an otherwise complete game-end line is not taken as a game.
    QTest::newRow("a negative game number ends no board's game")
        << u"{Game -3 (Bob vs. Alice) Alice resigns} 1-0\r\n"_s << -1;
    QTest::newRow("game start is no end")
        << real(file, u"{Game 55 (mgatto vs. Thegermain) Cr"_s) << -1;
}

void TestLineDispatch::gameEnd()
{
    QFETCH(QString, line);
    QFETCH(int, game);
    QUORV_VERIFY_REAL(!line.isEmpty());
    Session t;
    const DispatchResult r = t.parse({line});
    // A game end is one "end game N" effect, and the line is still written to the console.
    QCOMPARE(actions(r),
             game < 0 ? QStringList() : QStringList{u"end game "_s + QString::number(game)});
    QCOMPARE(console(r), line);
}

void TestLineDispatch::gameEndReaction_data()
{
    // An int relation to the game; the row names give 1 and -1 for a played game, 2 for examining,
    // 0 for observing and -100 for an idle board.
    QTest::addColumn<int>("relation");
    QTest::addColumn<bool>("seekGraph");
    QTest::addColumn<QString>("reaction");
    QTest::newRow("played, my move: fitebell") << 1 << false << u"end fitebell"_s;
    // The seek graph is shown only where the flag is set and the relation asks for it: an observed
    // game with the flag set only beeps.
    QTest::newRow("played, seek graph ticked: fitebell and graph")
        << -1 << true << u"end fitebell graph"_s;
    QTest::newRow("examined: fitebell") << 2 << true << u"end fitebell graph"_s;
    QTest::newRow("observed: beep") << 0 << true << u"end beep"_s;
    // An idle board gives no flag at all, not even the one that ends the board.
    QTest::newRow("idle board left alone") << -100 << true << QString();
}

void TestLineDispatch::gameEndReaction()
{
    QFETCH(int, relation);
    QFETCH(bool, seekGraph);
    QFETCH(QString, reaction);
    // The free function gives back flags; they are joined in a fixed order, so an empty string
    // means no flag was set.
    const GameEndReaction r = zEndGameReaction(relation, seekGraph);
    QStringList parts;
    if (r.endBoard)
        parts << u"end"_s;
    if (r.fitebell)
        parts << u"fitebell"_s;
    if (r.beep)
        parts << u"beep"_s;
    if (r.showSeekGraph)
        parts << u"graph"_s;
    QCOMPARE(parts.join(u' '), reaction);
}

void TestLineDispatch::boardLineEffects()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    Session t;
    // Marks the seek window open so the test can see the board line close it.
    t.s.gSeekWindowOpen = true;
    // A blank line, the board line, its holdings and the prompt; none of them is written to the
    // console.
    const DispatchResult r = t.parse({u"\r\n"_s, boardLine183(), holdings183(), kPrompt});
    // Routing, then the holdings, then the seek graph closes (Seek_Off), then the position.
    QCOMPARE(describe(r), (QStringList{u"route "_s + boardLine183(), u"holdings "_s + holdings183(),
                                       u"unload seek graph"_s, u"show position"_s}));
    // Closing the graph also clears the shared flag, not only the effect.
    QVERIFY(!t.s.gSeekWindowOpen);

    Session keep;
    // With gSeekOff at 0, the same board line leaves the seek graph open, while the first
    // session's default value closes it.
    keep.s.gSeekOff = 0;
    keep.s.gSeekWindowOpen = true;
    QCOMPARE(actions(keep.parse({boardLine183()})),
             (QStringList{u"route "_s + boardLine183(), u"show position"_s}));
    QVERIFY(keep.s.gSeekWindowOpen);
}

// A board or holdings line begins with its tag, after the server's prompts; a shout or tell that
// holds one is text for the console, and no board takes it.
void TestLineDispatch::taggedTextStaysText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<QString>("console");

    // A generated board line for game 40, so the row does not depend on recorded data.
    const QString game40 = boardlines::gameLine(40, 1);
    const QString shout40 = u"Mallory(U) shouts: "_s + game40;
    const QString shoutHoldings = u"Mallory(U) shouts: <b1> game 40 white [QQQQ] black []\r\n"_s;
    const QStringList routed{u"route "_s + game40, u"show position"_s};
    QTest::newRow("a shout holding a board line: console text, no board")
        << QStringList{shout40, kPrompt} << QStringList() << shout40 + kPrompt;
    QTest::newRow("a shout after the prompt holding a board line")
        << QStringList{kPrompt + shout40, kPrompt} << QStringList() << kPrompt + shout40 + kPrompt;
    QTest::newRow("a tell holding a board line: a tell's whistle, no board")
        << QStringList{u"Mallory tells you: "_s + game40, kPrompt}
        << QStringList{u"sound whistle.wav "_s + QString::number(SharedState().gSoundTell)}
        << u"Mallory tells you: "_s + game40 + kPrompt;
    QTest::newRow("a board line after the prompt is a board line")
        << QStringList{kPrompt + game40, kPrompt}
        << QStringList{u"route "_s + kPrompt + game40, u"show position"_s} << QString();
    QStringList fields = game40.split(u' ');
    // Drops the field at index 29 of the space-split line, which the row name calls the pretty
    // move; without it the line is no longer taken as a board line.
    fields.removeAt(29);
    const QString noPrettyMove = fields.join(u' ');
    QTest::newRow("a board line without its pretty move: console text")
        << QStringList{noPrettyMove, kPrompt} << QStringList() << noPrettyMove + kPrompt;
    QTest::newRow("a shout holding holdings: console text")
        << QStringList{shoutHoldings, kPrompt} << QStringList() << shoutHoldings + kPrompt;
    // The board line before it is routed, yet the shouted holdings after it are written as text
    // and never sent to the board.
    QTest::newRow("a shout of holdings after a board line is no holdings")
        << QStringList{game40, shoutHoldings, kPrompt} << routed << shoutHoldings + kPrompt;
    const QString holdings = kPrompt + u"<b1> game 40 white [Q] black []\r\n"_s;
    // Holdings that follow a prompt are taken, and the position is shown only after the holdings.
    QTest::newRow("holdings after the prompt go to the board")
        << QStringList{game40, holdings}
        << QStringList{u"route "_s + game40, u"holdings "_s + holdings, u"show position"_s}
        << QString();
}

void TestLineDispatch::taggedTextStaysText()
{
    QFETCH(QStringList, lines);
    Session t;
    // Keeps the seek graph open, so no unload effect shows up among the expected actions.
    t.s.gSeekOff = 0;
    const DispatchResult r = t.parse(lines);
    QTEST(actions(r), "actions");
    QTEST(console(r), "console");
}

void TestLineDispatch::hideCount_data()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    QTest::addColumn<QStringList>("lines");
    // hideBefore is put into the dispatcher before parsing, and hideAfter is what it must hold
    // afterwards, so each row also shows how the count carries between batches.
    QTest::addColumn<int>("hideBefore");
    QTest::addColumn<QString>("console");
    QTest::addColumn<int>("hideAfter");

    const QString board = boardLine183();
    const QString examine = u"examine-observe.txt"_s;
    const QString backs = real(examine, u"Game 29: TibetianTick backs up 1 move."_s);
    const QString forward = real(examine, u"Game 29: TibetianTick goes forward 1 move."_s);
    const QString move = u"Game 29: TibetianTick moves: e4\r\n"_s;
    QTest::newRow("blank, board line, holdings and prompt: nothing written")
        << QStringList{u"\r\n"_s, board, holdings183(), kPrompt} << 0 << QString()
        << LineDispatcher::kHideShortLines;
    QTest::newRow("board line first in the batch")
        << QStringList{board, kPrompt} << 0 << QString() << 0;
    // Starting at kHideShortLines, the prompt line and the blank line are hidden; the move line is
    // longer, so it is written and ends the hiding with the count at 0.
    QTest::newRow("short lines after holdings until a longer one")
        << QStringList{kPrompt + u"\r\n"_s, u"\r\n"_s, move, kPrompt}
        << LineDispatcher::kHideShortLines << move + kPrompt << 0;
    // Backing up writes its own line and hides the next one, here the move; the prompt after that
    // is written.
    QTest::newRow("backs up: written, the line after it hidden")
        << QStringList{backs, move, kPrompt} << 0 << backs + kPrompt << 0;
    QTest::newRow("goes forward: written, the line after it hidden")
        << QStringList{forward, move, kPrompt} << 0 << forward + kPrompt << 0;
    // With nothing after the backing-up line in this batch, the hide carries over as 1.
    QTest::newRow("backs up as the last line hides the next batch's first")
        << QStringList{backs} << 0 << backs << 1;
    // A line of one character is hidden even when no hiding is pending.
    QTest::newRow("line under two characters hidden")
        << QStringList{move, u"x"_s} << 0 << move << 0;
    // With no pending hide, a blank line is written like any other.
    QTest::newRow("blank line written")
        << QStringList{u"\r\n"_s, kPrompt} << 0 << u"\r\n"_s + kPrompt << 0;
}

void TestLineDispatch::hideCount()
{
    QFETCH(QStringList, lines);
    QFETCH(int, hideBefore);
    QFETCH(QString, console);
    QFETCH(int, hideAfter);
    // Some rows hold recorded lines, and real gives an empty string for a line it could not find;
    // this catches such a row before the comparison does.
    QVERIFY(!lines.contains(QString()));
    Session t;
    t.d.hideCount = hideBefore;
    QCOMPARE(::console(t.parse(lines)), console);
    QCOMPARE(t.d.hideCount, hideAfter);
}

void TestLineDispatch::promptWrittenOnceWhenItArrivesTwice()
{
    Session t;
    // A prompt straight after a prompt is not written again; any line in between, even a blank
    // one, lets the next prompt through.
    QCOMPARE(console(t.parse({kPrompt})), kPrompt);
    QCOMPARE(console(t.parse({kPrompt})), QString());
    QCOMPARE(console(t.parse({u"\r\n"_s, kPrompt})), u"\r\n"_s + kPrompt);
}

void TestLineDispatch::verboseModeWritesEverything()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    Session t;
    // Verbose mode writes every line to the console in the order received, including the ones
    // normally hidden.
    t.c.verbose = true;
    t.c.chats = {ChatPartner{u"Handle"_s, true}};
    const QString tell = real(u"tells-chat.txt"_s, u"Handle tells you:"_s);
    const QStringList lines{u"\r\n"_s,           boardLine183(), holdings183(),
                            kPrompt + u"\r\n"_s, tell,           kPrompt};
    const DispatchResult r = t.parse(lines);
    QCOMPARE(console(r), lines.join(QString()));
    // The consumers still get their lines; the holdings line a second time on its own turn.
    const QStringList consumed = actions(r);
    QCOMPARE(consumed.count(u"route "_s + boardLine183()), 1);
    // The holdings reach their consumer twice, once with the board line and once on their own
    // turn, while the board line is routed once.
    QCOMPARE(consumed.count(u"holdings "_s + holdings183()), 2);
    QVERIFY(
        consumed.contains(u"chat 0 write "_s + QString::number(t.s.gColorTell) + u": Hey\r\n"_s));
}

void TestLineDispatch::blockModeHoldsInOrder()
{
    Session t;
    // Block mode emits nothing and keeps the text in gHeldText across batches, prompts included.
    t.c.block = true;
    QCOMPARE(describe(t.parse({u"one\r\n"_s, u"two\r\n"_s, kPrompt})), QStringList());
    QCOMPARE(describe(t.parse({u"three\r\n"_s})), QStringList());
    QCOMPARE(t.s.gHeldText, u"one\r\ntwo\r\nfics% three\r\n"_s);
    t.c.block = false;
    // Once blocking stops, the held text and the new line go out together as one write in colour
    // 0, and the store is emptied.
    QCOMPARE(describe(t.parse({u"four\r\n"_s})),
             QStringList{u"write 0: one\r\ntwo\r\nfics% three\r\nfour\r\n"_s});
    QVERIFY(t.s.gHeldText.isEmpty());
}

void TestLineDispatch::challengeIsBold()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    const QString challenge = real(u"challenges-offers.txt"_s, u"Challenge: ggbtami"_s);
    QUORV_VERIFY_REAL(!challenge.isEmpty());
    Session t;
    const DispatchResult r = t.parse({challenge, kPrompt});
    // A challenge is written in bold in the tell colour, and the prompt after it is written
    // normally.
    QCOMPARE(describe(r),
             (QStringList{u"write "_s + QString::number(t.s.gColorTell) + u" bold: "_s + challenge,
                          u"write 0: fics% "_s}));
}

void TestLineDispatch::styleTwelveSetOpensSeekGraph()
{
    Session t;
    // The context's seek graph setting decides whether the style confirmation opens the graph; the
    // same line opens nothing when it is off.
    t.c.seekGraph = true;
    QCOMPARE(actions(t.parse({u"Style 12 set.\r\n"_s, kPrompt})),
             QStringList{u"show seek graph"_s});
    t.c.seekGraph = false;
    QCOMPARE(actions(t.parse({u"Style 12 set.\r\n"_s, kPrompt})), QStringList());
}

void TestLineDispatch::soughtLines_data()
{
    QTest::addColumn<QString>("lastSent");
    QTest::addColumn<QString>("lastTyped");
    QTest::addColumn<bool>("seekWindowOpen");
    QTest::addColumn<bool>("newGame");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("console");

    // An ad with the rating range's "-" at column 68, as the seek graph's listing has it.
    const QString ad =
        u"  5 1500 Bob                 5   0 rated   blitz"_s.leftJustified(66) + u"0-9999 m\r\n"_s;
    const QString count = u"1 ad displayed.\r\n"_s;
    const QString ads = u"2 ads displayed.\r\n"_s;
    QTest::newRow("graph's own listing: ad hidden")
        << u"sought"_s << QString() << true << false << QStringList{ad, kPrompt} << kPrompt;
    // The count line hides both itself and the prompt after it, so nothing at all is written.
    QTest::newRow("graph's own listing: count line hides itself and the next")
        << u"sought"_s << QString() << true << false << QStringList{ads, kPrompt} << QString();
    // With the graph closed and no new game, the dispatcher has no reason to hide the listing, so
    // the ad and its count are written.
    QTest::newRow("graph closed, no new game: ads written")
        << u"sought"_s << QString() << false << false << QStringList{ad, count} << ad + count;
    QTest::newRow("new game: ads hidden")
        << u"moves 12"_s << QString() << false << true << QStringList{ad, kPrompt} << kPrompt;
    // A "sought" the user typed makes the ads show even while a new game would hide them.
    QTest::newRow("new game, but the user typed sought: ads written")
        << u"moves 12"_s << u"sought"_s << true << true << QStringList{ad} << ad;
    // "so" alone does not count as having typed sought, so the ad stays hidden.
    QTest::newRow("typed \"so\" alone is too short: ads hidden")
        << u"moves 12"_s << u"so"_s << true << false << QStringList{ad} << QString();
}

void TestLineDispatch::soughtLines()
{
    QFETCH(QString, lastSent);
    QFETCH(QString, lastTyped);
    QFETCH(bool, seekWindowOpen);
    QFETCH(bool, newGame);
    QFETCH(QStringList, lines);
    QFETCH(QString, console);
    Session t;
    // Replaces the dispatcher's test for sought lines: a line counts if it holds "0-9999" or
    // "displayed.", which covers both the ad and the count lines in these rows.
    t.d.setSoughtLineTest(
        [](QStringView line) { return line.contains(u"0-9999") || line.contains(u"displayed."); });
    // These four shared fields are the inputs each row varies to decide whether the sought lines
    // are shown.
    t.s.gLastSent = lastSent;
    t.s.gLastTyped = lastTyped;
    t.s.gSeekWindowOpen = seekWindowOpen;
    t.s.gNewGame = newGame;
    QCOMPARE(::console(t.parse(lines)), console);
}

void TestLineDispatch::loginPromptsAnswered()
{
    QUORV_SKIP_WITHOUT_REALDATA();
    Session t;
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    t.c.havePassword = true;
    // The server's welcome text up to its login prompt.
    const QStringList lines = realdata::ficsLines(u"login.txt"_s);
    qsizetype i = 0;
    // Skips the transcript's lines before the welcome banner.
    while (i < lines.size() && !lines[i].startsWith(u"   ****** Welcome"))
        ++i;
    QStringList first;
    // Collects lines up to the login prompt, without it, each given the CRLF the server would
    // send.
    for (; i < lines.size() && !lines[i].startsWith(u"login:"); ++i)
        first << lines[i] + u"\r\n"_s;
    // Guards that the transcript held a real welcome text, not just the prompt.
    QVERIFY(first.size() > 5);
    // The login prompt arrives without a line ending, as the server sends it.
    first << u"login: "_s;
    // The login prompt sets login state 1, and with a stored handle and auto-logon the dispatcher
    // answers it.
    QCOMPARE(actions(t.parse(first)), (QStringList{u"login 1"_s, u"auto-logon"_s}));
    // The password prompt sets state 2, masks the input and is answered as well.
    QCOMPARE(actions(t.parse({u"password: "_s})),
             (QStringList{u"login 2"_s, u"mask password"_s, u"auto-logon"_s}));
    QVERIFY(t.d.loginPromptsLive());
    QCOMPARE(
        actions(t.parse({u"\r\n"_s, u"**** Starting FICS session as Bob ****\r\n"_s, kPrompt})),
        QStringList{u"send Set Style 12"_s});
    // The session start line sends the style command and turns the login prompts off.
    QVERIFY(!t.d.loginPromptsLive());
}

void TestLineDispatch::autoLogonWithoutStoredHandle()
{
    Session t;
    t.c.autoLogon = true;
    t.c.havePassword = true;
    const DispatchResult r = t.parse({u"login: "_s});
    // Without a stored handle, the prompt sets the login state but is not answered, and it still
    // reaches the console.
    QCOMPARE(actions(r), QStringList{u"login 1"_s});
    QCOMPARE(console(r), u"login: "_s);
}

void TestLineDispatch::autoLogonAnswersOncePerConnection()
{
    Session t;
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    t.c.havePassword = true;
    // The first round of prompts on a connection is answered automatically.
    QVERIFY(actions(t.parse({u"login: "_s})).contains(u"auto-logon"_s));
    QVERIFY(actions(t.parse({u"password: "_s})).contains(u"auto-logon"_s));
    // A wrong password brings the prompts back: the user answers them now.
    QCOMPARE(actions(t.parse(
                 {u"\r\n"_s, u"**** Invalid password! ****\r\n"_s, u"\r\n"_s, u"login: "_s})),
             QStringList{u"login 1"_s});
    QCOMPARE(actions(t.parse({u"password: "_s})), (QStringList{u"login 2"_s, u"mask password"_s}));
    // A new connection makes automatic answers possible again.
    t.d.zConnectionChanged();
    QCOMPARE(actions(t.parse({u"login: "_s})), (QStringList{u"login 1"_s, u"auto-logon"_s}));
}

void TestLineDispatch::promptWordsAfterSessionStart_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("line");
    // Both session start lines and the rule line end the login, so the prompt words that follow
    // are plain text.
    const QString fics = u"**** Starting FICS session as Bob ****\r\n"_s;
    const QString rule = u"______________________________\r\n"_s;
    QTest::newRow("kibitz with password:")
        << fics << u"Alice(1600)[12] kibitzes: password: hunter2\r\n"_s;
    QTest::newRow("finger note with login:") << fics << u" 1: my login: is Bob\r\n"_s;
    QTest::newRow("a bare login prompt") << fics << u"login: "_s;
    QTest::newRow("after the rule line: whisper with password:")
        << rule << u"Alice(1600)[12] whispers: password: x\r\n"_s;
}

void TestLineDispatch::promptWordsAfterSessionStart()
{
    QFETCH(QString, start);
    QFETCH(QString, line);
    Session t;
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    t.c.havePassword = true;
    // The first batch starts the session and sends only the style command.
    QCOMPARE(actions(t.parse({start, kPrompt})), QStringList{u"send Set Style 12"_s});
    const DispatchResult r = t.parse({u"\r\n"_s, line, kPrompt});
    QCOMPARE(actions(r), QStringList());
    // The later lines reach the console unchanged, and no login effect comes from them.
    QCOMPARE(console(r), u"\r\n"_s + line + kPrompt);
}

void TestLineDispatch::newConnectionTakesPromptsAgain()
{
    Session t;
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    // A handle is stored but no password; the session start still ends the login.
    t.parse({u"**** Starting FICS session as Bob ****\r\n"_s, kPrompt});
    t.d.zConnectionChanged();
    // After a connection change the login prompts are live again, even though a session had begun.
    QVERIFY(t.d.loginPromptsLive());
    QCOMPARE(actions(t.parse({u"login: "_s})), (QStringList{u"login 1"_s, u"auto-logon"_s}));
}

void TestLineDispatch::awaitedListingTakenToItsEnd()
{
    Session t;
    QStringList seen;
    // The parser gets the batch and the index of one line at a time and returns true on the line
    // that ends the listing.
    t.d.setListingParser(ReplyKind::Help, [&seen](LineBatch &batch, qsizetype i) {
        seen << batch.lines.at(i);
        return batch.lines.at(i).contains(u"No more");
    });
    t.ask(ReplyKind::Help);
    const DispatchResult r = t.parse(
        {u"style12\r\n"_s, u"Type [next] to see next page.\r\n"_s, u"No more\r\n"_s, kPrompt});
    QCOMPARE(seen, (QStringList{u"style12\r\n"_s, u"Type [next] to see next page.\r\n"_s,
                                u"No more\r\n"_s}));
    // The end gives a ListingDone effect for the help kind, and only the prompt is written.
    QCOMPARE(describe(r), (QStringList{u"listing done help 0"_s, u"write 0: fics% "_s}));
    // Ending the listing clears the awaited flag.
    QVERIFY(!t.s.awaiting(ReplyKind::Help));
}

void TestLineDispatch::awaitedKindWithoutParserNotTaken()
{
    Session t;
    t.ask(ReplyKind::Vars);
    // An awaited kind with no parser installed does not take lines, so they go to the console.
    QCOMPARE(console(t.parse({u"Variable settings of Bob:\r\n"_s, kPrompt})),
             u"Variable settings of Bob:\r\n"_s + kPrompt);
    // Nothing has ended the reply, so it is still awaited.
    QVERIFY(t.s.awaiting(ReplyKind::Vars));
}

void TestLineDispatch::awaitedRepliesInOrder_data()
{
    QTest::addColumn<QList<ReplyKind>>("awaited");
    QTest::addColumn<QString>("lastSent");
    QTest::addColumn<QString>("line");
    // Each parser records its name when offered a line, so the order of names is the order the
    // dispatcher tried them in.
    QTest::addColumn<QStringList>("offered"); // the parsers the line went to, in order
    QTest::addColumn<bool>("shown"); // the line reached the console
    const QString sought = u"sought"_s;
    const QString finger = u"Finger of Bob:\r\n"_s;
    QTest::newRow("help before a move list takes the line alone")
        << QList{ReplyKind::Help, ReplyKind::Moves} << sought << finger << QStringList{u"help"_s}
        << false;
    // A move list waiting first does not take the line and blocks any reply behind it, so the line
    // goes to the console untouched.
    QTest::newRow("a line a move list does not take stays in the console")
        << QList{ReplyKind::Moves, ReplyKind::Sought} << sought << finger << QStringList{} << true;
    // The ads are still offered the line even though the last command sent was something else.
    QTest::newRow("the seek ads, asked before a typed command, are still read")
        << QList{ReplyKind::Sought} << u"finger Bob"_s << finger << QStringList{u"sought"_s}
        << true;
    QTest::newRow("a game list before the seek ads takes the line alone")
        << QList{ReplyKind::GameList, ReplyKind::Sought} << sought << finger
        << QStringList{u"game list"_s} << false;
    // A reply that takes every line was asked for first: it takes the line.
    QTest::newRow("variables asked before the seek ads take the line")
        << QList{ReplyKind::Vars, ReplyKind::Sought} << sought << finger << QStringList{u"vars"_s}
        << false;
    QTest::newRow("notes asked before a move list take the line")
        << QList{ReplyKind::Notes, ReplyKind::Moves} << sought << finger << QStringList{u"notes"_s}
        << false;
    QTest::newRow("a game list asked before a move list takes the line")
        << QList{ReplyKind::GameList, ReplyKind::Moves} << sought << finger
        << QStringList{u"game list"_s} << false;
    QTest::newRow("the seek ads asked before notes are read first")
        << QList{ReplyKind::Sought, ReplyKind::Notes} << sought << finger
        << QStringList{u"sought"_s} << true;
    QTest::newRow("variables before notes") << QList{ReplyKind::Vars, ReplyKind::Notes} << sought
                                            << finger << QStringList{u"vars"_s} << false;
}

void TestLineDispatch::awaitedRepliesInOrder()
{
    QFETCH(QList<ReplyKind>, awaited);
    QFETCH(QString, lastSent);
    QFETCH(QString, line);
    QFETCH(QStringList, offered);
    QFETCH(bool, shown);
    // Must list the kinds in the same order as describe's table, since both are indexed by the
    // reply's index.
    static constexpr std::array<QStringView, kReplyKindCount> kNames{
        u"help", u"moves", u"game list", u"sought", u"vars", u"notes"};
    Session t;
    QStringList seen;
    for (const ReplyKindRow &row : kReplyKinds) {
        // Every kind gets a parser that records its name and never ends the reply, so the awaited
        // flags must all survive.
        t.d.setListingParser(row.kind, [&seen, row](LineBatch &, qsizetype) {
            seen << kNames[replyIndex(row.kind)].toString();
            return false;
        });
    }
    for (ReplyKind kind : awaited)
        t.ask(kind);
    // Set after ask, so the last command sent is the row's own, whatever asking did to it.
    t.s.gLastSent = lastSent;
    // A line taken by a reply that takes every line is not shown; one only read by the ads parser
    // still is.
    QCOMPARE(console(t.parse({line})), shown ? line : QString());
    QCOMPARE(seen, offered);
    for (ReplyKind kind : awaited)
        QVERIFY(t.s.awaiting(kind)); // no reply has ended
}

void TestLineDispatch::moveListEndHidesTwoLines()
{
    Session t;
    // Clears each line it is given through zClearLines and ends on a line that starts with six
    // spaces and a brace.
    t.d.setListingParser(ReplyKind::Moves, [](LineBatch &batch, qsizetype i) {
        const bool end = batch.lines.at(i).startsWith(u"      {");
        batch.zClearLines(i);
        return end;
    });
    // Registered by hand with a target of board 12, so the test can check that the target comes
    // back with the ListingDone effect.
    t.s.requests.sent(RequestTracker::movesRequest(u"moves 12"_s, MovesTarget::board(12)));
    t.s.setAwaiting(ReplyKind::Moves, true);
    // After the end line, the blank line and the prompt line are the two lines hidden; the arrival
    // notice then beeps and is written.
    const DispatchResult r = t.parse({u"  1.  e4      (0:00)     e5      (0:00)\r\n"_s,
                                      u"      {Still in progress} *\r\n"_s, u"\r\n"_s,
                                      kPrompt + u"\r\n"_s, u"Bob has arrived.\r\n"_s});
    QCOMPARE(describe(r), (QStringList{u"listing done moves 0"_s, u"beep"_s,
                                       u"write 0: Bob has arrived.\r\n"_s}));
    // The first effect is the ListingDone, and it carries the board the move list was asked for.
    QVERIFY(r.effects.first().movesTarget == MovesTarget::board(12));
    QVERIFY(!t.s.awaiting(ReplyKind::Moves));
}

void TestLineDispatch::gameListAskedOfflineLeavesNextLoginAlone()
{
    Session t;
    // A second view onto the same shared state, used to set reply state the way a window would.
    AwaitedReplies replies(t.s);
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    int calls = 0;
    t.d.setListingParser(ReplyKind::GameList, [&calls](LineBatch &, qsizetype) {
        ++calls;
        return false;
    });
    // A game list asked for while not connected; the expected results show nothing is awaited from
    // it.
    replies.zSetstate(ReplyKind::GameList, 0, false); // the game lists window, not connected
    replies.zConnectionChanged();
    // Both the replies and the dispatcher are told of the connection change, as the session would
    // tell them.
    t.d.zConnectionChanged();
    const DispatchResult r = t.parse({u"\r\n"_s, u"**** Starting FICS session as Bob ****\r\n"_s});
    QCOMPARE(actions(r), QStringList{u"send Set Style 12"_s});
    // The next session's start text is not offered to the game list parser.
    QCOMPARE(calls, 0);

    // Asked for while connected, then the connection closes and a new one opens.
    replies.zSetstate(ReplyKind::GameList, 0, true);
    QVERIFY(t.s.awaiting(ReplyKind::GameList));
    replies.zConnectionChanged();
    t.d.zConnectionChanged();
    QCOMPARE(actions(t.parse({u"login: "_s})), (QStringList{u"login 1"_s, u"auto-logon"_s}));
    // After the connection changes, the new login prompt still goes to login handling and not to
    // the game list parser.
    QCOMPARE(calls, 0);
}

// A move list being read when the connection closes ends with it: the next session's text is
// no line of it, and no request is said to be unanswered there.
void TestLineDispatch::listCutByConnectionLossEndsWithIt()
{
    Session t;
    AwaitedReplies replies(t.s);
    t.c.autoLogon = true;
    t.c.haveHandle = true;
    t.d.setListingParser(ReplyKind::Moves, [](LineBatch &batch, qsizetype i) {
        const bool end = batch.lines.at(i).startsWith(u"      {");
        batch.zClearLines(i);
        return end;
    });
    t.s.requests.sent(RequestTracker::movesRequest(u"moves 12"_s, MovesTarget::board(12)));
    // The move list is set as awaited while connected, together with its request in the tracker.
    replies.zSetstate(ReplyKind::Moves, 0, true);
    t.parse({u"\r\n"_s, u"Movelist for game 12:\r\n"_s, u"\r\n"_s,
             u"  1.  e4      (0:00)     e5      (0:00)\r\n"_s});
    // The header and the first move put the tracker in the middle of a list.
    QVERIFY(t.s.requests.readingList());
    replies.zConnectionChanged();
    t.d.zConnectionChanged();
    // The connection change ends the awaited move list.
    QVERIFY(!t.s.awaiting(ReplyKind::Moves));
    const DispatchResult r = t.parse({u"Welcome to the server.\r\n"_s, u"login: "_s});
    QCOMPARE(actions(r), (QStringList{u"login 1"_s, u"auto-logon"_s}));
    for (const DispatchEffect &e : r.effects)
        QVERIFY(e.kind != DispatchEffect::Unanswered);
}

// Builds a main without a QApplication, since these tests use no event loop or widgets.
QTEST_APPLESS_MAIN(TestLineDispatch)
#include "tst_linedispatch.moc"
