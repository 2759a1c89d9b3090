#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include "session/logic/replykind.h"
#include "session/logic/sharedstate.h"
#include "session/logic/tells.h"

// The lines of one parse as the dispatcher and the listing parsers see them. Every line keeps
// its "\r\n" except an unterminated last piece. Hiding a line empties it, except in Verbose
// Mode, where every line stays for the console.
struct LineBatch
{
    QStringList lines;
    bool verbose = false;

    qsizetype count() const { return lines.size(); }
    // Hides line x; an index outside the batch is ignored.
    void zClearLines(qsizetype x)
    {
        if (!verbose && x >= 0 && x < lines.size())
            lines[x].clear();
    }
};

// One thing the main window does for a parse. Effects come in the order the window must apply
// them; consecutive console writes of one colour and weight are already joined into one.
struct DispatchEffect
{
    enum Kind : quint8
    {
        Write, // text into the console at its end, colour `number` (blue-green-red), bold `bold`
        PlaySound, // zPlaySound(text, number)
        Beep,
        SendMsg, // zSendMsg(text)
        RouteStyle12, // zRouteStyle12(text, true): parse into gStyle12, hand to a board (zGS)
        Holdings, // the board of gStyle12.GameNumber: zSetBughouse(text)
        UnloadSeekGraph, // unload the seek graph window (gSeekWindowOpen is already false)
        // The board of gStyle12.GameNumber, when one shows it: zSetPosition(false); when the
        // line opened a new game (gNewGame): zExitMove, gMovesTarget := the board of the game,
        // zGetMoves with the board's relation and game number, then
        // AwaitedReplies::zNewGameMoves(sent), and the board is shown and given the focus.
        // Nothing when the board line before was dropped (no board could take it).
        ShowPosition,
        ShowSeekGraph,
        // The awaited listing of kind `number` (a ReplyKind) has ended: its window's display
        // operation.
        // Game list: number2 is gGameListKind (0 history, 1 journal, else stored). Moves:
        // `moves` is the list read and `movesTarget` where it goes (modChess::zMovesArrived);
        // without `moves` the server refused the request in the words of `text`
        // (modChess::zMovesRefused).
        ListingDone,
        // A request of reply kind `number` that went out as `text` got no reply: a later
        // request's reply came first, or a list was cut short. movesTarget: where its move list
        // was to go.
        Unanswered,
        // Game `number` ended (text: the server's line): zFindBoardOrIdle, then what
        // zEndGameReaction says.
        EndGame,
        SetLogin, // login := number (1 after "login:", 2 after "password:")
        MaskPassword, // txtSend's password character := "*"
        AutoLogon, // focus to txtSend and its Up key, queued to run after the parse
        ChatPartner, // chat window `number`: xBuddy := text, now a confirmed handle
        ChatCaption, // chat window `number`: caption := text
        ChatWrite, // chat window `number`: text into its log, colour number2
    };
    Kind kind = Write;
    int number = 0;
    int number2 = 0;
    bool bold = false;
    QString text;
    std::shared_ptr<const MoveListRec> moves; // a move list read to its end
    MovesTarget movesTarget; // where the move list of a ListingDone goes

    bool operator==(const DispatchEffect &) const = default;
};

// What the main window tells the dispatcher about itself for one parse.
struct DispatchContext
{
    bool verbose = false; // Verbose Mode ticked
    bool block = false; // Block Mode ticked
    bool autoLogon = false; // Auto-Logon ticked
    bool seekGraph = false; // Seek Graph ticked
    bool haveHandle = false; // a handle is stored
    bool havePassword = false; // a password is stored
    QList<ChatPartner> chats; // the open chat windows in load order
};

struct DispatchResult
{
    QList<DispatchEffect> effects;
    bool cursorFlagCleared = false; // an ordinary line came: cursorFlag := false
};

// The game number of a game-end line: the number after the first "ame" ("Game 12", "game 12").
int zEndGameNumber(QStringView line);

// What ending a game does to the board found for it, by that board's relation.
struct GameEndReaction
{
    bool endBoard = false; // zEndParms: the board becomes idle
    bool fitebell = false; // zPlaySound("fitebell.wav", gSoundMove)
    bool beep = false;
    bool showSeekGraph = false;
};
GameEndReaction zEndGameReaction(int relation, bool seekGraphTicked);

// The heart of the input road: works through one batch of server lines in two passes.
//
// Pass 1 hands lines to what takes them away from the console: board lines and holdings, the
// one awaited listing, and tells or channel messages for open chat windows. Pass 2 colours and
// classifies what is left, reacts to the lines the client acts on (login prompts, session start,
// game ends, arrivals, challenges) and writes the rest, unless the hidden-line counter or the
// prompt collapse keeps it out.
//
// The main window calls zDataParse for every batch and applies the effects in order; console
// writes can go into one edit block. Shared state (gTellPartner, the awaited flags,
// gHeldText...) is changed here directly.
class LineDispatcher
{
public:
    // Reads line i of the batch (and may hide lines of it); true when the listing has ended.
    using ListingParser = std::function<bool(LineBatch &batch, qsizetype i)>;
    // True for a seek ad or the ads count line of a "sought" listing.
    using SoughtLineTest = std::function<bool(QStringView line)>;

    explicit LineDispatcher(SharedState &state);

    // The listing parser of a reply kind (ListingParsers::install registers them all). An
    // awaited kind without one is passed over: its lines go on to the rest of the dispatch.
    void setListingParser(ReplyKind kind, ListingParser parser);
    void setSoughtLineTest(SoughtLineTest test);
    // Lines that contain this text are hidden with the line after them; empty: none.
    void setFilterText(const QString &text);

    DispatchResult zDataParse(QStringList lines, const DispatchContext &context);

    // A connection opened or closed: the login prompts count again and the next session starts
    // with no lines held back.
    void zConnectionChanged();
    // "login:" and "password:" are login prompts until the session has started on this
    // connection; after that they are only words in someone's text.
    bool loginPromptsLive() const { return !m_sessionStarted; }

    // Kept between batches.
    int hideCount = 0; // > 0 hides that many lines; < 0 hides that many after the next one
    // The values the rules give hideCount.
    static constexpr int kHideNone = 0;
    static constexpr int kHideThis = 1; // this line is not written
    static constexpr int kHideThisAndNext = 2; // this line and the next are not written
    static constexpr int kHideNext = -1; // this line is written, the next one not
    // Short lines (prompts) after board and holdings lines are hidden until the first longer
    // one; any count above kCountedLines means this rather than a number of lines.
    static constexpr int kHideShortLines = 1000;
    static constexpr int kCountedLines = 100;
    int prevColor = 0;
    bool lastWasPrompt = false;
    // Set by pass 1: the last tell went to a chat window; cleared for every batch.
    bool lastToChat = false;

private:
    void passOne(qsizetype i);
    void boardLine(qsizetype i);
    void holdingsLine(qsizetype i);
    void awaitedReply(qsizetype i);
    QStringView replyText(QStringView line, int &prompts) const;
    void promptCame();
    void promptsOf(QStringView line);
    void boardBlock();
    // A line the server sends on its own, between replies: a tell, a shout, a notice.
    bool isUnsolicited(QStringView text) const;
    bool settle(qsizetype i, QStringView text);
    // A window's request whose reply takes every line up to its prompt, with a parser to read it.
    bool readsWholeReply(const Request *request) const;
    void wholeReplyLine(ReplyKind kind, qsizetype i);
    void soughtLine(qsizetype i);
    // The awaited reply of this kind has ended at line i (-1: at a prompt already passed): its
    // window takes the listing.
    void replyEnded(ReplyKind kind, qsizetype i);
    // The move-list request at this place in the queue was refused in these words (line i).
    void refuse(qsizetype request, const QString &words, qsizetype i);
    void startList(qsizetype i, qsizetype request, int title);
    void listLine(qsizetype i);
    // Line i belongs to a reply the console shows whole: no rule hides it.
    void markForConsole(qsizetype i);
    void tellLine(qsizetype i);
    // The prompt alone, with or without its line break, or a line with nothing but blanks.
    bool isPromptOrBlank(QStringView line) const;
    void passTwo(qsizetype i);
    void recognisedLine(const QString &line);
    void loginPrompt(int login);
    void toldEcho(const QString &line);
    void outputStage(QString line);
    bool zChatBox(QStringView line);
    void hideShortLinesAfter(qsizetype i, bool holdings);

    DispatchEffect &add(DispatchEffect::Kind kind, int number = 0, const QString &text = QString(),
                        int number2 = 0);
    void write(const QString &text);

    SharedState &m_s;
    std::array<ListingParser, kReplyKindCount> m_parsers;
    SoughtLineTest m_soughtLine;
    QString m_filterText;
    bool m_sessionStarted = false;
    bool m_loginAnswered = false;
    bool m_passwordAnswered = false;

    // The parse under way.
    LineBatch m_batch;
    const DispatchContext *m_context = nullptr;
    QList<ChatPartner> m_chats;
    DispatchResult m_result;
    QString m_toldNeedle;
    int m_outputColor = 0;
    bool m_bold = false;
    QList<bool> m_keep; // lines of the batch the console shows as they came
    bool m_keepLine = false;
    // The replies: the one line since the last prompt, which a prompt makes a refusal when a
    // move list is awaited; how many lines of a reply came since the last prompt.
    QString m_refusal;
    int m_linesSincePrompt = 0;
};
