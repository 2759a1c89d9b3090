#include "session/logic/listings.h"

#include "session/logic/awaitedreply.h"
#include "session/logic/movelist.h"
#include "session/logic/textnum.h"

using namespace Qt::StringLiterals;

namespace {

// Characters start to start + length - 1 (counted from 1); what lies past the end is missing.
QStringView chars(QStringView line, qsizetype start, qsizetype length)
{
    const qsizetype from = start - 1;
    if (from < 0 || from >= line.size() || length <= 0)
        return {};
    return line.mid(from, std::min(length, line.size() - from));
}

// Characters from start (counted from 1) to the end.
QStringView charsFrom(QStringView line, qsizetype start)
{
    return chars(line, start, line.size());
}

QChar charAt(QStringView line, qsizetype position)
{
    return position >= 1 && position <= line.size() ? line[position - 1] : QChar();
}

bool charsAre(QStringView line, qsizetype start, QStringView text)
{
    return chars(line, start, text.size()) == text;
}

// A 16-bit field: the leading number, rounded half to even, kept within 16 bits.
int int16Of(QStringView text)
{
    return std::clamp(textnum::leadingInt(text), -32768, 32767);
}

// A field of a game list as it is stored: the characters as they stand, without line breaks
// (fields near the end of a line would otherwise take the line's "\r\n").
QString field(QStringView line, qsizetype start, qsizetype length)
{
    QString text = chars(line, start, length).toString();
    text.remove(u'\r');
    text.remove(u'\n');
    return text;
}

constexpr qsizetype kAdMin = 71;
constexpr qsizetype kAdMax = 79;
// Ad numbers have three digits, so a real listing holds fewer ads than this; a flood of
// ad-shaped lines while a listing is awaited can't grow the table past it.
constexpr int kMaxSeekAds = 1000;
// Bounds far above any real help page or variables listing, for a server that never ends one.
constexpr int kMaxHelpLines = 20000;
constexpr qsizetype kMaxVarsText = 64 * 1024;
constexpr int kGameListKinds = 3;
// What the server says instead of a listing is a line or two; a server that never ends a
// listing can't grow it past this.
constexpr qsizetype kMaxGameListNotice = 1024;

// "Alpha has no history games.", "tester has no adjourned games.": the listing is empty, the
// player has nothing of the kind.
bool saysNoGames(QStringView text)
{
    const qsizetype blank = text.indexOf(u' ');
    return blank > 0 && text.sliced(blank + 1).startsWith(u"has no ");
}

} // namespace

ListingParsers::ListingParsers(SharedState &state, Hooks hooks)
    : m_s(state)
    , m_hooks(std::move(hooks))
{ }

void ListingParsers::install(LineDispatcher &dispatcher)
{
    for (const ReplyKindRow &row : kReplyKinds) {
        dispatcher.setListingParser(row.kind,
                                    [this, parse = row.parse](LineBatch &batch, qsizetype i) {
                                        return (this->*parse)(batch, i);
                                    });
    }
    dispatcher.setSoughtLineTest(&ListingParsers::zSoughtLine);
}

bool ListingParsers::helpReply(LineBatch &batch, qsizetype i)
{
    return !batch.lines.at(i).isEmpty() && zHandleHelp(batch, i);
}

bool ListingParsers::movesReply(LineBatch &batch, qsizetype i)
{
    return zMovesLines(batch, i, m_s.gMoveList);
}

bool ListingParsers::gameListReply(LineBatch &batch, qsizetype i)
{
    const QString &line = batch.lines.at(i);
    if (line.isEmpty())
        return false;
    switch (m_s.gGameListKind) {
    case 0:
        return zHistoryLines(line);
    case 1:
        return zJournalLines(line);
    default:
        return zStoredLines(line);
    }
}

bool ListingParsers::soughtReply(LineBatch &batch, qsizetype i)
{
    return !batch.lines.at(i).isEmpty() && zSoughtLines(batch, i);
}

bool ListingParsers::varsReply(LineBatch &batch, qsizetype i)
{
    return !batch.lines.at(i).isEmpty() && zVarsLines(batch, i);
}

bool ListingParsers::notesReply(LineBatch &batch, qsizetype i)
{
    return !batch.lines.at(i).isEmpty() && zNotesLines(batch, i);
}

// ---------------------------------------------------------------------------------------------
// Seek ads

bool ListingParsers::readSeekAd(QStringView line, bool longHandles, SeekAd &ad)
{
    const qsizetype s = charAt(line, 10) == u' ' ? 1 : 0;
    ad.AdNumber = int16Of(chars(line, 1, 3));
    const QStringView rating = chars(line, 5, 4);
    ad.Rating = rating == u"++++" || rating == u"----" ? -1 : int16Of(rating);
    ad.Player = textnum::trimBlanks(chars(line, 10 + s, 18)).toString();
    qsizetype k = s;
    if (longHandles && ad.Player.size() > 17)
        k = ad.Player.size() + s - 17;
    ad.BaseMinutes = int16Of(chars(line, 28 + k, 3));
    ad.IncSeconds = int16Of(chars(line, 32 + k, 3));
    ad.Rated = textnum::trimBlanks(chars(line, 36 + k, 8)).toString();
    ad.GameType = textnum::trimBlanks(chars(line, 44 + k, 20)).toString();
    if (ad.GameType.compare(u"untimed", Qt::CaseInsensitive) == 0)
        ad.BaseMinutes = 240;
    const QStringView rest = charsFrom(line, 64 + k);
    ad.Extra = rest.left(std::max<qsizetype>(0, rest.size() - 2)).toString();
    // The ad number is compared as text: "-1" sorts below "0".
    const QString number = QString::number(ad.AdNumber);
    return number >= u"0" && number <= u"999" && ad.Rating != 0
           && (ad.BaseMinutes != 0 || ad.IncSeconds != 0) && charAt(line, 31 + k) == u' '
           && charAt(line, 35 + k) == u' ';
}

bool ListingParsers::zSoughtLine(QStringView a)
{
    if (a.size() >= kAdMin && a.size() <= kAdMax) {
        SeekAd ad;
        return readSeekAd(a, false, ad);
    }
    return isAdsCountLine(a);
}

bool ListingParsers::isAdsCountLine(QStringView line)
{
    return line.contains(u"ads displayed.") || line.contains(u" ad displayed.");
}

bool ListingParsers::zSoughtLines(LineBatch &batch, qsizetype X)
{
    const QString line = batch.lines.at(X); // hiding empties the batch's line
    if (line.size() >= kAdMin && line.size() <= kAdMax) {
        // The table grows as a listing needs; a row that fails the test is overwritten by the
        // next ad.
        if (m_s.gSeekAdCount < 0)
            m_s.gSeekAdCount = 0;
        if (m_s.gSeekAdCount >= kMaxSeekAds) {
            // The table is full: the ad is still part of the listing, so it is hidden.
            SeekAd ignored;
            if (readSeekAd(line, true, ignored))
                batch.zClearLines(X);
            return false;
        }
        if (m_s.gSeekAds.size() <= m_s.gSeekAdCount)
            m_s.gSeekAds.resize(m_s.gSeekAdCount + 1);
        SeekAd &ad = m_s.gSeekAds[m_s.gSeekAdCount];
        if (readSeekAd(line, true, ad)) {
            batch.zClearLines(X);
            ad.Computer = ad.Player.contains(u"(C)");
            ++m_s.gSeekAdCount;
        }
        return false;
    }
    if (isAdsCountLine(line)) {
        batch.zClearLines(X);
        const int shown = textnum::leadingInt(line);
        if (shown < m_s.gSeekAdCount)
            m_s.gSeekAdCount = std::max(shown, 0);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Game lists

bool ListingParsers::zHistoryLines(const QString &hLine)
{
    return gameListLine(hLine, 0);
}

bool ListingParsers::zJournalLines(const QString &hLine)
{
    return gameListLine(hLine, 1);
}

bool ListingParsers::zStoredLines(const QString &hLine)
{
    return gameListLine(hLine, 2);
}

bool ListingParsers::gameListLine(const QString &hLine, int kind)
{
    static_assert(kGameListKinds == 3);
    const QStringView line = hLine;
    const qsizetype longer = kind == 1 ? 72 : 70;
    if (line.size() > longer) {
        bool marks = false;
        if (kind == 0)
            marks =
                charsAre(line, 3, u": ") && charAt(line, 33) == u'[' && charAt(line, 44) == u']';
        else if (kind == 1)
            marks = charAt(line, 1) == u'%' && charsAre(line, 4, u": ") && charAt(line, 50) == u'['
                    && charAt(line, 61) == u']';
        else
            marks =
                charsAre(line, 3, u": ") && charAt(line, 25) == u'[' && charAt(line, 36) == u']';
        if (!marks || m_s.gGameListCount >= SharedState::kGameListRows)
            return false;
        if (m_s.gGameListCount < 0)
            m_s.gGameListCount = 0;
        std::array<QString, 11> &F = m_s.gGameList[size_t(m_s.gGameListCount)].F;
        if (kind == 0) {
            F[0] = field(line, 1, 2);
            F[1] = field(line, 5, 1);
            F[2] = field(line, 12, 1);
            F[3] = field(line, 7, 4);
            F[4] = field(line, 14, 4);
            F[6] = field(line, 19, 13);
            F[7] = field(line, 35, 9);
            F[8] = field(line, 46, 3);
            F[9] = field(line, 50, 3);
            F[10] = field(line, 54, 17) + u' ' + field(line, 78, 2);
        } else if (kind == 1) {
            F[0] = QString(QChar(
                char16_t(64 + std::clamp(textnum::leadingInt(chars(line, 2, 2)), 0, 0xFFFF - 64))));
            F[1] = field(line, 71, 7);
            F[3] = field(line, 20, 4);
            F[4] = field(line, 42, 4);
            F[5] = field(line, 6, 13);
            F[6] = field(line, 28, 13);
            F[7] = field(line, 52, 9);
            F[8] = field(line, 63, 3);
            F[9] = field(line, 67, 3);
        } else {
            F[0] = field(line, 1, 2);
            F[1] = field(line, 38, 5);
            F[2] = field(line, 5, 1);
            F[4] = field(line, 21, 3);
            F[6] = field(line, 7, 13);
            F[7] = field(line, 27, 9);
            F[8] = field(line, 49, 3);
            F[9] = field(line, 44, 4);
            F[10] = field(line, 53, 17) + u' ' + field(line, 77, 2);
        }
        ++m_s.gGameListCount;
        m_s.gameListNotice.clear();
        return false;
    }
    if (hLine == m_s.gPrompt)
        return true;
    static constexpr std::array<QStringView, kGameListKinds> kTitles{kHistoryTitle, kJournalTitle,
                                                                     kStoredTitle};
    const QStringView title = kTitles[size_t(kind)];
    zCheckHistHandle(title.toString(), hLine);
    gameListWords(hLine, title);
    return false;
}

// A short line before any header or entry is what the server says instead of a listing (no
// such player...), unless it says the player has no games, which is an empty listing. From a
// header on, the lines are the listing's own (its column titles).
void ListingParsers::gameListWords(const QString &hLine, QStringView title)
{
    QString &notice = m_s.gameListNotice;
    if (hLine.contains(title) || !m_s.gGameListPlayer.isEmpty() || m_s.gGameListCount > 0) {
        notice.clear();
        return;
    }
    const QStringView text = QStringView(hLine).trimmed();
    if (text.isEmpty())
        return;
    if (saysNoGames(text)) {
        notice.clear();
        return;
    }
    if (notice.size() + text.size() + 2 <= kMaxGameListNotice) {
        notice += text;
        notice += u"\r\n";
    }
}

void ListingParsers::zCheckHistHandle(const QString &tLine, const QString &hLine)
{
    if (hLine.size() <= tLine.size())
        return;
    const qsizetype p = hLine.indexOf(tLine);
    const qsizetype c = hLine.indexOf(u':');
    if (p < 0 || c <= p + tLine.size())
        return;
    const qsizetype from = p + tLine.size();
    m_s.gGameListPlayer = hLine.mid(from, c - from);
    if (m_hooks.gameListHeader)
        m_hooks.gameListHeader();
}

// ---------------------------------------------------------------------------------------------
// Help, notes, variables

bool ListingParsers::zHandleHelp(LineBatch &batch, qsizetype i)
{
    const QString line = batch.lines.at(i);
    if (line.contains(u"Type [next]")) {
        ++m_s.gHelpBlocks;
        if (m_hooks.helpBlock)
            m_hooks.helpBlock();
        if (m_hooks.sendMsg)
            m_hooks.sendMsg(u"Next"_s);
        helpMore = true;
        if (m_hooks.setState)
            m_hooks.setState(ReplyKind::Help);
        return false;
    }
    if (line.contains(m_s.gPrompt)) {
        const bool ended = !helpMore;
        helpMore = false;
        return ended;
    }
    // The page grows as the server sends it, up to its bound.
    if (m_s.gHelpLineCount < 0)
        m_s.gHelpLineCount = 0;
    if (m_s.gHelpLineCount < kMaxHelpLines) {
        if (m_s.gHelpLines.size() <= m_s.gHelpLineCount)
            m_s.gHelpLines.resize(m_s.gHelpLineCount + 1);
        m_s.gHelpLines[m_s.gHelpLineCount] = line;
        ++m_s.gHelpLineCount;
    }
    helpMore = false;
    return line.contains(u"No help available");
}

bool ListingParsers::zNotesLines(LineBatch &batch, qsizetype X)
{
    const QString line = batch.lines.at(X);
    batch.zClearLines(X);
    if (line == m_s.gPrompt)
        return true;
    // " n: text" and its line end; a short note (" 3: Hi") is a note too.
    if (line.size() >= 6) {
        const QStringView text = QStringView(line).chopped(2);
        if (charAt(text, 3) == u':') {
            // Only notes 1 to 10 exist; other numbers (a finger line such as "12:...") are not
            // notes.
            const int n = textnum::leadingInt(chars(text, 1, 2));
            if (n >= 1 && n <= int(m_s.gNotes.size()))
                m_s.gNotes[size_t(n - 1)] = charsFrom(text, 5).toString();
        }
    }
    return false;
}

bool ListingParsers::zVarsLines(LineBatch &batch, qsizetype X)
{
    const QString line = batch.lines.at(X);
    if (line.contains(u"Variable settings")) {
        batch.zClearLines(X);
        m_s.gVarsText.clear();
        m_s.gVarsHeaderSeen = true;
        return false;
    }
    // A server may leave the "Prompt:" line out (it does for the default prompt): the listing
    // then ends at the prompt that follows it. A prompt before the header (after some earlier
    // command) is not the listing's.
    if (line == m_s.gPrompt && m_s.gVarsHeaderSeen) {
        batch.zClearLines(X);
        m_s.gVarsHeaderSeen = false;
        return true;
    }
    const bool last = line.contains(u"Prompt:");
    if (last || line.contains(u'=')) {
        batch.zClearLines(X);
        if (m_s.gVarsText.size() + line.size() <= kMaxVarsText)
            m_s.gVarsText += line;
    }
    if (last)
        m_s.gVarsHeaderSeen = false;
    return last;
}
